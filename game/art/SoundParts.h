#pragma once
// Small synthesis kit for the game's sounds: deterministic noise, tones with
// simple envelopes, a few filters, and the finishing steps every clip gets.
// Loops are rendered into a ring (anything that runs past the end comes back
// in at the start), which is what makes them seamless.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game::sound {

inline constexpr int kRate = 44100;
inline constexpr float kTau = 6.28318530718f;

inline size_t Samples(float seconds) {
  return size_t(std::lround(seconds * float(kRate)));
}

// Frequency of a note counted in semitones from A4 (440 Hz).
inline float Note(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

// Our own noise source, so clips are the same on every run and never touch
// the game's shared random generator.
struct Noise {
  uint32_t state = 0x2545F491u;
  float Next() {  // uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
};

enum class Wave { Sine, Triangle, Soft, Saw };

// A waveform from the sine and cosine of its phase, plus the phase as a
// fraction of a cycle. Soft is a rounded square of its first odd harmonics;
// Saw a band-limited ramp of five. Harmonics come from the angle-addition
// recurrence, so a sample costs a few multiplications and no trigonometry.
inline float WaveSample(Wave wave, double sinP, double cosP, double cycle) {
  switch (wave) {
    case Wave::Sine:
      return float(sinP);
    case Wave::Triangle:
      return float(4.0 * std::fabs(cycle - 0.5) - 1.0);
    case Wave::Soft:
    case Wave::Saw: {
      double h[6] = {0, sinP, 2 * cosP * sinP, 0, 0, 0};
      for (int k = 3; k <= 5; ++k) h[k] = 2 * cosP * h[k - 1] - h[k - 2];
      if (wave == Wave::Soft) return float((h[1] + h[3] / 3 + h[5] / 5) * 0.9);
      return float((h[1] + h[2] / 2 + h[3] / 3 + h[4] / 4 + h[5] / 5) * 0.55);
    }
  }
  return 0;
}

// The same at phase p in radians, for sweeps whose frequency keeps changing.
inline float Oscillator(Wave wave, double p) {
  const double cycle = p / kTau - std::floor(p / kTau);
  return WaveSample(wave, std::sin(p), std::cos(p), cycle);
}

// A steady oscillator that turns a unit vector by a fixed angle each sample.
struct Phasor {
  double c = 1, s = 0, cycle = 0;
  double turnC, turnS, cycleStep;
  explicit Phasor(float freq)
      : turnC(std::cos(double(kTau) * freq / kRate)),
        turnS(std::sin(double(kTau) * freq / kRate)),
        cycleStep(double(freq) / kRate) {}
  float Sample(Wave wave) const { return WaveSample(wave, s, c, cycle); }
  void Advance() {
    const double nc = c * turnC - s * turnS;
    s = s * turnC + c * turnS;
    c = nc;
    cycle += cycleStep;
    if (cycle >= 1) {
      cycle -= 1;
      // Once a cycle, pull the vector back onto the unit circle against drift.
      const double len = std::sqrt(c * c + s * s);
      c /= len;
      s /= len;
    }
  }
};

// A note: a short linear attack, then exponential decay with time constant
// `decay` seconds, cut off after `length` seconds with a brief release.
struct Tone {
  float start = 0;   // seconds
  float length = 0;  // seconds of sound after the start
  float freq = 440;
  float amp = 0.5f;
  float decay = 0.2f;
  Wave wave = Wave::Sine;
  float attack = 0.004f;
};

// Adds a tone; with wrap, samples past the end land at the start (loops).
inline void AddTone(std::vector<float>& out, const Tone& t, bool wrap = false) {
  if (out.empty()) return;
  const size_t begin = Samples(t.start), count = Samples(t.length);
  const size_t release = std::min<size_t>(Samples(0.01f), count);
  Phasor osc(t.freq);
  const size_t attack = Samples(t.attack);
  const float fall = std::exp(-1.0f / (std::max(t.decay, 1e-4f) * float(kRate)));
  float decay = 1.0f;
  for (size_t i = 0; i < count; ++i, decay *= fall, osc.Advance()) {
    size_t at = begin + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    float env = decay;
    if (i < attack) env *= float(i) / float(attack);
    if (i + release >= count) env *= float(count - i) / float(release);
    out[at] += t.amp * env * osc.Sample(t.wave);
  }
}

// A one-pole low-pass; High returns the remainder for a gentle high-pass.
struct OnePole {
  float a;
  float z = 0;
  explicit OnePole(float cutoffHz) : a(1.0f - std::exp(-kTau * cutoffHz / float(kRate))) {}
  float Low(float x) { return z += a * (x - z); }
  float High(float x) { return x - Low(x); }
};

// A state-variable filter: band-pass output with a movable centre.
struct BandPass {
  float low = 0, band = 0;
  float Step(float x, float centreHz, float q) {
    const float f = 2.0f * std::sin(3.14159265f * std::min(centreHz, 8000.0f) / float(kRate));
    low += f * band;
    const float high = x - low - band / q;
    band += f * high;
    return band;
  }
};

// Low-passes a loop as a ring: a warm-up lap settles the filter so the seam
// carries the same state as every other sample.
inline void LowPassLoop(std::vector<float>& s, float cutoffHz) {
  OnePole f(cutoffHz);
  for (float x : s) f.Low(x);
  for (float& x : s) x = f.Low(x);
}

// Short linear fades so a one-shot neither starts nor stops with a click.
inline void FadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
  const size_t in = std::min(Samples(inSeconds), s.size()),
               out = std::min(Samples(outSeconds), s.size());
  for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

// Scales the clip so its loudest sample reaches `peak`.
inline void Normalise(std::vector<float>& s, float peak) {
  float max = 0;
  for (float x : s) max = std::max(max, std::fabs(x));
  if (max <= 0) return;
  const float k = peak / max;
  for (float& x : s) x *= k;
}

// Adds a burst of noise with an exponential decay, high-passed above
// `highPassHz` (0 for none); wraps like AddTone.
inline void AddNoiseBurst(std::vector<float>& out, Noise& noise, float start, float length,
                          float amp, float decay, float highPassHz, bool wrap = false) {
  if (out.empty()) return;
  const size_t begin = Samples(start), count = Samples(length);
  const float fall = std::exp(-1.0f / (std::max(decay, 1e-4f) * float(kRate)));
  OnePole hp(std::max(highPassHz, 1.0f));
  float env = amp;
  for (size_t i = 0; i < count; ++i, env *= fall) {
    size_t at = begin + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    const float n = noise.Next();
    const float ramp = std::min(1.0f, float(i) / 22.0f) * std::min(1.0f, float(count - i) / 44.0f);
    out[at] += env * ramp * (highPassHz > 0 ? hp.High(n) : n);
  }
}

// The two music loops, rendered as rings (see SoundsMusic.cpp).
std::vector<float> MenuMusicLoop();
std::vector<float> GameMusicLoop();

}  // namespace game::sound

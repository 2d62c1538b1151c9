// The two music loops. Each is a whole number of bars at a tempo whose beat is
// a whole number of samples, rendered into a ring so that the tails of the
// last bar ring on into the first: the loop has no seam to hear.

#include "game/art/SoundParts.h"

namespace game::sound {

namespace {

// A chord as three notes, in semitones from A4.
struct Chord {
  int notes[3];
};

// A kick: a sine that drops in pitch as it fades.
void AddKick(std::vector<float>& s, size_t begin, float amp) {
  const size_t count = Samples(0.16f);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = float(i) / float(kRate);
    const float f = 50.0f + 100.0f * std::exp(-t / 0.03f);
    phase += double(kTau) * f / kRate;
    const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.05f) *
                      std::min(1.0f, float(count - i) / 200.0f);
    s[(begin + i) % s.size()] += amp * env * std::sin(float(std::fmod(phase, double(kTau))));
  }
}

float Seconds(size_t samples) {
  return float(samples) / float(kRate);
}

}  // namespace

std::vector<float> MenuMusicLoop() {
  // 90 beats a minute: 29400 samples a beat; four bars of I-vi-IV-V in C.
  constexpr size_t kBeat = 29400;
  constexpr Chord kChords[] = {{{-9, -5, -2}}, {{-12, -9, -5}}, {{-16, -12, -9}}, {{-14, -10, -7}}};
  std::vector<float> s(kBeat * 16);
  for (size_t bar = 0; bar < 4; ++bar) {
    const Chord& c = kChords[bar];
    const size_t barStart = bar * 4 * kBeat;
    // A soft pad that swells in and lets go over the next bar.
    for (int note : c.notes) {
      AddTone(s,
              {.start = Seconds(barStart),
               .length = Seconds(4 * kBeat) + 0.8f,
               .freq = Note(note),
               .amp = 0.12f,
               .decay = 4.0f,
               .wave = Wave::Triangle,
               .attack = 0.3f},
              true);
    }
    // Bass on beats one and three.
    for (size_t beat : {0u, 2u}) {
      AddTone(s,
              {.start = Seconds(barStart + beat * kBeat),
               .length = Seconds(kBeat) * 1.6f,
               .freq = Note(c.notes[0] - 12),
               .amp = 0.3f,
               .decay = 0.6f,
               .attack = 0.01f},
              true);
    }
    // A plucked arpeggio in eighths, an octave up.
    const int pattern[] = {0, 1, 2, 3, 2, 1, 4, 2};
    for (size_t k = 0; k < 8; ++k) {
      const int i = pattern[k];
      const int note = i < 3 ? c.notes[i] + 12 : c.notes[i - 3] + 24;
      AddTone(s,
              {.start = Seconds(barStart + k * kBeat / 2),
               .length = 0.6f,
               .freq = Note(note),
               .amp = 0.14f,
               .decay = 0.3f,
               .wave = Wave::Triangle,
               .attack = 0.005f},
              true);
    }
  }
  LowPassLoop(s, 3000);
  Normalise(s, 0.85f);
  return s;
}

std::vector<float> GameMusicLoop() {
  // 120 beats a minute: 22050 samples a beat; four bars of vi-IV-I-V in C.
  constexpr size_t kBeat = 22050;
  constexpr Chord kChords[] = {{{-12, -9, -5}}, {{-16, -12, -9}}, {{-9, -5, -2}}, {{-14, -10, -7}}};
  std::vector<float> s(kBeat * 16);
  Noise noise{0x5EEDu};
  for (size_t bar = 0; bar < 4; ++bar) {
    const Chord& c = kChords[bar];
    const size_t barStart = bar * 4 * kBeat;
    for (size_t beat = 0; beat < 4; ++beat) {
      const size_t at = barStart + beat * kBeat;
      AddKick(s, at, 0.5f);
      // Hats on the off-beats, a snare on two and four.
      AddNoiseBurst(s, noise, Seconds(at + kBeat / 2), 0.04f, 0.18f, 0.012f, 6000, true);
      if (beat % 2 == 1) {
        AddNoiseBurst(s, noise, Seconds(at), 0.12f, 0.35f, 0.05f, 1200, true);
        AddTone(s,
                {.start = Seconds(at), .length = 0.1f, .freq = 190, .amp = 0.25f, .decay = 0.04f},
                true);
      }
    }
    // Driving bass in eighths, two octaves under the chord's root.
    for (size_t k = 0; k < 8; ++k) {
      AddTone(s,
              {.start = Seconds(barStart + k * kBeat / 2),
               .length = 0.22f,
               .freq = Note(c.notes[0] - 12),
               .amp = 0.22f,
               .decay = 0.15f,
               .wave = Wave::Saw,
               .attack = 0.004f},
              true);
    }
    // A bright arpeggio in sixteenths.
    const int pattern[] = {0, 1, 2, 1, 3, 2, 1, 2};
    for (size_t k = 0; k < 16; ++k) {
      const int i = pattern[k % 8];
      const int note = i < 3 ? c.notes[i] + 12 : c.notes[0] + 24;
      AddTone(s,
              {.start = Seconds(barStart + k * kBeat / 4),
               .length = 0.13f,
               .freq = Note(note),
               .amp = 0.1f,
               .decay = 0.07f,
               .wave = Wave::Soft,
               .attack = 0.003f},
              true);
    }
  }
  LowPassLoop(s, 6000);
  Normalise(s, 0.85f);
  return s;
}

}  // namespace game::sound

// The one-shot effects and the clip catalogue. Every effect is a few lines of
// tones, sweeps and noise on top of the kit in SoundParts.h.

#include "game/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/Log.h"
#include "game/art/SoundParts.h"

namespace game {

namespace {

using namespace sound;

// Builds sound effects from tones, sweeps and noise, and hands them out by name as engine clips. A
// one-shot mixes its layers into a float buffer without regard to level, then Finish fades the
// ends and scales the peak to kPeak. The recipe table ties a name to its synth function, and its
// row order is the index shared by the catalogue, the prepared samples and the first clips.
// PrepareSounds can run the whole table ahead on a worker thread; MakeSound then waits for that
// job and takes from it, or synthesises on the spot when there is none.
constexpr float kPeak = 0.85f;

// One-shots end with their own decay; the fades only shave the first and last
// milliseconds so nothing clicks.
std::vector<float> Finish(std::vector<float> s) {
  // Fading comes before scaling, so the peak is measured on what will be heard and not on a spike
  // the fade removes. The outermost sample at each end becomes exactly zero.
  FadeEdges(s, 0.003f, 0.02f);
  Normalise(s, kPeak);
  return s;
}

// A swept sine: frequency glides from `from` to `to` with time constant `glide`.
void AddSweep(std::vector<float>& s, float start, float length, float from, float to, float glide,
              float amp, float decay) {
  // Both clamps matter: with begin held to the buffer's size, the subtraction for count cannot
  // wrap below zero, and a sweep starting past the end adds nothing.
  const size_t begin = std::min(Samples(start), s.size());
  const size_t count = std::min(Samples(length), s.size() - begin);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = float(i) / float(kRate);
    // After one `glide` the pitch has covered about 63% of the way: 145 to 45 Hz with 0.07 s is
    // near 82 Hz at 0.07 s.
    const float f = to + (from - to) * std::exp(-t / glide);
    // Phase is summed sample by sample because the frequency keeps moving; computing it as f * t
    // would bend the pitch wrongly.
    phase += double(kTau) * f / kRate;
    const float attack = std::min(1.0f, t / 0.003f);
    // There is no release at `length`, unlike AddTone, so a sweep that stops before the clip does
    // would end in a step. The callers here run it to the clip's end, where Finish fades it.
    s[begin + i] +=
        amp * attack * std::exp(-t / decay) * std::sin(float(std::fmod(phase, double(kTau))));
  }
}

// A bell: a few inharmonic partials, the high ones fading first.
void AddBell(std::vector<float>& s, float start, float freq, float amp) {
  struct Partial {
    float ratio, gain, decay;
  };
  // Ratio to the bell's pitch, share of its loudness, and decay in seconds. The 5.4 partial of the
  // highest bell used here, about 1976 Hz, lands near 10.7 kHz, well under half the sample rate.
  constexpr Partial kPartials[] = {
      {1.0f, 1.0f, 0.18f}, {2.0f, 0.25f, 0.1f}, {2.76f, 0.3f, 0.07f}, {5.4f, 0.12f, 0.03f}};
  for (const Partial& p : kPartials) {
    AddTone(s, {.start = start,
                .length = 0.45f,
                .freq = freq * p.ratio,
                .amp = amp * p.gain,
                .decay = p.decay,
                .attack = 0.002f});
  }
}

std::vector<float> Crystal() {
  // The second bell starts at 0.085 s and rings for 0.45 s, ending at 0.535 s, so the buffer holds
  // both whole.
  std::vector<float> s(Samples(0.55f));
  AddBell(s, 0.0f, Note(19), 0.6f);    // E6
  AddBell(s, 0.085f, Note(26), 0.7f);  // B6
  return Finish(std::move(s));
}

std::vector<float> Loss() {
  std::vector<float> s(Samples(0.7f));
  AddSweep(s, 0, 0.7f, 145, 45, 0.07f, 1.0f, 0.2f);
  Noise noise{0x1234567u};
  OnePole low(350);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    // A dull thump of low-passed noise over the falling sweep; it fades much sooner than the
    // sweep, leaving the low tone alone in the tail.
    s[i] += 0.5f * std::exp(-t / 0.06f) * low.Low(noise.Next());
  }
  return Finish(std::move(s));
}

std::vector<float> MagnetHum() {
  // Exactly one second with whole-hertz partials and wobble: every component
  // completes whole cycles, so the loop's end runs straight into its start.
  std::vector<float> s(static_cast<size_t>(kRate));
  struct Partial {
    float freq, gain;
  };
  constexpr Partial kPartials[] = {{110, 0.5f}, {220, 0.25f}, {330, 0.12f}, {550, 0.06f}};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    const float wobble = 0.8f + 0.2f * std::sin(kTau * 6.0f * t);
    float v = 0;
    for (const Partial& p : kPartials) v += p.gain * std::sin(kTau * p.freq * t);
    s[i] = wobble * v;
  }
  // Only scaled, not passed through Finish: edge fades would cut a dip into the hum at each
  // repeat.
  Normalise(s, kPeak);
  return s;
}

std::vector<float> MagnetCollection() {
  std::vector<float> s(Samples(0.4f));
  double carrier = 0, modulator = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    const float f = 700.0f * (1.0f + 2.0f * t);
    carrier += double(kTau) * f / kRate;
    // The modulator runs at exactly twice the carrier, which puts the sidebands on odd multiples
    // of the carrier. As `index` decays they fade, so the sound starts bright and ends close to a
    // plain sine.
    modulator += double(kTau) * 2.0 * f / kRate;
    const float index = 2.0f * std::exp(-t / 0.1f);
    const float env = std::min(1.0f, t / 0.005f) * std::exp(-t / 0.12f);
    s[i] = env * std::sin(float(carrier) + index * std::sin(float(modulator)));
  }
  return Finish(std::move(s));
}

std::vector<float> ShieldUp() {
  const float length = 0.6f;
  std::vector<float> s(Samples(length));
  double a = 0, b = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    // Rises two octaves evenly to the ear, 300 Hz at the start, 600 at 0.25 s and 1200 at 0.5 s,
    // then holds for the last tenth of a second.
    const float f = 300.0f * std::pow(4.0f, std::min(t / 0.5f, 1.0f));
    a += double(kTau) * f / kRate;
    b += double(kTau) * f * 1.006 / kRate;  // a second voice a hair sharp: shimmer
    // The last sample falls just short of `length`, so the sine does not go negative; a negative
    // base with a fractional power would give NaN.
    const float env = std::pow(std::sin(3.14159265f * t / length), 0.7f);
    const float sparkle = 1.0f + 0.15f * std::sin(kTau * 18.0f * t);
    s[i] = env * sparkle * (Oscillator(Wave::Triangle, a) + 0.6f * Oscillator(Wave::Triangle, b));
  }
  return Finish(std::move(s));
}

// Two falling tones: the first short, the second settling.
std::vector<float> FallingPair(float high, float low, Wave wave) {
  std::vector<float> s(Samples(0.55f));
  // The tones overlap by 20 ms, so the second is already sounding when AddTone's 10 ms release
  // closes the first and no gap is heard.
  AddTone(s, {.start = 0, .length = 0.2f, .freq = high, .amp = 0.6f, .decay = 0.25f, .wave = wave});
  AddTone(
      s, {.start = 0.18f, .length = 0.37f, .freq = low, .amp = 0.6f, .decay = 0.15f, .wave = wave});
  return Finish(std::move(s));
}

std::vector<float> ShieldDisengage() {
  return FallingPair(Note(10), Note(3), Wave::Soft);
}  // G5, C5
std::vector<float> MagnetDisengage() {
  return FallingPair(Note(7), Note(0), Wave::Triangle);
}  // E5, A4

std::vector<float> ShieldAlert() {
  std::vector<float> s(Samples(0.35f));
  // Two beeps of 90 ms with 60 ms of silence between them.
  for (float start : {0.0f, 0.15f}) {
    AddTone(s, {.start = start,
                .length = 0.09f,
                .freq = Note(14),
                .amp = 0.5f,
                .decay = 0.2f,
                .wave = Wave::Soft});
  }
  return Finish(std::move(s));
}

std::vector<float> Lightning() {
  std::vector<float> s(Samples(0.6f));
  Noise noise{0xC0FFEEu};
  // A thin bed of hiss under a scatter of sharp snaps.
  AddNoiseBurst(s, noise, 0, 0.6f, 0.15f, 0.25f, 3000);
  for (int k = 0; k < 28; ++k) {
    // Start and length are drawn in separate statements to fix their order, since C++ leaves the
    // order of argument evaluation open. All draws share one generator, so an added or removed
    // draw changes every later snap.
    const float start = noise.Range(0.0f, 0.5f);
    const float length = noise.Range(0.004f, 0.02f);
    AddNoiseBurst(s, noise, start, length, noise.Range(0.3f, 1.0f), length * 0.4f, 2500);
  }
  return Finish(std::move(s));
}

std::vector<float> Boost() {
  const float length = 0.8f;
  std::vector<float> s(Samples(length));
  Noise noise{0xB00575u};
  BandPass band;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    // The centre climbs to a peak and falls back: air rushing past.
    const float centre = t < 0.35f ? 300.0f * std::pow(10.0f, t / 0.35f)
                                   : 3000.0f * std::pow(800.0f / 3000.0f, (t - 0.35f) / 0.45f);
    const float env = std::pow(std::sin(3.14159265f * t / length), 1.5f);
    // One filter runs through the whole clip, keeping its state while the centre moves. The two
    // halves of the curve meet at 3000 Hz, so the pitch of the rush does not jump at 0.35 s.
    s[i] = env * band.Step(noise.Next(), centre, 2.0f);
  }
  return Finish(std::move(s));
}

std::vector<float> ObstacleBreak() {
  std::vector<float> s(Samples(0.25f));
  Noise noise{0xBEEFu};
  OnePole dc(80);
  float held = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    if (i % 3 == 0) held = noise.Next();  // sample-and-hold: the crunch
    // This assigns rather than adds, so it has to run before the sweep is mixed in.
    s[i] = 0.7f * std::exp(-t / 0.04f) * dc.High(held);
  }
  AddSweep(s, 0, 0.25f, 220, 110, 0.05f, 0.6f, 0.05f);
  return Finish(std::move(s));
}

std::vector<float> MineFlicker() {
  std::vector<float> s(Samples(0.15f));
  AddTone(s, {.start = 0, .length = 0.12f, .freq = 1200, .amp = 0.6f, .decay = 0.04f});
  // A fifth above the main tone, quieter and quicker to fade, so it colours only the onset.
  AddTone(s, {.start = 0, .length = 0.12f, .freq = 1800, .amp = 0.2f, .decay = 0.03f});
  return Finish(std::move(s));
}

std::vector<float> MineExplosion() {
  std::vector<float> s(Samples(1.0f));
  Noise noise{0xB00Bu};
  OnePole low(700);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kRate);
    // Overwrites the buffer, so the rumble must be laid down before the sweep and the debris
    // bursts below.
    s[i] = 0.8f * std::min(1.0f, t / 0.002f) * std::exp(-t / 0.25f) * low.Low(noise.Next());
  }
  AddSweep(s, 0, 1.0f, 90, 35, 0.15f, 0.9f, 0.35f);
  for (int k = 0; k < 6; ++k) {
    AddNoiseBurst(s, noise, noise.Range(0.02f, 0.3f), 0.03f, 0.3f, 0.01f, 1500);
  }
  return Finish(std::move(s));
}

std::vector<float> Respawn() {
  std::vector<float> s(Samples(0.9f));
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) {
    // Each note rings on under the next, building a chord. The last starts at 0.3 s and ends at
    // 0.85 s, inside the clip.
    AddTone(s, {.start = 0.1f * float(k),
                .length = 0.55f,
                .freq = Note(notes[k]),
                .amp = 0.4f,
                .decay = 0.25f,
                .wave = Wave::Triangle,
                .attack = 0.01f});
  }
  return Finish(std::move(s));
}

std::vector<float> Click() {
  std::vector<float> s(Samples(0.1f));
  AddTone(
      s,
      {.start = 0, .length = 0.06f, .freq = 2000, .amp = 0.8f, .decay = 0.01f, .attack = 0.001f});
  AddTone(
      s,
      {.start = 0, .length = 0.03f, .freq = 4000, .amp = 0.3f, .decay = 0.004f, .attack = 0.001f});
  Noise noise{0xC11Cu};
  // Four milliseconds of hiss, 176 samples, give the tap its edge before the tones take over.
  AddNoiseBurst(s, noise, 0, 0.004f, 0.3f, 0.0015f, 3000);
  return Finish(std::move(s));
}

std::vector<float> Rejection() {
  std::vector<float> s(Samples(0.35f));
  AddTone(
      s, {.start = 0, .length = 0.12f, .freq = 140, .amp = 0.6f, .decay = 0.2f, .wave = Wave::Saw});
  AddTone(s, {.start = 0.16f,
              .length = 0.16f,
              .freq = 140,
              .amp = 0.6f,
              .decay = 0.2f,
              .wave = Wave::Saw});
  OnePole low(1200);
  // Filters the finished mix in place, so both buzzes are softened alike. It precedes Finish
  // because filtering changes the peak.
  for (float& x : s) x = low.Low(x);
  return Finish(std::move(s));
}

std::vector<float> StageUp() {
  std::vector<float> s(Samples(1.0f));
  const int run[] = {-2, 3, 7};  // G4 C5 E5
  for (int k = 0; k < 3; ++k) {
    AddTone(s, {.start = 0.08f * float(k),
                .length = 0.2f,
                .freq = Note(run[k]),
                .amp = 0.4f,
                .decay = 0.15f,
                .wave = Wave::Soft});
  }
  for (int note : {7, 10, 15}) {  // the landing chord: E5 G5 C6
    // The chord enters while the run's last note still sounds, until 0.36 s, and ends at 0.98 s,
    // just inside the clip.
    AddTone(s, {.start = 0.26f,
                .length = 0.72f,
                .freq = Note(note),
                .amp = 0.35f,
                .decay = 0.35f,
                .wave = Wave::Soft,
                .attack = 0.01f});
  }
  OnePole low(4000);
  for (float& x : s) x = low.Low(x);
  return Finish(std::move(s));
}

std::vector<float> Purchase() {
  // A coin's tick, then a bell arpeggio climbing a major chord: brighter and
  // longer than a crystal's two notes, so a purchase never sounds like a pick-up.
  std::vector<float> s(Samples(0.8f));
  Noise noise{0xC01Du};
  AddNoiseBurst(s, noise, 0, 0.02f, 0.5f, 0.006f, 4000);
  const int notes[] = {15, 19, 22, 27};  // C6 E6 G6 C7
  for (int k = 0; k < 4; ++k) AddBell(s, 0.015f + 0.07f * float(k), Note(notes[k]), 0.5f);
  return Finish(std::move(s));
}

std::vector<float> GameOver() {
  // Three falling notes of a minor chord, the last one held over a low root;
  // a one-shot's second at most, like every effect.
  std::vector<float> s(Samples(1.0f));
  const int fall[] = {-2, -6, -9};  // G4 Eb4 C4
  for (int k = 0; k < 3; ++k) {
    AddTone(s, {.start = 0.13f * float(k),
                .length = k < 2 ? 0.17f : 0.72f,
                .freq = Note(fall[k]),
                .amp = 0.45f,
                .decay = k < 2 ? 0.18f : 0.22f,
                .wave = Wave::Soft,
                .attack = 0.008f});
  }
  AddTone(s, {.start = 0.26f,
              .length = 0.72f,
              .freq = Note(-21),  // C3
              .amp = 0.4f,
              .decay = 0.22f,
              .wave = Wave::Triangle,
              .attack = 0.02f});
  OnePole low(2500);
  for (float& x : s) x = low.Low(x);
  return Finish(std::move(s));
}

std::vector<float> BottomWarning() {
  // Two short square-ish blips, the second higher: an alarm, not a pick-up,
  // and short enough to repeat several times a second.
  std::vector<float> s(Samples(0.2f));
  for (int k = 0; k < 2; ++k) {
    AddTone(s, {.start = 0.09f * float(k),
                .length = 0.07f,
                .freq = Note(k == 0 ? 2 : 7),  // B4 E5
                .amp = 0.5f,
                .decay = 0.05f,
                .wave = Wave::Soft,
                .attack = 0.003f});
  }
  OnePole low(3500);
  for (float& x : s) x = low.Low(x);
  return Finish(std::move(s));
}

struct SoundRecipe {
  SoundInfo info;
  std::vector<float> (*synth)();
};

constexpr SoundRecipe kRecipes[] = {
    {{"Crystal", false, 24255}, Crystal},
    {{"Loss", false, 30870}, Loss},
    {{"MagnetHum", true, 44100}, MagnetHum},
    {{"MagnetCollection", false, 17640}, MagnetCollection},
    {{"ShieldUp", false, 26460}, ShieldUp},
    {{"ShieldDisengage", false, 24255}, ShieldDisengage},
    {{"MagnetDisengage", false, 24255}, MagnetDisengage},
    {{"ShieldAlert", false, 15435}, ShieldAlert},
    {{"Lightning", false, 26460}, Lightning},
    {{"Boost", false, 35280}, Boost},
    {{"ObstacleBreak", false, 11025}, ObstacleBreak},
    {{"MineFlicker", false, 6615}, MineFlicker},
    {{"MineExplosion", false, 44100}, MineExplosion},
    {{"Respawn", false, 39690}, Respawn},
    {{"Click", false, 4410}, Click},
    {{"Rejection", false, 15435}, Rejection},
    {{"StageUp", false, 44100}, StageUp},
    {{"Purchase", false, 35280}, Purchase},
    {{"GameOver", false, 44100}, GameOver},
    {{"BottomWarning", false, 8820}, BottomWarning},
    {{"MenuMusic", true, 470400}, MenuMusicLoop},
    {{"GameMusic", true, 352800}, GameMusicLoop},
};

// Copies the public half of each row at compile time, so callers get a contiguous span without
// seeing the synth functions.
constexpr auto kCatalogue = [] {
  std::array<SoundInfo, std::size(kRecipes)> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = kRecipes[i].info;
  return out;
}();

}  // namespace

SoundFactory::SoundFactory(SoundSynthesis mode) : slots_(std::size(kRecipes)) {
  SetMode(mode);
}

SoundFactory::~SoundFactory() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

SoundFactory& SoundFactory::Shared() {
  static SoundFactory factory;
  return factory;
}

void SoundFactory::SetMode(SoundSynthesis mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
  if (mode_ != SoundSynthesis::OnThread || worker_.joinable()) return;
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    mode_ = SoundSynthesis::OnCall;  // no thread to be had: whoever calls RunOne does it
  }
}

engine::AudioClipRef SoundFactory::Make(std::string_view name) {
  size_t i = 0;
  while (i < std::size(kRecipes) && kRecipes[i].info.name != name) ++i;
  if (i == std::size(kRecipes)) {
    engine::Log::Error("No sound named \"" + std::string(name) + "\"");
    return nullptr;
  }
  const SoundInfo& info = kRecipes[i].info;
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[i];
  if (slot.done) {
    if (const engine::AudioClipRef made = slot.made.lock())
      return engine::MakeClip(std::string(info.name), kRate, made->samples);
    slot.done = slot.queued = false;  // every clip of it is gone: made again
  }
  std::shared_ptr<engine::AudioClip> clip =
      engine::MakePendingClip(std::string(info.name), kRate, info.frames);
  slot.waiting.push_back(clip);
  if (mode_ == SoundSynthesis::AtOnce && !slot.busy) {
    slot.busy = true;
    lock.unlock();
    std::vector<float> samples = kRecipes[i].synth();
    lock.lock();
    Keep(i, std::move(samples));
  } else if (!slot.queued) {
    slot.queued = true;
    queue_.push_back(i);
    changed_.notify_all();
  }
  return clip;
}

bool SoundFactory::RunOne() {
  std::unique_lock lock(mutex_);
  while (next_ < queue_.size() && (slots_[queue_[next_]].done || slots_[queue_[next_]].busy))
    ++next_;
  if (next_ >= queue_.size()) return false;
  const size_t i = queue_[next_++];
  slots_[i].busy = true;
  lock.unlock();
  std::vector<float> samples = kRecipes[i].synth();
  lock.lock();
  Keep(i, std::move(samples));
  return true;
}

void SoundFactory::Finish() {
  while (RunOne()) {
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; });
  });
}

void SoundFactory::Keep(size_t i, std::vector<float> samples) {
  Slot& slot = slots_[i];
  // A length that parts from the table would change what the game does
  // while a clip is pending; SoundsTest holds the table to the synthesis.
  // (No log line: this may run on the sound thread, and the log is the game's.)
  assert(samples.size() == kRecipes[i].info.frames && "a clip's length parts from the catalogue");
  slot.busy = false;
  slot.done = true;
  slot.made.reset();
  if (!slot.waiting.empty()) {
    for (size_t k = 1; k < slot.waiting.size(); ++k) slot.waiting[k]->Fill(samples);
    slot.waiting.front()->Fill(std::move(samples));
    slot.made = slot.waiting.front();
  }
  slot.waiting.clear();
  slot.waiting.shrink_to_fit();
  changed_.notify_all();
}

void SoundFactory::Work() {
#if defined(__linux__)
  // Below the game's own threads: where cores are short, the frames come
  // first and the sounds a little later.
  setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
  while (true) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || next_ < queue_.size(); });
      if (stop_) return;
    }
    RunOne();
  }
}

std::span<const SoundInfo> SoundCatalogue() {
  return kCatalogue;
}

engine::AudioClipRef MakeSound(std::string_view name) {
  return SoundFactory::Shared().Make(name);
}

std::vector<engine::AudioClipRef> AllSounds() {
  std::vector<engine::AudioClipRef> clips;
  clips.reserve(std::size(kRecipes));
  for (const SoundRecipe& recipe : kRecipes) {
    // Renders everything afresh in catalogue order, leaving the prepared samples and their slots
    // untouched.
    clips.push_back(engine::MakeClip(std::string(recipe.info.name), kRate, recipe.synth()));
  }
  return clips;
}

}  // namespace game

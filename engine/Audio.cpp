/*
 * Turns calls on a source into device calls and keeps its own timing in unscaled seconds, so that
 * whether a sound is still going can be told without asking the device. The mixer holds decibels
 * by name and marks itself dirty when one changes. Starting or resuming a sound flushes that mark
 * first, then passes the call on. Sources list themselves with the world while attached and have
 * the device forget them when detached.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kSilenceDb = -80;
constexpr std::string_view kVolumeSuffix = "Volume";
constexpr std::string_view kMasterParam = "MasterVolume";

// "Music" matches "MusicVolume", without building the name.
bool IsGroupParam(std::string_view param, std::string_view group) {
  // The size test comes first because it also keeps both substr calls in range: "SFXVolume" has 9
  // characters, 3 for the group and 6 for the suffix.
  return param.size() == group.size() + kVolumeSuffix.size() &&
         param.substr(0, group.size()) == group && param.substr(group.size()) == kVolumeSuffix;
}
}  // namespace

float DecibelsToGain(float db) {
  // The negated comparison also catches a value that is not a number, which compares false with
  // everything. Above the limit, -20 dB gives 0.1.
  if (!(db > kSilenceDb)) return 0;
  return std::pow(10.0f, db / 20.0f);
}

// ---- recording device ----

void RecordingAudioDevice::Play(AudioSource& source, const AudioClip& clip, bool oneShot,
                                float volume) {
  // The gain comes from the mixer last reported, so a change not yet flushed does not show in the
  // entry.
  played.push_back(
      {source.Object().Name(), clip.name, oneShot, volume, volume * heard.GroupGain(source.group)});
}

std::vector<RecordingAudioDevice::Entry> RecordingAudioDevice::Take() {
  std::vector<Entry> out;
  // Swapping hands the entries over without copying strings and leaves the record empty for the
  // next Take.
  out.swap(played);
  return out;
}

// ---- mixer ----

AudioMixer::AudioMixer() {
  params_.reserve(8);
  Expose("MasterVolume");
  Expose("MusicVolume");
  Expose("SFXVolume");
  dirty_ = false;  // the defaults are what a fresh device assumes
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  if (!std::isfinite(decibels)) return false;
  for (auto& [n, v] : params_) {
    if (n != name) continue;
    // Writing the value already held succeeds but does not cause a report to the device.
    if (v != decibels) {
      v = decibels;
      dirty_ = true;
    }
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  for (const auto& [n, v] : params_)
    if (n == name) {
      decibels = v;
      return true;
    }
  return false;
}

void AudioMixer::Expose(std::string name, float decibels) {
  // Unlike SetFloat, which refuses such a value, the parameter is still declared, at 0 dB.
  if (!std::isfinite(decibels)) decibels = 0;
  for (auto& [n, v] : params_)
    if (n == name) {
      if (v != decibels) dirty_ = true;
      v = decibels;
      return;
    }
  params_.emplace_back(std::move(name), decibels);
  dirty_ = true;
}

float AudioMixer::GroupGain(std::string_view group) const {
  float masterDb = 0;
  const float master = GetFloat(kMasterParam, masterDb) ? DecibelsToGain(masterDb) : 1.0f;
  if (group == "Master") return master;
  // With MusicVolume and MasterVolume both at -20 dB, "Music" gets 0.1 * 0.1 = 0.01.
  for (const auto& [n, v] : params_)
    if (n != kMasterParam && IsGroupParam(n, group)) return DecibelsToGain(v) * master;
  return master;
}

void AudioMixer::FlushChanges(World& world) {
  // Without a device the change waits, so a device attached later still hears it.
  if (!dirty_ || !world.services.audio) return;
  // Cleared before the call, so a change made while the device is being told stays marked for the
  // next flush.
  dirty_ = false;
  world.services.audio->MixerChanged(*this);
}

// ---- source ----

AudioDevice* AudioSource::Device() const {
  return GetWorld().services.audio;
}

AudioDevice* AudioSource::MixedDevice() const {
  // The mixer reports at the end of the frame; a sound starting before that
  // would sound at volumes the mixer no longer holds (the music at scene
  // build, before the stored sound switch reached the device).
  World& world = GetWorld();
  world.Mixer().FlushChanges(world);
  return world.services.audio;
}

double AudioSource::Now() const {
  return GetWorld().time.unscaledTime;
}

bool AudioSource::Audible() const {
  // The clock stands still while paused, so a held sound remains audible here although IsPlaying
  // says false.
  const double now = paused_ ? pausedAt_ : Now();
  if (playing_ && (loop || now - startedAt_ < double(playLength_))) return true;
  return oneShotsEnd_ > now;
}

void AudioSource::Play() {
  if (!IsLive() || !clip) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  // The length is copied, so assigning another clip later does not alter when this one ends.
  playLength_ = clip->Length();
  if (AudioDevice* d = MixedDevice()) d->Play(*this, *clip, false, volume);
}

void AudioSource::Stop() {
  if (!IsLive()) return;
  playing_ = false;
  paused_ = false;
  oneShotsEnd_ = 0;
  if (AudioDevice* d = Device()) d->Stop(*this);
}

void AudioSource::Pause() {
  // A second Pause must not move pausedAt_, or UnPause would make up for too little held time.
  if (paused_) return;
  paused_ = true;
  pausedAt_ = Now();
  if (AudioDevice* d = Device()) d->Pause(*this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Paused time does not count towards the clip or the one-shots.
  const double held = Now() - pausedAt_;
  // Started at 10, paused at 12 and resumed at 15, the start moves to 13, so 2 seconds have been
  // played.
  startedAt_ += held;
  // A one-shot that had ended before the pause stays ended.
  if (oneShotsEnd_ > pausedAt_) oneShotsEnd_ += held;
  if (AudioDevice* d = MixedDevice()) d->Pause(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (!IsLive() || !c) return;
  const double now = paused_ ? pausedAt_ : Now();
  // The later end wins, so a short one-shot does not hide a longer one still sounding.
  oneShotsEnd_ = std::max(oneShotsEnd_, now + double(c->Length()));
  if (AudioDevice* d = MixedDevice()) d->Play(*this, *c, true, volume * volumeScale);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_) return false;
  return loop || Now() - startedAt_ < double(playLength_);
}

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("loop", loop);
  r.Field("volume", volume);
  r.Field("group", group);
  r.Field("playOnEnable", playOnEnable);
  r.Value("playing", [this] { return Json(IsPlaying()); });
  r.Value("paused", [this] { return Json(paused_); });
  r.Op("Play", this, &AudioSource::Play);
  r.Op("Stop", this, &AudioSource::Stop);
}

void AudioSource::Attached() {
  GetWorld().audioSources.push_back(this);
}

void AudioSource::Detached() {
  auto& list = GetWorld().audioSources;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (AudioDevice* d = Device()) d->Forget(*this);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // The object is no longer live here, so this cannot go through Stop().
  const bool audible = Audible();
  // Audible reads these fields, so it had to be asked before they are cleared; a source that was
  // already silent sends no Stop.
  playing_ = false;
  paused_ = false;
  oneShotsEnd_ = 0;
  if (audible)
    if (AudioDevice* d = Device()) d->Stop(*this);
}

}  // namespace engine

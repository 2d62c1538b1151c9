#include "platform/desktop/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <stdlib.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Log.h"

namespace platform {

namespace {
constexpr const char* kSilentLine = "no sound device: the game runs silent";

// ALSA's own error handler, quiet while OpenAL looks for a device: with no
// sound card libasound prints a dozen lines about its configuration, and the
// one line above says all the player needs. OpenAL loads libasound itself, so
// it is reached through the loader: loading it first gives the same copy that
// OpenAL then uses. Where there is no libasound there is nothing to quieten;
// in the browser there is no loader to ask at all.
class QuietAlsa {
 public:
#if defined(__EMSCRIPTEN__)
  QuietAlsa() = default;
#else
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Ignore);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's default again, for errors in play
    if (lib_) dlclose(lib_);
  }
#endif
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

#if !defined(__EMSCRIPTEN__)
 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Ignore(const char*, int, const char*, int, const char*, ...) {}

  void* lib_ = nullptr;
  SetHandler setHandler_ = nullptr;
#endif
};

int16_t ToPcm16(float s) {
  if (!(s == s)) return 0;  // NaN
  s = std::clamp(s, -1.0f, 1.0f);
  return int16_t(std::lrint(s * 32767.0f));
}
}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice() {
  // OpenAL reports a missing sound card on stderr at length; the one line
  // below says all the player needs. A level the user chose stays.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  voices_.reserve(kVoices);
  buffers_.reserve(64);
  waiting_.reserve(kVoices);

  {
    [[maybe_unused]] QuietAlsa quiet;  // only its lifetime matters
    device_ = alcOpenDevice(nullptr);
    if (device_) {
      context_ = alcCreateContext(device_, nullptr);
      if (context_ && !alcMakeContextCurrent(context_)) {
        alcDestroyContext(context_);
        context_ = nullptr;
      }
    }
  }
  if (context_) {
    // The game's sound is flat: no positions, no distance, no Doppler.
    alDistanceModel(AL_NONE);
    alGetError();
    for (int i = 0; i < kVoices; ++i) {
      ALuint id = 0;
      alGenSources(1, &id);
      if (alGetError() != AL_NO_ERROR) break;  // a device with fewer voices plays on fewer
      alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(id, AL_POSITION, 0, 0, 0);
      alSourcef(id, AL_ROLLOFF_FACTOR, 0);
      Voice v;
      v.al = id;
      voices_.push_back(v);
    }
    if (voices_.empty()) CloseAll();
  }
  if (!context_) {
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
    engine::Log::Line(kSilentLine);
    return;
  }
  if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  CloseAll();
}

void OpenAlAudioDevice::CloseAll() {
  if (context_) {
    MakeCurrent();
    for (Voice& v : voices_) {
      alSourceStop(v.al);
      alSourcei(v.al, AL_BUFFER, 0);
      alDeleteSources(1, &v.al);
    }
    for (auto& [id, buffer] : buffers_)
      if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  voices_.clear();
  buffers_.clear();
  // Closing the device is what flushes a file-writing backend.
  if (device_) alcCloseDevice(device_);
  device_ = nullptr;
}

void OpenAlAudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned OpenAlAudioDevice::Buffer(const engine::AudioClip& clip) {
  if (clip.id == 0) {
    // Without an id two clips could share a buffer; clips come from MakeClip.
    engine::Log::Error("audio: clip \"" + clip.name + "\" has no id and is not played");
    return 0;
  }
  for (const auto& [id, buffer] : buffers_)
    if (id == clip.id) return buffer;

  // A clip that cannot be uploaded is remembered as such, so it reports once.
  unsigned buffer = 0;
  if (clip.samples.empty() || clip.sampleRate <= 0 ||
      clip.samples.size() > size_t(INT_MAX) / sizeof(int16_t)) {
    engine::Log::Error("audio: clip \"" + clip.name + "\" has no playable samples");
  } else {
    scratch_.resize(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), scratch_.begin(), ToPcm16);
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      alBufferData(id, AL_FORMAT_MONO16, scratch_.data(),
                   ALsizei(scratch_.size() * sizeof(int16_t)), ALsizei(clip.sampleRate));
      if (alGetError() == AL_NO_ERROR) {
        buffer = id;
      } else {
        alDeleteBuffers(1, &id);
      }
    }
    if (!buffer) engine::Log::Error("audio: clip \"" + clip.name + "\" could not be uploaded");
  }
  buffers_.emplace_back(clip.id, buffer);
  return buffer;
}

void OpenAlAudioDevice::Preload(const engine::AudioClip& clip) {
  if (!context_ || !clip.Ready()) return;  // a pending clip is uploaded at its first play
  MakeCurrent();
  Buffer(clip);
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::FindClipVoice(const engine::AudioSource& source) {
  for (Voice& v : voices_)
    if (v.state != VoiceState::Free && v.owner == &source && !v.oneShot) return &v;
  return nullptr;
}

bool OpenAlAudioDevice::Finished(const Voice& v) const {
  ALint state = AL_STOPPED;
  alGetSourcei(v.al, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::TakeVoice() {
  for (Voice& v : voices_)
    if (v.state == VoiceState::Free) return &v;
  Pump();
  for (Voice& v : voices_)
    if (v.state == VoiceState::Free) return &v;
  // Every voice is busy: the oldest one-shot is the one least missed.
  Voice* oldest = nullptr;
  for (Voice& v : voices_)
    if (v.oneShot && (!oldest || v.started < oldest->started)) oldest = &v;
  if (oldest) {
    Release(*oldest);
    return oldest;
  }
  if (!reportedFull_) {
    reportedFull_ = true;
    engine::Log::Error("audio: every voice is held by a playing clip; further sounds are dropped");
  }
  return nullptr;
}

void OpenAlAudioDevice::Release(Voice& v) {
  alSourceStop(v.al);
  alSourcei(v.al, AL_BUFFER, 0);
  v.state = VoiceState::Free;
  v.owner = nullptr;
  v.oneShot = false;
}

void OpenAlAudioDevice::Start(Voice& v) {
  alSourcePlay(v.al);
  v.state = VoiceState::Playing;
}

void OpenAlAudioDevice::ApplyGain(Voice& v) {
  float gain = std::max(v.volume, 0.0f) * mixer_.GroupGain(v.owner->group);
  if (!std::isfinite(gain)) gain = 0;
  alSourcef(v.al, AL_GAIN, gain);
}

void OpenAlAudioDevice::Play(engine::AudioSource& source, const engine::AudioClip& clip,
                             bool oneShot, float volume) {
  if (!context_) return;
  Unwait(source);
  if (!clip.Ready()) {
    if (!oneShot && source.loop) waiting_.emplace_back(&source, volume);
    return;
  }
  MakeCurrent();
  const unsigned buffer = Buffer(clip);
  if (!buffer) return;

  Voice* v = nullptr;
  if (!oneShot) {
    // Play also ends a pause: one-shots held by it carry on.
    for (Voice& held : voices_)
      if (held.owner == &source && held.state == VoiceState::Held && held.oneShot) Start(held);
    v = FindClipVoice(source);
    if (v) Release(*v);
  }
  if (!v) v = TakeVoice();
  if (!v) return;

  v->owner = &source;
  v->oneShot = oneShot;
  v->volume = volume;
  v->started = ++starts_;
  alSourcei(v->al, AL_BUFFER, ALint(buffer));
  alSourcei(v->al, AL_LOOPING, !oneShot && source.loop ? AL_TRUE : AL_FALSE);
  ApplyGain(*v);
  if (oneShot && source.Paused()) {
    v->state = VoiceState::Held;  // starts where it is when the source carries on
  } else {
    Start(*v);
  }
}

void OpenAlAudioDevice::Unwait(const engine::AudioSource& source) {
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == &source; }),
      waiting_.end());
}

void OpenAlAudioDevice::Stop(engine::AudioSource& source) {
  if (!context_) return;
  Unwait(source);
  MakeCurrent();
  for (Voice& v : voices_)
    if (v.state != VoiceState::Free && v.owner == &source) Release(v);
}

void OpenAlAudioDevice::Forget(engine::AudioSource& source) {
  Stop(source);
}

void OpenAlAudioDevice::Pause(engine::AudioSource& source, bool paused) {
  if (!context_) return;
  MakeCurrent();
  for (Voice& v : voices_) {
    if (v.owner != &source) continue;
    if (paused && v.state == VoiceState::Playing) {
      // A sound that already ended must not restart from the top on resume.
      if (Finished(v)) {
        Release(v);
        continue;
      }
      alSourcePause(v.al);
      v.state = VoiceState::Held;
    } else if (!paused && v.state == VoiceState::Held) {
      Start(v);
    }
  }
}

void OpenAlAudioDevice::MixerChanged(const engine::AudioMixer& mixer) {
  mixer_ = mixer;  // same names each time, so this reuses the copy's storage
  if (!context_) return;
  MakeCurrent();
  for (Voice& v : voices_)
    if (v.state != VoiceState::Free) ApplyGain(v);
}

void OpenAlAudioDevice::Pump() {
  if (!context_) return;
  MakeCurrent();
  for (Voice& v : voices_)
    if (v.state == VoiceState::Playing && Finished(v)) Release(v);
  for (size_t i = 0; i < waiting_.size();) {
    auto [source, volume] = waiting_[i];
    if (!source->clip || !source->loop || (!source->IsPlaying() && !source->Paused())) {
      waiting_.erase(waiting_.begin() + long(i));  // stopped or changed meanwhile
    } else if (source->clip->Ready() && !source->Paused()) {
      Play(*source, *source->clip, false, volume);  // takes it off the list
    } else {
      ++i;
    }
  }
}

int OpenAlAudioDevice::BusyVoices() const {
  return int(std::count_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.state != VoiceState::Free; }));
}

float OpenAlAudioDevice::ClipGain(const engine::AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.state != VoiceState::Free && v.owner == &source && !v.oneShot) {
      MakeCurrent();
      ALfloat gain = -1;
      alGetSourcef(v.al, AL_GAIN, &gain);
      return gain;
    }
  return -1;
}

}  // namespace platform

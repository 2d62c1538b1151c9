#include "platform/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

// The audio context behind emscripten's OpenAL; AL is its library object.
EM_JS(void, skyfold_js_audio_resume, (), {
  var ctx = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  if (ctx && ctx.state == 'suspended') ctx.resume().catch(function(){});
});

EM_JS(void, skyfold_js_audio_suspend, (), {
  var ctx = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  if (ctx && ctx.state == 'running') ctx.suspend().catch(function(){});
});

namespace engine {

WebAudioDevice::~WebAudioDevice() {
  if (!context_) return;
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool WebAudioDevice::Start() {
  if (context_) return true;
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    Log::Error("sound: this browser has no audio output; playing silent");
    return false;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    Log::Error("sound: could not start the audio context; playing silent");
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return false;
  }
  for (Voice& v : voices_) alGenSources(1, &v.source);
  Resume();

  // The music and any other loop that began before the first touch.
  std::vector<std::pair<AudioSource*, float>> waiting;
  waiting.swap(waiting_);
  for (auto& [source, volume] : waiting)
    if (source->clip && source->loop && source->IsPlaying())
      Play(*source, *source->clip, false, volume);
  return true;
}

void WebAudioDevice::Resume() {
  if (context_) skyfold_js_audio_resume();
}

void WebAudioDevice::Suspend() {
  if (context_) skyfold_js_audio_suspend();
}

ALuint WebAudioDevice::BufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.id); it != buffers_.end()) return it->second;
  if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
  pcm_.resize(clip.samples.size());
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float s =
        std::isfinite(clip.samples[i]) ? std::clamp(clip.samples[i], -1.0f, 1.0f) : 0.0f;
    pcm_[i] = int16_t(std::lround(s * 32767.0f));
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(), ALsizei(pcm_.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("sound: could not load the clip " + clip.name);
    alDeleteBuffers(1, &buffer);
    buffer = 0;
  }
  buffers_.emplace(clip.id, buffer);
  return buffer;
}

WebAudioDevice::Voice* WebAudioDevice::MainVoice(const AudioSource& source) {
  for (Voice& v : voices_)
    if (v.owner == &source && !v.oneShot) return &v;
  return nullptr;
}

WebAudioDevice::Voice* WebAudioDevice::FreeVoice() {
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (!v.owner) return &v;
    // A voice that has played out is free again, whoever had it: pooled
    // objects that each played once must not use up the pool.
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED || state == AL_INITIAL) return &v;
    if (v.oneShot && (!oldest || v.startedAt < oldest->startedAt)) oldest = &v;
  }
  return oldest;  // none when every voice holds a loop or a paused sound
}

float WebAudioDevice::Gain(const Voice& v) const {
  const float group = mixer_ && v.owner ? mixer_->GroupGain(v.owner->group) : 1.0f;
  const float gain = v.volume * group;
  return std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
}

void WebAudioDevice::StartVoice(Voice& v, AudioSource& owner, const AudioClip& clip, bool oneShot,
                                bool loop, float volume) {
  const ALuint buffer = BufferFor(clip);
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, ALint(buffer));
  v.owner = &owner;
  v.oneShot = oneShot;
  v.volume = volume;
  v.startedAt = ++plays_;
  if (!buffer) return;
  alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.source, AL_GAIN, Gain(v));
  alSourcePlay(v.source);
}

void WebAudioDevice::Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  if (!mixer_) mixer_ = &source.GetWorld().Mixer();
  if (!context_) {
    // Only loops are worth starting late; a missed effect is just missed.
    if (oneShot) return;
    auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == &source; });
    if (it != waiting_.end())
      it->second = volume;
    else if (source.loop)
      waiting_.emplace_back(&source, volume);
    return;
  }
  Voice* v = oneShot ? FreeVoice() : MainVoice(source);
  if (!v) v = FreeVoice();
  if (!v) return;
  StartVoice(*v, source, clip, oneShot, !oneShot && source.loop, volume);
}

void WebAudioDevice::Stop(AudioSource& source) {
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == &source; }),
      waiting_.end());
  for (Voice& v : voices_)
    if (v.owner == &source) {
      alSourceStop(v.source);
      v.owner = nullptr;
    }
}

void WebAudioDevice::Pause(AudioSource& source, bool paused) {
  for (Voice& v : voices_) {
    if (v.owner != &source) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(v.source);
    if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
  }
}

void WebAudioDevice::MixerChanged(const AudioMixer& mixer) {
  mixer_ = &mixer;
  if (!context_) return;
  for (Voice& v : voices_)
    if (v.owner) alSourcef(v.source, AL_GAIN, Gain(v));
}

void WebAudioDevice::Forget(AudioSource& source) {
  Stop(source);
}

}  // namespace engine

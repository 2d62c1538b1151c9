/*
 * Wraps the OpenAL device so that sound calls work before the browser allows sound. Until Start
 * creates device_, Play notes looping sources in waiting_ and MixerChanged keeps the mixer's
 * address; Start then applies both. From then on calls go straight to the device. Suspend and
 * Resume act on the audio context beneath it.
 */
#include "platform/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/World.h"
#include "platform/desktop/OpenAlAudioDevice.h"

// The audio context behind emscripten's OpenAL; AL is its library object.
EM_JS(void, skyfold_js_audio_resume, (), {
  var ctx = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  if (ctx && ctx.state == 'suspended') ctx.resume().catch(function(){});
});

EM_JS(void, skyfold_js_audio_suspend, (), {
  var ctx = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  if (ctx && ctx.state == 'running') ctx.suspend().catch(function(){});
});

namespace platform {

WebAudioDevice::WebAudioDevice() = default;
WebAudioDevice::~WebAudioDevice() = default;

bool WebAudioDevice::Start() {
  // A second call opens nothing new, even if the first device turned out silent.
  if (device_) return device_->Audible();
  device_ = std::make_unique<OpenAlAudioDevice>();
  if (!device_->Audible()) return false;
  Resume();
  // Volumes go in before the waiting loops start.
  if (mixer_) device_->MixerChanged(*mixer_);
  // The music and any other loop that began before the first touch.
  std::vector<std::pair<engine::AudioSource*, float>> waiting;
  waiting.swap(waiting_);
  // A source may have stopped or lost its clip since it asked, so its state is checked again now.
  for (auto& [source, volume] : waiting)
    if (source->clip && source->loop && source->IsPlaying())
      device_->Play(*source, *source->clip, false, volume);
  return true;
}

void WebAudioDevice::Resume() {
  if (device_) skyfold_js_audio_resume();
}

void WebAudioDevice::Suspend() {
  if (device_) skyfold_js_audio_suspend();
}

void WebAudioDevice::Pump() {
  if (device_) device_->Pump();
}

void WebAudioDevice::Unwait(const engine::AudioSource& source) {
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == &source; }),
      waiting_.end());
}

void WebAudioDevice::Play(engine::AudioSource& source, const engine::AudioClip& clip, bool oneShot,
                          float volume) {
  if (device_) {
    device_->Play(source, clip, oneShot, volume);
    return;
  }
  if (oneShot) return;
  // Keeps one entry per source: asking at 0.5 and then at 0.8 leaves only 0.8.
  Unwait(source);
  if (source.loop) waiting_.emplace_back(&source, volume);
}

void WebAudioDevice::Stop(engine::AudioSource& source) {
  Unwait(source);
  if (device_) device_->Stop(source);
}

void WebAudioDevice::Pause(engine::AudioSource& source, bool paused) {
  if (device_) device_->Pause(source, paused);
}

void WebAudioDevice::MixerChanged(const engine::AudioMixer& mixer) {
  // Only the address is kept, so the mixer must still exist when Start reads it.
  mixer_ = &mixer;
  if (device_) device_->MixerChanged(mixer);
}

void WebAudioDevice::Forget(engine::AudioSource& source) {
  // waiting_ holds bare pointers, so a forgotten source must leave it before Start walks the list.
  Unwait(source);
  if (device_) device_->Forget(source);
}

}  // namespace platform

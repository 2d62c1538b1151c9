// Placeholder bodies until this system is written; replace the whole file.
#include "engine/Audio.h"
#include "engine/World.h"

namespace engine {
AudioMixer::AudioMixer() {}
bool AudioMixer::SetFloat(std::string_view, float) { return true; }
bool AudioMixer::GetFloat(std::string_view, float&) const { return false; }
void AudioMixer::Expose(std::string, float) {}
float AudioMixer::GroupGain(std::string_view) const { return 1; }
void AudioMixer::FlushChanges(World&) {}
void AudioSource::Play() {}
void AudioSource::Stop() {}
void AudioSource::Pause() {}
void AudioSource::UnPause() {}
void AudioSource::PlayOneShot(const AudioClipRef&, float) {}
bool AudioSource::IsPlaying() const { return false; }
void AudioSource::Attached() {}
void AudioSource::Detached() {}
void AudioSource::OnEnable() {}
void AudioSource::OnDisable() {}
}  // namespace engine

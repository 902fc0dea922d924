/*
 * Plays a source's clip as one backend voice at a time. Starting a sound stops the old voice, asks
 * the current AudioSystem's backend for a new one and keeps its number with that system's serial.
 * Later calls go through Backend(), which gives null when no voice is held or its system is no
 * longer current, and they then leave the backend alone.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace busline {

namespace {
float Clamp01(float v) {
  return v >= 0 ? std::min(v, 1.0f) : 0.0f;  // NaN fails the comparison
}

float ClampPitch(float p) {
  return std::isnan(p) ? 1.0f : std::clamp(p, 0.25f, 4.0f);
}
}  // namespace

AudioSource::~AudioSource() {
  Stop();
}

void AudioSource::OnEnable() {
  if (playOnAwake) StartVoice();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    if (!reportedInactive_) {
      reportedInactive_ = true;
      Log::Write("AudioSource.Play: " + gameObject().path() +
                 " is inactive or disabled; nothing plays");
    }
    return;
  }
  StartVoice();
}

void AudioSource::StartVoice() {
  Stop();
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  // The public fields can be set without the setters, so the range is applied here too; the field
  // itself keeps its value: 1.5 plays at 1.
  voice_ = system->backend().Play(clip, loop, Clamp01(volume));
  // A new voice starts at pitch 1, so only another value needs the call.
  if (pitch != 1) system->backend().SetPitch(voice_, ClampPitch(pitch));
  serial_ = system->serial();
}

void AudioSource::Stop() {
  if (AudioBackend* b = Backend()) b->Stop(voice_);
  // Cleared even when Backend() gave null, so a number from an earlier system is dropped too.
  voice_ = 0;
}

void AudioSource::Pause() {
  if (AudioBackend* b = Backend()) b->Pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioBackend* b = Backend()) b->Resume(voice_);
}

void AudioSource::SetVolume(float newVolume) {
  volume = Clamp01(newVolume);
  if (AudioBackend* b = Backend()) b->SetVolume(voice_, volume);
}

void AudioSource::SetPitch(float newPitch) {
  pitch = ClampPitch(newPitch);
  if (AudioBackend* b = Backend()) b->SetPitch(voice_, pitch);
}

bool AudioSource::isPlaying() const {
  const AudioBackend* b = Backend();
  return b && b->IsPlaying(voice_);
}

AudioBackend* AudioSource::Backend() const {
  AudioSystem* system = AudioSystem::Current();
  // A voice number means something only to the backend that issued it; under a later system the
  // same number could be another source's sound.
  if (!voice_ || !system || system->serial() != serial_) return nullptr;
  return &system->backend();
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume, Limits::Between(0, 1))
      .field("pitch", &AudioSource::pitch, Limits::Between(0.25, 4))
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}

}  // namespace busline

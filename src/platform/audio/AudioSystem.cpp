/*
 * Tracks the one current AudioSystem between OnAdded and OnRemoved, and passes master volume and
 * elapsed time to its backend.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"

namespace busline {

namespace {
AudioSystem* g_current = nullptr;
// Raised before use and never reset: the first system gets 1, so no system has serial 0.
uint64_t g_lastSerial = 0;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      serial_(++g_lastSerial) {}

AudioSystem::~AudioSystem() {
  if (g_current == this) EngineFatal("an AudioSystem was destroyed while still added");
}

void AudioSystem::OnAdded() {
  if (g_current) EngineFatal("a second AudioSystem was added while one runs");
  g_current = this;
  AudioListener::SetVolume(1);
}

void AudioSystem::OnRemoved() {
  if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
  return g_current;
}

void AudioSystem::EndOfFrame() {
  // Sent every frame because AudioListener only stores the value; a change made during the frame
  // is heard from here on.
  backend_->SetMasterVolume(AudioListener::volume());
  Engine* engine = Engine::TryGet();
  backend_->Advance(engine ? engine->time().unscaledDeltaTime : 0.0);
}

}  // namespace busline

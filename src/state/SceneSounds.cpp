#include "state/SceneSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace busline {

namespace {

// A missing object or source is a scene fault: said in the log, the click goes on silently.
AudioSource* SourceOn(std::string_view objectName) {
  GameObject* o = FindObject(objectName);
  AudioSource* source = o ? o->GetComponent<AudioSource>() : nullptr;
  if (!source) {
    Log::Write("no sound source on a scene object named \"" + std::string(objectName) + "\"");
  }
  return source;
}

}  // namespace

void PlayClickSound() {
  PlaySoundOn("buttonclick");
}

void PlaySoundOn(std::string_view objectName) {
  if (AudioSource* s = SourceOn(objectName)) s->Play();
}

void StopSoundOn(std::string_view objectName) {
  if (AudioSource* s = SourceOn(objectName)) s->Stop();
}

}  // namespace busline

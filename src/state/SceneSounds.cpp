/*
 * Plays and stops scene sounds by looking up the named object and its AudioSource afresh on each
 * call, through SourceOn, so no pointer is kept across scene changes; a null lookup skips the
 * sound.
 */
#include "state/SceneSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/FindRequired.h"

namespace busline {

namespace {

AudioSource* SourceOn(std::string_view objectName, const Component& asker) {
  return RequiredComponent<AudioSource>(FindRequired(objectName, asker), asker);
}

}  // namespace

void PlayClickSound(const Component& asker) {
  PlaySoundOn("buttonclick", asker);
}

void PlaySoundOn(std::string_view objectName, const Component& asker) {
  if (AudioSource* s = SourceOn(objectName, asker)) s->Play();
}

void StopSoundOn(std::string_view objectName, const Component& asker) {
  if (AudioSource* s = SourceOn(objectName, asker)) s->Stop();
}

}  // namespace busline

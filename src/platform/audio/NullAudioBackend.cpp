/*
 * Tracks voices by arithmetic alone: Play files an entry under a fresh number, the setters change
 * it, and Advance adds the time passed and erases what has run out. A voice exists just as long as
 * its entry in voices_, so the setters ignore a number that has ended, and it reads as neither
 * playing nor paused. Numbers start at 1, which leaves 0 to mean that nothing was played.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace busline {

AudioBackend::Voice NullAudioBackend::Play(std::string_view clip, bool loop, float volume) {
  if (clip.empty()) return 0;
  const ClipRecipe* known = ClipLibrary::Shared().Find(clip);
  if (!known) {
    if (reported_.emplace(clip).second) {
      Log::Write("Audio: unknown clip \"" + std::string(clip) + "\"; it plays for 1 s");
    }
  }
  const double length = known ? known->seconds : ClipLibrary::kDefaultLength;
  const Voice voice = next_++;
  voices_[voice] = {length, 0, loop, false, volume, 1};
  return voice;
}

void NullAudioBackend::Stop(Voice voice) {
  voices_.erase(voice);
}

void NullAudioBackend::Pause(Voice voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void NullAudioBackend::Resume(Voice voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetPitch(Voice voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !it->second.paused;
}

bool NullAudioBackend::IsPaused(Voice voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.paused;
}

float NullAudioBackend::volumeOf(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

float NullAudioBackend::pitchOf(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.pitch;
}

void NullAudioBackend::Advance(double unscaledSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceState& v = it->second;
    // The && chain stops at a paused or looping voice, so its played time stands still. At pitch 2
    // a clip of 1 s ends after 0.5 s; the epsilon lets a sum of frame steps that rounds to just
    // under the length count as complete.
    const bool ends = !v.paused && !v.loop &&
                      (v.played += unscaledSeconds * v.pitch) + Time::kTimeEpsilon >= v.length;
    // erase returns the entry after the removed one; stepping on from an erased iterator would be
    // undefined.
    it = ends ? voices_.erase(it) : std::next(it);
  }
}

}  // namespace busline

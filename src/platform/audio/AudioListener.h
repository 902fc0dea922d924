#pragma once

#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;

// The listener of the scene (a camera usually carries one) and the holder of the run's master
// volume. The volume is run-wide, needs no instance, and is read by scripts as the static field
// "AudioListener.volume".
class AudioListener : public Behaviour {
 public:
  // The master volume, 0..1; 1 at the start of a run (AudioSystem sets it back).
  static float volume() { return volume_; }
  // Clamps to 0..1 (NaN counts as 0); takes effect on every sound from the end of this frame.
  static void SetVolume(float volume);

  static void Describe(TypeInfo<AudioListener>& t);

 private:
  static inline float volume_ = 1;  // the master volume, 0..1
};

}  // namespace busline

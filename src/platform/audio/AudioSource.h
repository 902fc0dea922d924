#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;

// A sound source on a scene object: plays one clip of ClipLibrary through the running
// AudioSystem (silent when none runs). Playing needs the source active and enabled.
//
// Lifecycle: each OnEnable plays the clip when `playOnAwake` is set (so enabling a disabled
// source starts its sound); OnDisable and OnDestroy stop it.
class AudioSource : public Behaviour {
 public:
  std::string clip;          // a clip name of ClipLibrary ("click"); empty plays nothing
  bool playOnAwake = false;  // play each time the source becomes active and enabled
  bool loop = false;         // repeat until Stop; otherwise ends after the clip's length
  float volume = 1;          // 0..1 (clamped when played), this source's share of the master
  float pitch = 1;           // playback rate, 0.25..4 (clamped when played); 2 is an octave up

  ~AudioSource() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the clip from its beginning, also when it is playing or paused. On an inactive or
  // disabled source nothing plays (logged once per source).
  void Play();
  // Ends the sound; nothing when it is not playing.
  void Stop();
  // Holds the sound where it is (isPlaying turns false); UnPause goes on from there.
  void Pause();
  void UnPause();
  // Changes the volume, clamped to 0..1, also of the sound that plays.
  void SetVolume(float newVolume);
  // Changes the pitch, clamped to 0.25..4 (NaN counts as 1), also of the sound that plays.
  void SetPitch(float newPitch);
  // True while the clip plays: from Play until Stop, the end of the clip (unless it loops), a
  // pause, or the source being disabled.
  bool isPlaying() const;

  static void Describe(TypeInfo<AudioSource>& t);

 private:
  AudioBackend* Backend() const;  // the backend that holds voice_, or null
  void StartVoice();

  AudioBackend::Voice voice_ = 0;  // the sound that plays, 0 for none
  uint64_t serial_ = 0;            // the AudioSystem that voice_ belongs to
  bool reportedInactive_ = false;  // the inactive-play report is made once
};

}  // namespace busline

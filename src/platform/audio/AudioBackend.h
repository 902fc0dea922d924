#pragma once

#include <cstdint>
#include <string_view>

namespace busline {

// The sound output behind AudioSource: a null backend for headless runs and tests, a device
// backend in a window. Voices are numbered by the backend; 0 is no voice. Every call comes from
// the main thread.
class AudioBackend {
 public:
  using Voice = uint64_t;

  virtual ~AudioBackend() = default;

  // Starts `clip` from its beginning at `volume` (0..1); 0 when nothing plays (an empty name).
  virtual Voice Play(std::string_view clip, bool loop, float volume) = 0;
  // Ends the voice; an unknown or ended voice is ignored, as are the calls below.
  virtual void Stop(Voice voice) = 0;
  // Holds the voice where it is; Resume goes on from there.
  virtual void Pause(Voice voice) = 0;
  virtual void Resume(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;  // 0..1
  // Playback rate, 1 as recorded (a voice starts at 1); 2 plays an octave up in half the time.
  virtual void SetPitch(Voice voice, float pitch) = 0;
  // The listener's master volume, 0..1, applied on top of every voice's own.
  virtual void SetMasterVolume(float volume) = 0;
  // True from Play until Stop or, for a voice that does not loop, until its clip has played out;
  // false while paused.
  virtual bool IsPlaying(Voice voice) const = 0;
  virtual bool IsPaused(Voice voice) const = 0;
  // Once a frame, after everything else of the frame: the unscaled seconds the frame lasted.
  // A voice that does not loop ends once its clip's length has passed at its pitch.
  virtual void Advance(double unscaledSeconds) = 0;
};

}  // namespace busline

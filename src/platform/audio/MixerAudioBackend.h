#pragma once

#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/NullAudioBackend.h"

namespace busline {

// A backend that makes sound: every call keeps the playing state by the null backend's rules
// (so isPlaying reads the same with and without a device) and goes to an AudioMixer as a
// command; Advance publishes the frame's commands. Whatever pulls sound (the SDL device's
// thread, a test) calls Render. A clip name that the bank lacks plays silently for its length.
//
// The clips may still be in the making (on another thread) when playing starts: a sound played
// before they arrive (looked for at each Advance) starts from its beginning when they do, if it
// is still playing by then, so the first frame need not wait for the synthesiser.
class MixerAudioBackend : public AudioBackend {
 public:
  // Plays from `clips` (at ClipLibrary::kSampleRate) into an output of `outputRate` Hz.
  MixerAudioBackend(ClipBank clips, int outputRate);
  // Plays from clips that arrive later, as described above.
  MixerAudioBackend(std::future<ClipBank> clips, int outputRate);

  Voice Play(std::string_view clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetMasterVolume(float volume) override;
  bool IsPlaying(Voice voice) const override { return state_.IsPlaying(voice); }
  bool IsPaused(Voice voice) const override { return state_.IsPaused(voice); }
  void Advance(double unscaledSeconds) override;

  // The sound-pulling side (any one thread): `frames` stereo frames into `out`.
  void Render(float* out, int frames) { mixer_.Render(out, frames); }
  uint64_t framesRendered() const { return mixer_.framesRendered(); }
  bool clipsReady() const { return !coming_.valid(); }

 protected:
  // Before anything renders: the clips to come and the output rate, once the device is known.
  void Expect(std::future<ClipBank> clips, int outputRate);

 private:
  struct Waiting {
    Voice voice;       // played before the clips arrived
    std::string clip;  // its clip name
    bool loop;         // its loop flag
  };
  void Send(AudioMixer::Op op, Voice voice, float value = 0);
  void PostPlay(Voice voice, const std::vector<float>& samples, bool loop);
  void TakeArrivedClips();

  ClipBank clips_;                // the samples the mixer reads; read-only once arrived
  std::future<ClipBank> coming_;  // the clips while they are being made
  std::vector<Waiting> waiting_;  // sounds to start when they arrive
  NullAudioBackend state_;        // playing state, by clip length
  AudioMixer mixer_;              // the sound
  float masterVolume_ = -1;       // last sent; -1: none yet
};

}  // namespace busline

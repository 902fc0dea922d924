#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace busline {

// Plays nothing and costs next to nothing, but keeps the playing state honest: a voice that does
// not loop ends once its clip's length (ClipLibrary::Shared) has passed in unscaled seconds times
// its pitch. The device backend keeps its playing state by these same rules. An unknown clip name
// is logged once per name and plays for ClipLibrary::kDefaultLength.
class NullAudioBackend : public AudioBackend {
 public:
  Voice Play(std::string_view clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void SetPitch(Voice voice, float pitch) override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  bool IsPlaying(Voice voice) const override;
  bool IsPaused(Voice voice) const override;
  void Advance(double unscaledSeconds) override;

  float masterVolume() const { return masterVolume_; }
  float volumeOf(Voice voice) const;  // 0 for no such voice
  float pitchOf(Voice voice) const;   // 0 for no such voice
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct VoiceState {
    double length;  // seconds
    double played;  // seconds played so far
    bool loop;      // never ends by itself
    bool paused;    // not advancing
    float volume;   // 0..1
    float pitch;    // playback rate, 1 as recorded
  };
  std::unordered_map<Voice, VoiceState> voices_;  // voices that have not ended
  std::set<std::string, std::less<>> reported_;   // unknown clip names already logged
  Voice next_ = 1;
  float masterVolume_ = 1;
};

}  // namespace busline

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace busline {

// Mixes mono clips into interleaved float stereo. Two sides, two threads:
//
// - the main thread Posts commands (play, stop, volume, ...) and, once a frame, Publishes them;
//   Publish holds a lock only to hand the frame's commands over;
// - the audio thread calls Render, which takes what was published (never waiting: if the main
//   thread holds the lock, the commands come with the next block), applies it, and mixes.
//
// Render never allocates, locks for long or logs. Every gain change (volume, master, pause,
// stop) glides over a few milliseconds, so no change clicks. Pitch resamples the clip with
// linear interpolation; a clip recorded at `clipRate` plays at its own speed at pitch 1.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 48;           // further plays are dropped until a voice ends
  static constexpr double kGlideSeconds = 0.005;  // time a gain takes from 0 to 1

  enum class Op : uint8_t { kPlay, kStop, kPause, kResume, kVolume, kPitch, kMaster };
  struct Command {
    Op op;                           // what to do
    uint64_t voice = 0;              // the backend's voice number; unused by kMaster
    const float* samples = nullptr;  // kPlay: the clip, which outlives the mixer's use of it
    uint32_t length = 0;             // kPlay: samples in the clip
    bool loop = false;               // kPlay: wrap from the end to the start
    float value = 0;                 // kPlay and kVolume: volume 0..1; kPitch: rate; kMaster
  };

  // Mixes for an output of `outputRate` Hz from clips at `clipRate` Hz.
  AudioMixer(int clipRate, int outputRate);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Main thread: queues a command until the next Publish.
  void Post(const Command& command);
  // Main thread: hands every queued command to the audio thread.
  void Publish();
  // Only while nothing Renders (before the audio thread starts).
  void SetOutputRate(int outputRate);

  // Audio thread: applies what was published, then writes `frames` stereo frames (2 floats
  // each) to `out`, clamped to -1..1.
  void Render(float* out, int frames);
  // Stereo frames rendered so far; readable from any thread.
  uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
  // Voices that are sounding or fading (audio thread, or a test on one thread).
  int voiceCount() const { return voiceCount_; }

 private:
  struct Voice {
    uint64_t id;           // the backend's number
    const float* samples;  // the clip
    uint32_t length;       // samples in the clip
    bool loop;             // wraps at the end
    bool paused;           // held where it is once faded out
    bool stopping;         // removed once faded out
    double position;       // in clip samples
    float pitch;           // rate, 1 as recorded
    float volume;          // target gain 0..1
    float gain;            // current gain, gliding to the target
  };

  void TakePublished();
  void Apply(const Command& c);
  Voice* Find(uint64_t id);
  bool MixVoice(Voice& v, float* out, int frames);  // false when the voice has ended

  // Main thread.
  std::vector<Command> outbox_;  // posted since the last Publish
  // Shared, under mutex_.
  std::mutex mutex_;
  std::vector<Command> published_;  // published, not yet taken
  // Audio thread.
  std::vector<Command> inbox_;  // taken, being applied; keeps its capacity between blocks
  std::array<Voice, kMaxVoices> voices_{};
  int voiceCount_ = 0;
  float master_ = 1;      // target master gain
  float masterGain_ = 1;  // current, gliding
  double clipRate_;       // Hz of the clips
  double rateRatio_;      // clip samples per output frame at pitch 1
  float glideStep_;       // gain change per output frame
  std::atomic<uint64_t> framesRendered_{0};
};

}  // namespace busline

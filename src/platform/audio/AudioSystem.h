#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace busline {

// The audio of a run: owns the backend that AudioSource plays through and advances it once a
// frame, in EndOfFrame (after every hook of the frame), by the frame's unscaled time, so sounds
// run on while the time scale is 0. One runs at a time: it is the current one from its
// Engine::AddSystem to its RemoveSystem (PlatformSystems adds it).
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);  // null: NullAudioBackend
  // Aborts while it is still the current one (destroyed before being removed).
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The running audio system, or null: sources are silent without one.
  static AudioSystem* Current();

  AudioBackend& backend() { return *backend_; }
  // Tells this system apart from an earlier one, so a source never reads another run's voice.
  uint64_t serial() const { return serial_; }

  // Becomes the current audio system and sets the listener's master volume back to 1 (a new
  // run); aborts when another one is current.
  void OnAdded() override;
  void OnRemoved() override;
  void EndOfFrame() override;  // master volume, then the frame's unscaled seconds

 private:
  std::unique_ptr<AudioBackend> backend_;
  uint64_t serial_;
};

}  // namespace busline

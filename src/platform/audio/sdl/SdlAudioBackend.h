#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/MixerAudioBackend.h"

namespace busline {

// Sound through SDL's default output device: float stereo at the rate the device gives, mixed
// on SDL's audio thread from the clips ClipLibrary::Shared renders when the device opens. Only the window
// runner uses it; headless runs keep the null backend and never start SDL's audio.
class SdlAudioBackend : public MixerAudioBackend {
 public:
  // Starts SDL's audio, opens the device and starts synthesising the clips on a thread; null
  // with one line of what failed in `error`. The device plays from then until the backend is
  // destroyed (which waits for the synthesiser).
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  // Open, or else the null backend (the run goes on silently) with the log line for the run in
  // `note`: "audio: no sound device (<what failed>); the game runs silently". `note` stays
  // empty when the device opened.
  static std::unique_ptr<AudioBackend> OpenOrSilent(std::string& note);

  ~SdlAudioBackend() override;

  int outputRate() const { return outputRate_; }  // Hz the device runs at

 private:
  SdlAudioBackend();
  static void Fill(void* self, Uint8* stream, int bytes);  // SDL's audio thread

  SDL_AudioDeviceID device_ = 0;  // 0 while closed
  int outputRate_ = 0;
};

}  // namespace busline

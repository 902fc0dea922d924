#include "platform/audio/sdl/SdlAudioBackend.h"

#include <future>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"

namespace busline {

namespace {
constexpr int kWantedRate = 48000;
constexpr Uint16 kWantedFrames = 1024;  // about 21 ms a block at 48 kHz

void QuitAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last subsystem gone: SDL_Quit also lets go of what SDL holds for the run.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() : MixerAudioBackend(ClipBank{}, kWantedRate) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing waits for the audio thread, so nothing renders from here on.
  if (device_) SDL_CloseAudioDevice(device_);
  QuitAudio();
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio did not start: ") + SDL_GetError();
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return nullptr;
  }
  // Made before the device opens, as the device's callback needs its address; the device opens
  // paused, so nothing renders before the clips are installed.
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;  // kept: SDL converts if the device differs
  want.channels = 2;           // kept: likewise
  want.samples = kWantedFrames;
  want.callback = &SdlAudioBackend::Fill;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  backend->device_ = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (backend->device_ == 0) {
    error = std::string("SDL_OpenAudioDevice failed: ") + SDL_GetError();
    return nullptr;  // the backend's destructor stops SDL's audio again
  }
  backend->outputRate_ = have.freq;
  // Made beside the first frames, not before them; sounds played meanwhile start on arrival.
  backend->Expect(std::async(std::launch::async, [] { return ClipLibrary::Shared().RenderAll(); }),
                  have.freq);
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenOrSilent(std::string& note) {
  std::string error;
  if (std::unique_ptr<SdlAudioBackend> backend = Open(error)) return backend;
  note = "audio: no sound device (" + error + "); the game runs silently";
  return std::make_unique<NullAudioBackend>();
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  static_cast<SdlAudioBackend*>(self)->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace busline

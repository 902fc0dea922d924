// Runs with SDL_AUDIODRIVER=dummy (set by CTest): a device that takes sound and plays it nowhere.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/sdl/SdlAudioBackend.h"

namespace busline::test {
namespace {

TEST(SdlAudioBackendTest, TheDeviceMixesWhatPlays) {
  std::string error;
  std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open(error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_GT(backend->outputRate(), 0);
  const AudioBackend::Voice voice = backend->Play("music_menu", true, 0.8f);
  backend->Advance(0);
  // The device's thread pulls blocks on its own; wait, within reason, for it to mix some.
  for (int i = 0; i < 200 && backend->framesRendered() < 4096; ++i)
    SDL_Delay(5);
  EXPECT_GE(backend->framesRendered(), 4096u) << "the audio thread mixed";
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->Stop(voice);
  backend->Advance(1.0 / 60);
  EXPECT_FALSE(backend->IsPlaying(voice));
}

// Names the driver for the test's span, as a missing device is seen when nothing is there.
class DriverOverride {
 public:
  explicit DriverOverride(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverOverride() { setenv("SDL_AUDIODRIVER", old_.c_str(), 1); }

 private:
  std::string old_;
};

// SDL's disk driver writes what the device is given to a file: the sound itself, to look at.
TEST(SdlAudioBackendTest, WhatPlaysReachesTheDevice) {
  const std::string file = ::testing::TempDir() + "busline-audio.raw";
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms between blocks: no need to wait in real time
  DriverOverride driver("disk");
  std::string error;
  std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open(error);
  ASSERT_NE(backend, nullptr) << error;
  backend->Play("music_menu", true, 1);
  uint64_t sounding = 0;  // frames rendered when the clips had arrived
  for (int i = 0; i < 2000; ++i) {
    backend->Advance(0.005);
    if (backend->clipsReady() && !sounding) sounding = backend->framesRendered();
    if (sounding && backend->framesRendered() > sounding + 48000) break;
    SDL_Delay(5);
  }
  ASSERT_NE(sounding, 0u) << "the clips arrived";
  backend.reset();  // closes the file
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v))
    samples.push_back(v);
  float peak = 0;
  for (float x : samples)
    peak = std::max(peak, std::fabs(x));
  EXPECT_GT(samples.size(), 2 * 48000u);
  EXPECT_GT(peak, 0.1f) << "the menu music, not silence";
  EXPECT_LE(peak, 1.0f);
}

TEST(SdlAudioBackendTest, NoDeviceGivesOneLineAndSilence) {
  DriverOverride driver("nonexistent");
  std::string note;
  std::unique_ptr<AudioBackend> backend = SdlAudioBackend::OpenOrSilent(note);
  ASSERT_NE(backend, nullptr);
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr) << "the silent backend";
  EXPECT_EQ(note.rfind("audio: no sound device (", 0), 0u) << note;
  EXPECT_NE(note.find("nonexistent"), std::string::npos) << "says what failed: " << note;
  EXPECT_EQ(note.find('\n'), std::string::npos) << "one line";
  const AudioBackend::Voice voice = backend->Play("click", false, 1);
  EXPECT_TRUE(backend->IsPlaying(voice)) << "the playing state stays honest";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio is let go again";
}

}  // namespace
}  // namespace busline::test

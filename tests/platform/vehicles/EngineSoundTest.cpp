#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BusWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/vehicles/VehicleEngineSound.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

void EngineSoundTypes(TypeRegistry& r) {
  RegisterVehicleTypes(r);
  RegisterAudioTypes(r);
}

// The test bus with a looping hum and the engine sound that drives it.
std::string HummingBus() {
  std::string prefab = kBusPrefab;
  const std::string input = R"({"type": "VehicleInput"})";
  prefab.replace(prefab.find(input), input.size(),
                 input + R"(, {"type": "AudioSource", "clip": "engine", "loop": true,
                     "playOnAwake": true}, {"type": "VehicleEngineSound"})");
  return prefab;
}

class EngineSoundTest : public ::testing::Test {
 protected:
  EngineSoundTest() : w(EngineSoundTypes) {
    w.world.engine().AddSystem(&audio);
    w.world.WriteFile("prefabs/Bus.json", HummingBus());
    EXPECT_TRUE(w.LoadObjects(std::string("[") + kGround + "," + BusAt("Bus", {0, 0.05f, 0}) + "]"))
        << w.world.lastError();
    bus = w.Get("Bus").GetComponent<VehicleController>();
    sound = w.Get("Bus").GetComponent<VehicleEngineSound>();
    source = w.Get("Bus").GetComponent<AudioSource>();
  }
  ~EngineSoundTest() override { w.world.engine().RemoveSystem(&audio); }

  AudioSystem audio;  // the null backend: playing state and pitch, no sound
  PhysicsTestWorld w;
  VehicleController* bus = nullptr;
  VehicleEngineSound* sound = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(EngineSoundTest, PitchRisesWithSpeedAndVolumeWithThrottle) {
  bus->SetInputs(0, 0, 1, 0);
  w.Steps(100);
  ASSERT_TRUE(source->isPlaying()) << "the hum plays while the bus is active";
  EXPECT_NEAR(sound->pitch(), sound->idlePitch, 0.01f) << "standing, throttle off";
  EXPECT_NEAR(source->volume, sound->idleVolume, 0.01f);
  EXPECT_EQ(source->pitch, sound->pitch()) << "the source carries it";

  bus->SetInputs(0, 1, 0, 0);
  std::vector<std::pair<float, float>> samples;  // km/h, pitch, every 2 s of full throttle
  for (int i = 0; i < 10; ++i) {
    w.Steps(100);
    samples.emplace_back(bus->speedKmh(), sound->pitch());
  }
  EXPECT_NEAR(source->volume, sound->fullVolume, 0.01f) << "full throttle";
  for (size_t i = 1; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(samples[i].first, samples[i - 1].first) << "still gathering speed";
    EXPECT_GT(samples[i].second, samples[i - 1].second) << "pitch follows the speed up";
  }
  EXPECT_NEAR(sound->pitch(), sound->TargetPitch(bus->speedKmh(), 1), 0.02f);
  EXPECT_GT(sound->pitch(), 1.3f) << "well above idle after 20 s at full throttle";

  w.Get("Bus").SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "an inactive bus does not hum";
}

}  // namespace
}  // namespace busline::test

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
    w.world.WriteFile("prefabs/Bus.json", HummingBus());
    EXPECT_TRUE(w.LoadObjects(std::string("[") + kGround + "," + BusAt("Bus", {0, 0.05f, 0}) + "]"))
        << w.world.lastError();
    bus = w.Get("Bus").GetComponent<VehicleController>();
    sound = w.Get("Bus").GetComponent<VehicleEngineSound>();
    source = w.Get("Bus").GetComponent<AudioSource>();
  }

  PhysicsTestWorld w;
  AudioSystem& audio = w.world.systems().audio();  // the null backend: state and pitch, no sound
  VehicleController* bus = nullptr;
  VehicleEngineSound* sound = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(EngineSoundTest, PitchRisesWithSpeedAndVolumeWithThrottle) {
  bus->SetInputs(0, 0, 1, 0);
  w.Steps(100);
  ASSERT_TRUE(source->isPlaying()) << "the hum plays while the bus is active";
  EXPECT_NEAR(sound->pitch(), 0.8f, 0.01f) << "standing, throttle off: the idle pitch";
  EXPECT_NEAR(source->volume, 0.3f, 0.01f) << "the idle volume";
  EXPECT_EQ(source->pitch, sound->pitch()) << "the source carries it";

  bus->SetInputs(0, 1, 0, 0);
  std::vector<std::pair<float, float>> samples;  // km/h, pitch, every 2 s of full throttle
  for (int i = 0; i < 10; ++i) {
    w.Steps(100);
    samples.emplace_back(bus->speedKmh(), sound->pitch());
  }
  EXPECT_NEAR(source->volume, 0.7f, 0.01f) << "full throttle";
  for (size_t i = 1; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(samples[i].first, samples[i - 1].first) << "still gathering speed";
    EXPECT_GT(samples[i].second, samples[i - 1].second) << "pitch follows the speed up";
  }
  // Idle 0.8, plus 1.0 over the 80 km/h of top speed, plus 0.1 for the full throttle.
  EXPECT_NEAR(sound->pitch(), 0.8f + bus->speedKmh() / 80 + 0.1f, 0.02f);
  EXPECT_GT(sound->pitch(), 1.3f) << "well above idle after 20 s at full throttle";

  w.Get("Bus").SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "an inactive bus does not hum";
}

// The pitch the hum glides towards, from the defaults: 0.8 standing, 1.8 at the bus's top speed
// of 80 km/h and no faster, 0.1 more at full throttle; reversing counts like going forward.
TEST_F(EngineSoundTest, TargetPitchRunsFromIdleToTopWithTheSpeed) {
  struct Case {
    const char* why;
    float kmh, throttle, pitch;
  };
  const Case cases[] = {
      {"standing, throttle off", 0, 0, 0.8f},
      {"half the top speed", 40, 0, 1.3f},
      {"reversing at half speed, full throttle", -40, -1, 1.4f},
      {"top speed, full throttle", 80, 1, 1.9f},
      {"past the top speed: no higher", 120, 0, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(sound->TargetPitch(c.kmh, c.throttle), c.pitch, 1e-5f);
  }
}

}  // namespace
}  // namespace busline::test

/*
 * Checks the playing state, pitch, log lines and master volume of sources in a world whose backend
 * is the silent one. Time moves only through world.Step, in frames of 1/60 s, so a clip's end can
 * be counted exactly: the 0.15 s click lasts 9 frames. Most tests load one source, change it, step
 * some frames and ask whether it still plays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestWorld.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  // Loads a scene with one object "S" carrying an AudioSource with these extra fields.
  AudioSource& Load(const std::string& fields = "") {
    // The fields are spliced in right after the type, inside the same JSON object, so a non-empty
    // string has to begin with a comma.
    world.WriteScene("A", R"({"objects": [{"id": "S", "components": [{"type": "AudioSource")" +
                              fields + "}]}]}");
    EXPECT_TRUE(world.Load("A")) << world.lastError();
    return *world.Find("S")->GetComponent<AudioSource>();
  }

  TestWorld world{RegisterAudioTypes};
  // Refers into world, so it has to be declared after it.
  AudioSystem& audio = world.systems().audio();
};

struct PlayCase {
  const char* why;
  const char* clip;
  bool loop;
  float timeScale;
  int frames;  // stepped at 1/60 s after Play
  bool playing;
};

const PlayCase kPlayCases[] = {
    {"a 0.15 s clip still plays after 8 frames", "click", false, 1, 8, true},
    {"a 0.15 s clip has ended after 9 frames (0.15 s)", "click", false, 1, 9, false},
    {"an unknown clip plays for 1 s: still on after 59 frames", "no_such_clip", false, 1, 59, true},
    {"an unknown clip has ended after 60 frames", "no_such_clip", false, 1, 60, false},
    {"a looping clip never ends by itself", "click", true, 1, 600, true},
    {"sounds run on unscaled time: time scale 0 does not hold them", "click", false, 0, 9, false},
    {"an empty clip plays nothing", "", false, 1, 0, false},
};

TEST_F(AudioTest, PlayingStateFollowsTheClipLength) {
  AudioSource& source = Load();
  // All rows share one source. Each sets the clip, loop flag and time scale anew and stops the
  // source at the end, so neither the looping row nor the time scale of 0 leaks into the next.
  for (const PlayCase& c : kPlayCases) {
    SCOPED_TRACE(c.why);
    source.clip = c.clip;
    source.loop = c.loop;
    Time::setTimeScale(c.timeScale);
    source.Play();
    world.Step(c.frames);
    EXPECT_EQ(source.isPlaying(), c.playing);
    source.Stop();
  }
}

TEST_F(AudioTest, StopEndsAtOnceAndPauseHoldsThePlace) {
  AudioSource& source = Load(R"(, "clip": "click")");
  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  world.Step(4);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  world.Step(100);  // paused: the clip does not advance
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  world.Step(4);  // 8 of its 9 frames played
  EXPECT_TRUE(source.isPlaying());
  world.Step(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, EnablingPlaysOnAwakeSourcesAndDisablingStopsThem) {
  AudioSource& source = Load(R"(, "clip": "dance", "playOnAwake": true, "loop": true)");
  EXPECT_TRUE(source.isPlaying()) << "played when the scene woke it";
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  // Hiding the whole object must stop the sound just as disabling the component does.
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());

  // Remembers where the log stands, so that only lines written from here on are compared.
  const size_t before = world.log().size();
  source.Play();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  // Two refused plays leave a single line, so a script that keeps trying does not fill the log.
  EXPECT_EQ(world.LogFrom(before), "AudioSource.Play: S is inactive or disabled; nothing plays");
}

TEST_F(AudioTest, PitchIsClampedAndSetsHowLongAOneShotPlays) {
  AudioSource& source = Load(R"(, "clip": "click")");
  const struct {
    float set;
    float expected;
  } clamps[] = {{2, 2}, {10, 4}, {0, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const auto& c : clamps) {
    SCOPED_TRACE(c.set);
    source.SetPitch(c.set);
    EXPECT_EQ(source.pitch, c.expected);
  }
  source.SetPitch(0.5f);  // the 0.15 s click lasts 0.3 s: 18 frames
  source.Play();
  world.Step(17);
  EXPECT_TRUE(source.isPlaying());
  world.Step(1);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.SetPitch(3);  // changed while it plays: 0.05 s of clip a frame, done in 3 frames
  world.Step(2);
  EXPECT_TRUE(source.isPlaying());
  world.Step(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, UnknownClipNamesAreLoggedOncePerName) {
  AudioSource& source = Load();
  const size_t before = world.log().size();
  // Four plays give two lines: the second "zap" has been reported already, and "click" is a known
  // clip.
  for (const char* clip : {"zap", "zap", "boing", "click"}) {
    source.clip = clip;
    source.Play();
  }
  EXPECT_EQ(world.LogFrom(before),
            "Audio: unknown clip \"zap\"; it plays for 1 s\n"
            "Audio: unknown clip \"boing\"; it plays for 1 s");
}

TEST_F(AudioTest, MasterVolumeIsClampedAndReadableByName) {
  const FieldInfo* field = world.engine().registry().Find("AudioListener")->FindField("volume");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->isStatic);
  // The cast is unchecked and relies on this world running the silent backend; with another
  // backend the read below would be undefined.
  auto& backend = static_cast<NullAudioBackend&>(audio.backend());
  const struct {
    float set;
    // NaN falls to 0 here, which is silence, whereas a NaN pitch falls back to 1.
    float expected;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::volume(), c.expected);
    // A static field belongs to no object, hence the null.
    EXPECT_EQ(std::get<float>(field->read(nullptr, -1)), c.expected);
    world.Step(1);
    EXPECT_EQ(backend.masterVolume(), c.expected) << "the backend takes it at the frame's end";
  }
}

}  // namespace
}  // namespace busline::test

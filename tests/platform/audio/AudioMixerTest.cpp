/*
 * Tests the mixer at three levels: alone and fed by hand, behind a scene's AudioSource, and as a
 * backend whose clips arrive late. Sound is made by posting commands, publishing them and then
 * rendering, in that order, so every test decides exactly which frame a change lands on and needs
 * no sound device. Constant clips show the gain, since the output is the clip's value times the
 * volumes. Ramp clips show the place, since each sample's value tells its index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <vector>

#include "TestWorld.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/MixerAudioBackend.h"

namespace busline::test {
namespace {

using Op = AudioMixer::Op;
constexpr int kRate = 32000;  // clips and output alike, so one clip sample is one frame

std::vector<float> Constant(size_t n, float v) {
  return std::vector<float>(n, v);
}

// A mixer fed by hand, rendered block by block; the left channel is read (the right copies it).
class Desk {
 public:
  explicit Desk(int outputRate = kRate) : mixer(kRate, outputRate) {}

  // The command carries only a pointer and a length, so the caller's vector has to stay alive and
  // unresized for as long as the desk may render it.
  void Play(uint64_t voice, const std::vector<float>& clip, bool loop, float volume) {
    AudioMixer::Command c{Op::kPlay, voice};
    c.samples = clip.data();
    c.length = static_cast<uint32_t>(clip.size());
    c.loop = loop;
    c.value = volume;
    mixer.Post(c);
  }
  void Send(Op op, uint64_t voice, float value = 0) {
    AudioMixer::Command c{op, voice};
    c.value = value;
    mixer.Post(c);
  }
  // Publishes, then renders `frames`; returns the left channel, checking the right matches.
  std::vector<float> Render(int frames) {
    mixer.Publish();
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    mixer.Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t f = 0; f < left.size(); ++f) {
      left[f] = stereo[2 * f];
      EXPECT_EQ(stereo[2 * f + 1], left[f]) << "frame " << f;
    }
    return left;
  }

  AudioMixer mixer;
};

bool Silent(const std::vector<float>& s) {
  return std::all_of(s.begin(), s.end(), [](float v) { return v == 0; });
}

// Long enough for every glide (5 ms = 160 frames) to settle.
constexpr int kSettle = 400;

TEST(AudioMixerTest, VolumesMultiplyAndSourcesAdd) {
  const std::vector<float> half = Constant(8000, 0.5f), loud = Constant(8000, 0.8f);
  // The last two columns follow from the others: two sources give 0.5 * 0.5 + 0.8 * 0.25 = 0.45,
  // while at full volume 0.5 + 0.8 = 1.3 is cut to 1.
  const struct {
    const char* why;
    float volumeA, volumeB, master;
    bool second;
    float expected;
  } cases[] = {
      {"one source at its volume", 0.5f, 0, 1, false, 0.25f},
      {"the master scales everything", 0.5f, 0, 0.5f, false, 0.125f},
      {"two sources add", 0.5f, 0.25f, 1, true, 0.45f},
      {"the sum is clamped to full scale", 1, 1, 1, true, 1.0f},
      {"master 0 silences", 1, 1, 0, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Desk desk;
    desk.Send(Op::kMaster, 0, c.master);
    desk.Play(1, half, false, c.volumeA);
    if (c.second) desk.Play(2, loud, false, c.volumeB);
    const std::vector<float> out = desk.Render(kSettle);
    // Only the last frame is compared: 400 frames outlast the 160 of a glide, so the volumes have
    // settled by then.
    EXPECT_FLOAT_EQ(out.back(), c.expected);
  }
}

TEST(AudioMixerTest, NothingSoundsBeforeTheFrameIsPublished) {
  const std::vector<float> clip = Constant(8000, 0.5f);
  Desk desk;
  desk.Play(1, clip, false, 1);
  std::vector<float> stereo(2 * 64);
  // Calls the mixer directly because Desk::Render would publish first.
  desk.mixer.Render(stereo.data(), 64);  // posted, not published
  EXPECT_TRUE(std::all_of(stereo.begin(), stereo.end(), [](float v) { return v == 0; }));
  EXPECT_FLOAT_EQ(desk.Render(64).front(), 0.5f) << "a play starts at its volume, no fade-in";
}

TEST(AudioMixerTest, StopFadesOutThenSilencesAndPauseHoldsThePlace) {
  // Sample i holds i / 4000, so an output value tells how far into the clip the voice has read.
  std::vector<float> ramp(4000);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i) / 4000;
  Desk desk;
  desk.Play(1, ramp, false, 1);
  desk.Render(1000);
  desk.Send(Op::kPause, 1);
  const std::vector<float> fading = desk.Render(kSettle);
  EXPECT_GT(fading.front(), 0);
  EXPECT_EQ(fading.back(), 0) << "paused";
  EXPECT_TRUE(Silent(desk.Render(1000))) << "held while paused";
  desk.Send(Op::kResume, 1);
  const std::vector<float> resumed = desk.Render(kSettle);
  // The voice read 1000 frames, 160 more while fading out and 400 after the resume: 1560 / 4000 =
  // 0.39. The tolerance of 0.01 is 40 samples, so losing the place or running on through the 1000
  // paused frames would fail.
  EXPECT_NEAR(resumed.back(), (1000 + 160 + kSettle) / 4000.0f, 0.01f)
      << "goes on near where the pause caught it (plus the fade-out's 160 frames)";
  desk.Send(Op::kStop, 1);
  desk.Render(kSettle);
  EXPECT_TRUE(Silent(desk.Render(256)));
  // A stopped voice has to leave the mixer once its fade is over, not stay on as a silent one.
  EXPECT_EQ(desk.mixer.voiceCount(), 0);
}

TEST(AudioMixerTest, AOneShotEndsWithItsClipAndALoopWraps) {
  const std::vector<float> clip = Constant(100, 0.5f);
  Desk desk;
  desk.Play(1, clip, false, 1);
  desk.Play(2, clip, true, 0.5f);
  const std::vector<float> out = desk.Render(1000);
  // The one-shot gives 0.5 * 1 and the loop 0.5 * 0.5. Frame 99 is the last of the 100-sample
  // clip, so a one-shot that ended a frame early or late would show here or in the next check.
  EXPECT_FLOAT_EQ(out[99], 0.75f) << "both, up to the one-shot's last sample";
  EXPECT_FLOAT_EQ(out[100], 0.25f) << "the loop alone after it";
  EXPECT_FLOAT_EQ(out[999], 0.25f) << "the loop has wrapped nine times";
  EXPECT_EQ(desk.mixer.voiceCount(), 1);
  EXPECT_EQ(desk.mixer.framesRendered(), 1000u);
}

TEST(AudioMixerTest, PitchAndOutputRateResampleByInterpolation) {
  std::vector<float> ramp(4000);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i) / 4000;
  // The step is clip rate / output rate * pitch; in the last row 32000 / 48000 * 0.5 = 1/3.
  const struct {
    const char* why;
    int outputRate;
    float pitch;
    float step;  // clip samples per output frame
  } cases[] = {
      {"pitch 2 reads two samples a frame", kRate, 2, 2},
      {"an output twice the clip rate reads half a sample a frame", 2 * kRate, 1, 0.5f},
      {"pitch 0.5 at 48 kHz", 48000, 0.5f, 1.0f / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Desk desk(c.outputRate);
    desk.Play(1, ramp, false, 1);
    // Posted before the same publish as the play, so the pitch must hold from the first frame. At
    // frame 1 of the pitch 2 row, a step of 1 would already miss by 1 / 4000 = 2.5e-4, more than
    // the tolerance.
    desk.Send(Op::kPitch, 1, c.pitch);
    const std::vector<float> out = desk.Render(1000);
    // With a step of 0.5, frame 333 falls on sample 166.5. Reading a whole sample there would be
    // off by 1.25e-4, so the tolerance of 1e-4 tells interpolation from rounding.
    for (int f : {1, 333, 999})
      EXPECT_NEAR(out[static_cast<size_t>(f)], c.step * f / 4000, 1e-4f);
  }
}

// The whole way: a scene's AudioSource through the mixer backend, rendered without a device.
class MixedSourceTest : public ::testing::Test {
 protected:
  MixedSourceTest() {
    world.WriteScene("A", R"({"objects": [{"id": "S", "components": [{"type": "AudioSource",
        "clip": "engine", "loop": true, "playOnAwake": true, "volume": 0.5}]}]})");
    EXPECT_TRUE(world.Load("A")) << world.lastError();
    source = world.Find("S")->GetComponent<AudioSource>();
  }

  // A frame (which publishes), then the sound of the settled block after it.
  float Level() {
    world.Step(1);
    std::vector<float> stereo(2 * kSettle);
    backend->Render(stereo.data(), kSettle);
    // Index 798 is the left sample of the last of the 400 stereo frames, well after any glide.
    return stereo[2 * kSettle - 2];
  }

  // The run's audio through a mixer over two constant clips; `backend` is kept to render it.
  static PlatformOptions WithMixer(MixerAudioBackend*& backend) {
    ClipBank bank;
    bank.Add("engine", Constant(64000, 0.5f));  // the table's 2 s
    bank.Add("click", Constant(4800, 0.5f));    // 0.15 s
    auto owned = std::make_unique<MixerAudioBackend>(std::move(bank), kRate);
    backend = owned.get();
    PlatformOptions options;
    options.audio = std::move(owned);
    return options;
  }

  // Must stay declared before world. Members are initialised in order, and world's initialiser
  // fills this pointer through WithMixer; declared later, it would be set back to null afterwards.
  MixerAudioBackend* backend = nullptr;
  TestWorld world{RegisterAudioTypes, WithMixer(backend)};
  AudioSource* source = nullptr;
};

TEST_F(MixedSourceTest, SourcesAndTheListenerShapeWhatIsHeard) {
  EXPECT_FLOAT_EQ(Level(), 0.25f) << "played on awake at volume 0.5";
  source->SetVolume(1);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Level(), 0.25f) << "under the master volume";
  AudioListener::SetVolume(1);
  source->SetEnabled(false);
  EXPECT_EQ(Level(), 0.0f) << "disabled";
  source->SetEnabled(true);
  EXPECT_FLOAT_EQ(Level(), 0.5f) << "enabled again: plays on awake";
  // The source still has playOnAwake and loop set, yet an explicit Stop must hold through the
  // frame that Level steps.
  source->Stop();
  EXPECT_EQ(Level(), 0.0f) << "stopped";
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixedSourceTest, PlayingStateKeepsTheClipLengthRuleWhileItSounds) {
  // Ends the looping engine that played on awake, so that the new clip and loop setting are tried
  // from a fresh Play.
  source->Stop();
  source->clip = "click";
  source->loop = false;
  source->Play();
  world.Step(8);
  EXPECT_TRUE(source->isPlaying()) << "0.15 s clip after 8 frames";
  world.Step(1);
  EXPECT_FALSE(source->isPlaying()) << "and ended after 9, as without a device";
  source->pitch = 2;
  source->Play();
  // At pitch 2 the clip lasts 0.075 s, which is 4.5 frames, so it is over by the fifth.
  world.Step(5);
  EXPECT_FALSE(source->isPlaying()) << "at pitch 2 it plays out in half the time";
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(MixerAudioBackendTest, SoundsPlayedBeforeTheClipsArriveStartWhenTheyDo) {
  // The test holds the promise and so decides when the backend's clips arrive.
  std::promise<ClipBank> making;
  MixerAudioBackend backend(making.get_future(), kRate);
  const AudioBackend::Voice music = backend.Play("music_menu", true, 0.5f);
  const AudioBackend::Voice click = backend.Play("click", false, 1);
  backend.SetPitch(music, 2);
  backend.Advance(1.0 / 60);
  std::vector<float> stereo(2 * 256);
  backend.Render(stereo.data(), 256);
  EXPECT_EQ(stereo[0], 0.0f) << "nothing to play yet";
  EXPECT_TRUE(backend.IsPlaying(music)) << "but it counts as playing, as without a device";
  backend.Advance(0.2);  // the 0.15 s click has played out meanwhile
  EXPECT_FALSE(backend.IsPlaying(click));

  std::vector<float> ramp(64000);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i) / 64000;
  ClipBank bank;
  bank.Add("music_menu", ramp);
  bank.Add("click", Constant(4800, 0.5f));
  making.set_value(std::move(bank));
  backend.Advance(1.0 / 60);
  EXPECT_TRUE(backend.clipsReady());
  backend.Render(stereo.data(), 256);
  // At pitch 2 output frame 100 reads sample 200, giving 0.5 * 200 / 64000 = 0.0015625. Music that
  // had moved on during the 0.2 s wait would be thousands of samples further, and a click still
  // sounding would add up to 0.5.
  EXPECT_NEAR(stereo[2 * 100], 0.5f * 200 / 64000, 1e-5f)
      << "the music from its start, at its volume and pitch; the ended click not at all";
}

}  // namespace
}  // namespace busline::test

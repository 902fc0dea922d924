/*
 * Renders every clip in the game's table and checks properties of the samples instead of comparing
 * them with stored sound. Each clip must have its table length, stay within full scale and be
 * audible; loops must join end to start, and one-shots must end near zero. A clip added to the
 * table is covered without a change here, except for the count of loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"

namespace busline::test {
namespace {

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s)
    p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s)
    sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The mean step between neighbouring samples: what an unremarkable sample-to-sample change is.
float MeanStep(const std::vector<float>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i)
    sum += std::fabs(s[i] - s[i - 1]);
  return static_cast<float>(sum / static_cast<double>(s.size() - 1));
}

TEST(ClipSynthTest, EveryClipHasItsLengthAndSoundsWithinFullScale) {
  const ClipBank bank = ClipSynth::RenderAll();  // as the game makes them, side by side
  EXPECT_EQ(bank.size(), AudioClips::All().size());
  for (const AudioClips::Entry& clip : AudioClips::All()) {
    SCOPED_TRACE(clip.name);
    ASSERT_NE(bank.Find(clip.name), nullptr);
    const std::vector<float>& s = *bank.Find(clip.name);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(clip.seconds * ClipSynth::kSampleRate)));
    // Rms would divide zero by zero for an empty clip.
    if (s.empty()) continue;
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GT(Rms(s), 0.02f) << "audible, not silence";
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
  }
  EXPECT_EQ(*bank.Find("level_complete"), ClipSynth::Render("level_complete"))
      << "the same samples every time, on a thread or not";
}

TEST(ClipSynthTest, LoopsRunFromTheirEndIntoTheirStartWithoutASeam) {
  int loops = 0;
  for (const AudioClips::Entry& clip : AudioClips::All()) {
    if (!clip.loops) continue;
    SCOPED_TRACE(clip.name);
    ++loops;
    const std::vector<float> s = ClipSynth::Render(clip.name);
    ASSERT_GT(s.size(), 2u);
    const float wrap = std::fabs(s.front() - s.back());
    // The seam is measured against the clip's own movement, so a noisy loop may jump further than
    // a smooth one. A fixed limit would be too strict for the one or too loose for the other.
    EXPECT_LT(wrap, 4 * MeanStep(s)) << "the jump from the last sample to the first";
  }
  // Without a count the test would also pass if no clip were marked as looping.
  EXPECT_EQ(loops, 5) << "engine, nitro and three music tracks";
}

TEST(ClipSynthTest, OneShotsEndInSilenceAndUnknownNamesGiveNothing) {
  for (const AudioClips::Entry& clip : AudioClips::All()) {
    if (clip.loops) continue;
    SCOPED_TRACE(clip.name);
    const std::vector<float> s = ClipSynth::Render(clip.name);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << "no click when the clip stops";
  }
  EXPECT_TRUE(ClipSynth::Render("no_such_clip").empty());
}

}  // namespace
}  // namespace busline::test

/*
 * Renders the sound clips that RegisterClips puts in a ClipLibrary and checks their samples. The
 * tests share one library through Clips(), ask it for each clip's recipe, and measure the rendered
 * samples with Peak, Rms and MeanStep or hash them with HashSamples. Looping clips and one-shots
 * go to separate tests, because a loop has to join its own start while a one-shot has to fade out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "ContentHash.h"
#include "content/ClipRecipes.h"
#include "platform/audio/ClipLibrary.h"

namespace busline::test {
namespace {

// Built on the first call and kept for the rest of the run. The lambda fills a local library, so
// the shared one can be const and no test can alter it for the next.
const ClipLibrary& Clips() {
  static const ClipLibrary library = [] {
    ClipLibrary l;
    RegisterClips(l);
    return l;
  }();
  return library;
}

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
  // Divides by the sample count, so it needs at least one sample.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The mean step between neighbouring samples: what an unremarkable sample-to-sample change is.
float MeanStep(const std::vector<float>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i)
    sum += std::fabs(s[i] - s[i - 1]);
  // A clip of n samples has n - 1 steps, so this needs at least two.
  return static_cast<float>(sum / static_cast<double>(s.size() - 1));
}

TEST(ClipRecipesTest, EveryClipHasItsLengthAndSoundsWithinFullScale) {
  const ClipBank bank = Clips().RenderAll();  // as the game makes them, side by side
  EXPECT_EQ(bank.size(), Clips().All().size());
  for (const ClipRecipe& clip : Clips().All()) {
    SCOPED_TRACE(clip.name);
    ASSERT_NE(bank.Find(clip.name), nullptr);
    const std::vector<float>& s = *bank.Find(clip.name);
    // Rounded, not cut: 0.15 s has no exact binary form, so its product with the rate may land
    // just under a whole number.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(clip.seconds * ClipLibrary::kSampleRate)));
    if (s.empty()) continue;
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GT(Rms(s), 0.02f) << "audible, not silence";
    // Peak cannot reveal a NaN, since std::max(p, NaN) keeps p.
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
  }
  EXPECT_EQ(*bank.Find("level_complete"), Clips().Render("level_complete"))
      << "the same samples every time, on a thread or not";
}

// Every clip sounds the same on every run: its length, its looping and a hash of its samples
// are pinned (a change to a sound is a conscious one: update its row here).
TEST(ClipRecipesTest, EveryClipIsTheSameOnEveryRun) {
  struct Golden {
    const char* name;
    double seconds;
    bool loops;
    uint64_t hash;
  };
  const Golden golden[] = {
      {"click", 0.15, false, 0xe73e3e366f6f74caull},
      {"coin", 0.5, false, 0xa4b26e4f426aa0daull},
      {"door", 1.2, false, 0x0cb24acf5ec9ab54ull},
      {"horn", 0.8, false, 0xfb15922f86db1c59ull},
      {"engine", 2.0, true, 0xb4a0947233ea3cf2ull},
      {"nitro", 2.0, true, 0x3fadd605b91d29cbull},
      {"brake", 1.0, false, 0x4b16e642b581d99cull},
      {"crash", 1.5, false, 0x9d9051181969ba11ull},
      {"level_complete", 3.0, false, 0x39dbce8c444a0e0full},
      {"level_fail", 2.5, false, 0xd95e8a5bcfd94c33ull},
      {"countdown", 1.0, false, 0x4219fe524b2d734full},
      {"music_menu", 32.0, true, 0x0a874b6af2e1f7adull},
      {"music_gameplay", 64.0, true, 0x363bee9d18fa80b6ull},
      {"dance", 24.0, true, 0xd99681ee71bff053ull},
      {"passenger", 1.0, false, 0xfc981b09783f086eull},
      {"whistle", 1.0, false, 0x0e7ddfcae0e86f86ull},
  };
  // With the counts equal, finding all 16 distinct names below proves that no clip goes unpinned.
  ASSERT_EQ(Clips().All().size(), std::size(golden)) << "a clip without a golden row";
  for (const Golden& g : golden) {
    SCOPED_TRACE(g.name);
    const ClipRecipe* clip = Clips().Find(g.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->seconds, g.seconds);
    EXPECT_EQ(clip->loops, g.loops);
    const std::vector<float> s = Clips().Render(g.name);
    EXPECT_EQ(HashSamples(s), g.hash) << std::hex << HashSamples(s);
  }
}

TEST(ClipRecipesTest, LoopsRunFromTheirEndIntoTheirStartWithoutASeam) {
  int loops = 0;
  for (const ClipRecipe& clip : Clips().All()) {
    if (!clip.loops) continue;
    SCOPED_TRACE(clip.name);
    ++loops;
    const std::vector<float> s = Clips().Render(clip.name);
    ASSERT_GT(s.size(), 2u);
    const float wrap = std::fabs(s.front() - s.back());
    // The limit scales with the clip's own movement: with a mean step of 0.01, a wrap of 0.03
    // passes and one of 0.05 fails.
    EXPECT_LT(wrap, 4 * MeanStep(s)) << "the jump from the last sample to the first";
  }
  // A clip that lost its loop flag would be skipped above, and only this count would show it here.
  EXPECT_EQ(loops, 5) << "engine, nitro and three music tracks";
}

TEST(ClipRecipesTest, OneShotsEndInSilenceAndUnknownNamesGiveNothing) {
  for (const ClipRecipe& clip : Clips().All()) {
    if (clip.loops) continue;
    SCOPED_TRACE(clip.name);
    const std::vector<float> s = Clips().Render(clip.name);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << "no click when the clip stops";
  }
  EXPECT_TRUE(Clips().Render("no_such_clip").empty());
}

}  // namespace
}  // namespace busline::test

/*
 * Checks the clip library with small made-up clips: lookup by name, length, and rendering to
 * samples one at a time or all together into a bank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipLibrary.h"

namespace busline::test {
namespace {

// A 440 Hz sine at full scale over the whole buffer.
void Sine(synth::Buffer& b) {
  for (size_t i = 0; i < b.size(); ++i)
    b.Add(i, synth::Sine(440.0 * static_cast<double>(i) / b.rate()));
}
void Silence(synth::Buffer&) {}

TEST(ClipLibraryTest, ClipsAreFoundByNameWithTheirLengths) {
  ClipLibrary library;
  library.Add({"beep", 0.25, false, Sine, 0.5f});
  library.Add({"hum", 2.0, true, Sine, 0.5f});
  library.Add({"beep", 0.5, false, Sine, 0.5f});  // replaces the first
  ASSERT_EQ(library.All().size(), 2u);
  // The second "beep" takes over the first one's place in the list, so the order holds and only
  // the length changes, from 0.25 to 0.5.
  EXPECT_EQ(library.All()[0].name, "beep");
  ASSERT_NE(library.Find("hum"), nullptr);
  EXPECT_TRUE(library.Find("hum")->loops);
  EXPECT_EQ(library.LengthOf("beep"), 0.5);
  EXPECT_EQ(library.Find("zap"), nullptr);
  // An unknown name still has a length, though Find gives null and Render gives no samples.
  EXPECT_EQ(library.LengthOf("zap"), ClipLibrary::kDefaultLength);
}

TEST(ClipLibraryTest, AClipIsRenderedAtItsLengthAndLevelledToItsPeak) {
  ClipLibrary library;
  library.Add({"beep", 0.25, false, Sine, 0.5f});
  library.Add({"quiet", 0.1, false, Silence, 0.5f});
  const std::vector<float> beep = library.Render("beep");
  ASSERT_EQ(beep.size(), static_cast<size_t>(ClipLibrary::kSampleRate / 4));
  float peak = 0;
  for (float v : beep)
    peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 1e-4f);
  const std::vector<float> quiet = library.Render("quiet");
  // A silent clip has a peak of 0, so scaling it by target / peak would divide by zero. A NaN from
  // that would fail this check, as NaN is not equal to 0.
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float v) { return v == 0; }))
      << "silence stays silent";
  EXPECT_TRUE(library.Render("zap").empty());

  const ClipBank bank = library.RenderAll();
  ASSERT_EQ(bank.size(), 2u);
  ASSERT_NE(bank.Find("beep"), nullptr);
  EXPECT_EQ(*bank.Find("beep"), beep) << "the same samples on a thread of its own";
}

}  // namespace
}  // namespace busline::test

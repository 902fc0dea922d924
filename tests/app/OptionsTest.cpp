/*
 * Runs the command-line parser on made-up arguments and checks its exit code and the values it
 * stores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace busline::test {
namespace {

// Parses `args` after the program's name; the exit code, or nullopt to go on.
std::optional<int> Parse(std::vector<std::string> args, Options& options) {
  args.insert(args.begin(), "busline");
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must not change until parsing is done.
  for (std::string& a : args)
    argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

// NaN compares false with everything, so a check for "too low or too high" alone would let it
// through.
TEST(OptionsTest, NumbersMustBeFinite) {
  struct Case {
    const char* flag;
    const char* value;
  };
  for (const Case& c : {Case{"--dt", "nan"}, Case{"--dt", "NaN"}, Case{"--dt", "inf"},
                        Case{"--dt", "-inf"}, Case{"--dt", "infinity"}, Case{"--frames", "nan"},
                        Case{"--frames", "inf"}, Case{"--frames", "-inf"}}) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.value);
    Options options;
    EXPECT_EQ(Parse({"--headless", c.flag, c.value}, options), 2);
  }
}

TEST(OptionsTest, NumbersInRangeAreKept) {
  Options options;
  EXPECT_EQ(Parse({"--headless", "--dt", "0.5", "--frames", "12"}, options), std::nullopt);
  EXPECT_EQ(options.dt, 0.5);
  EXPECT_EQ(options.frames, 12);
  // Reusing `options` is harmless here, as only the exit code is checked.
  EXPECT_EQ(Parse({"--dt", "2"}, options), 2);  // finite, out of range
}

}  // namespace
}  // namespace busline::test

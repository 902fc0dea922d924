#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace busline::test {

// A table case's test name from its reason, so that ctest lists what each case shows:
// "force, own axes" -> "ForceOwnAxes", "8 / 4 kg" -> "8_4Kg". gtest takes letters, digits and
// underscores only; two cases with one name stop the test program at its start.
inline std::string CaseName(std::string_view why) {
  std::string name;
  bool wordStart = true;
  for (const char ch : why) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    if (wordStart && std::isdigit(c) && !name.empty() &&
        std::isdigit(static_cast<unsigned char>(name.back())))
      name += '_';
    name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
    wordStart = false;
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `why`; a PrintTo of the case
// beside it that prints the same name keeps ctest from listing the case as a dump of its bytes.
struct NameFromWhy {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.why);
  }
};

}  // namespace busline::test

// The entry point of the platform's test programs whose scenes and sounds name the game's own
// textures and clips ("arrow", "click"): the content is registered as the program does, then
// every test runs.
#include <gtest/gtest.h>

#include "content/Content.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  busline::RegisterContent();
  return RUN_ALL_TESTS();
}

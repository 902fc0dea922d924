#include <gtest/gtest.h>

#include "state/GameConstants.h"
#include "state/PrefKeys.h"

namespace busline {
namespace {

// Stored files of earlier runs hold these texts: a change here loses the player's progress.
TEST(PrefKeysTest, KeyTextsAreExactlyTheStoredOnes) {
  const std::pair<std::string_view, std::string_view> keys[] = {
      {prefkeys::kCurrentLevel, "CurrentLevel"}, {prefkeys::kTotalLevels, "totalLevels"},
      {prefkeys::kUserCash, "UserCash"},         {prefkeys::kSelectedMode, "SelectedMode"},
      {prefkeys::kSelectedBus, "SelectedBus"},   {prefkeys::kShowRateDialog, "ShowRateDialog"},
      {prefkeys::kAlreadyRated, "AlreadyRated"}, {prefkeys::kControls, "Controls"},
      {prefkeys::kJoyStickValX, "JoyStickValX"}, {prefkeys::kJoyStickValY, "JoyStickValY"},
      {prefkeys::kBusSpeed, "BusSpeed"},         {prefkeys::kImageName, "ImageName"},
  };
  for (const auto& [constant, text] : keys)
    EXPECT_EQ(constant, text);
}

TEST(PrefKeysTest, BusStatusKeyIsBusNumberStatusInPlainDecimal) {
  const std::pair<int, std::string> cases[] = {
      {2, "Bus2Status"}, {3, "Bus3Status"}, {4, "Bus4Status"},   {5, "Bus5Status"},
      {6, "Bus6Status"}, {1, "Bus1Status"}, {10, "Bus10Status"},  // no leading zero, no padding
  };
  for (const auto& [bus, key] : cases)
    EXPECT_EQ(prefkeys::BusStatusKey(bus), key);
}

TEST(GameConstantsTest, EnvironmentStartsAtOneAndIsSharedForTheRun) {
  EXPECT_EQ(GameConstants::enviormentNo, 1);
  GameConstants::enviormentNo = 3;
  EXPECT_EQ(GameConstants::enviormentNo, 3);
  GameConstants::enviormentNo = 1;
}

}  // namespace
}  // namespace busline

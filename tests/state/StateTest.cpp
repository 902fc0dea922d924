#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "state/StateTypes.h"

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

// Scripts and tests read the environment by its registered name: it must be the variable the
// environment screen writes, not a copy, and it starts at 1.
TEST(GameConstantsTest, TheRegisteredEnvironmentIsTheRunWideVariable) {
  TypeRegistry registry;
  RegisterStateTypes(registry);
  const TypeDesc* type = registry.Find("GameConstants");
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->FindField("enviormentNo");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isStatic);
  EXPECT_EQ(field->kind, FieldKind::Int);
  EXPECT_EQ(ValueToString(field->read(nullptr, -1)), "1") << "as the run starts";
  for (int environment : {3, 2}) {
    GameConstants::enviormentNo = environment;
    EXPECT_EQ(ValueToString(field->read(nullptr, -1)), std::to_string(environment));
  }
  GameConstants::enviormentNo = 1;
}

}  // namespace
}  // namespace busline

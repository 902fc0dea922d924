#pragma once

// A real level scene from the game's assets, with the systems the app adds, for the tests that
// play the game's own levels.
#include <gtest/gtest.h>

#include <string>

#include "DriveTypes.h"
#include "RealGame.h"
#include "level/BusCameraController.h"
#include "level/VehicleRoster.h"
#include "level/VehicleTouchInput.h"
#include "objectives/ObjectiveDialogScript.h"
#include "platform/vehicles/VehicleController.h"

namespace busline::test {

inline constexpr const char* kUi = "LevelUI/Canvas/";

// Level3 from the game's assets with the systems the app adds and a fresh in-memory store whose
// settings are given before the scene loads.
class RealLevel : public RealGame {
 public:
  explicit RealLevel(Settings settings, const std::string& scene = "Level3")
      : RealGame(RegisterDriveTypes, settings, scene) {}

  VehicleController& Bus(int number) {
    return Get<VehicleController>("Cars/Bus" + std::to_string(number));
  }
  VehicleTouchInput& input() { return Get<VehicleTouchInput>("LevelUI/BusInput"); }
  VehicleRoster& roster() { return Get<VehicleRoster>("LevelUI/VehicleRoster"); }
  BusCameraController& camera() { return Get<BusCameraController>("LevelUI/MainCamera"); }
  // The objective dialog's OK handler: the level starts and its controls show.
  void Ok() {
    FindObjectOfType<ObjectiveDialogScript>()->OkButtonClicked();
    Step();
  }
  // The objective dialog's OK pressed as a player does, with every binding the level gives it.
  void TapOk() {
    if (!Tap("Objective/ObjectiveDialog/OK")) ADD_FAILURE() << "OK not reached";
  }
};

}  // namespace busline::test

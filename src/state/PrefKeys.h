#pragma once

#include <string>
#include <string_view>

// The one catalogue of the keys the game stores, with each key's type and the default its
// readers pass. Every reader and writer names a key through these constants.
namespace busline::prefkeys {

// int, 1..15 (16 once level 15 is left by the next-level button): the level chosen or being
// played. Readers' defaults differ: 1 for the reward, unlock and next level; 0 for the garage.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
// int: the highest unlocked level; only grows.
inline constexpr std::string_view kTotalLevels = "totalLevels";
inline constexpr int kTotalLevelsDefault = 1;
// int: the player's coins; never below 0.
inline constexpr std::string_view kUserCash = "UserCash";
inline constexpr int kUserCashDefault = 0;
// int: the chosen mode, kModeStunt or kModeLevels; the default 0 is neither.
inline constexpr std::string_view kSelectedMode = "SelectedMode";
inline constexpr int kSelectedModeDefault = 0;
inline constexpr int kModeStunt = 1;
inline constexpr int kModeLevels = 2;
// int, 1..6: the bus chosen in the garage.
inline constexpr std::string_view kSelectedBus = "SelectedBus";
inline constexpr int kSelectedBusDefault = 1;
// int: main-menu entries counted for the rate-us cadence.
inline constexpr std::string_view kShowRateDialog = "ShowRateDialog";
inline constexpr int kShowRateDialogDefault = 1;
// int: 1 once the player chose to rate.
inline constexpr std::string_view kAlreadyRated = "AlreadyRated";
inline constexpr int kAlreadyRatedDefault = 0;
// int: the steering layout, kControlsButtons or kControlsWheel. Readers' defaults differ: 0 (no
// layout: keep the scene's set-up) for the pause menu and a level's start, 2 for showing the
// game buttons.
inline constexpr std::string_view kControls = "Controls";
inline constexpr int kControlsButtons = 1;
inline constexpr int kControlsWheel = 2;
// float, default 0: the on-screen joystick's axes, written every frame (a live channel).
inline constexpr std::string_view kJoyStickValX = "JoyStickValX";
inline constexpr std::string_view kJoyStickValY = "JoyStickValY";
// float, default 0: the driven bus's signed forward speed, m/s, written every physics step.
inline constexpr std::string_view kBusSpeed = "BusSpeed";
// int, default 0: the number of the last developer screenshot.
inline constexpr std::string_view kImageName = "ImageName";
// int, default 0 (locked): 1 once bus n is bought; see BusStatusKey.
inline constexpr int kBusStatusDefault = 0;
inline constexpr int kBusStatusBought = 1;

// "Bus" + busNumber in decimal (no leading zeros) + "Status", e.g. "Bus4Status". Buses 2..6 are
// the ones bought; bus 1 is always available and its key never matters. busNumber must be >= 1.
std::string BusStatusKey(int busNumber);

}  // namespace busline::prefkeys

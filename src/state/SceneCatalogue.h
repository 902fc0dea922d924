#pragma once

#include <string>
#include <string_view>

namespace busline::scenes {

// Every screen is a scene; these are their names. The splash is the build's first scene and its
// name is never used by the game.
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kModeSelection = "ModeSelection";
inline constexpr std::string_view kLevelSelection = "LevelSelection";
inline constexpr std::string_view kEnvironmentSelection = "Environment Selection";
inline constexpr std::string_view kBusSelection = "BusSelection";
inline constexpr std::string_view kCityStuntMode = "CityStuntMode";
inline constexpr int kLastLevel = 15;  // "Level1" .. "Level15"

// "Level" followed by the number in decimal, without leading zeros.
std::string LevelScene(int level);
// Reloads the scene being played by its build position (restart).
void ReloadActiveScene();

}  // namespace busline::scenes

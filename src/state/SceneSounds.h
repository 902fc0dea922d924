#pragma once

#include <string_view>

namespace busline {

// Plays the sound source of the scene object named "buttonclick", found by name at each click:
// every scene with controls holds one.
void PlayClickSound();
// Plays or stops the sound source of the active scene object of that name ("GPSound", ...).
void PlaySoundOn(std::string_view objectName);
void StopSoundOn(std::string_view objectName);

}  // namespace busline

#pragma once

#include <string_view>

namespace busline {

class Component;

// Plays the sound source of the scene object named "buttonclick", found by name at each click:
// every scene with controls holds one.
void PlayClickSound(const Component& asker);
// Plays or stops the sound source of the active scene object of that name ("GPSound", ...). A
// missing object or source is a fault of the scene: logged once, naming the asker, and the
// sound is skipped.
void PlaySoundOn(std::string_view objectName, const Component& asker);
void StopSoundOn(std::string_view objectName, const Component& asker);

}  // namespace busline

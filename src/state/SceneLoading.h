#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace busline {

class Slider;

// The asynchronous load behind a loading panel, as every screen's load routine runs it: start
// the load, let it activate as soon as it is ready, and each frame until it is done show its
// progress x 100 on the slider (range 0..100). No minimum time, no smoothing.
Routine LoadWithProgress(std::string scene, Ref<Slider> slider);

}  // namespace busline

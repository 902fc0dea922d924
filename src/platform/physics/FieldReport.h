#pragma once

#include <string>
#include <string_view>

#include "platform/math/Vector3.h"

namespace busline {

class Component;

// Logs a bad field value found at run time, naming the place as the scene loader does:
// "Level3: Cars/Taxi: WaypointMover.waypoints: no waypoints; it stands still".
void ReportBadField(const Component& component, std::string_view field, std::string_view problem);

// Numbers as a scene file would show them: "-2", "0.5", "(1, 0, 2)".
std::string FormatNumber(double value);
std::string FormatVector(Vector3 v);

}  // namespace busline

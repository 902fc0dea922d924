/*
 * Builds the log line for a bad field from scene, object path, type and field, and formats numbers
 * for such messages.
 */
#include "platform/physics/FieldReport.h"

#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace busline {

void ReportBadField(const Component& c, std::string_view field, std::string_view problem) {
  const Scene* scene = c.gameObject().scene();
  Log::Write((scene ? scene->name() : std::string("(no scene)")) + ": " + c.gameObject().path() +
             ": " + std::string(c.typeName()) + "." + std::string(field) + ": " +
             std::string(problem));
}

std::string FormatNumber(double value) {
  // Default stream formatting keeps six significant digits, so a float 0.1 widened to double still
  // prints as 0.1.
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string FormatVector(Vector3 v) {
  return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

}  // namespace busline

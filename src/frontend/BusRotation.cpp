/*
 * Turns its object by an angle scaled with frame time, so the speed does not depend on the frame
 * rate.
 */
#include "frontend/BusRotation.h"

namespace busline {

void BusRotation::Update() {
  transform().Rotate(Vector3(0, kDegreesPerSecond * Time::deltaTime(), 0), Space::Self);
}

// Nothing is registered, because the speed is a constant and not a scene field.
void BusRotation::Describe(TypeInfo<BusRotation>&) {}

}  // namespace busline

/*
 * Copies the stick's two axes into Prefs every frame and describes the type as an extension of
 * VirtualJoystick.
 */
#include "level/JoystickPublisher.h"

#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"

namespace busline {

void JoystickPublisher::Update() {
  Prefs::SetFloat(prefkeys::kJoyStickValX, Horizontal());
  Prefs::SetFloat(prefkeys::kJoyStickValY, Vertical());
}

void JoystickPublisher::Describe(TypeInfo<JoystickPublisher>& t) {
  t.base<VirtualJoystick>();
}

}  // namespace busline

/*
 * Adds the UI component classes to a type registry, each paired with its name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualJoystick.h"

namespace busline {

// A class left out here can fail later and quietly: a VirtualJoystick that finds no type for
// itself at Awake logs one line and takes no touches.
void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Slider>("Slider");
  registry.Register<Button>("Button");
  registry.Register<EventTrigger>("EventTrigger");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<VirtualJoystick>("VirtualJoystick");
}

}  // namespace busline

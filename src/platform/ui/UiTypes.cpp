#include "platform/ui/UiTypes.h"

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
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

namespace {

std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  AfterLoad<Text>(registry.Register<Text>("Text"), "fontSize", [](Text& t, std::string& error) {
    if (t.fontSize >= 1) return true;
    error = "expected a size of at least 1, found " + std::to_string(t.fontSize);
    return false;
  });
  AfterLoad<Image>(registry.Register<Image>("Image"), "fillAmount", [](Image& i, std::string&) {
    i.SetFillAmount(i.fillAmount());
    return true;
  });
  registry.Register<Slider>("Slider");
  registry.Register<Button>("Button");
  registry.Register<EventTrigger>("EventTrigger");
  AfterLoad<CanvasGroup>(registry.Register<CanvasGroup>("CanvasGroup"), "alpha",
                         [](CanvasGroup& g, std::string&) {
                           g.alpha = Mathf::Clamp01(g.alpha);
                           return true;
                         });
  TypeDesc& joystick = registry.Register<VirtualJoystick>("VirtualJoystick");
  AfterLoad<VirtualJoystick>(joystick, "handleRange", [](VirtualJoystick& j, std::string& error) {
    if (j.handleRange > 0) return true;
    error = "expected a range above 0, found " + Number(j.handleRange);
    return false;
  });
  AfterLoad<VirtualJoystick>(joystick, "deadZone", [](VirtualJoystick& j, std::string& error) {
    if (j.deadZone >= 0 && j.deadZone <= 1) return true;
    error = "expected 0 to 1, found " + Number(j.deadZone);
    return false;
  });
}

}  // namespace busline

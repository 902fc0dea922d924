#pragma once

namespace busline {

class TypeRegistry;

// Registers the UI components under their class names: RectTransform, Canvas, Text, Image,
// Slider, Button, EventTrigger, CanvasGroup, VirtualJoystick. The UISystem is not a component; the
// app adds it.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace busline

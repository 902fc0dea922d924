#pragma once

#include <string>
#include <variant>

#include "platform/core/Input.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace busline {

class GameObject;

// A loosely typed value: an operation's argument, a binding's argument, or a field read by name.
// Objects appear as plain pointers, valid for the frame in which the value was made.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Color,
                           GameObject*, PointerEventData>;

// "none", "bool", "int", ... for messages.
const char* ValueKindName(const Value& v);
// A short human form for messages: 3, 0.5, true, "text", (1, 2, 3), object path.
std::string ValueToString(const Value& v);

}  // namespace busline

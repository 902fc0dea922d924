#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace busline {

template <class T>
class TypeInfo;
template <class E>
struct EnumNames;

// Where the lines of a Text sit in its rect.
enum class TextAlignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<std::string_view, 9> names{
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  static_assert(names.size() == static_cast<size_t>(TextAlignment::LowerRight) + 1);
};

// A label drawn in its object's rect (see RectTransform).
class Text : public Behaviour {
 public:
  std::string text;                                       // UTF-8, '\n' breaks lines; default ""
  int fontSize = 40;                                      // reference pixels, at least 1 (a scene
                                                          // value below is an error); default 40
  Color color = Color::black();                           // RGBA 0..1; default opaque black
  TextAlignment alignment = TextAlignment::MiddleCenter;  // default MiddleCenter
  bool raycastTarget = false;  // takes touches over its rect (for its Button or EventTrigger)

  static void Describe(TypeInfo<Text>& t);
};

}  // namespace busline

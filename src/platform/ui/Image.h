#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace busline {

template <class T>
class TypeInfo;
template <class E>
struct EnumNames;

// How fillAmount cuts an Image. Horizontal grows from the left edge, Vertical from the bottom,
// Radial360 clockwise from the top.
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 4> names{"None", "Horizontal", "Vertical",
                                                         "Radial360"};
  static_assert(names.size() == static_cast<size_t>(FillMethod::Radial360) + 1);
};

// A sprite (or a plain rect of colour) drawn over its object's rect (see RectTransform).
class Image : public Behaviour {
 public:
  std::string sprite;                        // sprite name; empty: a plain rect of `color`
  Color color = Color::white();              // RGBA 0..1, multiplies the sprite; default white
  FillMethod fillMethod = FillMethod::None;  // how fillAmount cuts it; None ignores fillAmount
  bool raycastTarget = true;                 // takes touches over its rect; default true
  bool preserveAspect = false;               // draw the sprite unstretched, centred in the rect

  // Part shown, 0..1 (default 1). The setter clamps; a scene value outside 0..1 is clamped when
  // the scene loads, so a read always gives 0..1. NaN counts as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Swaps the sprite (a slide show, a bound control); same as assigning `sprite`.
  void SetSprite(std::string name) { sprite = std::move(name); }

  static void Describe(TypeInfo<Image>& t);

 private:
  float fillAmount_ = 1;  // 0..1, kept by SetFillAmount
};

}  // namespace busline

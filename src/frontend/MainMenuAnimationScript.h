#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The main menu's slide show: four pictures, each shown alone for kSlideSeconds, in the order
// 1, 2, 3, 4, 1, ... The scene may start with the pictures in any state; the first call hides
// them.
class MainMenuAnimationScript : public Behaviour {
 public:
  static constexpr float kSlideSeconds = 6;  // game seconds per picture

  Ref<GameObject> img1;  // first picture of the slide show
  Ref<GameObject> img2;  // second picture
  Ref<GameObject> img3;  // third picture
  Ref<GameObject> img4;  // fourth picture
  int currentImg = 1;    // 1..4, the picture playAnimation shows next; set to 1 at Start

  // Once, in the first frame: time scale 1, currentImg 1, playAnimation at once and then every
  // kSlideSeconds (a repeating scheduled call).
  void Start() override;

  // HideAll, the picture numbered currentImg on (none when it is outside 1..4), currentImg to
  // the next number, 1 after 4.
  void playAnimation();
  void HideAll();  // the four pictures off

  static void Describe(TypeInfo<MainMenuAnimationScript>& t);
};

}  // namespace busline

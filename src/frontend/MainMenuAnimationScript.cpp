/*
 * A repeating call steps through the pictures, with currentImg as the only state carried from one
 * call to the next.
 */
#include "frontend/MainMenuAnimationScript.h"

#include "frontend/Frontend_internal.h"

namespace busline {

void MainMenuAnimationScript::Start() {
  Time::setTimeScale(1);
  // Set before scheduling, so a value saved in the scene does not choose the first picture.
  currentImg = 1;
  InvokeRepeating("playAnimation", 0, kSlideSeconds);
}

void MainMenuAnimationScript::playAnimation() {
  HideAll();
  const Ref<GameObject>* pictures[] = {&img1, &img2, &img3, &img4};
  // A script may set currentImg; only 1..4 name a picture.
  if (currentImg >= 1 && currentImg <= 4) SetActive(*pictures[currentImg - 1], true);
  // From 3 it goes to 4 and from 4 to 1; a value such as 9 shows no picture this time, then
  // restarts at 1.
  currentImg = (currentImg >= 1 && currentImg < 4) ? currentImg + 1 : 1;
}

void MainMenuAnimationScript::HideAll() {
  for (const Ref<GameObject>* picture : {&img1, &img2, &img3, &img4})
    SetActive(*picture, false);
}

void MainMenuAnimationScript::Describe(TypeInfo<MainMenuAnimationScript>& t) {
  using S = MainMenuAnimationScript;
  t.field("img1", &S::img1)
      .field("img2", &S::img2)
      .field("img3", &S::img3)
      .field("img4", &S::img4)
      .field("currentImg", &S::currentImg, Limits::Between(1, 4))
      .method("playAnimation", &S::playAnimation)
      .method("HideAll", &S::HideAll);
}

}  // namespace busline

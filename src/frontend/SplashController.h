#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The build's first scene: readies the first interstitials of both ad networks, keeps the
// device screen awake for the whole run and, 3.5 s of game time after the scene starts, loads
// "MainMenu". The ad manager is placed before it in the same scene, so it exists by Start.
class SplashController : public Behaviour {
 public:
  static constexpr float kSplashSeconds = 3.5f;  // game seconds from Start to the main menu

  // Once, in the first frame: RequestInterstitial, RequestKestrel, never-sleep, LoadSplash
  // scheduled in kSplashSeconds.
  void Start() override;

  void LoadSplash();  // immediate load of "MainMenu"

  static void Describe(TypeInfo<SplashController>& t);
};

}  // namespace busline

#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The level list of the environment variant: no locks; every level button stores the level and
// goes straight to "Environment Selection", showing the picture of the scene object "Loading"
// (an active object whose Image starts disabled) for the frame before the switch.
class LevelSelectionScriptScroll : public Behaviour {
 public:
  // Once, in the first frame: time scale 1.
  void Start() override;

  // `level` is the button's zero-based index: click, "CurrentLevel" = level + 1, the Image of
  // the active object "Loading" enabled (nothing when there is none), immediate load of
  // "Environment Selection".
  void LevelButtonClicked(int level);
  void BackButtonClicked();  // click, immediate load of "MainMenu"

  static void Describe(TypeInfo<LevelSelectionScriptScroll>& t);
};

}  // namespace busline

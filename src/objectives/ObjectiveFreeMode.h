#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The untimed objective dialog: OK starts the level without the countdown, so it cannot be lost
// on time.
class ObjectiveFreeMode : public Behaviour {
 public:
  Ref<GameObject> ObjectiveDialog;  // the dialog panel with its text and OK button

  void ShowObjectiveDialog();
  void HideObjectiveDialog();
  void OkButtonClicked();  // click sound, controls shown, level started, dialog off

  static void Describe(TypeInfo<ObjectiveFreeMode>& t);
};

}  // namespace busline

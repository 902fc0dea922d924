#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The timed objective dialog that opens a level: OK starts the level and its countdown.
class ObjectiveDialogScript : public Behaviour {
 public:
  Ref<GameObject> ObjectiveDialog;  // the dialog panel with its text and OK button

  void ShowObjectiveDialog();
  void HideObjectiveDialog();
  void OkButtonClicked();  // click sound, countdown on, controls shown, level started, dialog off

  static void Describe(TypeInfo<ObjectiveDialogScript>& t);
};

// Starts the level as an objective dialog's OK does; `timed` also sets the countdown switch.
// `dialog` is the component whose OK was pressed (it plays the click).
void StartLevelFromDialog(bool timed, const Component& dialog);

}  // namespace busline

/*
 * Opens and closes the timed objective panel, and holds the level start that the untimed dialog
 * shares. OK first starts the level, then hides the panel.
 */
#include "objectives/ObjectiveDialogScript.h"

#include "level/GameplayScript.h"
#include "state/SceneSounds.h"

namespace busline {

// The countdown switch is set before the game buttons are shown, and isGameStarted is raised last.
// With `timed` false, `check` is left untouched rather than cleared.
void StartLevelFromDialog(bool timed, const Component& dialog) {
  PlayClickSound(dialog);
  if (timed) GameplayScript::instance.With([](GameplayScript& g) { g.check = true; });
  GameplayScript::instance.With([](GameplayScript& g) { g.ShowGameButtons(); });
  GameplayScript::isGameStarted = true;
}

void ObjectiveDialogScript::ShowObjectiveDialog() {
  SetActive(ObjectiveDialog, true);
}

void ObjectiveDialogScript::HideObjectiveDialog() {
  SetActive(ObjectiveDialog, false);
}

void ObjectiveDialogScript::OkButtonClicked() {
  StartLevelFromDialog(true, *this);
  HideObjectiveDialog();
}

void ObjectiveDialogScript::Describe(TypeInfo<ObjectiveDialogScript>& t) {
  t.field("ObjectiveDialog", &ObjectiveDialogScript::ObjectiveDialog)
      .method("ShowObjectiveDialog", &ObjectiveDialogScript::ShowObjectiveDialog)
      .method("HideObjectiveDialog", &ObjectiveDialogScript::HideObjectiveDialog)
      .method("OkButtonClicked", &ObjectiveDialogScript::OkButtonClicked);
}

}  // namespace busline

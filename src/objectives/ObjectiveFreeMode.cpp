/*
 * Opens and closes the untimed objective panel. OK goes through the same StartLevelFromDialog as
 * the timed dialog but passes false, so the countdown switch is not set; the panel is hidden after
 * the level has started.
 */
#include "objectives/ObjectiveFreeMode.h"

#include "objectives/ObjectiveDialogScript.h"

namespace busline {

void ObjectiveFreeMode::ShowObjectiveDialog() {
  SetActive(ObjectiveDialog, true);
}

void ObjectiveFreeMode::HideObjectiveDialog() {
  SetActive(ObjectiveDialog, false);
}

void ObjectiveFreeMode::OkButtonClicked() {
  StartLevelFromDialog(false, *this);
  HideObjectiveDialog();
}

void ObjectiveFreeMode::Describe(TypeInfo<ObjectiveFreeMode>& t) {
  t.field("ObjectiveDialog", &ObjectiveFreeMode::ObjectiveDialog)
      .method("ShowObjectiveDialog", &ObjectiveFreeMode::ShowObjectiveDialog)
      .method("HideObjectiveDialog", &ObjectiveFreeMode::HideObjectiveDialog)
      .method("OkButtonClicked", &ObjectiveFreeMode::OkButtonClicked);
}

}  // namespace busline

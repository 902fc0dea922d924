#include "objectives/ObjectiveFreeMode.h"

#include "objectives/ObjectiveDialogScript.h"

namespace busline {

void ObjectiveFreeMode::ShowObjectiveDialog() {
  ObjectiveDialog.With([](GameObject& o) { o.SetActive(true); });
}

void ObjectiveFreeMode::HideObjectiveDialog() {
  ObjectiveDialog.With([](GameObject& o) { o.SetActive(false); });
}

void ObjectiveFreeMode::OkButtonClicked() {
  StartLevelFromDialog(false);
  HideObjectiveDialog();
}

void ObjectiveFreeMode::Describe(TypeInfo<ObjectiveFreeMode>& t) {
  t.field("ObjectiveDialog", &ObjectiveFreeMode::ObjectiveDialog)
      .method("ShowObjectiveDialog", &ObjectiveFreeMode::ShowObjectiveDialog)
      .method("HideObjectiveDialog", &ObjectiveFreeMode::HideObjectiveDialog)
      .method("OkButtonClicked", &ObjectiveFreeMode::OkButtonClicked);
}

}  // namespace busline

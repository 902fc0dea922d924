/*
 * Start resolves LevelParent by object name at run time, so the name "Levels" must match the
 * scene.
 */
#include "frontend/LevelManagerScript.h"

#include "platform/core/FindRequired.h"

namespace busline {

void LevelManagerScript::Start() {
  LevelParent.Set(FindRequired("Levels", *this));
}

void LevelManagerScript::Describe(TypeInfo<LevelManagerScript>& t) {
  t.field("LevelParent", &LevelManagerScript::LevelParent);
}

}  // namespace busline

#include "frontend/LevelManagerScript.h"

namespace busline {

void LevelManagerScript::Start() {
  LevelParent.Set(FindObject("Levels"));
}

void LevelManagerScript::Describe(TypeInfo<LevelManagerScript>& t) {
  t.field("LevelParent", &LevelManagerScript::LevelParent, "found by the name \"Levels\"");
}

}  // namespace busline

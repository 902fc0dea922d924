#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// Looks up the scene's level container once; nothing else.
class LevelManagerScript : public Behaviour {
 public:
  Ref<GameObject> LevelParent;  // the active object named "Levels", found at Start; a scene
                                // value is replaced then (empty when there is none)

  // Once, in the first frame: LevelParent = the active object "Levels".
  void Start() override;

  static void Describe(TypeInfo<LevelManagerScript>& t);
};

}  // namespace busline

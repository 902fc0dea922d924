#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// A checkpoint: a "checkpoint" body reaching it retires the guidance path that led there.
class CheckPointScript : public Behaviour {
 public:
  Ref<GameObject> checkpointpath;  // the guidance path to this checkpoint

  void OnTriggerEnter(Collider& other) override;

  static void Describe(TypeInfo<CheckPointScript>& t);
};

}  // namespace busline

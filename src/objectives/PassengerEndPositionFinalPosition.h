#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The final end trigger at the end of an alighting passenger's path: the passenger vanishes and
// the final stop's count grows by one.
class PassengerEndPositionFinalPosition : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;

  static void Describe(TypeInfo<PassengerEndPositionFinalPosition>& t);
};

}  // namespace busline

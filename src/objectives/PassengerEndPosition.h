#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The boarding trigger at the end of a boarding passenger's path: the passenger vanishes into the
// bus and the pick-up stops' count grows by one.
class PassengerEndPosition : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;

  static void Describe(TypeInfo<PassengerEndPosition>& t);
};

}  // namespace busline

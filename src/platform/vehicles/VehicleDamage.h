#pragma once

#include "platform/core/Component.h"

namespace busline {

struct Collision;
template <class T>
class TypeInfo;

// Counts the hard collisions of the vehicle on its object: those that close in at
// hardImpactSpeed or more along the contact normal. Listens while enabled; the manager switches
// it off with its vehicle.
class VehicleDamage : public Behaviour {
 public:
  float hardImpactSpeed = 4;  // m/s of closing speed that counts as hard; > 0; default 4

  void OnCollisionEnter(Collision& collision) override;

  int hardCollisions() const { return hardCollisions_; }
  float lastImpactSpeed() const { return lastImpactSpeed_; }  // m/s, of the last hard one

  static void Describe(TypeInfo<VehicleDamage>& t);

 protected:
  // After a hard collision was counted.
  virtual void OnHardCollision(const Collision& /*collision*/, float /*closingSpeed*/) {}

 private:
  int hardCollisions_ = 0;
  float lastImpactSpeed_ = 0;
};

}  // namespace busline

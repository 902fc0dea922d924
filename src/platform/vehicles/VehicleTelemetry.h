#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace busline {

class VehicleController;
template <class T>
class TypeInfo;

// What a dashboard shows of the vehicle on its object: speed, engine speed and gear, from a
// simple gearbox (each forward gear reaches maxRpm at its top speed). Updated every physics
// step while enabled; the manager switches it off with its vehicle.
class VehicleTelemetry : public Behaviour {
 public:
  float idleRpm = 650;                                   // rev/min at standstill; > 0
  float maxRpm = 2200;                                   // rev/min at a gear's top speed; > idleRpm
  std::vector<float> gearTopSpeeds{12, 24, 38, 56, 82};  // km/h per forward gear, rising

  void Awake() override;
  void FixedUpdate() override;

  float speedKmh() const { return speedKmh_; }  // signed, negative reversing
  float rpm() const { return rpm_; }
  int gear() const { return gear_; }  // -1 reverse, 0 standing, 1.. forward

  static void Describe(TypeInfo<VehicleTelemetry>& t);

 private:
  VehicleController* controller_ = nullptr;  // on the same object, found at Awake
  float speedKmh_ = 0;
  float rpm_ = 0;
  int gear_ = 0;
};

}  // namespace busline

#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Text;

// The speedometer: shows three times the stored "BusSpeed" as a number and turns the needle,
// -0.8 degree per shown unit, unclamped.
class SpeedMeter : public Behaviour {
 public:
  Ref<Text> busSpeedText;  // the number
  Ref<Transform> needle;   // turned about z

  void Update() override;
  float shownSpeed() const { return BusSpeed; }
  float needleAngle() const { return finalAngle; }
  static void Describe(TypeInfo<SpeedMeter>& t);

 private:
  float BusSpeed = 0;     // the shown speed, |3 x stored speed|
  float minSpeed = 0;     // never read
  float maxSpeed = 100;   // the shown speed at maxAngle x 0.5
  float minangle = 75;    // never read
  float maxAngle = -160;  // degrees
  float finalAngle = 0;   // degrees: the needle's angle
};

}  // namespace busline

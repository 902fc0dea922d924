#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace busline {

class AudioSource;
class VehicleController;
template <class T>
class TypeInfo;

// The engine's hum: every frame, sets the pitch and volume of a looping AudioSource from the
// vehicle controller on its object. Pitch rises with the speed (towards topPitch at the
// controller's top speed) and a little with the throttle, as an engine under load revs; volume
// rises with the throttle. Both glide with the time constant `response`, in unscaled time like
// every sound. Only an active vehicle hums: an inactive one's source does not play.
class VehicleEngineSound : public Behaviour {
 public:
  Ref<AudioSource> source;     // the looping hum; null: the AudioSource on this object
  float idlePitch = 0.8f;      // pitch standing with the throttle off; > 0
  float topPitch = 1.8f;       // pitch at the controller's top speed; >= idlePitch
  float throttlePitch = 0.1f;  // added at full throttle; >= 0
  float idleVolume = 0.3f;     // volume with the throttle off, 0..1
  float fullVolume = 0.7f;     // volume at full throttle, 0..1
  float response = 0.15f;      // s, time constant of the glide; > 0

  // Finds the controller (and the source when none is set); logs once when either is missing.
  void Awake() override;
  void Update() override;

  // The pitch and volume the sound glides towards for a speed (km/h, signed) and throttle.
  float TargetPitch(float speedKmh, float throttle) const;
  float TargetVolume(float throttle) const;
  float pitch() const { return pitch_; }    // as last set on the source
  float volume() const { return volume_; }  // as last set on the source

  static void Describe(TypeInfo<VehicleEngineSound>& t);

 private:
  VehicleController* controller_ = nullptr;  // on the same object, found at Awake
  float pitch_ = 0;                          // 0 until the first Update
  float volume_ = 0;
};

}  // namespace busline

/*
 * Turns a vehicle's speed and throttle into the pitch and volume of an engine AudioSource. Awake
 * finds the two components; Update asks TargetPitch and TargetVolume where the sound should be and
 * eases pitch_ and volume_ towards them. If either component is missing, the sound is left alone.
 */
#include "platform/vehicles/VehicleEngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {

void VehicleEngineSound::Awake() {
  controller_ = gameObject().GetComponent<VehicleController>();
  if (!source) source.Set(gameObject().GetComponent<AudioSource>());
  if (!controller_ || !source) {
    Log::Write(gameObject().path() +
               ": VehicleEngineSound: needs a VehicleController and an AudioSource on its object");
  }
}

float VehicleEngineSound::TargetPitch(float speedKmh, float throttle) const {
  const float top = controller_ ? controller_->topSpeed : 80.0f;
  // Reversing sounds like going forward, and speed above topSpeed adds nothing: 40 of 80 km/h is
  // 0.5. The floor of 1 keeps a zero topSpeed from dividing.
  const float share = std::clamp(std::fabs(speedKmh) / std::max(top, 1.0f), 0.0f, 1.0f);
  return idlePitch + (topPitch - idlePitch) * share + throttlePitch * std::fabs(throttle);
}

float VehicleEngineSound::TargetVolume(float throttle) const {
  return idleVolume + (fullVolume - idleVolume) * std::clamp(std::fabs(throttle), 0.0f, 1.0f);
}

void VehicleEngineSound::Update() {
  AudioSource* s = source.Peek();
  if (!controller_ || !s) return;
  const float pitch = TargetPitch(controller_->speedKmh(), controller_->throttleInput);
  const float volume = TargetVolume(controller_->throttleInput);
  // A pitch of 0 stands for no value yet, so the first update jumps to the target instead of
  // gliding up.
  const bool first = pitch_ == 0;
  // Real time, so the sound still settles when game time is stopped. After response seconds about
  // 63% of the gap is closed.
  const float k = 1 - std::exp(-Time::unscaledDeltaTime() / std::max(response, 1e-3f));
  pitch_ = first ? pitch : pitch_ + (pitch - pitch_) * k;
  volume_ = first ? volume : volume_ + (volume - volume_) * k;
  s->SetPitch(pitch_);
  s->SetVolume(volume_);
}

void VehicleEngineSound::Describe(TypeInfo<VehicleEngineSound>& t) {
  t.field("source", &VehicleEngineSound::source)
      .field("idlePitch", &VehicleEngineSound::idlePitch)
      .field("topPitch", &VehicleEngineSound::topPitch)
      .field("throttlePitch", &VehicleEngineSound::throttlePitch)
      .field("idleVolume", &VehicleEngineSound::idleVolume, Limits::Between(0, 1))
      .field("fullVolume", &VehicleEngineSound::fullVolume, Limits::Between(0, 1))
      .field("response", &VehicleEngineSound::response, Limits::Unit("s"));
}

}  // namespace busline

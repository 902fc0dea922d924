/*
 * Answers the static Time calls from the one TimeState held by the running engine, so nothing is
 * stored here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace busline {

namespace {
TimeState& State() {
  return Engine::Get().time();
}
}  // namespace

float Time::timeScale() {
  return static_cast<float>(State().timeScale);
}
void Time::setTimeScale(float scale) {
  State().timeScale = scale < 0 ? 0.0 : scale;
}
// Inside a fixed step this gives 0.02 even when the frame itself took 0.005 seconds, so stepped
// code sees a constant interval.
float Time::deltaTime() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? kFixedDeltaTime : s.deltaTime);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(State().unscaledDeltaTime);
}
double Time::time() {
  return State().time;
}
double Time::unscaledTime() {
  return State().unscaledTime;
}
int64_t Time::frameCount() {
  return State().frameCount;
}

}  // namespace busline

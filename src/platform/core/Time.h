#pragma once

#include <cstdint>

namespace busline {

// Game time as components see it. Scaled values follow `timeScale`; everything is kept in double
// precision so that due times compare exactly enough (see kTimeEpsilon).
class Time {
 public:
  static constexpr double kTimeEpsilon = 1e-6;     // seconds; "due" means due - epsilon <= now
  static constexpr double kFixedDeltaTime = 0.02;  // seconds per physics step
  static constexpr int kMaxFixedStepsPerFrame = 8;

  // Accessors for the running engine.
  static float timeScale();
  static void setTimeScale(float scale);  // clamped to >= 0
  static float deltaTime();               // scaled; the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static double time();          // scaled seconds since start; 0 in the first frame
  static double unscaledTime();  // unscaled seconds since start
  static int64_t frameCount();   // 0 in the first frame
};

// The engine's clock state behind `Time`.
struct TimeState {
  double timeScale = 1.0;        // global; 0 stops scaled time
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledDeltaTime = 0;  // real or fixed frame step
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // unscaled seconds since start
  double fixedAccumulator = 0;   // scaled seconds not yet stepped by physics
  double fixedTime = 0;          // scaled time of the last fixed step
  int64_t frameCount = -1;       // -1 before the first frame
  bool inFixedStep = false;      // deltaTime reads the fixed step while true
};

}  // namespace busline

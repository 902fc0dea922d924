/*
 * Plays the shipped scenes inside a test. The constructor readies the engine, systems, settings
 * and build list in that order, then may load a scene. The touch helpers set or release pointer 0
 * and then run a frame, so a test can read the result as soon as they return.
 */
#include "RealGame.h"

#include <gtest/gtest.h>

#include "platform/store/Prefs.h"

namespace busline::test {

RealGame::RealGame(const std::function<void(TypeRegistry&)>& types, Settings settings,
                   const std::string& scene)
    : engine_(BUSLINE_ASSETS_DIR) {
  engine_.log().SetEcho(false);
  types(engine_.registry());
  systems_.AddTo(engine_);
  for (auto [key, value] : settings)
    Prefs::SetInt(key, value);
  std::string error;
  // A constructor cannot hold a fatal gtest assertion, so a failed read is recorded and
  // construction goes on.
  EXPECT_TRUE(engine_.scenes().ReadBuild(error)) << error;
  if (scene.empty()) return;
  loaded_ = Load(scene);
  if (loaded_) Step();
}

bool RealGame::Load(const std::string& scene) {
  std::string error;
  const bool ok = engine_.scenes().LoadNow(scene, error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

void RealGame::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_.RunFrame(1.0 / 60.0);
}

GameObject* RealGame::Find(const std::string& path) {
  return engine_.activeScene()->FindPath(path);
}

GameObject& RealGame::Object(const std::string& path) {
  GameObject* o = Find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

Vector2 RealGame::CentreOf(const std::string& path) {
  const GameObject& o = Object(path);
  // Tested first, because the rectangle below is dereferenced without a check.
  if (!ui().IsVisible(o)) return {-1, -1};
  const Rect r = *ui().ScreenRectOf(o);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

bool RealGame::Press(const std::string& path, Vector2 offset) {
  const GameObject& o = Object(path);
  if (!ui().IsVisible(o)) return false;
  const Vector2 at = CentreOf(path) + offset;
  bool reached = false;
  // Walking up from the object hit lets a touch on a child, such as a button's label, count for
  // the control. A hit on something unrelated gives false, yet the touch is still sent.
  for (GameObject* hit = ui().HitTest(at); hit && !reached; hit = hit->parent())
    reached = hit == &o;
  engine_.input().SetPointer({0, at, true, true, false});
  Step();
  return reached;
}

void RealGame::MoveTo(Vector2 at) {
  engine_.input().SetPointer({0, at, false, true, false});
  Step();
}

void RealGame::Lift() {
  engine_.input().ReleasePointer(0);
  Step();
}

bool RealGame::Tap(const std::string& path) {
  const bool reached = Press(path);
  // Runs even after a refused press, so a hidden control costs one frame and a visible one two.
  Lift();
  return reached;
}

std::string RealGame::LogFrom(size_t from) {
  std::string out;
  const auto& lines = engine_.log().lines();
  for (size_t i = from; i < lines.size(); ++i)
    out += (out.empty() ? "" : "\n") + lines[i];
  return out;
}

}  // namespace busline::test

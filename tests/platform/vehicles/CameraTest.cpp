// The follow camera's views, its view changes and its determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "BusWorld.h"
#include "platform/math/Mathf.h"
#include "platform/vehicles/FollowCameraController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

// A target 10 m right and 5 m ahead of the origin, facing +x, and a camera following it.
std::string Scene(const std::string& cameraFields) {
  return R"([{"id": "target", "name": "Target",
               "transform": {"position": [10, 0, 5], "rotation": [0, 90, 0]},
               "components": [{"type": "Rigidbody", "useGravity": false}]},
             {"id": "camera", "name": "Camera", "components": [
               {"type": "FollowCameraController", "target": {"ref": "target"})" +
         cameraFields + "}]}]";
}

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Yaw of the camera's place around the target, degrees.
float AroundYaw(const Transform& camera, const Transform& target) {
  const Vector3 d = camera.position() - target.position();
  return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

class CameraTest : public ::testing::Test {
 protected:
  void Load(const std::string& fields = "") {
    ASSERT_TRUE(w.LoadObjects(Scene(fields))) << w.world.lastError();
    camera = w.Get("Camera").GetComponent<FollowCameraController>();
    target = &w.Get("Target").transform();
  }
  Transform& self() { return camera->transform(); }
  PhysicsTestWorld w{RegisterVehicleTypes};
  FollowCameraController* camera = nullptr;
  Transform* target = nullptr;
};

TEST_F(CameraTest, EachViewPlacesTheCameraAtOnce) {
  Load();
  w.world.Step();
  // Smooth follow: 14 m behind (the target faces +x), 5 m up, looking at 1.5 m above it.
  ExpectNear(self().position(), {-4, 5, 5});
  ExpectNear(self().forward(), (Vector3(10, 1.5f, 5) - Vector3(-4, 5, 5)).normalized());

  camera->SetView(2);
  EXPECT_EQ(camera->currentView(), 1);  // applied at the next camera update only
  EXPECT_EQ(camera->requestedView(), 2);
  w.world.Step();
  EXPECT_EQ(camera->currentView(), 2);
  // Orbit: starts behind, 16 m out and 6 m up, and circles at 15 degrees a second.
  const Vector3 offset = self().position() - target->position();
  EXPECT_NEAR(std::hypot(offset.x, offset.z), 16, 1e-3f);
  EXPECT_NEAR(offset.y, 6, 1e-3f);
  const float yaw = AroundYaw(self(), *target);
  w.world.Step(60);
  EXPECT_NEAR(Mathf::DeltaAngle(yaw, AroundYaw(self(), *target)), 15, 1e-2f);

  camera->SetView(0);
  w.world.Step();
  ExpectNear(self().position(), target->TransformPoint(camera->fixedOffset));
  EXPECT_NEAR(Quaternion::Angle(self().rotation(),
                                target->rotation() * Quaternion::Euler(camera->fixedEuler)),
              0, 0.01f);

  const size_t logged = w.world.log().size();
  camera->SetView(3);
  EXPECT_EQ(w.world.LogFrom(logged),
            "Camera: FollowCameraController.SetView(3): views are 0, 1 and 2");
  EXPECT_EQ(camera->requestedView(), 0);
}

TEST_F(CameraTest, SmoothFollowCatchesUpWithATurnAtItsRate) {
  Load();
  w.world.Step();
  target->SetRotation(Quaternion::Euler(0, 0, 0));  // turns to face +z
  w.world.Step();
  // Behind it is now -z: the camera swings the short way round, from -90 towards -180. One
  // 1/60 s frame at 3/s closes 1 - e^(-3/60) of the 90 degrees.
  EXPECT_NEAR(Mathf::DeltaAngle(-90, AroundYaw(self(), *target)), -90 * (1 - std::exp(-3.0 / 60)),
              1e-2);
  w.world.Step(180);
  EXPECT_NEAR(Mathf::DeltaAngle(180, AroundYaw(self(), *target)), 0, 1.0f);
}

TEST(CameraFollowTest, FollowVelocityLooksAlongTheTravelInsteadOfTheHeading) {
  for (const bool followVelocity : {false, true}) {
    SCOPED_TRACE(followVelocity);
    PhysicsTestWorld fresh{RegisterVehicleTypes};
    ASSERT_TRUE(fresh.LoadObjects(
        Scene(std::string(R"(, "followVelocity": )") + (followVelocity ? "true" : "false"))));
    Transform& t = fresh.Get("Target").transform();
    t.gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});  // sliding backwards
    fresh.world.Step(240);
    const Transform& cam = fresh.Get("Camera").transform();
    // Heading +x: the camera sits at -x. Travel -z: the camera sits at +z.
    EXPECT_NEAR(AroundYaw(cam, t), followVelocity ? 0 : -90, 1.0f);
  }
}

TEST_F(CameraTest, TheViewKeyStepsThroughTheViews) {
  Load(R"(, "view": "Fixed")");
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    w.world.engine().input().Press(Key::C);
    w.world.Step();
    w.world.engine().input().Release(Key::C);
    w.world.Step();
    seen.push_back(camera->currentView());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// A bus driving a curve with the camera on it: the same run gives the same camera, bit for bit.
std::vector<float> CameraRun() {
  BusWorld w;
  EXPECT_TRUE(w.LoadObjects(std::string("[") + kGround + "," + BusAt("Bus", {0, 0.05f, 0}) + R"(,
      {"id": "camera", "name": "Camera", "components": [{"type": "FollowCameraController",
        "target": {"ref": "Bus/pivot"}, "followVelocity": true}]}])"));
  VehicleController& bus = w.Bus("Bus");
  std::vector<float> poses;
  for (int frame = 0; frame < 600; ++frame) {
    bus.SetInputs(frame > 200 ? 0.6f : 0, 0.5f, 0, 0);
    w.world.Step();
    const Transform& cam = w.Get("Camera").transform();
    const Vector3 p = cam.position();
    const Quaternion q = cam.rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(CameraFieldTest, AViewOrAKeyItCannotUseIsRefusedAtLoad) {
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"(, "view": 3)",
       "Camera: FollowCameraController.view: expected one of Fixed SmoothFollow Orbit, found 3"},
      {R"(, "view": "Overhead")",
       "Camera: FollowCameraController.view: expected one of Fixed "
       "SmoothFollow Orbit, found \"Overhead\""},
      {R"(, "viewKey": "kaboom")",
       "Camera: FollowCameraController.viewKey: unknown key \"kaboom\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    PhysicsTestWorld w{RegisterVehicleTypes};
    EXPECT_FALSE(w.LoadObjects(Scene(c.fields)));
    EXPECT_NE(w.world.lastError().find(c.error), std::string::npos) << w.world.lastError();
  }
}

TEST(CameraDeterminismTest, TheSameDriveGivesTheSameCamera) {
  const std::vector<float> a = CameraRun();
  const std::vector<float> b = CameraRun();
  EXPECT_EQ(a, b);
  EXPECT_GT(std::fabs(a[a.size() - 7] - a[0]), 10);  // it did travel
}

}  // namespace
}  // namespace busline::test

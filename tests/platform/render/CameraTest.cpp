/*
 * Checks which camera counts as the main one and what the view and projection matrices do to known
 * points. The selection tests compare the path of the object that Camera::main() returns, first
 * over a table of small scenes and then through a chain of changes to a single scene. The matrix
 * tests take points whose result is known from the camera's own axes or from its field of view and
 * clip planes, and allow an error of 1e-4.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderWorld.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace busline::test {
namespace {

// Asks Camera::main() afresh on each call, so a test can change the scene and call it again. A
// path also makes a failed comparison readable where a pointer would not.
std::string MainPath() {
  const Camera* c = Camera::main();
  return c ? c->gameObject().path() : "none";
}

struct MainCase {
  const char* why;
  const char* objects;  // the scene's objects array
  const char* main;     // path of Camera::main()'s object, or "none"
};

// Where several cameras could be meant, the rows differ in one condition at a time. In the last
// one T has the tag but no camera, and P's camera sits on its untagged child, so neither stands in
// for the other and B is chosen.
const MainCase kMainCases[] = {
    {"the tagged camera",
     R"([{"id": "a", "name": "A", "tag": "MainCamera", "components": [{"type": "Camera"}]}])", "A"},
    {"a camera without the tag is not main",
     R"([{"id": "a", "name": "A", "components": [{"type": "Camera"}]}])", "none"},
    {"a disabled camera gives way to the next",
     R"([{"id": "a", "name": "A", "tag": "MainCamera", "components": [{"type": "Camera",
         "enabled": false}]},
        {"id": "b", "name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}])",
     "B"},
    {"a camera under an inactive parent gives way",
     R"([{"id": "p", "name": "P", "active": false, "children": [{"id": "a", "name": "A",
         "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
        {"id": "b", "name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}])",
     "B"},
    {"depth-first file order: a child of the first root comes before the second root",
     R"([{"id": "p", "name": "P", "children": [{"id": "a", "name": "A", "tag": "MainCamera",
         "components": [{"type": "Camera"}]}]},
        {"id": "b", "name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}])",
     "P/A"},
    {"a parent comes before its child",
     R"([{"id": "p", "name": "P", "tag": "MainCamera", "components": [{"type": "Camera"}],
         "children": [{"id": "a", "name": "A", "tag": "MainCamera",
         "components": [{"type": "Camera"}]}]}])",
     "P"},
    {"the tag is the object's: a tagged object without a camera is passed over",
     R"([{"id": "t", "name": "T", "tag": "MainCamera"},
        {"id": "p", "name": "P", "tag": "MainCamera", "children": [{"id": "a", "name": "A",
         "components": [{"type": "Camera"}]}]},
        {"id": "b", "name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}])",
     "B"},
};

TEST(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  for (const MainCase& c : kMainCases) {
    SCOPED_TRACE(c.why);
    // A world per row: it is destroyed at the end of the pass, so no camera is left over for the
    // next row.
    RenderWorld w;
    ASSERT_TRUE(w.Load(c.objects)) << w.world.lastError();
    EXPECT_EQ(MainPath(), c.main);
  }
  // The last row's world went with the loop, so this asks with no engine alive.
  EXPECT_EQ(Camera::main(), nullptr) << "no engine, no main camera";
}

TEST(CameraTest, MainFollowsChangesAtOnce) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(R"([
      {"id": "p", "name": "P"},
      {"id": "d", "name": "Drive", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"id": "k", "name": "Parking", "tag": "MainCamera", "active": false,
       "components": [{"type": "Camera"}]}])"))
      << w.world.lastError();
  GameObject& drive = w.Get("Drive");
  GameObject& parking = w.Get("Parking");
  EXPECT_EQ(MainPath(), "Drive");

  // The parking stop's swap: deactivate one camera object, activate the other.
  drive.SetActive(false);
  // Between these two calls no camera qualifies. No frame is run before the check, so the answer
  // cannot depend on an update.
  parking.SetActive(true);
  EXPECT_EQ(MainPath(), "Parking");
  drive.SetActive(true);
  EXPECT_EQ(MainPath(), "Drive") << "file order decides between two that qualify";

  // A camera made later but placed earlier in the tree wins: order is the tree's, not creation's.
  GameObject& late = w.world.engine().CreateGameObject("Late");
  late.SetTag("MainCamera");
  late.AddComponent<Camera>();
  // As a new root Late comes after Drive, so the tag and the camera alone do not make it main.
  EXPECT_EQ(MainPath(), "Drive");
  // P is the first root, so its children come before Drive in depth-first order.
  late.SetParent(&w.Get("P"));
  EXPECT_EQ(MainPath(), "P/Late");

  // The run-wide scene comes before the active one.
  GameObject& keep = w.world.engine().CreateGameObject("Kept");
  keep.SetTag("MainCamera");
  keep.AddComponent<Camera>();
  DontDestroyOnLoad(&keep);
  EXPECT_EQ(MainPath(), "Kept");

  // Being destroyed counts at once, though the object lives to the end of the frame.
  Destroy(&keep);
  EXPECT_EQ(MainPath(), "P/Late");
  late.GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(MainPath(), "Drive");
  // The frame's end carries out the destruction of Kept, which must not change the answer.
  w.world.Step();
  EXPECT_EQ(MainPath(), "Drive");
}

TEST(CameraTest, ViewMatrixMovesTheWorldIntoTheCamerasAxes) {
  RenderWorld w;
  // The rotation uses all three axes, and the scale of 3 must not reach the view matrix: a point 5
  // m ahead has to come out at z 5, not at 5/3.
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "transform": {"position": [4, 2, -7],
      "rotation": [15, 120, 5], "scale": [3, 3, 3]}, "components": [{"type": "Camera"}]}])"))
      << w.world.lastError();
  const Camera& camera = w.Get<Camera>("C");
  const Transform& t = camera.transform();
  const Matrix4 view = camera.worldToCameraMatrix();
  // The world points are built from the camera's own axes, so the expected view coordinates can be
  // read off the factors: 2 along right and 1 along up is (2, 1, 0).
  const struct {
    const char* why;
    Vector3 world;
    Vector3 view;
  } cases[] = {
      {"its own position is the origin", t.position(), {0, 0, 0}},
      {"5 m ahead", t.position() + t.forward() * 5, {0, 0, 5}},
      {"right and up keep their signs (no mirror)",
       t.position() + t.right() * 2 + t.up(),
       {2, 1, 0}},
      {"behind the camera is negative z", t.position() - t.forward() * 3, {0, 0, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Vector3 v = view.MultiplyPoint3x4(c.world);
    EXPECT_NEAR(v.x, c.view.x, 1e-4);
    EXPECT_NEAR(v.y, c.view.y, 1e-4);
    EXPECT_NEAR(v.z, c.view.z, 1e-4);
  }
}

TEST(CameraTest, ProjectionMapsTheFrustumOntoTheClipCube) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Camera",
      "fieldOfView": 50, "nearClip": 0.5, "farClip": 200}]}])"))
      << w.world.lastError();
  const float aspect = 16.0f / 9.0f;
  const Matrix4 p = w.Get<Camera>("C").projectionMatrix(aspect);
  // The field of view is the full vertical angle, so half of 50 degrees is used. The tangent is
  // about 0.466, which puts the top edge at 10 m at 4.66 m and the right edge, times 16/9, at 8.29
  // m.
  const float half = std::tan(25 * Mathf::Deg2Rad);  // half height per metre of depth
  // Depth runs from -1 at the near plane to 1 at the far plane, but not evenly. With n = 0.5 and f
  // = 200, a depth of 10 gives (f + n) / (f - n) - 2fn / ((f - n) * 10) = 1.00501 - 0.10025 =
  // 0.90476.
  const struct {
    const char* why;
    Vector3 view;
    Vector3 ndc;
  } cases[] = {
      {"the near plane's centre", {0, 0, 0.5f}, {0, 0, -1}},
      {"the far plane's centre", {0, 0, 200}, {0, 0, 1}},
      {"the top edge at 10 m", {0, 10 * half, 10}, {0, 1, 0.90476f}},
      {"the right edge at 10 m is wider by the aspect",
       {10 * half * aspect, 0, 10},
       {1, 0, 0.90476f}},
      {"the lower left corner at the near plane",
       {-0.5f * half * aspect, -0.5f * half, 0.5f},
       {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // MultiplyPoint divides by w, which a projection needs; the view matrix above gets by with
    // MultiplyPoint3x4.
    const Vector3 n = p.MultiplyPoint(c.view);
    EXPECT_NEAR(n.x, c.ndc.x, 1e-4);
    EXPECT_NEAR(n.y, c.ndc.y, 1e-4);
    EXPECT_NEAR(n.z, c.ndc.z, 1e-4);
  }
}

}  // namespace
}  // namespace busline::test

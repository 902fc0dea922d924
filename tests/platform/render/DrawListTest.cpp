/*
 * Checks what the renderer puts into a frame, and in what order, without opening a window. A
 * recording backend is handed to the RenderWorld, turns each frame it is given into lines of text
 * and compares the positions and matrices with the scene's transforms on the spot. The tests load
 * one street scene, switch parts of it on or off, step the world and read the recorded lines. The
 * last test uses the default backend instead and collects a frame itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"

namespace busline::test {
namespace {

// The value is the index into the table of names, so the table has to follow the order of the
// enumerators.
std::string Name(MeshKind k) {
  return std::string(EnumNames<MeshKind>::names[static_cast<size_t>(k)]);
}
std::string Name(LightType k) {
  return std::string(EnumNames<LightType>::names[static_cast<size_t>(k)]);
}

// Keeps, for each frame drawn, a line per item in draw order, and checks while the frame's
// pointers are valid that every matrix and position agrees with the objects' transforms.
class RecordingBackend final : public RenderBackend {
 public:
  // Text rather than the items themselves, because their pointers are only good while the frame is
  // being drawn.
  std::vector<std::vector<std::string>> frames;
  // These point to the renderers' own materials, so they may be used only while the world lives.
  std::vector<const Material*> materials;  // of the last frame, in mesh order

  bool drawsFrames() const override { return true; }
  void DrawFrame(const RenderFrame& f) override {
    std::vector<std::string> lines;
    // The screen line is always first and the camera line, if there is one, second; the tests
    // index the lines on that basis.
    lines.push_back("screen " + std::to_string(f.width) + "x" + std::to_string(f.height));
    if (f.camera) {
      const Camera& c = *f.camera->camera;
      lines.push_back("camera " + c.gameObject().path() + " fov " +
                      ValueToString(f.camera->fieldOfView));
      EXPECT_EQ(f.camera->view, c.worldToCameraMatrix());
      // Both sizes are converted before the division: as integers 1280 / 720 would be 1, not 1.78.
      EXPECT_EQ(f.camera->projection,
                c.projectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height)));
      ExpectNear(f.camera->position, c.transform().position());
    }
    for (const LightItem& l : f.lights) {
      lines.push_back("light " + l.light->gameObject().path() + " " + Name(l.type));
      ExpectNear(l.position, l.light->transform().position());
      ExpectNear(l.direction, l.light->transform().forward());
    }
    // Emptied for each frame so that an index here matches the mesh's place in the latest frame.
    materials.clear();
    for (const MeshItem& m : f.meshes) {
      const std::string& texture = m.material->texture;
      // Only what departs from the plain case is added: a mesh without a texture that casts
      // shadows is just "mesh Lamp Sphere".
      lines.push_back("mesh " + m.object->path() + " " + Name(m.mesh) +
                      (texture.empty() ? "" : " " + texture) +
                      (m.castShadows ? "" : " no-shadows"));
      materials.push_back(m.material);
      // The origin alone would show only the translation; the other two points bring in rotation
      // and the uneven scale, including what a child inherits from its parent.
      for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0.5f, -0.5f, 0.5f}, Vector3{1, 2, 3}})
        ExpectNear(m.world.MultiplyPoint3x4(p), m.object->transform().TransformPoint(p));
    }
    for (const FlareItem& fl : f.flares) {
      lines.push_back("flare " + fl.flare->gameObject().path() + " " +
                      ValueToString(fl.brightness));
      ExpectNear(fl.position, fl.flare->transform().position());
    }
    // A drawable without text is recorded as an image.
    for (const UiDrawable& d : f.ui)
      lines.push_back(std::string("ui ") + d.object->path() + (d.text ? " text" : " image"));
    frames.push_back(std::move(lines));
  }
  bool CaptureScreenshot(const std::string&, int) override { return true; }

 private:
  static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
  }
};

// A bus with a rotated, unevenly scaled body and a brake light under it, a lamp, a sun, a
// camera, and a label over them; plus what must not be drawn.
constexpr const char* kStreet = R"([
  {"id": "sun", "name": "Sun", "transform": {"rotation": [50, 30, 0]},
   "components": [{"type": "Light", "intensity": 0.8}]},
  {"id": "bus", "name": "Bus", "transform": {"position": [5, 0, 3], "rotation": [0, 90, 0],
   "scale": [2, 1, 1.5]}, "components": [{"type": "MeshFilter", "mesh": "Box"},
   {"type": "MeshRenderer", "material": {"texture": "buswindows"}}],
   "children": [
    {"id": "body", "name": "body", "transform": {"position": [0, 1, 0.5],
     "rotation": [0, 0, 10], "scale": [1, 0.5, 1]}, "components": [
      {"type": "MeshRenderer", "castShadows": false, "material": {"texture": "hazard"}},
      {"type": "MeshFilter", "mesh": "Cylinder"}],
     "children": [
      {"id": "bl", "name": "BackLightFlare", "transform": {"position": [0, 0, -2]},
       "components": [{"type": "LensFlare", "brightness": 0.5, "color": [1, 0, 0]}]}]},
    {"id": "hidden", "name": "Hidden", "active": false, "components": [
      {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "Light"},
      {"type": "LensFlare"}]},
    {"id": "off", "name": "Off", "components": [{"type": "MeshFilter", "mesh": "Plane"},
      {"type": "MeshRenderer", "enabled": false}, {"type": "Light", "enabled": false},
      {"type": "LensFlare", "enabled": false}]}]},
  {"id": "lamp", "name": "Lamp", "transform": {"position": [0, 4, 0]}, "components": [
    {"type": "Light", "lightType": "Point", "range": 6},
    {"type": "MeshFilter", "mesh": "Sphere"}, {"type": "MeshRenderer"}]},
  {"id": "nf", "name": "NoFilter", "components": [{"type": "MeshRenderer"}]},
  {"id": "cam", "name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "icon", "name": "Icon", "components": [{"type": "RectTransform"},
     {"type": "Image"}]},
    {"id": "label", "name": "Label", "components": [{"type": "RectTransform"},
     {"type": "Text", "text": "Stop"}]}]}])";

TEST(DrawListTest, AFrameListsWhatIsShownInDrawOrder) {
  auto backend = std::make_unique<RecordingBackend>();
  // The reference is taken before the backend is moved into the RenderWorld, and is good for as
  // long as that world lives.
  RecordingBackend& rec = *backend;
  RenderWorld w(std::move(backend));
  w.ui.SetScreenSize(1280, 720);
  ASSERT_TRUE(w.Load(kStreet)) << w.world.lastError();
  w.world.Step(2);
  ASSERT_EQ(rec.frames.size(), 2u) << "one draw a frame";
  // Lights, meshes, flares and UI come as groups, and within a group in the order of the scene
  // file. Hidden is inactive, Off has its components disabled and NoFilter has no mesh, so none of
  // them appears. The body lists its renderer before its filter and is drawn all the same.
  const std::vector<std::string> expected = {
      "screen 1280x720",         "camera Cam fov 50",
      "light Sun Directional",   "light Lamp Point",
      "mesh Bus Box buswindows", "mesh Bus/body Cylinder hazard no-shadows",
      "mesh Lamp Sphere",        "flare Bus/body/BackLightFlare 0.5",
      "ui Canvas/Icon image",    "ui Canvas/Label text",
  };
  // The second frame is compared, so whatever the first one left behind would show up.
  EXPECT_EQ(rec.frames[1], expected);
  EXPECT_EQ(w.world.LogFrom(), "MeshRenderer: NoFilter: no MeshFilter; nothing is drawn")
      << "reported once over two frames";

  // The frame hands out the renderers' own materials: a change shows in the next frame.
  MeshRenderer& body = w.Get<MeshRenderer>("Bus/body");
  // The meshes are Bus, Bus/body and Lamp, so index 1 is the body. Comparing addresses shows that
  // the frame carries no copy of the material.
  EXPECT_EQ(rec.materials[1], &body.material());
}

TEST(DrawListTest, TheBrakeLightIsDrawnOnlyWhileItsFlareIsEnabled) {
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend& rec = *backend;
  RenderWorld w(std::move(backend));
  ASSERT_TRUE(w.Load(kStreet)) << w.world.lastError();
  LensFlare& flare = w.Get<LensFlare>("Bus/body/BackLightFlare");
  // Joins the flare lines of the latest frame, giving an empty string when there are none. The
  // rfind from position 0 tests whether the line starts with the prefix.
  auto flares = [&] {
    std::string s;
    for (const std::string& line : rec.frames.back())
      if (line.rfind("flare ", 0) == 0) s += line;
    return s;
  };
  // The scene starts with the flare enabled, so the first row already is a change, and the last
  // one shows that switching off works again after switching on.
  const struct {
    bool enabled;
    const char* drawn;
  } steps[] = {{false, ""}, {true, "flare Bus/body/BackLightFlare 0.5"}, {false, ""}};
  for (const auto& s : steps) {
    flare.SetEnabled(s.enabled);
    // The lines exist only for drawn frames, so a change has to be followed by a step before it
    // can be read.
    w.world.Step();
    EXPECT_EQ(flares(), s.drawn) << "enabled " << s.enabled;
  }
  // The inactive object is two levels above the flare. The flare is enabled again below, so only
  // its ancestor can be what keeps it out.
  w.Get("Bus").SetActive(false);
  flare.SetEnabled(true);
  w.world.Step();
  EXPECT_EQ(flares(), "") << "an enabled flare under an inactive object";
}

TEST(DrawListTest, WithoutACameraOnlyTheUiIsListed) {
  auto backend = std::make_unique<RecordingBackend>();
  RecordingBackend& rec = *backend;
  RenderWorld w(std::move(backend));
  ASSERT_TRUE(w.Load(kStreet)) << w.world.lastError();
  // Disabled before the first step, so the single frame recorded was drawn without a camera.
  w.Get<Camera>("Cam").SetEnabled(false);
  w.world.Step();
  ASSERT_EQ(rec.frames.size(), 1u);
  EXPECT_EQ(rec.frames[0][1], "light Sun Directional") << "no camera line";
}

TEST(DrawListTest, TheNullBackendCollectsNothingAndRefusesScreenshots) {
  RenderWorld w;  // the null backend
  ASSERT_TRUE(w.Load(kStreet)) << w.world.lastError();
  w.world.Step(3);
  EXPECT_EQ(w.world.LogFrom(), "") << "no frame was collected, so the renderer without a "
                                      "MeshFilter was never looked at";

  // Marks the end of the log so far, so that the comparison below sees only the lines of the two
  // screenshot calls.
  const size_t from = w.world.log().size();
  EXPECT_FALSE(w.render.CaptureScreenshot("Image3.png", 2));
  // The scale of 0 is what gets reported here, not the lack of a window, so the scale is judged
  // first.
  EXPECT_FALSE(w.render.CaptureScreenshot("Image4.png", 0));
  EXPECT_EQ(w.world.LogFrom(from),
            "CaptureScreenshot Image3.png: screenshots need the window\n"
            "CaptureScreenshot Image4.png: scale 0 is below 1; nothing is written");

  // Tools can still collect a frame by hand.
  RenderFrame frame;
  w.render.Collect(frame);
  // Bus, its body and the lamp, the same three meshes that the recorded frame lists in the first
  // test.
  EXPECT_EQ(frame.meshes.size(), 3u);
  EXPECT_TRUE(frame.camera.has_value());
}

}  // namespace
}  // namespace busline::test

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "RenderWorld.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/ui/Button.h"

namespace busline::test {
namespace {

constexpr int kWidth = 480, kHeight = 270;  // a quarter of the reference screen

struct Pixel {
  int r, g, b;
};

// One hidden window for the whole suite; every test skips, saying why, when none opens (no
// display: CTest runs this program through xvfb-run when it is installed).
class GlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = GlWindow::Open({"busline test", 64, 64, false, true}, why_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL window: " << why_;
    std::string error;
    auto backend = GlRenderBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    gl_ = backend.get();
    world_ = std::make_unique<RenderWorld>(std::move(backend));
    world_->ui.SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    if (world_) {
      EXPECT_EQ(world_->world.LogFrom().find("GL error"), std::string::npos)
          << world_->world.LogFrom();
    }
    world_.reset();
  }

  // Loads the objects as a scene of a new name (a loaded scene file is kept by name) and draws
  // one frame.
  void Draw(const std::string& objects) {
    const std::string name = "S" + std::to_string(++scenes_);
    world_->world.WriteScene(name, "{\"objects\": " + objects + "}");
    ASSERT_TRUE(world_->world.Load(name)) << world_->world.lastError();
    world_->world.Step(1);
    int w = 0, h = 0;
    pixels_ = gl_->ReadPixels(w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  // Screen pixels, y up.
  Pixel At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  static GlWindow* window_;
  static std::string why_;
  GlRenderBackend* gl_ = nullptr;
  std::unique_ptr<RenderWorld> world_;
  std::vector<uint8_t> pixels_;
  int scenes_ = 0;
};

GlWindow* GlBackendTest::window_ = nullptr;
std::string GlBackendTest::why_;

std::string Camera(const std::string& transform) {
  return R"({"id": "cam", "name": "Cam", "tag": "MainCamera", "transform": )" + transform +
         R"(, "components": [{"type": "Camera", "clearColor": [0.2, 0.4, 0.6, 1]}]})";
}

TEST_F(GlBackendTest, LookingStraightUpShowsTheClearColour) {
  Draw("[" + Camera(R"({"rotation": [-90, 0, 0]})") + "]");
  const Pixel p = At(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(p.r, 51, 2);
  EXPECT_NEAR(p.g, 102, 2);
  EXPECT_NEAR(p.b, 153, 2);
}

TEST_F(GlBackendTest, WithoutACameraTheScreenIsBlack) {
  Draw("[]");
  const Pixel p = At(kWidth / 2, kHeight / 2);
  EXPECT_EQ(p.r + p.g + p.b, 0);
}

// The quad faces -z: a camera behind it (at -z) sees it, one in front of it sees nothing, so
// the winding and the culling agree with the left-handed world.
TEST_F(GlBackendTest, AQuadIsSeenFromItsFrontOnly) {
  struct Case {
    const char* why;
    const char* rotation;
    bool seen;
  };
  for (const Case& c :
       {Case{"facing the camera", "[0, 0, 0]", true}, Case{"turned away", "[0, 180, 0]", false}}) {
    SCOPED_TRACE(c.why);
    Draw("[" + Camera(R"({"position": [0, 0, -3]})") +
         R"(, {"id": "q", "name": "Q", "transform": {"rotation": )" + c.rotation +
         R"(, "scale": [3, 3, 1]}, "components": [{"type": "MeshFilter", "mesh": "Quad"},
             {"type": "MeshRenderer", "material": {"color": [1, 0, 0]}}]}])");
    const Pixel p = At(kWidth / 2, kHeight / 2);
    if (c.seen) {
      EXPECT_GT(p.r, 90);
      EXPECT_LT(p.g + p.b, 10);
    } else {
      EXPECT_GT(p.b, p.r) << "sky";
    }
  }
}

TEST_F(GlBackendTest, AFaceTowardsTheLightIsBrighterThanOneAway) {
  auto centre = [&](const char* sunRotation) {
    Draw("[" + Camera(R"({"position": [0, 0, -4]})") +
         R"(, {"id": "sun", "name": "Sun", "transform": {"rotation": )" + sunRotation +
         R"(}, "components": [{"type": "Light", "intensity": 0.6}]},
             {"id": "b", "name": "B", "components": [{"type": "MeshFilter", "mesh": "Box"},
             {"type": "MeshRenderer"}]}])");
    return At(kWidth / 2, kHeight / 2).g;
  };
  const int lit = centre("[0, 0, 0]");     // shines along +z, onto the face the camera sees
  const int dark = centre("[0, 180, 0]");  // shines at the camera: that face gets ambient only
  EXPECT_GT(lit, 240);
  EXPECT_NEAR(dark, 102, 4) << "ambient 0.4";
}

TEST_F(GlBackendTest, RepeatedShapesAreOneDrawCallEach) {
  std::string boxes;
  for (int i = 0; i < 200; ++i) {
    boxes += R"(, {"id": "b)" + std::to_string(i) +
             R"(", "name": "B", "transform": {"position": [)" + std::to_string(i % 20 - 10) + ", " +
             std::to_string(i / 20 - 5) +
             R"(, 10]}, "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]})";
  }
  Draw("[" + Camera(R"({"position": [0, 0, -10]})") + boxes + "]");
  EXPECT_EQ(gl_->scenePass().drawCalls(), 2) << "the sky and one instanced draw of the boxes";
  EXPECT_EQ(gl_->scenePass().stats().meshesDrawn, 200);
  // With a sun they also go into the shadow map: once more, still one call.
  Draw("[" + Camera(R"({"position": [0, 0, -10]})") + boxes +
       R"(, {"id": "sun", "name": "Sun", "transform": {"rotation": [50, 20, 0]},
             "components": [{"type": "Light"}]}])");
  EXPECT_EQ(gl_->scenePass().drawCalls(), 3);
  EXPECT_EQ(gl_->scenePass().stats().shadowDrawCalls, 1);
  EXPECT_EQ(gl_->scenePass().stats().shadowCasters, 200);
}

// Looking 30 degrees up at an empty world, so the bottom row is the horizon: there the clear
// colour halfway to white, paler than at the top, and every row bluer than it is red (a sky,
// not a grey wash).
TEST_F(GlBackendTest, TheSkyPalesFromTheClearColourToTheHorizon) {
  Draw("[" + Camera(R"({"rotation": [-30, 0, 0]})") + "]");
  const Pixel top = At(kWidth / 2, kHeight - 1), horizon = At(kWidth / 2, 0);
  EXPECT_NEAR(horizon.r, 153, 4);
  EXPECT_GT(horizon.r, top.r + 60) << "paler toward the horizon";
  for (int y = 0; y < kHeight; y += 20) {
    SCOPED_TRACE(y);
    EXPECT_GT(At(kWidth / 2, y).b, At(kWidth / 2, y).r);
  }
}

// A red wall straight ahead: near it is red; beyond fogEnd it is the horizon's colour, which is
// the clear colour (0.2, 0.4, 0.6) halfway to white: (0.6, 0.7, 0.8).
TEST_F(GlBackendTest, FogFadesFarGeometryIntoTheHorizonColour) {
  struct Case {
    const char* why;
    int distance;
    Pixel expected;
  };
  for (const Case& c : {Case{"nearer than fogStart", 20, {255, 0, 0}},
                        Case{"beyond fogEnd", 600, {153, 179, 204}}}) {
    SCOPED_TRACE(c.why);
    const std::string size = std::to_string(c.distance * 2);
    Draw(R"([{"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
               "clearColor": [0.2, 0.4, 0.6, 1], "farClip": 2000}]},
             {"id": "sun", "name": "Sun", "transform": {"rotation": [0, 180, 0]},
              "components": [{"type": "Light", "color": [0, 0, 0]}]},
             {"id": "w", "name": "Wall", "transform": {"position": [0, 0, )" +
         std::to_string(c.distance) + R"(], "scale": [)" + size + ", " + size +
         R"(, 1]}, "components": [{"type": "MeshFilter", "mesh": "Quad"},
              {"type": "MeshRenderer", "material": {"color": [2.5, 0, 0]}}]}])");
    const Pixel p = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(p.r, c.expected.r, 4);
    EXPECT_NEAR(p.g, c.expected.g, 4);
    EXPECT_NEAR(p.b, c.expected.b, 4);
  }
}

// Seen from straight above (the screen's top is +z), a sun shining down at 45 degrees toward +z
// throws a tall box's shadow onto the ground on its +z side; the ground as far on the other
// side stays lit. A box that casts no shadow leaves both sides alike.
TEST_F(GlBackendTest, ABoxShadowsTheGroundOnTheFarSideFromTheSun) {
  for (const bool casts : {true, false}) {
    SCOPED_TRACE(casts ? "casting" : "not casting");
    Draw(R"([{"id": "cam", "name": "Cam", "tag": "MainCamera",
               "transform": {"position": [0, 20, 0], "rotation": [90, 0, 0]},
               "components": [{"type": "Camera"}]},
             {"id": "sun", "name": "Sun", "transform": {"rotation": [45, 0, 0]},
              "components": [{"type": "Light", "intensity": 0.6}]},
             {"id": "g", "name": "Ground", "transform": {"scale": [4, 1, 4]},
              "components": [{"type": "MeshFilter", "mesh": "Plane"}, {"type": "MeshRenderer"}]},
             {"id": "b", "name": "Box", "transform": {"position": [0, 2, 0], "scale": [2, 4, 2]},
              "components": [{"type": "MeshFilter"},
               {"type": "MeshRenderer", "castShadows": )" +
         std::string(casts ? "true" : "false") + "}]}]");
    // 2.5 m either side of the box's centre; the box's top is 2 m across, the shadow 4 m long.
    const int offset = static_cast<int>(2.5f / (20 * std::tan(0.5236f)) * (kHeight / 2));
    const int behind = At(kWidth / 2, kHeight / 2 + offset).g;
    const int before = At(kWidth / 2, kHeight / 2 - offset).g;
    if (casts) {
      EXPECT_LT(behind, before * 3 / 4) << "in the shadow " << behind << ", lit " << before;
    } else {
      EXPECT_NEAR(behind, before, 3);
    }
  }
}

// The arrow texture is a chevron on a see-through ground: the quad is drawn where the chevron
// is and the sky shows through elsewhere.
TEST_F(GlBackendTest, ACutOutTextureLetsTheSkyThroughItsHoles) {
  Draw("[" + Camera(R"({"position": [0, 0, -3]})") +
       R"(, {"id": "q", "name": "Q", "transform": {"scale": [3, 3, 1]},
             "components": [{"type": "MeshFilter", "mesh": "Quad"},
             {"type": "MeshRenderer", "material": {"color": [1, 0, 0], "texture": "arrow"}}]}])");
  // The quad spans 0.487 of the half-width each side of the centre: 0.487 of the width in all.
  auto screenX = [](float u) {
    return kWidth / 2 + static_cast<int>((u - 0.5f) * 0.487f * kWidth);
  };
  const Pixel chevron = At(screenX(0.64f), kHeight / 2), hole = At(screenX(0.2f), kHeight / 2);
  EXPECT_GT(chevron.r, 90);
  EXPECT_LT(chevron.b, 10);
  EXPECT_GT(hole.b, hole.r) << "sky";
}

constexpr const char* kBars = R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
  "children": [
   {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
     "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [800, 400]},
    {"type": "Image", "color": [0, 1, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.5}]},
   {"id": "veil", "name": "Veil", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
     "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [400, 400]},
     {"type": "CanvasGroup", "alpha": 0.5}],
    "children": [{"id": "w", "name": "W", "components": [{"type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 1]}]}]}]}])";

TEST_F(GlBackendTest, ImagesAreTheirColourCutByTheFillAndFadedByTheirGroup) {
  Draw(kBars);
  // 800 x 400 reference pixels are 200 x 100 here; half of it is filled.
  EXPECT_EQ(At(50, 50).g, 255);
  EXPECT_EQ(At(150, 50).g, 0) << "beyond the fill";
  EXPECT_NEAR(At(kWidth - 10, kHeight - 10).r, 128, 2) << "white at half opacity over black";
}

TEST_F(GlBackendTest, ASpriteIsItsPictureTimesTheImageColour) {
  // A red pause sprite of 800 x 800 reference pixels: 200 x 200 here, about the centre.
  Draw(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [
    {"id": "p", "name": "P", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
      {"type": "Image", "sprite": "pause", "color": [1, 0, 0, 1]}]}]}])");
  const Pixel between = At(kWidth / 2, kHeight / 2);
  EXPECT_EQ(between.r, 0) << "the black screen shows between the bars";
  const Pixel bar = At(kWidth / 2 + 20, kHeight / 2);  // 13 of the sprite's 128 pixels right
  EXPECT_GT(bar.r, 240);
  EXPECT_EQ(bar.g, 0);
}

TEST_F(GlBackendTest, TextIsDrawnInsideItsRect) {
  Draw(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [
    {"id": "bg", "name": "Bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [1, 1, 1, 1]}]},
    {"id": "t", "name": "T", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
      "anchorMax": [0.5, 0.5], "sizeDelta": [1200, 240]},
     {"type": "Text", "text": "Stop ahead", "fontSize": 120}]}]}])");
  // The rect is 300 x 60 pixels about the centre.
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (At(x, y).r > 128) continue;
      const bool in = x >= 90 && x < 390 && y >= 105 && y < 165;
      (in ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 500) << "the glyphs cover a good part of their line";
  EXPECT_EQ(outside, 0);
}

TEST_F(GlBackendTest, AScreenshotIsTheLastFrameEnlarged) {
  Draw(kBars);
  const std::string path =
      (std::filesystem::temp_directory_path() / "busline_gl_screenshot.png").string();
  ASSERT_TRUE(world_->render.CaptureScreenshot(path, 2));
  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth * 2);
  EXPECT_EQ(h, kHeight * 2);
  // The bar is at the bottom left of the screen, so near the last rows of the file.
  const stbi_uc* p = &png[(static_cast<size_t>(h - 1 - 100) * static_cast<size_t>(w) + 100) * 4];
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[0], 0);
  stbi_image_free(png);
  std::filesystem::remove(path);
}

TEST_F(GlBackendTest, TheFocusedButtonHasARingAroundIt) {
  // A blue button of 800 x 400 reference pixels: 200 x 100 here, from (140, 85) to (340, 185).
  Draw(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [
    {"id": "b", "name": "B", "components": [{"type": "RectTransform", "sizeDelta": [800, 400]},
      {"type": "Image", "color": [0, 0, 1, 1]}, {"type": "Button"}]}]}])");
  EXPECT_EQ(At(134, 135).r, 0) << "no ring before the focus";
  world_->ui.SetFocus(world_->world.Find("C/B")->GetComponent<Button>());
  world_->world.Step(1);
  int w = 0, h = 0;
  pixels_ = gl_->ReadPixels(w, h);
  for (const auto& [x, y] :
       {std::pair{134, 135}, std::pair{345, 135}, std::pair{240, 80}, std::pair{240, 190}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    EXPECT_GT(At(x, y).r, 200) << "a yellow ring just outside the button";
    EXPECT_LT(At(x, y).b, 80);
  }
  EXPECT_EQ(At(240, 135).b, 255) << "the button itself is not covered";
  EXPECT_EQ(At(20, 20).r, 0);
}

}  // namespace
}  // namespace busline::test

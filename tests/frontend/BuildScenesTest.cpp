// The build's real scenes, loaded from the game's assets folder with every type of the game.
#include <algorithm>
#include <optional>

#include "FrontendWorld.h"
#include "RealGame.h"
#include "ads/AdsPluginScript.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/SplashController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace busline::test {
namespace {

// An engine over the real assets, with the systems the app adds and a fresh in-memory store.
class RealAssets : public RealGame {
 public:
  RealAssets() : RealGame(RegisterGameTypes) {}

  const std::vector<std::string>& build() { return engine().scenes().buildScenes(); }
  std::string scene() { return engine().activeScene() ? engine().activeScene()->name() : ""; }
  bool Load(const std::string& name, std::string& error) {
    return engine().scenes().LoadNow(name, error);
  }
  // Lines that report a missing reference or sound source, from line `from` on.
  std::vector<std::string> Missing(size_t from = 0) {
    std::vector<std::string> out;
    const auto& lines = engine().log().lines();
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].find("missing") != std::string::npos ||
          lines[i].find("no sound source") != std::string::npos)
        out.push_back(lines[i]);
    }
    return out;
  }
  // A finger on the centre of the object's rect for one frame, lifted the next, as a player
  // taps. True when the touch reached the object (or something inside it), false when the
  // object is hidden, off screen (no touch then) or something lies over it.
  bool Tap(const std::string& path) {
    GameObject* o = Find(path);
    if (!o || !ui().IsVisible(*o)) return false;
    const Vector2 centre = CentreOf(path);
    const Vector2 screen = ui().screenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return false;
    return RealGame::Tap(path);
  }
  // Closes the full-screen ad that shows, as a player does, and runs a frame; false when none
  // shows.
  bool CloseAd() {
    if (!systems().ads().overlay().Close()) return false;
    Step();
    return true;
  }
  // A finger down at the object's centre, moved by `delta` screen pixels over `frames` frames,
  // then lifted.
  void Drag(const std::string& path, Vector2 delta, int frames) {
    ASSERT_NE(Find(path), nullptr) << path;
    const Vector2 from = CentreOf(path);
    Press(path);
    for (int i = 1; i <= frames; ++i)
      MoveTo(from + delta * (static_cast<float>(i) / frames));
    Lift();
  }
  // Frames until the active scene is `name`, at most `frames`; nullopt when it never is.
  std::optional<int> FramesUntil(const std::string& name, int frames) {
    for (int i = 0; i <= frames; ++i) {
      if (scene() == name) return i;
      Step();
    }
    return std::nullopt;
  }
  bool Active(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
};

TEST(BuildScenes, TheListStartsWithTheSplashAndHoldsEveryScreenAndLevel) {
  RealAssets game;
  std::string error;
  ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
  std::vector<std::string> wanted = {"MainMenu",       "ModeSelection",
                                     "LevelSelection", "Environment Selection",
                                     "BusSelection",   "CityStuntMode"};
  for (int n = 1; n <= 15; ++n)
    wanted.push_back("Level" + std::to_string(n));
  for (const std::string& name : wanted)
    EXPECT_NE(game.engine().scenes().BuildIndexOf(name), -1) << name;
  ASSERT_FALSE(game.build().empty());
  ASSERT_TRUE(game.Load(game.build()[0], error)) << error;
  EXPECT_NE(FindObjectOfType<SplashController>(), nullptr);
  EXPECT_NE(AdsPluginScript::Instance(), nullptr);
}

TEST(BuildScenes, EverySceneLoadsAfterTheSplashAndRunsWithoutMissingReferences) {
  std::vector<std::string> build;
  {
    RealAssets game;
    std::string error;
    ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
    build = game.build();
  }
  for (const std::string& name : build) {
    SCOPED_TRACE(name);
    RealAssets game;
    std::string error;
    ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
    ASSERT_TRUE(game.Load(build[0], error)) << error;  // the ad manager, as at launch
    game.Step();
    ASSERT_TRUE(game.Load(name, error)) << error;
    game.Step(5);
    EXPECT_EQ(game.scene(), name);
    EXPECT_EQ(game.Missing(), std::vector<std::string>{});
    GameObject* click = FindObject("buttonclick");
    ASSERT_NE(click, nullptr) << "every screen holds the click sound";
    ASSERT_NE(click->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(click->GetComponent<AudioSource>()->clip, "click");
  }
}

// The livery a scene's override gives bus n (1..6) of its roster.
Color WrittenLivery(RealAssets& game, const std::string& scene, int bus) {
  std::string error;
  const nlohmann::json* doc =
      game.engine().scenes().loader().Document("scenes/" + scene + ".json", error);
  EXPECT_NE(doc, nullptr) << error;
  if (!doc) return {};
  for (const nlohmann::json& o : (*doc)["objects"]) {
    if (o.value("id", "") != "cars") continue;
    const nlohmann::json& c =
        o["children"].at(bus - 1)["overrides"].at("model/shell/MeshRenderer.material")["color"];
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()};
  }
  ADD_FAILURE() << scene << " has no \"cars\"";
  return {};
}

void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
  EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(BuildScenes, EachBusOfALevelCarriesTheLiveryItsSceneGivesItsModel) {
  for (const char* scene : {"Level1", "Level9", "CityStuntMode"}) {
    SCOPED_TRACE(scene);
    RealAssets game;
    std::string error;
    ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
    ASSERT_TRUE(game.Load(scene, error)) << error;
    std::vector<Color> seen;
    for (int bus = 1; bus <= 6; ++bus) {
      const std::string path = "Cars/Bus" + std::to_string(bus) + "/body/BusModel/Shell";
      GameObject* shell = game.engine().activeScene()->FindPath(path);
      ASSERT_NE(shell, nullptr) << path;
      const Color livery = shell->GetComponent<MeshRenderer>()->material().color;
      ExpectColor(livery, WrittenLivery(game, scene, bus));
      EXPECT_EQ(std::find(seen.begin(), seen.end(), livery), seen.end()) << "bus " << bus;
      seen.push_back(livery);
    }
  }
}

// Where a point of the world lands on the screen (pixels, y up); nullopt behind the camera.
std::optional<Vector2> OnScreen(const RenderFrame& frame, Vector3 world) {
  if (frame.camera->view.MultiplyPoint3x4(world).z <= frame.camera->nearClip) return std::nullopt;
  const Vector3 ndc = (frame.camera->projection * frame.camera->view).MultiplyPoint(world);
  return Vector2{(ndc.x + 1) / 2 * static_cast<float>(frame.width),
                 (ndc.y + 1) / 2 * static_cast<float>(frame.height)};
}

// The garage's camera shows every turntable bus in the livery of the level's bus it stands for,
// its middle and both ends on screen and under no control or panel (the lock marker is meant to
// sit on a locked bus).
TEST(BuildScenes, TheGarageShowsEachBusInItsLevelLiveryBetweenTheControls) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    RealAssets game;
    std::string error;
    ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
    game.ui().SetScreenSize(width, height);
    ASSERT_TRUE(game.Load("BusSelection", error)) << error;
    game.Step();
    ASSERT_NE(Camera::main(), nullptr);
    auto* garage = FindObjectOfType<BusSelectionScriptNew>();
    ASSERT_NE(garage, nullptr);
    RenderSystem& render = game.systems().render();
    RenderFrame frame;
    for (int bus = 1; bus <= 6; ++bus) {
      SCOPED_TRACE("bus " + std::to_string(bus));
      if (bus > 1) garage->RightButtonClicked();
      game.Step();
      render.Collect(frame);
      ASSERT_TRUE(frame.camera.has_value());
      const std::string model = "Turntable/Bus" + std::to_string(bus + 4) + "/";
      const MeshItem* shell = nullptr;
      int meshes = 0;
      for (const MeshItem& m : frame.meshes) {
        const std::string path = m.object->path();
        if (path.rfind(model, 0) != 0) continue;
        ++meshes;
        if (path == model + "Body/BusModel/Shell") shell = &m;
      }
      EXPECT_GT(meshes, 10) << "body and wheels";
      ASSERT_NE(shell, nullptr);
      ExpectColor(shell->material->color, WrittenLivery(game, "Level1", bus));
      for (const float end : {-0.5f, 0.0f, 0.5f}) {
        const std::optional<Vector2> p =
            OnScreen(frame, shell->world.MultiplyPoint3x4({0, 0, end}));
        ASSERT_TRUE(p.has_value()) << end;
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        EXPECT_TRUE(screen.Contains(*p)) << end;
        for (const UiDrawable& d : frame.ui) {
          if (d.image && d.object->name() != "locked") {
            EXPECT_FALSE(d.rect.Contains(*p)) << d.object->path() << " covers " << end;
          }
        }
      }
    }
  }
}

// The level mode from launch to a level, by taps on the real screens.
TEST(BuildScenes, ALevelRunTappedThroughTheRealScreens) {
  RealAssets game;
  std::string error;
  ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
  ASSERT_TRUE(game.Load(game.build()[0], error)) << error;
  EXPECT_TRUE(game.FramesUntil("MainMenu", 212).has_value());
  game.Step();
  ASSERT_TRUE(game.Tap("Canvas/MainMenuButtons/Play"));
  ASSERT_EQ(game.scene(), "ModeSelection");
  game.Step();
  // The interstitial shown on the way in takes every touch until the player closes it.
  EXPECT_FALSE(game.Tap("Canvas/LevelModeButton"));
  ASSERT_TRUE(game.CloseAd());
  ASSERT_TRUE(game.Tap("Canvas/LevelModeButton"));
  EXPECT_EQ(Prefs::GetInt("SelectedMode", 0), 2);
  ASSERT_EQ(game.scene(), "ModeSelection");
  EXPECT_TRUE(game.Active("Loading"));
  EXPECT_FALSE(game.Tap("Canvas/Back")) << "the loading panel covers the screen";
  ASSERT_TRUE(game.FramesUntil("LevelSelection", 5).has_value());
  game.Step();
  EXPECT_TRUE(game.Active("Canvas/Levels/Level2/Lock"));
  EXPECT_FALSE(game.Active("Canvas/Levels/Level1/Lock"));
  ASSERT_TRUE(game.CloseAd()) << "one more on the way into the level list";
  ASSERT_TRUE(game.Tap("Canvas/Levels/Level2"));
  EXPECT_TRUE(game.Active("Canvas/LockDialog"));
  ASSERT_TRUE(game.Tap("Canvas/LockDialog/Close"));
  EXPECT_FALSE(game.Active("Canvas/LockDialog"));
  ASSERT_TRUE(game.Tap("Canvas/Levels/Level1"));
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 1);
  EXPECT_FALSE(game.Tap("Canvas/Back")) << "the loading panel takes the touch";
  ASSERT_TRUE(game.FramesUntil("BusSelection", 125).has_value());
  game.Step();
  EXPECT_EQ(FindObject("cashText")->GetComponent<Text>()->text, " 0");
  ASSERT_TRUE(game.Tap("Canvas/RightArrow"));
  EXPECT_TRUE(game.Active("Canvas/locked"));
  EXPECT_EQ(FindObject("BusPrice")->GetComponent<Text>()->text, "1000coins");
  ASSERT_TRUE(game.Tap("Canvas/Select"));
  EXPECT_TRUE(game.Active("Canvas/NotEnoughCashDialog"));
  EXPECT_FALSE(game.Tap("Canvas/LeftArrow")) << "the dialog covers the arrows";
  ASSERT_TRUE(game.Tap("Canvas/NotEnoughCashDialog/Ok"));
  ASSERT_TRUE(game.Tap("Canvas/LeftArrow"));
  ASSERT_TRUE(game.Tap("Canvas/Select"));
  EXPECT_EQ(Prefs::GetInt("SelectedBus", 0), 1);
  // 2 s before the load starts, then the load itself, which grows with the city.
  EXPECT_TRUE(game.FramesUntil("Level1", 180).has_value());
  EXPECT_EQ(game.Missing(), std::vector<std::string>{});
}

// The environment variant: the level list scrolls, a level leads to the environment screen and
// an environment to the garage.
TEST(BuildScenes, TheEnvironmentVariantTappedThroughTheRealScreens) {
  RealAssets game;
  std::string error;
  ASSERT_TRUE(game.engine().scenes().ReadBuild(error)) << error;
  ASSERT_TRUE(game.Load("LevelSelectionScroll", error)) << error;
  game.Step();
  EXPECT_FALSE(game.Tap("Canvas/Viewport/Levels/Level12")) << "off screen at first";
  auto& row = *FindObject("Levels")->GetComponent<RectTransform>();
  game.Drag("Canvas/Viewport", {-2000, 0}, 10);
  EXPECT_FLOAT_EQ(row.anchoredPosition.x, -2000);
  game.Drag("Canvas/Viewport", {-9000, 0}, 10);
  const float end = row.anchoredPosition.x;
  EXPECT_LT(end, -2000);
  game.Drag("Canvas/Viewport", {-500, 0}, 5);
  EXPECT_FLOAT_EQ(row.anchoredPosition.x, end) << "held at the end of the row";
  ASSERT_TRUE(game.Tap("Canvas/Viewport/Levels/Level12"));
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 12);
  ASSERT_EQ(game.scene(), "Environment Selection");
  game.Step();
  ASSERT_TRUE(game.Tap("Canvas/Environment3"));
  EXPECT_EQ(GameConstants::enviormentNo, 3);
  EXPECT_EQ(game.scene(), "BusSelection");
  EXPECT_EQ(game.Missing(), std::vector<std::string>{});
  GameConstants::enviormentNo = 1;
}

}  // namespace
}  // namespace busline::test

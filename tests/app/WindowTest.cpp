// The game in its window, under xvfb-run: the screenshot tour a player's flow takes, pixels of its
// pictures at the places the canvas gives the controls, the developer's F key, and the window
// runner's own frame: resizes, focus loss, the player's input left out of scripted runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sqlite3.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/App.h"
#include "app/WindowRunner.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"

namespace busline::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;  // the tour's window

struct Pixel {
  int r = 0, g = 0, b = 0;
  int DistanceTo(const Pixel& o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
  }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A PNG as read back: rows top first.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Read(const fs::path& file) {
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(data);
    return true;
  }
  // x from the left, y from the top.
  Pixel At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// A rect in PNG pixels, y from the top.
struct Box {
  int x0, y0, x1, y1;
};

// Where the canvas puts a scene's objects at the tour's size: the scene loaded headless, with the
// game's types, the UI at 1280x720 and an empty store, one frame run.
class Layout {
 public:
  explicit Layout(const std::string& scene) {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    ui_.SetScreenSize(kWidth, kHeight);
    systems_.AddTo(engine_);
    std::string error;
    loaded_ = engine_.scenes().ReadBuild(error) && engine_.scenes().LoadNow(scene, error);
    error_ = error;
    if (loaded_) engine_.RunFrame(1.0 / 60.0);
  }
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }
  GameObject* Find(const std::string& path) const { return engine_.activeScene()->FindPath(path); }
  std::optional<Box> BoxOf(const std::string& path) const {
    GameObject* o = Find(path);
    std::optional<Rect> r = o ? ui_.ScreenRectOf(*o) : std::nullopt;
    if (!r) return std::nullopt;
    return Box{static_cast<int>(r->x), kHeight - static_cast<int>(r->y + r->height),
               static_cast<int>(r->x + r->width), kHeight - static_cast<int>(r->y)};
  }

 private:
  PlatformSystems systems_;  // outlives the engine that refers to it
  UISystem& ui_ = systems_.ui();
  Engine engine_{BUSLINE_ASSETS_DIR};
  bool loaded_ = false;
  std::string error_;
};

// A fresh folder for one run's files.
fs::path FreshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("busline-window-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The real program in `dir` (its working folder, data folder dir/data), with SDL_AUDIODRIVER
// from the test's environment. Returns the exit code; stdout and stderr are kept beside.
struct GameRun {
  int code = -1;
  std::string out, err;
};
GameRun RunGame(const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && '" BUSLINE_BINARY "' --data-dir '" +
                              (dir / "data").string() + "' " + args + " > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  GameRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(dir / "stdout.txt");
  run.err = ReadFile(dir / "stderr.txt");
  return run;
}

void WriteScript(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Whether a window opens here at all (no display: the tests skip, saying so).
bool WindowOpens(std::string& why) {
  std::unique_ptr<GlWindow> w = GlWindow::Open({"busline probe", 64, 64, false, true}, why);
  return w != nullptr;
}

// --- The tour: scripts/screenshots.script in the window, as scripts/screenshots.sh runs it.

class TourTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!WindowOpens(why_)) return;
    dir_ = FreshDir("tour");
    run_ = RunGame(dir_, "--script '" BUSLINE_SOURCE_DIR "/scripts/screenshots.script'");
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override {
    if (dir_.empty()) GTEST_SKIP() << "no window: " << why_;
  }
  Png Picture(const std::string& name) {
    Png png;
    EXPECT_TRUE(png.Read(dir_ / name)) << name << " not written; " << run_.err;
    return png;
  }

  static inline std::string why_;
  static inline fs::path dir_;
  static inline GameRun run_;
};

TEST_F(TourTest, TheScriptRunsInTheWindowToItsEndWithoutAGlError) {
  EXPECT_EQ(run_.code, 0) << run_.err;
  EXPECT_EQ(run_.err, "");
  EXPECT_EQ(run_.out.find("GL error"), std::string::npos) << run_.out;
  EXPECT_NE(run_.out.find("window: OpenGL"), std::string::npos) << "the window runner ran it";
  for (const char* name : {"main-menu.png", "garage.png", "level.png"}) {
    SCOPED_TRACE(name);
    const Png png = Picture(name);
    EXPECT_EQ(png.width, kWidth);
    EXPECT_EQ(png.height, kHeight);
  }
}

// A button is a plain rect: one colour inside its edges, another just outside them. Checked
// along all four edges, so the button is where the canvas puts it to within the margin.
TEST_F(TourTest, ButtonsAreDrawnWhereTheCanvasPutsThem) {
  struct Case {
    const char* picture;
    const char* scene;
    const char* button;
  };
  for (const Case& c : {Case{"main-menu.png", "MainMenu", "Canvas/MainMenuButtons/Play"},
                        Case{"main-menu.png", "MainMenu", "Canvas/MainMenuButtons/Quit"},
                        Case{"garage.png", "BusSelection", "Canvas/Select"}}) {
    SCOPED_TRACE(c.button);
    const Png png = Picture(c.picture);
    Layout layout(c.scene);
    ASSERT_TRUE(layout.loaded()) << layout.error();
    const std::optional<Box> box = layout.BoxOf(c.button);
    ASSERT_TRUE(box);
    constexpr int kMargin = 4;
    const Box& b = *box;
    const Pixel inside = png.At(b.x0 + kMargin, b.y0 + kMargin);
    const int midX = (b.x0 + b.x1) / 2, midY = (b.y0 + b.y1) / 2;
    const std::pair<Pixel, Pixel> edges[] = {
        {png.At(b.x0 + kMargin, midY), png.At(b.x0 - kMargin, midY)},                      // left
        {png.At(b.x1 - kMargin, midY), png.At(b.x1 + kMargin, midY)},                      // right
        {png.At(b.x0 + kMargin, b.y0 + kMargin), png.At(midX, b.y0 - kMargin)},            // top
        {png.At(b.x1 - kMargin, b.y1 - kMargin), png.At(b.x1 - kMargin, b.y1 + kMargin)},  // bottom
    };
    for (const auto& [in, out] : edges) {
      EXPECT_LT(in.DistanceTo(inside), 12) << in << " inside, the button is " << inside;
      EXPECT_GT(in.DistanceTo(out), 40) << in << " inside, " << out << " outside";
    }
  }
}

// The label's rect holds text: a share of its pixels is the text's colour, the rest the
// button's, and none of the text's colour spills above or below the button.
TEST_F(TourTest, ALabelShowsItsTextInItsRect) {
  const Png png = Picture("main-menu.png");
  Layout layout("MainMenu");
  ASSERT_TRUE(layout.loaded()) << layout.error();
  const std::optional<Box> label = layout.BoxOf("Canvas/MainMenuButtons/Play/Label");
  const std::optional<Box> button = layout.BoxOf("Canvas/MainMenuButtons/Play");
  ASSERT_TRUE(label && button);
  const Text* text = layout.Find("Canvas/MainMenuButtons/Play/Label")->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  const Pixel ink{static_cast<int>(text->color.r * 255), static_cast<int>(text->color.g * 255),
                  static_cast<int>(text->color.b * 255)};
  const Pixel face = png.At(button->x0 + 4, button->y0 + 4);
  int inked = 0, faced = 0, total = 0;
  for (int y = std::max(label->y0, button->y0); y < std::min(label->y1, button->y1); ++y) {
    for (int x = std::max(label->x0, button->x0); x < std::min(label->x1, button->x1); ++x) {
      const Pixel p = png.At(x, y);
      inked += p.DistanceTo(ink) < 60;
      faced += p.DistanceTo(face) < 12;
      ++total;
    }
  }
  ASSERT_GT(total, 1000);
  EXPECT_GT(inked, total / 50) << "text pixels: " << inked << " of " << total;
  EXPECT_LT(inked, total / 2) << "text pixels: " << inked << " of " << total;
  EXPECT_GT(faced, total / 3) << "button pixels: " << faced << " of " << total;
  int spilled = 0;
  for (int x = button->x0; x < button->x1; ++x) {
    spilled += png.At(x, button->y0 - 3).DistanceTo(ink) < 60;
    spilled += png.At(x, button->y1 + 3).DistanceTo(ink) < 60;
  }
  EXPECT_EQ(spilled, 0);
}

// In play the camera looks down the road from behind the bus: along the middle column, between
// the countdown at the top and the horizon, is sky (blue); below the horizon, above the bus, is
// the road (grey).
TEST_F(TourTest, TheSkyIsAboveTheHorizonInALevel) {
  const Png png = Picture("level.png");
  const int x = kWidth / 2;
  for (int y = kHeight * 12 / 100; y < kHeight * 25 / 100; y += 4) {
    const Pixel sky = png.At(x, y);
    EXPECT_GT(sky.b, sky.r + 30) << "sky at row " << y << ": " << sky;
    EXPECT_GT(sky.b, 150) << "sky at row " << y << ": " << sky;
  }
  for (int y = kHeight * 35 / 100; y < kHeight * 42 / 100; y += 4) {
    const Pixel road = png.At(x, y);
    EXPECT_LT(road.b, road.r + 20) << "road at row " << y << ": " << road;
  }
}

// --- The developer's F key and the screenshot line, each in a run of its own.

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!WindowOpens(why)) GTEST_SKIP() << "no window: " << why;
  }
};

// F writes the frame into the data folder's screenshots/, numbered on from the last run; the
// picture is the frame the script's own screenshot line sees a frame later (the menu is still).
TEST_F(WindowRunTest, TheFKeyWritesTheFrameNumberedAcrossRuns) {
  const fs::path dir = FreshDir("fkey");
  WriteScript(dir / "f.script",
              "frames 5\nkey f\nexpect log \"meknvlkefnvldknv\"\nscreenshot same.png\n");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const GameRun game = RunGame(dir, "--scene MainMenu --script f.script");
    ASSERT_EQ(game.code, 0) << game.err;
    const fs::path shot = dir / "data/screenshots" / ("Image" + std::to_string(run) + ".png");
    EXPECT_NE(game.out.find("CaptureScreenshot: wrote " + shot.string()), std::string::npos)
        << game.out;
    Png f, same;
    ASSERT_TRUE(f.Read(shot));
    ASSERT_TRUE(same.Read(dir / "same.png"));
    EXPECT_EQ(f.width, kWidth);
    EXPECT_EQ(f.rgb, same.rgb);
  }
  fs::remove_all(dir);
}

TEST_F(WindowRunTest, AScreenshotLineThatCannotWriteFailsTheLine) {
  struct Case {
    const char* why;
    const char* script;
    const char* err;
  };
  for (const Case& c :
       {Case{"before the first frame", "screenshot a.png\n",
             "s.script:1: expected a drawn frame to capture but found no frame run yet\n"},
        Case{"into a folder that cannot be made", "frames 1\nscreenshot /proc/busline/a.png\n",
             "s.script:2: screenshot /proc/busline/a.png: cannot make the folder /proc/busline"}}) {
    SCOPED_TRACE(c.why);
    const fs::path dir = FreshDir("fail");
    WriteScript(dir / "s.script", c.script);
    const GameRun game = RunGame(dir, "--scene MainMenu --script s.script");
    EXPECT_EQ(game.code, 1);
    EXPECT_EQ(game.err.rfind(c.err, 0), 0u) << game.err;
    fs::remove_all(dir);
  }
}

// --- The runner's frame, in-process over a small scene.

// A canvas with a red marker in its top-right corner, a fifth of the reference screen's side.
constexpr const char* kMarkerScene = R"({"objects": [{"id": "c", "name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [{"id": "m", "name": "Marker", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "sizeDelta": [384, 216]},
      {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})";

class WindowRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    runner_ = WindowRunner::Open({"busline test", 640, 360, false, false}, why);
    if (!runner_) GTEST_SKIP() << "no window: " << why;
    std::unique_ptr<RenderBackend> backend = runner_->CreateBackend(why);
    ASSERT_TRUE(backend) << why;
    gl_ = static_cast<GlRenderBackend*>(backend.get());
    dir_ = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    PlatformOptions platform;
    platform.render = std::move(backend);
    platform.store = Store::Open(dir_ / "settings.db");
    world_ = std::make_unique<TestWorld>(
        [](TypeRegistry& r) {
          RegisterUiTypes(r);
          RegisterRenderTypes(r);
        },
        std::move(platform));
    world_->WriteScene("Marker", kMarkerScene);
    ASSERT_TRUE(world_->Load("Marker")) << world_->lastError();
    runner_->Begin(world_->engine(), ui());
  }
  void TearDown() override {
    if (world_) {
      EXPECT_EQ(world_->LogFrom().find("GL error"), std::string::npos) << world_->LogFrom();
      world_.reset();
    }
    runner_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool Frame(bool playerInput = false) {
    return runner_->Frame(world_->engine(), ui(), store(), 1.0 / 60.0, playerInput);
  }
  // The last frame, y from the top.
  Pixel At(int x, int y) const {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = gl_->ReadPixels(w, h);
    const uint8_t* p = &pixels[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + x) * 4];
    return {p[0], p[1], p[2]};
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  SDL_Event WindowEvent(Uint8 what) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(runner_->window().sdl());
    return e;
  }

  UISystem& ui() { return world_->systems().ui(); }
  Store& store() { return world_->systems().store(); }

  // In the order they must outlive each other: the window, then the world (its renderer draws on
  // the window's context).
  std::unique_ptr<WindowRunner> runner_;
  GlRenderBackend* gl_ = nullptr;
  fs::path dir_;
  std::unique_ptr<TestWorld> world_;
};

TEST_F(WindowRunnerTest, AResizeRescalesTheCanvas) {
  ASSERT_TRUE(Frame());
  EXPECT_FLOAT_EQ(ui().scaleFactor(), 1.0f / 3.0f);
  EXPECT_GT(At(600, 30).r, 200) << "the marker, 128x72 in the corner";
  EXPECT_LT(At(500, 30).r, 50) << "left of it";

  SDL_SetWindowSize(runner_->window().sdl(), 960, 540);
  for (int i = 0; i < 120 && ui().screenSize().x != 960; ++i)
    ASSERT_TRUE(Frame());
  ASSERT_EQ(ui().screenSize().x, 960) << "no resize reached the runner";
  ASSERT_TRUE(Frame());
  int w = 0, h = 0;
  gl_->ReadPixels(w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 540);
  EXPECT_FLOAT_EQ(ui().scaleFactor(), 0.5f);
  EXPECT_GT(At(780, 100).r, 200) << "the marker, now 192x108 in the new corner";
  EXPECT_LT(At(740, 30).r, 50) << "left of it";
  EXPECT_LT(At(780, 115).r, 50) << "below it";
}

// The key a player presses reaches the game in a normal run, not in a scripted one, so a script
// in the window gives the results it gives headless.
TEST_F(WindowRunnerTest, ThePlayersInputIsLeftOutOfAScriptedRun) {
  for (bool playerInput : {false, true}) {
    SCOPED_TRACE(playerInput);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_f;
    e.key.keysym.scancode = SDL_SCANCODE_F;
    e.key.windowID = SDL_GetWindowID(runner_->window().sdl());
    Push(e);
    ASSERT_TRUE(Frame(playerInput));
    EXPECT_EQ(world_->engine().input().keyHeld(Key::F), playerInput);
  }
}

// Losing the focus hands the store's changes to disk and waits for them: a hot key (set twice in
// a row), which the writer would otherwise batch a while later, is on disk when the frame ends.
TEST_F(WindowRunnerTest, LosingTheFocusPutsTheStoreOnDisk) {
  ASSERT_TRUE(Frame());
  store().SetFloat("BusSpeed", 1.0f);
  store().SetFloat("BusSpeed", 2.5f);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(Frame());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir_ / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "select value from prefs where key = 'BusSpeed'", -1, &row, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_DOUBLE_EQ(sqlite3_column_double(row, 0), 2.5);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

TEST_F(WindowRunnerTest, ClosingTheWindowEndsTheFrames) {
  ASSERT_TRUE(Frame());
  const int64_t frames = Time::frameCount();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Time::frameCount(), frames) << "no frame ran";
}

}  // namespace
}  // namespace busline::test

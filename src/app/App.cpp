#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdsTypes.h"
#include "app/AdNetworks.h"
#include "app/AdOverlayView.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "app/autopilot/AutopilotTypes.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "content/Content.h"
#include "frontend/FrontendTypes.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/runtime/StoreSystem.h"
#include "platform/store/Store.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"
#include "state/StateTypes.h"
#include "vehicle/VehicleFeatureTypes.h"

#ifndef BUSLINE_ASSETS_DIR
#define BUSLINE_ASSETS_DIR "assets"
#endif

namespace busline {

namespace {

constexpr const char* kLogFile = "busline.log";
constexpr const char* kStoreFile = "settings.db";
// Where the game's own screenshots (the developer's F key) go, in the data folder.
constexpr const char* kScreenshotsFolder = "screenshots";
// The run-wide ad manager, the prefab the splash places.
constexpr const char* kAdsManagerPrefab = "prefabs/AdsManager.json";

// The exit code of a run that ended well but could not save every settings change.
constexpr int kExitUnsaved = 3;

int Fail(const std::string& message) {
  std::fprintf(stderr, "busline: %s\n", message.c_str());
  return 2;
}

// Without a script: launch, then frames until the cap or a quit.
int RunHeadless(Engine& engine, const Options& options, const std::function<bool()>& launch) {
  if (!launch()) return 2;
  for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine.RunFrame(options.dt);
    if (engine.quitRequested()) break;
  }
  return 0;
}

// The failure line goes to standard error, apart from the game's log on standard output. In the
// window the script's frames are the window's, at the same fixed step as headless.
int RunScript(Engine& engine, UISystem& ui, Store& store, WindowRunner* window,
              const Script& script, const Options& options, const std::function<bool()>& launch) {
  ScriptOptions scriptOptions{options.dt, options.frames, {}};
  if (window) {
    window->Begin(engine, ui);
    scriptOptions.windowFrame = [&engine, &ui, &store, window](double dt) {
      return window->Frame(engine, ui, store, dt, false);
    };
  }
  ScriptRunner runner(engine, store, script, scriptOptions, launch);
  const ScriptResult result = runner.Run();
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.exitCode;
}

}  // namespace

void RegisterAllTypes(TypeRegistry& registry) {
  RegisterContent();  // the texture and clip names that materials and sources are checked against
  RegisterUiTypes(registry);
  RegisterAudioTypes(registry);
  RegisterRenderTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterVehicleTypes(registry);
  RegisterStateTypes(registry);
  RegisterAdsTypes(registry);
  RegisterFrontendTypes(registry);
  RegisterLevelTypes(registry);
  RegisterObjectiveTypes(registry);
  RegisterVehicleFeatureTypes(registry);
  RegisterAutopilotTypes(registry);
}

int RunApp(int argc, char** argv, const std::function<void(TypeRegistry&)>& extraTypes) {
  Options options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;
  // Before the window and the sound device open: they draw and render what is registered.
  RegisterContent();
  const std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return Fail("cannot create the data folder " + dataDir.string() + ": " + ec.message());

  const std::filesystem::path assets =
      options.assetsDir.empty() ? std::filesystem::path(BUSLINE_ASSETS_DIR) : options.assetsDir;
  // The window first: its GL context must outlive the backend that draws on it.
  std::unique_ptr<WindowRunner> window;
  std::unique_ptr<RenderBackend> backend;  // null: the null one
  if (!options.headless) {
    std::string error;
    window = WindowRunner::Open(
        {"Busline", options.width, options.height, options.fullscreen, false}, error);
    if (window) backend = window->CreateBackend(error);
    if (!backend) return Fail(error + "; run with --headless");
  }
  // Made before the engine so that they outlive it: its objects reach them while it tears down
  // (a source stops its voice, an ad leaves the screen).
  std::string audioNote;  // the window's sound device, or silence and a line for the log
  PlatformOptions platform;
  platform.audio = window ? SdlAudioBackend::OpenOrSilent(audioNote) : nullptr;
  platform.render = std::move(backend);
  platform.store = Store::Open(dataDir / kStoreFile);
  platform.screenshots = dataDir / kScreenshotsFolder;
  platform.captures = window != nullptr;
  // A scripted run opens no links in the window either, so a test never starts a browser.
  platform.opensLinks = !options.headless && options.script.empty();
  PlatformSystems systems(std::move(platform));
  // A player's view of a full-screen ad; scripts close and watch ads by their own commands.
  const bool adView = window && options.script.empty();
  AdOverlayView adOverlay(systems.ui(), systems.ads());
  SetAdFillEverywhere(systems.ads(), options.ads);
  Engine engine(assets);
  std::string error;
  // A data folder where the log cannot be written still plays: the store may yet read it.
  if (!engine.log().OpenFile(dataDir / kLogFile, error))
    std::fprintf(stderr, "busline: %s; logging to standard output only\n", error.c_str());
  if (!audioNote.empty()) engine.log().Append(audioNote);
  RegisterAllTypes(engine.registry());
  if (extraTypes) extraTypes(engine.registry());

  // A script that cannot be read stops the run before anything runs.
  Script script;
  if (!options.script.empty() && !ScriptParser(engine.registry(), window != nullptr)
                                      .ParseFile(options.script, script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  systems.AddTo(engine, adView ? &adOverlay : nullptr);
  systems.storeSystem().DrainNews();

  if (!engine.scenes().ReadBuild(error)) {
    engine.log().Append(error);
    return 2;
  }
  const std::string first =
      options.scene.empty() ? engine.scenes().buildScenes().front() : options.scene;
  // The first scene opens right before the first frame, so that what a script does before its
  // first frame (stored values) is there for the scene's Awake. With --scene the splash does not
  // run, so the ad manager it would place is made first, as after a launch.
  const std::function<bool()> launch = [&] {
    if (!options.scene.empty() && !engine.Instantiate(PrefabRef{kAdsManagerPrefab})) return false;
    if (adView && !adOverlay.Attach(engine)) return false;
    std::string loadError;
    if (engine.scenes().LoadNow(first, loadError)) return true;
    engine.log().Append(loadError);
    return false;
  };
  UISystem& ui = systems.ui();
  Store& store = systems.store();
  const int code = !options.script.empty()
                       ? RunScript(engine, ui, store, window.get(), script, options, launch)
                   : window ? window->Run(engine, ui, store, launch, options.frames)
                            : RunHeadless(engine, options, launch);
  if (!options.screenshot.empty() &&
      !systems.render().CaptureScreenshot(options.screenshot.string())) {
    engine.log().Append("the screenshot " + options.screenshot.string() + " was not written");
  }
  const bool saved = store.FlushAndWait();
  if (!saved) {
    engine.log().Append("settings: not every change reached " + (dataDir / kStoreFile).string());
  }
  systems.storeSystem().DrainNews();
  if (saved || code != 0) return code;
  // Automation must notice progress that is lost: a run that went well otherwise ends apart.
  std::fprintf(stderr, "busline: not every settings change reached %s\n",
               (dataDir / kStoreFile).c_str());
  return kExitUnsaved;
}

}  // namespace busline

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/input/ControlRouter.h"

namespace busline {

// The command line, as parsed.
struct Options {
  bool headless = false;            // no window: fixed frame step, deterministic
  std::filesystem::path dataDir;    // where the store and the log live; empty: the default
  std::filesystem::path assetsDir;  // scenes, prefabs and build.json; empty: the built-in folder
  std::string scene;                // the first scene instead of the build's first; empty: none
  std::filesystem::path script;     // an automation script to run; empty: none
  double dt = 1.0 / 60.0;           // seconds of unscaled time per headless frame
  std::optional<int64_t> frames;    // stop after this many frames
  FillMode ads = FillMode::Fill;    // how every simulated ad network answers, from launch
  int width = 1280;                 // the window's size in points (--resolution WxH), 1..16384
  int height = 720;
  bool fullscreen = false;  // the window covers the desktop
  std::filesystem::path
      screenshot;  // a PNG of the last frame drawn, written at the end; empty: none
};

// The level's controls a gamepad stands in for, by the operations the level scenes bind to them:
// the nitro button's pointer down and the camera button's click (--controls lists them).
PadControls LevelPadControls();

// "1280x720" -> 1280, 720; false for anything else (sides 1..16384).
bool ParseResolution(const std::string& text, int& width, int& height);

// Parses argv. Returns an exit code when the program should stop now (0 after --help or
// --version, 2 for bad flags or values, with the message printed), or nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// $XDG_DATA_HOME/busline, else ~/.local/share/busline; `override` when given.
std::filesystem::path ResolveDataDir(const std::filesystem::path& override);

}  // namespace busline

/*
 * Turns the command line into an Options and settles the window size and data folder. ParseOptions
 * binds flags straight to the fields, whose initial values serve as defaults; the resolution and
 * the ad mode are held as text and converted once parsing has succeeded. An exit code as its
 * result tells the caller to end the run, an empty optional to go on. ResolveDataDir just picks a
 * path; creating the folder is left to the caller.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#ifndef BUSLINE_VERSION
#define BUSLINE_VERSION "dev"
#endif

namespace busline {

namespace {

// The bindings as the window routes them (SdlInput, ControlRouter); keep the two in step.
constexpr const char* kControls = R"(Keyboard
  arrows or WASD     drive: up accelerates, down brakes then reverses, left and right steer;
                     on foot: walk (the on-screen stick follows)
  space              handbrake; on foot: jump
  control (either)   hold for reverse on a bus without continuous forward and reverse
  C                  on foot: crouch while held
  F                  take a screenshot (Image<N>.png)
  escape             back (the device's back key)
Mouse and touch
  click or tap       press a button
  hold or drag       the pedals, the steering wheel or buttons, the walking stick; several
                     fingers at once, so a pedal stays held while another finger steers
Gamepad (plug in or out at any time)
  left stick         steer; on foot: walk (the on-screen stick follows)
  right trigger      accelerate
  left trigger       brake, then reverse
  X                  handbrake
  right shoulder     nitro, while held (through the level's nitro button)
  Y                  next camera view (through the level's camera button)
  d-pad              move the focus (a ring) over the screen's buttons
  A                  press the focused button
  B                  back
)";

// A range check lets NaN through (every comparison with it is false), and a NaN step never ends
// the first frame; so a number must be finite before its range is looked at.
const CLI::Validator kFinite(
    [](std::string& text) {
      double value = 0;
      const bool finite = CLI::detail::lexical_cast(text, value) && std::isfinite(value);
      // An empty string tells CLI11 that the value passed; other text becomes the error message.
      // Input that is not a number fails here as well.
      return finite ? std::string() : "expected a finite number but found " + text;
    },
    "FINITE");

}  // namespace

// Flags write into options during the parse, so after an error it may be partly filled and should
// not be used.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  CLI::App app{"Busline: drive a city bus through fifteen levels and a stunt course.", "busline"};
  app.set_version_flag("--version", std::string("busline ") + BUSLINE_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window (fixed frame step)");
  app.add_option("--data-dir", options.dataDir,
                 "Folder for stored progress and the log (default $XDG_DATA_HOME/busline)");
  app.add_option("--assets", options.assetsDir, "Folder of scenes, prefabs and build.json")
      ->check(CLI::ExistingDirectory);
  app.add_option("--scene", options.scene, "Open this scene first instead of the splash");
  // Not checked here: the script reader names an unreadable file in its own words.
  app.add_option("--script", options.script, "Run an automation script (headless)");
  // Validators run in the order they are added, so nan is refused by kFinite before Range compares
  // it. The lower bound of 0.0001 also rules out a zero step.
  app.add_option("--dt", options.dt, "Seconds per headless frame (default 1/60)")
      ->check(kFinite)
      ->check(CLI::Range(1e-4, 1.0));
  // Without the flag the optional stays empty, which the headless loop takes as no cap. With 0
  // that loop opens the first scene and runs no frame.
  app.add_option("--frames", options.frames, "Stop after N frames")
      ->check(kFinite)
      ->check(CLI::NonNegativeNumber);
  // Built from the current fields, so that converting the text back at the end leaves the size
  // unchanged when the flag is absent.
  std::string resolution = std::to_string(options.width) + "x" + std::to_string(options.height);
  app.add_option("--resolution", resolution, "Window size WxH in points (default 1280x720)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // These two are thrown away: the validator only needs to know whether the text parses,
            // and the real values are stored after the parse.
            int w = 0, h = 0;
            return ParseResolution(text, w, h) ? std::string() : "expected WxH, such as 1920x1080";
          },
          "WxH"));
  app.add_flag("--fullscreen", options.fullscreen, "Open the window over the whole desktop");
  app.add_option("--screenshot", options.screenshot,
                 "At the end of the run, write the last frame as a PNG (window only)");
  bool controls = false;
  app.add_flag("--controls", controls, "Print the keyboard, mouse, touch and gamepad bindings");
  std::string ads(FillModeName(options.ads));
  app.add_option("--ads", ads, "How the simulated ad networks answer: fill, nofill or fail")
      ->check(
          CLI::IsMember(std::vector<std::string>(kFillModeNames.begin(), kFillModeNames.end())));
  // The help and version exceptions derive from ParseError, so their handlers must stand before
  // the general one. For them exit prints the requested text and returns 0, while a real error
  // ends with 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "busline: %s\nRun 'busline --help' for the flags.\n", e.what());
    return 2;
  }
  // Looked at after the parse, so a bad flag next to --controls is still reported as an error.
  if (controls) {
    std::fputs(kControls, stdout);
    return 0;
  }
  options.ads = *ParseFillMode(ads);  // checked above
  ParseResolution(resolution, options.width, options.height);
  return std::nullopt;
}

// The nitro name comes first and the camera name second; the order has to match PadControls.
PadControls LevelPadControls() {
  return {"NitroButtonClickedDown", "CameraButtonClicked"};
}

// Writes width and height only on success, so a caller's values survive a text that is refused.
bool ParseResolution(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0;
  int used = 0;
  // The %n stores how many characters were read and does not count towards the 3. Comparing it
  // with the length refuses trailing text: "1280x720" gives 8 of 8, but "1280x720p" gives 8 of 9.
  if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 ||
      used != static_cast<int>(text.size()) || (x != 'x' && x != 'X')) {
    return false;
  }
  constexpr int kMaxSide = 16384;
  // Both limits are inclusive: 16384x1 passes, while 0x720 and 16385x720 fail.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  width = w;
  height = h;
  return true;
}

// An explicit folder is used exactly as given, while the two environment variables get a busline
// subfolder: a HOME of /home/user yields /home/user/.local/share/busline. A variable that is set
// but empty counts as unset, and the last resort is relative to the working directory.
std::filesystem::path ResolveDataDir(const std::filesystem::path& override) {
  if (!override.empty()) return override;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "busline";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share/busline";
  }
  return std::filesystem::path(".busline");
}

}  // namespace busline

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/script/ScriptChecker.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptVariables.h"

namespace busline {

class Engine;
class Store;

// How a script run advances.
struct ScriptOptions {
  double dt = 1.0 / 60.0;         // unscaled seconds per frame
  std::optional<int64_t> frames;  // the most frames the run may take; none: no cap
  // In a window: runs one frame of `dt` seconds with the window's events and swap, false when
  // the window has closed; `screenshot` lines are allowed. Empty: headless, the engine's frame.
  std::function<bool(double dt)> windowFrame;
};

// How a run ended.
struct ScriptResult {
  int exitCode = 0;     // 0: the script ended and every check held; 1: a line failed or the cap
                        // came first; 2: the first scene could not be loaded
  std::string message;  // for exit code 1: "FILE:LINE: expected ... but found ..."
};

// Plays a parsed script on a running engine, line by line: each command finishes before the next
// starts. Lines before the first command that runs a frame act before launch; the first frame
// calls `launch` (which loads the first scene) and then runs. Frames are fixed steps of
// `options.dt`. Once the game has quit, a line that needs a frame fails (a `key`, `tap` or `drag`
// whose earlier frame made it quit needs no more frames).
//
// Pointers go through the engine's input, so the UI routes them as real touches. Each gesture
// takes the lowest pointer id the input does not hold (0 when nothing else is down), and a
// `press` keeps its id, under the target as written, until the `release` that names it again.
class ScriptRunner {
 public:
  // Loads the first scene; false when it cannot, having said why in the log.
  using Launch = std::function<bool()>;

  // The engine, the store and the script must outlive the runner.
  ScriptRunner(Engine& engine, Store& store, const Script& script, ScriptOptions options,
               Launch launch);

  // Runs the script to its end or to its first failure. Call once.
  ScriptResult Run();
  int64_t framesRun() const { return framesRun_; }
  bool launched() const { return launched_; }

 private:
  friend class ScriptCommandTable;  // its rows name the operations below

  bool Execute(const ScriptCommand& command);
  // One operation per command, handed what the row's parse read.
  bool Wait(const ScriptCommand& command, const WaitArgs& args);
  bool Frames(const ScriptCommand& command, const FramesArgs& args);
  bool Until(const ScriptCommand& command, const UntilArgs& args);
  bool TapKey(const ScriptCommand& command, const KeyArgs& args);
  bool Hold(const ScriptCommand& command, const KeyArgs& args);
  bool Letgo(const ScriptCommand& command, const KeyArgs& args);
  bool Pref(const ScriptCommand& command, const PrefArgs& args);
  bool Let(const ScriptCommand& command, const LetArgs& args);
  bool Mark(const ScriptCommand& command);
  bool Expect(const ScriptCommand& command, const ScriptCheck& check);
  bool Tap(const ScriptCommand& command, const ScriptTarget& control);
  bool Press(const ScriptCommand& command, const ScriptTarget& control);
  bool Release(const ScriptCommand& command, const ScriptTarget& control);
  bool Drag(const ScriptCommand& command, const DragArgs& args);
  bool Ads(const ScriptCommand& command, const AdsArgs& args);
  bool Screenshot(const ScriptCommand& command, const ScreenshotArgs& args);
  // The autopilot's lines (ScriptAutopilot.cpp): each frame the autopilot acts, then the frame
  // runs, as with `wait`, until the goal is reached or the timeout's game seconds have passed.
  bool DriveTo(const ScriptCommand& command, const AutopilotArgs& args);
  bool WalkTo(const ScriptCommand& command, const AutopilotArgs& args);
  // The game seconds the last frame counts toward a timeout: unscaled ones while the time scale
  // is 0, so that a paused or lost level ends the line too.
  double GameSeconds() const;
  // The centre of the control, in screen pixels; false (failing the line) when it is not active
  // and visible.
  bool ControlCentre(const ScriptCommand& command, const ScriptTarget& control, Vector2& centre);
  int FreePointerId() const;
  bool RunFrames(const ScriptCommand& command, int64_t count);
  bool RunFrame(const ScriptCommand& command);
  int64_t FramesFor(double seconds) const;
  bool Fail(const ScriptCommand& command, const std::string& what);
  bool Fail(const ScriptCommand& command, const ScriptMiss& miss, const std::string& within = {});

  Engine& engine_;
  Store& store_;
  const Script& script_;
  ScriptOptions options_;
  Launch launch_;
  ScriptParser parser_;  // reads lines with `$` values again when they run
  ScriptChecker checker_;
  ScriptVariables variables_;  // what the `let` lines have kept
  ScriptResult result_;
  struct Held {
    int pointer;  // pointer id
    int line;     // of the press
  };
  std::map<std::string, Held> pressed_;  // by the target as its press wrote it
  int64_t framesRun_ = 0;
  bool launched_ = false;
};

}  // namespace busline

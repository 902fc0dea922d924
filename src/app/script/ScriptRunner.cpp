/*
 * Plays a parsed script against the engine, one command after another, until one returns false or
 * the list ends. Each command goes through its table row to an operation here, which feeds input,
 * changes stored values, runs frames or asks the checker about the current state. Operations that
 * take time do so through RunFrame, which applies the frame cap, notices a quit and performs the
 * launch before the first frame. A failure is stored in `result_` by Fail and passed up as false.
 * Variables, held presses and the frame count last from one line to the next.
 */
#include "app/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "app/script/ScriptLexer.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/ScreenCapture.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {

// Frame counts come from seconds / dt, which is rarely exact in binary; this keeps 1 s at 1/60 s
// from becoming 61 frames.
constexpr double kFrameEpsilon = 1e-9;

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, Store& store, const Script& script,
                           ScriptOptions options, Launch launch)
    : engine_(engine),
      store_(store),
      script_(script),
      options_(options),
      launch_(std::move(launch)),
      parser_(engine.registry(), static_cast<bool>(options_.windowFrame)),
      checker_(engine, store) {}

ScriptResult ScriptRunner::Run() {
  for (const ScriptCommand& written : script_.commands) {
    ScriptCommand command;
    const ScriptCommand* current = &written;
    if (written.substituted) {
      std::string text;
      std::string error;
      if (!variables_.Substitute(written.source, text, error) ||
          !parser_.ParseLine(text, command, error)) {
        Fail(written, error);
        return result_;
      }
      // ParseLine does not set the line number or the source, and Fail needs the line for its
      // message.
      command.line = written.line;
      command.source = written.source;
      current = &command;
    }
    if (!Execute(*current)) return result_;
  }
  return result_;
}

int64_t ScriptRunner::FramesFor(double seconds) const {
  // Rounds up, so a wait is not shorter than asked: 0.25 s at a dt of 0.1 is 2.5 and gives 3
  // frames. Zero seconds gives 0, since the tiny negative number rounds up to zero.
  return static_cast<int64_t>(std::ceil(seconds / options_.dt - kFrameEpsilon));
}

bool ScriptRunner::Execute(const ScriptCommand& command) {
  return ScriptCommandTable::Of(command.kind).run(*this, command);
}

bool ScriptRunner::Wait(const ScriptCommand& command, const WaitArgs& args) {
  return RunFrames(command, FramesFor(args.seconds));
}

bool ScriptRunner::Frames(const ScriptCommand& command, const FramesArgs& args) {
  return RunFrames(command, args.frames);
}

bool ScriptRunner::Hold(const ScriptCommand&, const KeyArgs& args) {
  // No frame runs here: the key stays pressed for the frames of the following lines until `letgo`
  // releases it.
  engine_.input().Press(args.key);
  return true;
}

bool ScriptRunner::Letgo(const ScriptCommand&, const KeyArgs& args) {
  engine_.input().Release(args.key);
  return true;
}

bool ScriptRunner::Pref(const ScriptCommand&, const PrefArgs& args) {
  if (const int* i = std::get_if<int>(&args.value)) {
    store_.SetInt(args.key, *i);
  } else {
    // The value must be an int or a float; std::get would throw for any other kind.
    store_.SetFloat(args.key, std::get<float>(args.value));
  }
  return true;
}

bool ScriptRunner::Let(const ScriptCommand& command, const LetArgs& args) {
  Value value;
  ScriptMiss miss;
  if (const Value* number = std::get_if<Value>(&args.from)) {
    value = *number;
  } else if (const ScriptFieldPath* field = std::get_if<ScriptFieldPath>(&args.from)) {
    if (!checker_.resolver().Read(*field, value, miss)) return Fail(command, miss);
  } else {
    const StoredSource& stored = std::get<StoredSource>(args.from);
    if (!checker_.ReadStored(stored.kind, stored.key, value, miss)) return Fail(command, miss);
  }
  // Reached only once the value has been read, so a failed `let` leaves an earlier value of the
  // name in place.
  variables_.Set(args.name, value);
  return true;
}

bool ScriptRunner::Mark(const ScriptCommand&) {
  checker_.Mark();
  return true;
}

bool ScriptRunner::Expect(const ScriptCommand& command, const ScriptCheck& check) {
  const CheckOutcome outcome = checker_.Evaluate(check);
  return outcome.held || Fail(command, outcome.miss);
}

bool ScriptRunner::Until(const ScriptCommand& command, const UntilArgs& args) {
  const int64_t frames = FramesFor(args.seconds);
  // The check is tried before the first frame and after each one, so n frames give up to n + 1
  // tries. With 0 seconds it is tried once and no frame runs, as with `expect`.
  for (int64_t i = 0;; ++i) {
    const CheckOutcome outcome = checker_.Evaluate(args.check);
    if (outcome.held) return true;
    if (i == frames) {
      return Fail(command, outcome.miss, " within " + ScriptLexer::Format(args.seconds) + " s");
    }
    if (!RunFrame(command)) return false;
  }
}

// The key is down for one frame and up for the next, so the game sees both changes.
bool ScriptRunner::TapKey(const ScriptCommand& command, const KeyArgs& args) {
  engine_.input().Press(args.key);
  if (!RunFrame(command)) return false;
  engine_.input().Release(args.key);
  // The first frame may have made the game quit. RunFrame would report that as a failure, so the
  // tap ends here as a success and the next lines can still check the state.
  if (engine_.quitRequested()) return true;
  return RunFrame(command);
}

int ScriptRunner::FreePointerId() const {
  // Also skips a pointer released since the last frame: its release is still to be seen.
  const std::vector<PointerState>& pointers = engine_.input().pointers();
  // Takes the lowest free id: with pointers 0 and 2 present it returns 1. A control held by
  // `press` keeps its pointer, so a tap meanwhile gets another id.
  for (int id = 0;; ++id) {
    if (std::none_of(pointers.begin(), pointers.end(),
                     [id](const PointerState& p) { return p.id == id; })) {
      return id;
    }
  }
}

bool ScriptRunner::ControlCentre(const ScriptCommand& command, const ScriptTarget& control,
                                 Vector2& centre) {
  Rect rect;
  ScriptMiss miss;
  // The position is looked up when the line runs, so a control that has moved is hit where it is
  // now; one that cannot be resolved as visible fails the line.
  if (!checker_.ResolveVisible(control, rect, miss)) return Fail(command, miss);
  centre = rect.center();
  return true;
}

bool ScriptRunner::Tap(const ScriptCommand& command, const ScriptTarget& control) {
  Vector2 at;
  if (!ControlCentre(command, control, at)) return false;
  // The id must be chosen before SetPointer adds the pointer, and the same id is used to release
  // it a frame later.
  const int id = FreePointerId();
  engine_.input().SetPointer({id, at, true, true, false});
  if (!RunFrame(command)) return false;
  engine_.input().ReleasePointer(id);
  if (engine_.quitRequested()) return true;
  return RunFrame(command);
}

bool ScriptRunner::Press(const ScriptCommand& command, const ScriptTarget& control) {
  const std::string& name = control.text;
  // Presses are remembered by the target's text, so `release` must name the control by that same
  // text. A second press would overwrite the entry and lose the first pointer's id, so it is
  // refused.
  if (auto it = pressed_.find(name); it != pressed_.end()) {
    const std::string since = std::to_string(it->second.line);
    return Fail(command, ScriptMiss{name + " not pressed yet",
                                    "it pressed on line " + since + " and not released"});
  }
  Vector2 at;
  if (!ControlCentre(command, control, at)) return false;
  const int id = FreePointerId();
  engine_.input().SetPointer({id, at, true, true, false});
  // The pointer stays down without a frame being run; the line number is kept for the message
  // above.
  pressed_[name] = {id, command.line};
  return true;
}

bool ScriptRunner::Release(const ScriptCommand& command, const ScriptTarget& control) {
  const std::string& name = control.text;
  auto it = pressed_.find(name);
  if (it == pressed_.end()) {
    std::string found = "no press of it";
    if (!pressed_.empty()) {
      found += " (pressed:";
      for (const auto& [other, held] : pressed_)
        found += " " + other;
      found += ")";
    }
    return Fail(command, ScriptMiss{name + " pressed by an earlier press line", found});
  }
  // Uses the remembered pointer and does not look the control up, so the release works even if the
  // control has since moved or gone. The game sees it in the next frame that runs.
  engine_.input().ReleasePointer(it->second.pointer);
  pressed_.erase(it);
  return true;
}

// Presses at the control's centre for one frame, moves for the given time, then releases for one
// frame. At 1/60 s per frame, a drag of 0.5 s takes 30 moves and 32 frames in all.
bool ScriptRunner::Drag(const ScriptCommand& command, const DragArgs& args) {
  Vector2 from;
  if (!ControlCentre(command, args.target, from)) return false;
  const UISystem& ui = *engine_.FindSystem<UISystem>();  // ControlCentre found it
  const Vector2 delta = ui.ReferenceToScreen(args.delta);
  const int id = FreePointerId();
  engine_.input().SetPointer({id, from, true, true, false});
  if (!RunFrame(command)) return false;
  // At least one move, so a drag of 0 seconds still reaches its end point and the division below
  // has no zero divisor.
  const int64_t moves = std::max<int64_t>(1, FramesFor(args.seconds));
  for (int64_t i = 1; i <= moves; ++i) {
    if (engine_.quitRequested()) return true;
    const float done = static_cast<float>(static_cast<double>(i) / static_cast<double>(moves));
    // Each position is computed from the start instead of being added to the last one, so rounding
    // does not build up; on the last move `done` is exactly 1. The first flag is true only in the
    // call that puts the pointer down.
    engine_.input().SetPointer({id, from + delta * done, false, true, false});
    if (!RunFrame(command)) return false;
  }
  if (engine_.quitRequested()) return true;
  engine_.input().ReleasePointer(id);
  return RunFrame(command);
}

bool ScriptRunner::Ads(const ScriptCommand& command, const AdsArgs& args) {
  AdNetworkSystem* ads = engine_.FindSystem<AdNetworkSystem>();
  if (!ads) {
    return Fail(command, ScriptMiss{"the ad networks running", "no AdNetworkSystem in this run"});
  }
  if (const AdFillArgs* fill = std::get_if<AdFillArgs>(&args)) {
    SetAdFill(*ads, fill->network, fill->fill, fill->message);
    return true;
  }
  FullScreenOverlay& overlay = ads->overlay();
  // Both calls return whether there was an ad to end, and false becomes the failure below.
  const bool ended = std::get<AdEnd>(args) == AdEnd::Close ? overlay.Close() : overlay.Watch();
  return ended || Fail(command, ScriptMiss{"a full-screen ad showing", "none"});
}

// The frame drawn last, at the window's size; relative paths are taken from the working folder.
bool ScriptRunner::Screenshot(const ScriptCommand& command, const ScreenshotArgs& args) {
  if (framesRun_ == 0)
    return Fail(command, ScriptMiss{"a drawn frame to capture", "no frame run yet"});
  ScreenCapture* capture = engine_.FindSystem<ScreenCapture>();
  if (!capture) {
    return Fail(command, ScriptMiss{"the screen capture running", "no ScreenCapture in this run"});
  }
  std::string error;
  if (!capture->CaptureNow(args.file, 1, error)) {
    return Fail(command, "screenshot " + args.file + ": " + error);
  }
  engine_.log().Append("screenshot: wrote " + args.file);
  return true;
}

bool ScriptRunner::RunFrames(const ScriptCommand& command, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    if (!RunFrame(command)) return false;
  }
  return true;
}

bool ScriptRunner::RunFrame(const ScriptCommand& command) {
  // Tested before the frame runs, so with a cap of 100 a script may run exactly 100 frames and
  // fails only when it asks for another.
  if (options_.frames && framesRun_ >= *options_.frames) {
    const std::string cap = std::to_string(*options_.frames);
    return Fail(command,
                ScriptMiss{"the script to end within " + cap + " frames (--frames " + cap + ")",
                           "this line still running"});
  }
  if (engine_.quitRequested()) {
    return Fail(command,
                ScriptMiss{"the game to run another frame",
                           "that it had quit after " + std::to_string(framesRun_) + " frames"});
  }
  if (!launched_) {
    // The launch waits for the first frame, so `pref` or `hold` lines at the top of a script act
    // before it. The flag is set first, so the launch is tried only once.
    launched_ = true;
    if (!launch_()) {
      // A failed launch gives code 2 and no message, unlike the code 1 and the text that Fail
      // stores for a script line.
      result_ = {2, {}};
      return false;
    }
  }
  if (!options_.windowFrame) {
    engine_.RunFrame(options_.dt);
  } else if (!options_.windowFrame(options_.dt)) {
    return Fail(command, ScriptMiss{"the window to stay open",
                                    "it closed after " + std::to_string(framesRun_) + " frames"});
  }
  // Counts completed frames only; a frame that found the window closed has already returned.
  ++framesRun_;
  return true;
}

bool ScriptRunner::Fail(const ScriptCommand& command, const std::string& what) {
  // Returns false in every case, so an operation can store the result and stop the run with a
  // single `return Fail(...)`.
  result_ = {1, script_.file + ":" + std::to_string(command.line) + ": " + what};
  return false;
}

bool ScriptRunner::Fail(const ScriptCommand& command, const ScriptMiss& miss,
                        const std::string& within) {
  // `within` carries the time limit of an `until`, giving for example "expected X within 5 s but
  // found Y"; the other callers here leave it out.
  return Fail(command, "expected " + miss.expected + within + " but found " + miss.found);
}

}  // namespace busline

// The autopilot's script lines: drive-to and walk-to.
#include <cstdio>

#include "app/autopilot/BusAutopilot.h"
#include "app/autopilot/RoadGraph.h"
#include "app/autopilot/TriggerVolumes.h"
#include "app/autopilot/WalkAutopilot.h"
#include "app/script/ScriptLexer.h"
#include "app/script/ScriptRunner.h"
#include "level/VehicleTouchInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/WalkingCharacter.h"

namespace busline {

namespace {

std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The trigger volumes of the goal, or what is wrong with it.
bool Goals(const GameObject* goal, const std::string& name, std::vector<const BoxCollider*>& out,
           ScriptMiss& miss) {
  out = TriggerVolumes::Of(*goal);
  if (!out.empty()) return true;
  // An inactive goal gets its own wording, because its triggers may exist and merely be switched
  // off.
  miss = {"a trigger volume on " + name + " or below it",
          goal->activeInHierarchy() ? "none" : "none active (" + name + " is inactive)"};
  return false;
}

// The one active instance of T, or what was found instead.
template <class T>
T* OneActive(const char* what, ScriptMiss& miss) {
  // None and several both fail, with the count as what was found: the autopilot must not guess
  // which instance to use.
  const std::vector<T*> all = FindObjectsOfType<T>();
  if (all.size() == 1) return all.front();
  miss = {std::string("one active ") + what, std::to_string(all.size())};
  return nullptr;
}

}  // namespace

// Game time that one frame adds to the timeout clock. With dt 0.02 a time scale of 2 gives 0.04. A
// paused game counts as scale 1, since adding 0 would keep the timeout from ever coming.
double ScriptRunner::GameSeconds() const {
  const double scale = Time::timeScale();
  return options_.dt * (scale > 0 ? scale : 1);
}

// Checks everything the drive needs, from goal to graph, and fails the line with a reason at the
// first gap. Only then does it build the pilot and alternate Drive with RunFrame until the bus
// arrives, time runs out or a frame fails.
bool ScriptRunner::DriveTo(const ScriptCommand& command, const AutopilotArgs& args) {
  ScriptMiss miss;
  const std::string& name = args.goal.text;
  const GameObject* goal = checker_.resolver().Resolve(args.goal, miss);
  std::vector<const BoxCollider*> goals;
  // Whichever of the two fails has filled miss. Goals runs only with a resolved goal, which it
  // dereferences.
  if (!goal || !Goals(goal, name, goals, miss)) return Fail(command, miss);
  VehicleTouchInput* input = OneActive<VehicleTouchInput>("VehicleTouchInput", miss);
  if (!input) return Fail(command, miss);
  if (!input->target.Peek()) {
    return Fail(command, ScriptMiss{"the player's bus under " + input->gameObject().path(),
                                    "no bus (its target is empty)"});
  }
  const RoadGraph* graph = FindObjectOfType<RoadGraph>();
  if (!graph) return Fail(command, ScriptMiss{"a RoadGraph in the loaded scenes", "none"});
  // Checked before RoadMap::Of flattens the graph, so the planner gets no graph with known
  // problems.
  if (const std::string problem = graph->Problems(); !problem.empty())
    return Fail(command, ScriptMiss{"a sound RoadGraph", problem});

  BusAutopilot pilot(*input, RoadMap::Of(*graph), goals, {});
  std::string error;
  if (!pilot.Start(error)) return Fail(command, ScriptMiss{"a road to " + name, error});
  // Arrival is tested before the timeout, so a bus that gets there on the last frame still
  // succeeds. Time is added only after a frame has run.
  for (double elapsed = 0;; elapsed += GameSeconds()) {
    if (pilot.Drive()) {
      engine_.log().Append("drive-to: " + name + " reached in " +
                           Metres(static_cast<float>(elapsed)) + " s over a route of " +
                           Metres(pilot.route().length) + " m");
      return true;
    }
    // The small slack absorbs rounding in the sum: ten steps of 0.1 add up to just under 1, and
    // without it a timeout of 1 would run one frame more.
    if (elapsed >= args.timeout - 1e-9) {
      pilot.Release();
      // A pause is named in the message because it explains a bus that did not move.
      const std::string paused = Time::timeScale() > 0 ? "" : " (the game is paused)";
      return Fail(command, ScriptMiss{"the bus's body inside a trigger volume of " + name +
                                          " within " + ScriptLexer::Format(args.timeout) + " s",
                                      "it " + Metres(pilot.goalDistance()) + " m away, at " +
                                          Metres(pilot.speed()) + " m/s" + paused});
    }
    if (!RunFrame(command)) return false;
  }
}

// The same loop as DriveTo, but on foot: it needs exactly one active figure, exactly one active
// stick and a running UI, and no road graph.
bool ScriptRunner::WalkTo(const ScriptCommand& command, const AutopilotArgs& args) {
  ScriptMiss miss;
  const std::string& name = args.goal.text;
  const GameObject* goal = checker_.resolver().Resolve(args.goal, miss);
  std::vector<const BoxCollider*> goals;
  if (!goal || !Goals(goal, name, goals, miss)) return Fail(command, miss);
  const WalkingCharacter* figure = OneActive<WalkingCharacter>("WalkingCharacter", miss);
  if (!figure) return Fail(command, miss);
  const VirtualJoystick* stick = OneActive<VirtualJoystick>("VirtualJoystick", miss);
  if (!stick) return Fail(command, miss);
  const UISystem* ui = engine_.FindSystem<UISystem>();
  if (!ui) return Fail(command, ScriptMiss{"the UI running", "no UISystem in this run"});

  // The finger gets an unused pointer id, so it does not take over one that the script already
  // holds down.
  WalkAutopilot walker(engine_.input(), *ui, figure->gameObject(), *stick, goals, FreePointerId());
  std::string error;
  if (!walker.Start(error)) return Fail(command, ScriptMiss{"a stick to walk with", error});
  for (double elapsed = 0;; elapsed += GameSeconds()) {
    if (walker.Walk()) {
      engine_.log().Append("walk-to: " + name + " reached in " +
                           Metres(static_cast<float>(elapsed)) + " s");
      // If this last frame fails, the line fails too, although the goal was reached.
      return RunFrame(command);  // the stick sees the finger lifted
    }
    if (elapsed >= args.timeout - 1e-9) {
      // Lifted before failing, so the stick is not left held. The distance in the message is
      // measured afterwards from the figure, not from the finger.
      walker.Release();
      return Fail(command, ScriptMiss{"the figure inside a trigger volume of " + name + " within " +
                                          ScriptLexer::Format(args.timeout) + " s",
                                      "it " + Metres(walker.goalDistance()) + " m away"});
    }
    if (!RunFrame(command)) {
      // A failed frame also ends the walk, and the finger must not stay down after it.
      walker.Release();
      return false;
    }
  }
}

}  // namespace busline

/*
 * Picks one state from named bool flags and keeps a clock for it. SetBool, Awake and LateUpdate
 * all go through the same scan of the states, which restarts the clock only when the selected name
 * changes. The scan in LateUpdate also catches flags written directly into the public list.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/RenderFields_internal.h"

namespace busline {

namespace {

// "!walk" and "walk" both give "walk". The view points into the state's own string, so it must not
// outlive the state.
std::string_view FlagOf(const AnimatorState& state) {
  std::string_view c = state.condition;
  if (!c.empty() && c.front() == '!') c.remove_prefix(1);
  return c;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  AnimatorParameter* p = Find(name);
  if (!p) {
    ReportUnknown(name);
    return;
  }
  p->value = value;
  Select();
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = Find(name);
  if (!p) ReportUnknown(name);
  return p && p->value;
}

void Animator::Awake() {
  for (const AnimatorState& s : states) {
    if (s.condition.empty() || Find(FlagOf(s))) continue;
    const Scene* scene = gameObject().scene();
    Log::Write("Animator: " + (scene ? scene->name() : std::string("no scene")) + ": " +
               gameObject().path() + ": state \"" + s.name + "\" needs a parameter \"" +
               std::string(FlagOf(s)) + "\"; it is never selected");
  }
  Select();
}

void Animator::LateUpdate() {
  Select();
  // A state entered by the Select above already receives this frame's delta.
  stateTime_ += static_cast<double>(Time::deltaTime()) * std::max(speed, 0.0f);
}

const AnimatorParameter* Animator::Find(std::string_view name) const {
  for (const AnimatorParameter& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

AnimatorParameter* Animator::Find(std::string_view name) {
  for (AnimatorParameter& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool Animator::Holds(const AnimatorState& state) const {
  if (state.condition.empty()) return true;
  const AnimatorParameter* p = Find(FlagOf(state));
  // Returns before the negation, so "!typo" does not hold either.
  if (!p) return false;
  return state.condition.front() == '!' ? !p->value : p->value;
}

void Animator::Select() {
  const std::string* next = nullptr;
  for (const AnimatorState& s : states) {
    if (Holds(s)) {
      next = &s.name;
      break;
    }
  }
  static const std::string kNone;
  if (!next) next = &kNone;
  // States are compared by name, so moving between two that share one lets the time run on.
  if (*next == current_) return;
  current_ = *next;
  stateTime_ = 0;
}

void Animator::ReportUnknown(std::string_view name) const {
  // Keeps a GetBool called every frame from flooding the log.
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Log::Write("Animator: " + gameObject().path() + ": no parameter \"" + std::string(name) + "\"");
}

void Animator::Describe(TypeInfo<Animator>& t) {
  t.field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("speed", &Animator::speed, Limits::AtLeast(0));
}

}  // namespace busline

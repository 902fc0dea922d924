#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;

// A bool parameter of an Animator. Scene form: {"name": "walk", "default": false}
// ("default" optional).
struct AnimatorParameter {
  std::string name;           // unique in its animator, not empty
  bool defaultValue = false;  // the value it starts with; default false
  bool value = false;         // the current value; starts at defaultValue; set through SetBool
};

// A state of an Animator and the condition that selects it. Scene form:
// {"name": "Walk", "when": "walk"} ("when" optional).
struct AnimatorState {
  std::string name;       // not empty; what currentState() reports
  std::string condition;  // "walk": while walk is true; "!walk": while it is false; "": always
};

// A small animation controller: named bool flags and a list of states, each selected by one
// flag. The current state is the first in `states` whose condition holds (so an unconditional
// default state goes last), "" when none holds. It moves no transform; it keeps the time spent
// in the current state, scaled by `speed`, for a renderer to pose a figure by later.
//
// Lifecycle: Awake checks that every condition names a parameter (a bad one is logged once,
// naming the scene and the object, and never holds) and selects the first state. SetBool
// re-selects at once; a new state starts at time 0. LateUpdate (after every Update, scheduled
// call and routine of the frame) re-selects and then advances the state's time by
// deltaTime * speed, so the time stands still while the time scale is 0 or the animator is
// disabled. Values keep across disable and enable.
class Animator : public Behaviour {
 public:
  std::vector<AnimatorParameter> parameters;  // the flags, with their defaults
  std::vector<AnimatorState> states;          // in selection order
  float speed = 1;  // playback rate: 1 normal, 0 holds; a scene value below 0 is an error, a
                    // value below 0 set in code counts as 0

  // Sets the flag and re-selects the state. An unknown name changes nothing and is logged once
  // per name.
  void SetBool(std::string_view name, bool value);
  // The flag's value; false (logged once per name) for an unknown name.
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

  // The selected state's name; "" when no state's condition holds.
  const std::string& currentState() const { return current_; }
  // Seconds of game time spent in the current state since it was entered, times speed.
  double stateTime() const { return stateTime_; }

  void Awake() override;
  void LateUpdate() override;

  static void Describe(TypeInfo<Animator>& t);

 private:
  const AnimatorParameter* Find(std::string_view name) const;
  AnimatorParameter* Find(std::string_view name);
  bool Holds(const AnimatorState& state) const;
  void Select();
  void ReportUnknown(std::string_view name) const;

  std::string current_;                        // name of the selected state, "" for none
  double stateTime_ = 0;                       // seconds x speed in current_
  mutable std::vector<std::string> reported_;  // unknown names already logged
};

}  // namespace busline

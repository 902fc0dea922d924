#pragma once

#include <cstddef>
#include <string>

#include "app/script/ScriptCheck.h"
#include "app/script/TargetResolver.h"

namespace busline {

class Engine;
class Store;
class UISystem;
struct Rect;

// Whether a check held, and when not, what it expected and what it found.
struct CheckOutcome {
  bool held = false;
  ScriptMiss miss;  // filled when !held
};

// Evaluates checks against the engine, the stored settings, the log, the UI and the ad overlay,
// between frames. Keeps the log's reading point: it starts at the first line of the run; a log
// check that holds moves it just past the line it matched; `Mark` moves it to the end. Keeps the
// mark too (the log's length at the last `Mark`, 0 before any): toasts count from there.
class ScriptChecker {
 public:
  ScriptChecker(Engine& engine, Store& store) : engine_(engine), store_(store), resolver_(engine) {}

  CheckOutcome Evaluate(const ScriptCheck& check);
  void Mark();
  // The stored int or float under `key` (PrefKind Int or Float); false with `miss` when the key
  // holds nothing or the other type.
  bool ReadStored(PrefKind kind, const std::string& key, Value& out, ScriptMiss& miss) const;
  size_t readingPoint() const { return logPoint_; }  // index of the first unread log line
  const TargetResolver& resolver() const { return resolver_; }
  // The control a pointer command names, when it is active and visible (UISystem::IsVisible),
  // with its screen rect; null with `miss` otherwise, or when the run has no UISystem.
  GameObject* ResolveVisible(const ScriptTarget& target, Rect& rect, ScriptMiss& miss) const;

 private:
  friend class ScriptCommandTable;  // its rows name the checks below

  // One evaluation per check, handed what the row's parse read.
  CheckOutcome CheckScene(const ScriptCheck& check, const SceneCheck& args) const;
  CheckOutcome CheckActive(const ScriptCheck& check, const ScriptTarget& target) const;
  CheckOutcome CheckEnabled(const ScriptCheck& check, const EnabledCheck& args) const;
  CheckOutcome CheckField(const ScriptCheck& check, const FieldCheck& args) const;
  CheckOutcome CheckPref(const ScriptCheck& check, const PrefCheck& args) const;
  CheckOutcome CheckLog(const ScriptCheck& check, const LogCheck& args);
  CheckOutcome CheckTimescale(const ScriptCheck& check, const TimescaleCheck& args) const;
  CheckOutcome CheckNear(const ScriptCheck& check, const NearCheck& args) const;
  CheckOutcome CheckLabel(const ScriptCheck& check, const LabelCheck& args) const;
  CheckOutcome CheckAmount(const ScriptCheck& check, const AmountCheck& args) const;
  CheckOutcome CheckAd(const ScriptCheck& check, const AdCheck& args) const;
  CheckOutcome CheckToast(const ScriptCheck& check, const ToastCheck& args) const;

  Engine& engine_;
  Store& store_;
  TargetResolver resolver_;
  size_t logPoint_ = 0;   // log lines before this index are read
  size_t markPoint_ = 0;  // the log's length at the last Mark
};

}  // namespace busline

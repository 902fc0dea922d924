/*
 * Evaluates the script's checks against the running game and, when one fails, says what was
 * expected and what was found. Evaluate looks up the row for the check's kind, and the Check
 * methods return a CheckOutcome through Held or Missed. Most of them resolve a target first and
 * pass on the resolver's miss if that fails. Two positions in the log are the state they share:
 * logPoint_, where the next log check starts reading, and markPoint_, which limits the toasts that
 * count. Mark sets both to the end of the log.
 */
#include "app/script/ScriptChecker.h"

#include <cmath>

#include "app/script/ScriptLexer.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/Toast.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {

// The expected scale is a float compared as a double: 0.1f is about 1.5e-9 away from 0.1, so exact
// equality would be too strict.
constexpr double kTimescaleTolerance = 1e-6;

CheckOutcome Held() {
  return {true, {}};
}
CheckOutcome Missed(std::string expected, std::string found) {
  return {false, {std::move(expected), std::move(found)}};
}
CheckOutcome Missed(ScriptMiss miss) {
  return {false, std::move(miss)};
}

// Empty for a tolerance of 0, so exact comparisons and values that are not numbers read without a
// suffix.
std::string Tolerance(double tolerance) {
  return tolerance > 0 ? " (within " + ScriptLexer::Format(tolerance) + ")" : "";
}

// Lets ints and floats be compared with each other. A bool or a text gives nullopt and is left to
// exact comparison.
std::optional<double> AsNumber(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}

// The first object on the way up, itself included, whose own switch is off.
const GameObject* SwitchedOff(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (!p->activeSelf()) return p;
  }
  return nullptr;
}

enum class StoredKind { None, Int, Float };

StoredKind KindOf(const Store& store, const std::string& key) {
  if (!store.HasKey(key)) return StoredKind::None;
  // A read of the other type returns the default, so two different defaults tell the type.
  const bool isInt = store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
  // A stored int 0 reads as 0 with default 1, and a stored 1 reads as 1 with default 0, so both
  // show as ints. A float 2.5 gives back both defaults, 0 and 1.
  return isInt ? StoredKind::Int : StoredKind::Float;
}

// What the store holds under a key: "an int 5", "a float 2.5" or "no stored value".
std::string Stored(const Store& store, const std::string& key) {
  switch (KindOf(store, key)) {
    case StoredKind::Int:
      return "an int " + std::to_string(store.GetInt(key, 0));
    case StoredKind::Float:
      return "a float " + ScriptLexer::Format(Value(store.GetFloat(key, 0)));
    case StoredKind::None:
      break;
  }
  return "no stored value";
}

// "the ... running" for a run without the system a line needs.
ScriptMiss NoSystem(const char* what, const char* system) {
  return {std::string(what) + " running", std::string("no ") + system + " in this run"};
}

// "an interstitial ad showing", "no full-screen ad showing".
std::string Showing(FullScreenKind kind) {
  if (kind == FullScreenKind::None) return "no full-screen ad showing";
  // The kind's number is the index, so the name table must keep the order of the enum.
  const std::string_view name = kFullScreenKindNames[static_cast<size_t>(kind)];
  return std::string(name.front() == 'i' ? "an " : "a ") + std::string(name) + " ad showing";
}

// Why an active-and-visible check fails for an object that IsVisible refuses.
std::string Hidden(const UISystem& ui, const GameObject& o) {
  // The causes are tested from the outside in, and the last line names the one that remains. A new
  // reason for IsVisible to refuse an object needs a branch here, or it will be reported as a
  // CanvasGroup.
  if (!o.activeInHierarchy()) {
    std::string found = o.path() + " inactive";
    // The culprit is named only when it is an ancestor; when the object's own switch is off,
    // "inactive" says enough.
    if (const GameObject* off = SwitchedOff(o); off && off != &o) {
      found += " (" + off->path() + " is switched off)";
    }
    return found;
  }
  const std::optional<Rect> rect = ui.ScreenRectOf(o);
  if (!rect) return o.path() + " under no Canvas";
  if (rect->empty()) return o.path() + " with an empty rect";
  return o.path() + " hidden by a CanvasGroup whose alpha is 0";
}

}  // namespace

// Gives the object and its screen rect for a line that needs something visible. On failure it
// returns null with miss filled and leaves rect untouched.
GameObject* ScriptChecker::ResolveVisible(const ScriptTarget& target, Rect& rect,
                                          ScriptMiss& miss) const {
  const UISystem* ui = engine_.FindSystem<UISystem>();
  if (!ui) {
    miss = NoSystem("the UI", "UISystem");
    return nullptr;
  }
  GameObject* o = resolver_.Resolve(target, miss);
  if (!o) return nullptr;
  if (!ui->IsVisible(*o)) {
    miss = {target.text + " active and visible", Hidden(*ui, *o)};
    return nullptr;
  }
  // Read without a test, which relies on IsVisible refusing an object that has no rect.
  rect = *ui->ScreenRectOf(*o);
  return o;
}

// The row's function gets this checker to call back into, and check.args must hold the type that
// belongs to check.kind.
CheckOutcome ScriptChecker::Evaluate(const ScriptCheck& check) {
  return ScriptCommandTable::Of(check.kind).evaluate(*this, check);
}

// Lines and toasts from before this call no longer count. CheckLog moves logPoint_ on with each
// match but leaves markPoint_ alone, so a matched log line does not hide earlier toasts from
// CheckToast.
void ScriptChecker::Mark() {
  logPoint_ = engine_.log().lines().size();
  markPoint_ = logPoint_;
}

// The stored type must be the one asked for: an int 5 is not accepted as a float. When it returns
// false, out is unchanged and miss tells what the key holds.
bool ScriptChecker::ReadStored(PrefKind kind, const std::string& key, Value& out,
                               ScriptMiss& miss) const {
  const StoredKind stored = KindOf(store_, key);
  if (kind == PrefKind::Int && stored == StoredKind::Int) {
    out = store_.GetInt(key, 0);
    return true;
  }
  if (kind == PrefKind::Float && stored == StoredKind::Float) {
    out = store_.GetFloat(key, 0);
    return true;
  }
  miss = {std::string(kind == PrefKind::Int ? "an int" : "a float") + " under " +
              ScriptLexer::Quote(key),
          Stored(store_, key)};
  return false;
}

CheckOutcome ScriptChecker::CheckScene(const ScriptCheck&, const SceneCheck& args) const {
  const Scene* active = engine_.activeScene();
  if (active && active->name() == args.name) return Held();
  // No active scene is a miss like any other, with its own wording.
  return Missed("scene " + args.name, active ? active->name() : "no scene loaded yet");
}

// Serves both active and inactive. A target that does not resolve fails either one: a missing
// object does not count as inactive.
CheckOutcome ScriptChecker::CheckActive(const ScriptCheck& check,
                                        const ScriptTarget& target) const {
  const bool wanted = check.kind == CheckKind::Active;
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(target, miss);
  if (!o) return Missed(std::move(miss));
  if (o->activeInHierarchy() == wanted) return Held();
  std::string found = o->path() + (wanted ? " inactive" : " active");
  // An ancestor is looked for only when the object should have been active, since only then can a
  // switch above it be the cause.
  if (const GameObject* off = wanted ? SwitchedOff(*o) : nullptr; off && off != o) {
    found += " (" + off->path() + " is switched off)";
  }
  return Missed(target.text + (wanted ? " active" : " inactive"), found);
}

CheckOutcome ScriptChecker::CheckEnabled(const ScriptCheck& check, const EnabledCheck& args) const {
  const bool wanted = check.kind == CheckKind::Enabled;
  const std::string expected =
      args.target.text + " with its " + args.type->name + (wanted ? " enabled" : " disabled");
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(args.target, miss);
  if (!o) return Missed(std::move(miss));
  const Component* c = o->GetComponent(*args.type);
  // A missing component fails disabled as well as enabled.
  if (!c) return Missed(expected, o->path() + " with no " + args.type->name);
  if (c->enabled() == wanted) return Held();
  return Missed(expected, "it " + std::string(c->enabled() ? "enabled" : "disabled"));
}

CheckOutcome ScriptChecker::CheckField(const ScriptCheck&, const FieldCheck& args) const {
  Value actual;
  ScriptMiss miss;
  if (!resolver_.Read(args.field, actual, miss)) return Missed(std::move(miss));
  const auto want = AsNumber(args.value);
  const auto have = AsNumber(actual);
  // Two numbers are compared within the tolerance, whatever their types: an int 3 matches a float
  // 3.0005 within 0.001. Anything else must be equal as a Value. A NaN fails, because no
  // comparison with it is true.
  const bool held =
      want && have ? std::fabs(*want - *have) <= args.tolerance : actual == args.value;
  if (held) return Held();
  return Missed(
      args.field.text + " = " + ScriptLexer::Format(args.value) + Tolerance(args.tolerance),
      ScriptLexer::Format(actual));
}

// The type counts as well as the value: an expected int 1 misses a stored float 1. Absent holds
// only when the key has no value at all.
CheckOutcome ScriptChecker::CheckPref(const ScriptCheck&, const PrefCheck& args) const {
  const std::string& key = args.key;
  const std::string under = " under " + ScriptLexer::Quote(key);
  const StoredKind kind = KindOf(store_, key);
  switch (args.kind()) {
    case PrefKind::Absent:
      if (kind == StoredKind::None) return Held();
      return Missed("no stored value" + under, Stored(store_, key));
    case PrefKind::Int:
      if (kind == StoredKind::Int && store_.GetInt(key, 0) == std::get<int>(args.value)) {
        return Held();
      }
      return Missed("an int " + ScriptLexer::Format(args.value) + under, Stored(store_, key));
    case PrefKind::Float:
      if (kind == StoredKind::Float &&
          std::fabs(store_.GetFloat(key, 0) - std::get<float>(args.value)) <= args.tolerance) {
        return Held();
      }
      return Missed(
          "a float " + ScriptLexer::Format(args.value) + Tolerance(args.tolerance) + under,
          Stored(store_, key));
  }
  // Each case above returns, so this is reached only by a kind outside the enum.
  return Missed("a stored value" + under, Stored(store_, key));
}

// Looks for the first matching line from logPoint_ on. A log or loglike match uses up the lines as
// far as itself, so successive checks must find their lines in order. A miss, and nolog either
// way, leave logPoint_ where it was, so a repeated check reads the same lines again.
CheckOutcome ScriptChecker::CheckLog(const ScriptCheck& check, const LogCheck& args) {
  const std::vector<std::string>& lines = engine_.log().lines();
  const auto matches = [&](const std::string& line) {
    if (!args.regex) return line == args.text;
    try {
      // The expression must cover the whole line; a part of it is not enough.
      return std::regex_match(line, *args.regex);
    } catch (const std::regex_error&) {
      return false;  // too complex for this line: it does not match
    }
  };
  size_t at = logPoint_;
  while (at < lines.size() && !matches(lines[at]))
    ++at;
  const bool found = at < lines.size();
  // Indexes start at 0 and line numbers in messages at 1.
  const std::string since = "line " + std::to_string(logPoint_ + 1) + " of the log";
  if (check.kind == CheckKind::NoLog) {
    if (!found) return Held();
    return Missed("no log line " + ScriptLexer::Quote(args.text) + " from " + since,
                  "it at line " + std::to_string(at + 1));
  }
  if (found) {
    logPoint_ = at + 1;
    return Held();
  }
  const size_t unread = lines.size() - logPoint_;
  std::string seen = "none among the " + std::to_string(unread) + " line" +
                     (unread == 1 ? "" : "s") + " written since";
  // With nothing unread, the last line is one an earlier check has passed, or the log is empty and
  // back() would be undefined.
  if (unread > 0) seen += ", the last being " + ScriptLexer::Quote(lines.back());
  return Missed(std::string(args.regex ? "a log line matching " : "a log line ") +
                    ScriptLexer::Quote(args.text) + " from " + since,
                seen);
}

// Reads the engine's own scale, so a paused game is checked as scale 0.
CheckOutcome ScriptChecker::CheckTimescale(const ScriptCheck&, const TimescaleCheck& args) const {
  const double scale = engine_.time().timeScale;
  if (std::fabs(scale - args.scale) <= kTimescaleTolerance) return Held();
  return Missed("time scale " + ScriptLexer::Format(Value(args.scale)), ScriptLexer::Format(scale));
}

CheckOutcome ScriptChecker::CheckNear(const ScriptCheck&, const NearCheck& args) const {
  ScriptMiss miss;
  const GameObject* a = resolver_.Resolve(args.target, miss);
  if (!a) return Missed(std::move(miss));
  const GameObject* b = resolver_.Resolve(args.other, miss);
  if (!b) return Missed(std::move(miss));
  const Vector3 pa = a->transform().position();
  const Vector3 pb = b->transform().position();
  // The straight line between the two world positions, height included, not the gap between their
  // bodies: (0, 0, 0) and (3, 0, 4) are 5 m apart and pass a limit of 5.
  const double gap = Vector3::Distance(pa, pb);
  if (gap <= args.metres) return Held();
  return Missed(
      args.target.text + " within " + ScriptLexer::Format(args.metres) + " m of " + args.other.text,
      ScriptLexer::Format(Value(static_cast<float>(gap))) + " m apart (" +
          ScriptLexer::Format(Value(pa)) + " and " + ScriptLexer::Format(Value(pb)) + ")");
}

}  // namespace busline

namespace busline {

// Compares the Text's string exactly, or with the regex over its whole length. It does not ask
// whether the object is visible.
CheckOutcome ScriptChecker::CheckLabel(const ScriptCheck&, const LabelCheck& args) const {
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(args.target, miss);
  if (!o) return Missed(std::move(miss));
  const Text* label = o->GetComponent<Text>();
  if (!label) return Missed(args.target.text + " with a Text", o->path() + " with no Text");
  bool held = false;
  if (!args.regex) {
    held = label->text == args.text;
  } else {
    try {
      held = std::regex_match(label->text, *args.regex);
    } catch (const std::regex_error&) {
      held = false;  // too complex for this text: it does not match
    }
  }
  if (held) return Held();
  const char* showing = !args.regex ? " showing " : " showing text matching ";
  return Missed(args.target.text + showing + ScriptLexer::Quote(args.text),
                ScriptLexer::Quote(label->text));
}

// Reads the Image's fill for a fill check and the Slider's value for the other kind. The target
// must carry the matching component itself, as its children are not searched.
CheckOutcome ScriptChecker::CheckAmount(const ScriptCheck& check, const AmountCheck& args) const {
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(args.target, miss);
  if (!o) return Missed(std::move(miss));
  const bool fill = check.kind == CheckKind::Fill;
  float amount = 0;
  if (fill) {
    const Image* image = o->GetComponent<Image>();
    if (!image) return Missed(args.target.text + " with an Image", o->path() + " with no Image");
    amount = image->fillAmount();
  } else {
    const Slider* slider = o->GetComponent<Slider>();
    if (!slider) return Missed(args.target.text + " with a Slider", o->path() + " with no Slider");
    amount = slider->value();
  }
  // Subtracted as doubles, with the limit included: 0.5 against 0.5004 passes with a tolerance of
  // 0.001.
  if (std::fabs(static_cast<double>(amount) - args.value) <= args.tolerance) return Held();
  return Missed(args.target.text + (fill ? " with fill " : " with slider value ") +
                    ScriptLexer::Format(Value(args.value)) + Tolerance(args.tolerance),
                ScriptLexer::Format(Value(amount)));
}

// None is compared like any other kind, so noad holds when nothing is showing, and an ad of
// another kind is a miss. A run without the ad system fails even noad.
CheckOutcome ScriptChecker::CheckAd(const ScriptCheck&, const AdCheck& args) const {
  const FullScreenKind wanted = args.ad;
  AdNetworkSystem* ads = engine_.FindSystem<AdNetworkSystem>();
  if (!ads) return Missed(NoSystem("the ad networks", "AdNetworkSystem"));
  const FullScreenKind kind = ads->overlay().kind();
  if (kind == wanted) return Held();
  return Missed(Showing(wanted), Showing(kind));
}

// Looks for a toast with exactly this text among those since the last mark. A match is not used
// up, so the same toast can satisfy a later check until Mark moves on.
CheckOutcome ScriptChecker::CheckToast(const ScriptCheck&, const ToastCheck& args) const {
  std::vector<std::string> others;
  for (const ToastRecord& t : Toast::records()) {
    // A toast carries a position in the log, which is what makes it comparable with the mark: with
    // markPoint_ 12, one at 11 is skipped and one at 12 counts.
    if (t.logLine < markPoint_) continue;
    if (t.text == args.text) return Held();
    others.push_back(ScriptLexer::Quote(t.text));
  }
  const std::string since =
      markPoint_ > 0 ? " after the last mark" : std::string(" since the start of the run");
  std::string found = "no toast";
  if (!others.empty()) {
    found = std::to_string(others.size()) + " other toast" + (others.size() == 1 ? "" : "s") + ": ";
    // Keeps the message short: seven other toasts give the count 7, the first five texts and then
    // ", ...".
    constexpr size_t kShown = 5;
    for (size_t i = 0; i < others.size() && i < kShown; ++i)
      found += (i ? ", " : "") + others[i];
    if (others.size() > kShown) found += ", ...";
  }
  return Missed("a toast " + ScriptLexer::Quote(args.text) + since, found);
}

}  // namespace busline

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

std::string Tolerance(double tolerance) {
  return tolerance > 0 ? " (within " + ScriptLexer::Format(tolerance) + ")" : "";
}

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
  const std::string_view name = kFullScreenKindNames[static_cast<size_t>(kind)];
  return std::string(name.front() == 'i' ? "an " : "a ") + std::string(name) + " ad showing";
}

// Why an active-and-visible check fails for an object that IsVisible refuses.
std::string Hidden(const UISystem& ui, const GameObject& o) {
  if (!o.activeInHierarchy()) {
    std::string found = o.path() + " inactive";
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
  rect = *ui->ScreenRectOf(*o);
  return o;
}

CheckOutcome ScriptChecker::Evaluate(const ScriptCheck& check) {
  switch (check.kind) {
    case CheckKind::Scene:
      return CheckScene(check);
    case CheckKind::Active:
    case CheckKind::Inactive:
      return CheckActive(check);
    case CheckKind::Enabled:
    case CheckKind::Disabled:
      return CheckEnabled(check);
    case CheckKind::Field:
      return CheckField(check);
    case CheckKind::Pref:
      return CheckPref(check);
    case CheckKind::Log:
    case CheckKind::LogLike:
    case CheckKind::NoLog:
      return CheckLog(check);
    case CheckKind::Timescale:
      return CheckTimescale(check);
    case CheckKind::Near:
      return CheckNear(check);
    case CheckKind::Text:
    case CheckKind::TextLike:
      return CheckLabel(check);
    case CheckKind::Fill:
    case CheckKind::Slider:
      return CheckAmount(check);
    case CheckKind::Ad:
    case CheckKind::NoAd:
      return CheckAd(check);
    case CheckKind::Toast:
      return CheckToast(check);
    default:
      break;
  }
  // The parser refuses checks of subsystems not in this build.
  return Missed("a check available in this build",
                "\"" + std::string(ScriptCommandTable::Of(check.kind).name) + "\"");
}

void ScriptChecker::Mark() {
  logPoint_ = engine_.log().lines().size();
  markPoint_ = logPoint_;
}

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

CheckOutcome ScriptChecker::CheckScene(const ScriptCheck& check) const {
  const Scene* active = engine_.activeScene();
  if (active && active->name() == check.text) return Held();
  return Missed("scene " + check.text, active ? active->name() : "no scene loaded yet");
}

CheckOutcome ScriptChecker::CheckActive(const ScriptCheck& check) const {
  const bool wanted = check.kind == CheckKind::Active;
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(check.target, miss);
  if (!o) return Missed(std::move(miss));
  if (o->activeInHierarchy() == wanted) return Held();
  std::string found = o->path() + (wanted ? " inactive" : " active");
  if (const GameObject* off = wanted ? SwitchedOff(*o) : nullptr; off && off != o) {
    found += " (" + off->path() + " is switched off)";
  }
  return Missed(check.target.text + (wanted ? " active" : " inactive"), found);
}

CheckOutcome ScriptChecker::CheckEnabled(const ScriptCheck& check) const {
  const bool wanted = check.kind == CheckKind::Enabled;
  const std::string expected =
      check.target.text + " with its " + check.type->name + (wanted ? " enabled" : " disabled");
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(check.target, miss);
  if (!o) return Missed(std::move(miss));
  const Component* c = o->GetComponent(*check.type);
  if (!c) return Missed(expected, o->path() + " with no " + check.type->name);
  if (c->enabled() == wanted) return Held();
  return Missed(expected, "it " + std::string(c->enabled() ? "enabled" : "disabled"));
}

CheckOutcome ScriptChecker::CheckField(const ScriptCheck& check) const {
  Value actual;
  ScriptMiss miss;
  if (!resolver_.Read(check.field, actual, miss)) return Missed(std::move(miss));
  const auto want = AsNumber(check.value);
  const auto have = AsNumber(actual);
  const bool held =
      want && have ? std::fabs(*want - *have) <= check.tolerance : actual == check.value;
  if (held) return Held();
  return Missed(
      check.field.text + " = " + ScriptLexer::Format(check.value) + Tolerance(check.tolerance),
      ScriptLexer::Format(actual));
}

CheckOutcome ScriptChecker::CheckPref(const ScriptCheck& check) const {
  const std::string& key = check.text;
  const std::string under = " under " + ScriptLexer::Quote(key);
  const StoredKind kind = KindOf(store_, key);
  switch (check.pref) {
    case PrefKind::Absent:
      if (kind == StoredKind::None) return Held();
      return Missed("no stored value" + under, Stored(store_, key));
    case PrefKind::Int:
      if (kind == StoredKind::Int && store_.GetInt(key, 0) == std::get<int>(check.value)) {
        return Held();
      }
      return Missed("an int " + ScriptLexer::Format(check.value) + under, Stored(store_, key));
    case PrefKind::Float:
      if (kind == StoredKind::Float &&
          std::fabs(store_.GetFloat(key, 0) - std::get<float>(check.value)) <= check.tolerance) {
        return Held();
      }
      return Missed(
          "a float " + ScriptLexer::Format(check.value) + Tolerance(check.tolerance) + under,
          Stored(store_, key));
  }
  return Missed("a stored value" + under, Stored(store_, key));
}

CheckOutcome ScriptChecker::CheckLog(const ScriptCheck& check) {
  const std::vector<std::string>& lines = engine_.log().lines();
  const auto matches = [&](const std::string& line) {
    if (check.kind != CheckKind::LogLike) return line == check.text;
    try {
      return std::regex_match(line, *check.regex);
    } catch (const std::regex_error&) {
      return false;  // too complex for this line: it does not match
    }
  };
  size_t at = logPoint_;
  while (at < lines.size() && !matches(lines[at]))
    ++at;
  const bool found = at < lines.size();
  const std::string since = "line " + std::to_string(logPoint_ + 1) + " of the log";
  if (check.kind == CheckKind::NoLog) {
    if (!found) return Held();
    return Missed("no log line " + ScriptLexer::Quote(check.text) + " from " + since,
                  "it at line " + std::to_string(at + 1));
  }
  if (found) {
    logPoint_ = at + 1;
    return Held();
  }
  const size_t unread = lines.size() - logPoint_;
  std::string seen = "none among the " + std::to_string(unread) + " line" +
                     (unread == 1 ? "" : "s") + " written since";
  if (unread > 0) seen += ", the last being " + ScriptLexer::Quote(lines.back());
  return Missed(
      std::string(check.kind == CheckKind::LogLike ? "a log line matching " : "a log line ") +
          ScriptLexer::Quote(check.text) + " from " + since,
      seen);
}

CheckOutcome ScriptChecker::CheckTimescale(const ScriptCheck& check) const {
  const double scale = engine_.time().timeScale;
  if (std::fabs(scale - std::get<float>(check.value)) <= kTimescaleTolerance) return Held();
  return Missed("time scale " + ScriptLexer::Format(check.value), ScriptLexer::Format(scale));
}

CheckOutcome ScriptChecker::CheckNear(const ScriptCheck& check) const {
  ScriptMiss miss;
  const GameObject* a = resolver_.Resolve(check.target, miss);
  if (!a) return Missed(std::move(miss));
  const GameObject* b = resolver_.Resolve(check.other, miss);
  if (!b) return Missed(std::move(miss));
  const Vector3 pa = a->transform().position();
  const Vector3 pb = b->transform().position();
  const double gap = Vector3::Distance(pa, pb);
  if (gap <= check.tolerance) return Held();
  return Missed(check.target.text + " within " + ScriptLexer::Format(check.tolerance) + " m of " +
                    check.other.text,
                ScriptLexer::Format(Value(static_cast<float>(gap))) + " m apart (" +
                    ScriptLexer::Format(Value(pa)) + " and " + ScriptLexer::Format(Value(pb)) +
                    ")");
}

}  // namespace busline

namespace busline {

CheckOutcome ScriptChecker::CheckLabel(const ScriptCheck& check) const {
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(check.target, miss);
  if (!o) return Missed(std::move(miss));
  const Text* label = o->GetComponent<Text>();
  if (!label) return Missed(check.target.text + " with a Text", o->path() + " with no Text");
  bool held = false;
  if (check.kind == CheckKind::Text) {
    held = label->text == check.text;
  } else {
    try {
      held = std::regex_match(label->text, *check.regex);
    } catch (const std::regex_error&) {
      held = false;  // too complex for this text: it does not match
    }
  }
  if (held) return Held();
  const char* showing = check.kind == CheckKind::Text ? " showing " : " showing text matching ";
  return Missed(check.target.text + showing + ScriptLexer::Quote(check.text),
                ScriptLexer::Quote(label->text));
}

CheckOutcome ScriptChecker::CheckAmount(const ScriptCheck& check) const {
  ScriptMiss miss;
  const GameObject* o = resolver_.Resolve(check.target, miss);
  if (!o) return Missed(std::move(miss));
  const bool fill = check.kind == CheckKind::Fill;
  float amount = 0;
  if (fill) {
    const Image* image = o->GetComponent<Image>();
    if (!image) return Missed(check.target.text + " with an Image", o->path() + " with no Image");
    amount = image->fillAmount();
  } else {
    const Slider* slider = o->GetComponent<Slider>();
    if (!slider) return Missed(check.target.text + " with a Slider", o->path() + " with no Slider");
    amount = slider->value();
  }
  if (std::fabs(static_cast<double>(amount) - std::get<float>(check.value)) <= check.tolerance) {
    return Held();
  }
  return Missed(check.target.text + (fill ? " with fill " : " with slider value ") +
                    ScriptLexer::Format(check.value) + Tolerance(check.tolerance),
                ScriptLexer::Format(Value(amount)));
}

CheckOutcome ScriptChecker::CheckAd(const ScriptCheck& check) const {
  const FullScreenKind wanted = check.kind == CheckKind::Ad ? check.ad : FullScreenKind::None;
  AdNetworkSystem* ads = engine_.FindSystem<AdNetworkSystem>();
  if (!ads) return Missed(NoSystem("the ad networks", "AdNetworkSystem"));
  const FullScreenKind kind = ads->overlay().kind();
  if (kind == wanted) return Held();
  return Missed(Showing(wanted), Showing(kind));
}

CheckOutcome ScriptChecker::CheckToast(const ScriptCheck& check) const {
  std::vector<std::string> others;
  for (const ToastRecord& t : Toast::records()) {
    if (t.logLine < markPoint_) continue;
    if (t.text == check.text) return Held();
    others.push_back(ScriptLexer::Quote(t.text));
  }
  const std::string since =
      markPoint_ > 0 ? " after the last mark" : std::string(" since the start of the run");
  std::string found = "no toast";
  if (!others.empty()) {
    found = std::to_string(others.size()) + " other toast" + (others.size() == 1 ? "" : "s") + ": ";
    constexpr size_t kShown = 5;
    for (size_t i = 0; i < others.size() && i < kShown; ++i)
      found += (i ? ", " : "") + others[i];
    if (others.size() > kShown) found += ", ...";
  }
  return Missed("a toast " + ScriptLexer::Quote(check.text) + since, found);
}

}  // namespace busline

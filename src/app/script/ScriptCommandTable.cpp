#include "app/script/ScriptCommandTable.h"

#include <array>

namespace busline {

namespace {

using K = CommandKind;
using C = CheckKind;

// In the order of CommandKind.
constexpr std::array<CommandEntry, static_cast<size_t>(K::Count)> kCommands{{
    {K::Wait, "wait", true, "wait SECONDS"},
    {K::Frames, "frames", true, "frames N"},
    {K::Until, "until", true, "until SECONDS CHECK"},
    {K::Key, "key", true, "key NAME"},
    {K::Hold, "hold", true, "hold NAME"},
    {K::Letgo, "letgo", true, "letgo NAME"},
    {K::Pref, "pref", true, "pref int|float KEY VALUE"},
    {K::Let, "let", true,
     "let NAME NUMBER | let NAME field @Type.field | let NAME pref int|float KEY"},
    {K::Mark, "mark", true, "mark"},
    {K::Expect, "expect", true, "expect CHECK"},
    {K::Tap, "tap", true, "tap TARGET"},
    {K::Press, "press", true, "press TARGET"},
    {K::Release, "release", true, "release TARGET"},
    {K::Drag, "drag", true, "drag TARGET DX DY [SECONDS]"},
    {K::Ads, "ads", true,
     "ads primary|secondary fill [\"MESSAGE\"] | ads primary|secondary nofill|fail \"MESSAGE\" | "
     "ads close | ads watch"},
    {K::DriveTo, "drive-to", true, "drive-to TARGET [TIMEOUT]"},
    {K::WalkTo, "walk-to", true, "walk-to TARGET [TIMEOUT]"},
    {K::Screenshot, "screenshot", true, "screenshot FILE"},
}};

// In the order of CheckKind.
constexpr std::array<CheckEntry, static_cast<size_t>(C::Count)> kChecks{{
    {C::Scene, "scene", true, "scene NAME"},
    {C::Active, "active", true, "active TARGET"},
    {C::Inactive, "inactive", true, "inactive TARGET"},
    {C::Enabled, "enabled", true, "enabled TARGET Type"},
    {C::Disabled, "disabled", true, "disabled TARGET Type"},
    {C::Field, "field", true, "field @Type.field VALUE [TOL]"},
    {C::Pref, "pref", true, "pref int KEY VALUE | pref float KEY VALUE [TOL] | pref absent KEY"},
    {C::Log, "log", true, "log \"TEXT\""},
    {C::LogLike, "loglike", true, "loglike \"REGEX\""},
    {C::NoLog, "nolog", true, "nolog \"TEXT\""},
    {C::Timescale, "timescale", true, "timescale VALUE"},
    {C::Near, "near", true, "near TARGET TARGET METRES"},
    {C::Text, "text", true, "text TARGET \"TEXT\""},
    {C::TextLike, "textlike", true, "textlike TARGET \"REGEX\""},
    {C::Fill, "fill", true, "fill TARGET VALUE [TOL]"},
    {C::Slider, "slider", true, "slider TARGET VALUE [TOL]"},
    {C::Ad, "ad", true, "ad interstitial|rewarded|secondary"},
    {C::NoAd, "noad", true, "noad"},
    {C::Toast, "toast", true, "toast \"TEXT\""},
}};

template <class Entry, size_t N>
constexpr bool InEnumOrder(const std::array<Entry, N>& entries) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(entries[i].kind) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(kCommands), "kCommands must follow the order of CommandKind");
static_assert(InEnumOrder(kChecks), "kChecks must follow the order of CheckKind");

}  // namespace

const CommandEntry* ScriptCommandTable::FindCommand(std::string_view name) {
  for (const CommandEntry& s : kCommands) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const CheckEntry* ScriptCommandTable::FindCheck(std::string_view name) {
  for (const CheckEntry& s : kChecks) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const CommandEntry& ScriptCommandTable::Of(CommandKind kind) {
  return kCommands[static_cast<size_t>(kind)];
}

const CheckEntry& ScriptCommandTable::Of(CheckKind kind) {
  return kChecks[static_cast<size_t>(kind)];
}

}  // namespace busline

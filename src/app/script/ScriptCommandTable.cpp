/*
 * Turns the words of a script line into a typed command or check, and ties each command word to
 * the operation that carries it out. Two constant tables hold a row per command and per check,
 * with its word, usage text, parse function and run or evaluate function. A parse function puts
 * one alternative into the `args` variant, and the row's other function takes that same type out
 * again, so the two must agree. `expect` and `until` go on to the check table for the check they
 * contain. A failed parse returns false and leaves its reason in `error`.
 */
#include "app/script/ScriptCommandTable.h"

#include <array>

#include "app/script/ScriptLineReader.h"
#include "app/script/ScriptRunner.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

namespace {

// Unscaled seconds the pointer takes when the line gives no time of its own.
constexpr double kDefaultDragSeconds = 0.25;
constexpr double kDefaultAutopilotSeconds = 120;  // game seconds

// The check from argument `i` on: its word, then its own arguments.
bool ParseCheck(const ScriptLineReader& in, size_t i, bool inUntil, ScriptCheck& out,
                std::string& error) {
  // Guards the reads of in[i] below, so a missing word is reported as "(none)" instead of being
  // read past the end.
  const bool there = i < in.count();
  // A quoted word is not looked up: `expect "noad"` is an unknown check, `expect noad` is not.
  const CheckEntry* entry =
      there && !in[i].quoted ? ScriptCommandTable::FindCheck(in[i].text) : nullptr;
  if (!entry) {
    // `expect` is a command and has no row among the checks, so `until 5 expect noad` ends up here
    // and gets a message that shows the right form.
    error = inUntil && there && in[i].text == "expect"
                ? "until takes a check without the word expect, as in: until 10 scene NAME"
                : "unknown check " + (there ? in.Shown(i) : std::string("(none)"));
    return false;
  }
  // The name as error messages quote it: "expect ad" on an expect line, plain "ad" inside until.
  const std::string name = (inUntil ? "" : "expect ") + std::string(entry->name);
  if (!entry->available) {
    error = "\"" + name + "\" is not available in this build";
    return false;
  }
  // Must be set before the parse below, because ParsePrefCheck finds its usage text through
  // out.kind. It is also what tells apart checks that share a parse function, such as active and
  // inactive.
  out.kind = entry->kind;
  const std::string usage = (inUntil ? "until SECONDS " : "expect ") + std::string(entry->usage);
  // The check's parser gets a reader that starts after the check's word. For `until 10 scene
  // Menu`, i is 1 and the parser finds Menu at index 0 with a count of 1.
  return entry->parse(in.From(i, name, usage), out, error);
}

// The commands' arguments.

bool ParseWait(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  // The arguments are built in place and filled through the reference, so after a false return
  // `out` may hold a half-filled struct. The order in the && chain matters here and in the parsers
  // below: Count has to pass before a word is read by its index.
  WaitArgs& a = out.args.emplace<WaitArgs>();
  return in.Count(in.count() == 1, error) && in.Seconds(0, a.seconds, error);
}

bool ParseFrames(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  if (!in.Count(in.count() == 1, error)) return false;
  // A number in quotes is refused like any other text. `frames 0` passes; `frames -1` and `frames
  // "3"` do not.
  const auto n = in[0].quoted ? std::nullopt : ScriptLexer::Integer(in[0].text);
  if (!n || *n < 0) {
    error = "expected a whole number of frames >= 0 but found " + in.Shown(0);
    return false;
  }
  out.args = FramesArgs{*n};
  return true;
}

bool ParseUntil(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  UntilArgs& a = out.args.emplace<UntilArgs>();
  // The count is a lower limit, met by `until 10 noad`; the check that starts at index 1 counts
  // its own arguments.
  return in.Count(in.count() >= 2, error) && in.Seconds(0, a.seconds, error) &&
         ParseCheck(in, 1, true, a.check, error);
}

bool ParseKey(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  // key, hold and letgo share this parse; their rows differ in the function that runs them.
  KeyArgs& a = out.args.emplace<KeyArgs>();
  return in.Count(in.count() == 1, error) && in.KeyName(0, a.key, error);
}

bool ParsePref(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  PrefArgs& a = out.args.emplace<PrefArgs>();
  PrefKind kind = PrefKind::Int;
  // The false leaves out `absent`, which the pref check accepts but which would give nothing to
  // store here.
  if (!in.Count(in.count() == 3, error) || !in.Pref(0, false, kind, error)) return false;
  a.key = in[1].text;
  // The value takes the type the line names, not the one its digits suggest: `pref float KEY 3`
  // gives a float. This matters later, since reading a key as the other type fails.
  return kind == PrefKind::Int ? in.Int(2, a.value, error) : in.Float(2, a.value, error);
}

bool ParseLet(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  LetArgs& a = out.args.emplace<LetArgs>();
  // A lower limit so that the first two words can be read. The second word then picks the form,
  // and each form checks its exact count: `let x 5` has 2 words, `let x field @T.f` has 3 and `let
  // x pref int K` has 4.
  if (!in.Count(in.count() >= 2, error)) return false;
  if (in[0].quoted || !ScriptLexer::IsIdentifier(in[0].text)) {
    error = "expected a name of letters, digits and _ after let but found " + in.Shown(0);
    return false;
  }
  a.name = in[0].text;
  if (in.Is(1, "field")) {
    ScriptFieldPath& field = a.from.emplace<ScriptFieldPath>();
    if (!in.Count(in.count() == 3, error) || !in.Field(2, field, error)) return false;
    // field.field can be followed here because Field has succeeded; on failure the line above has
    // already returned.
    if (field.field->kind != FieldKind::String) return true;
    error = "let keeps numbers and bools; " + field.text + " is a text field";
    return false;
  }
  if (in.Is(1, "pref")) {
    StoredSource& stored = a.from.emplace<StoredSource>();
    if (!in.Count(in.count() == 4, error) || !in.Pref(2, false, stored.kind, error)) return false;
    stored.key = in[3].text;
    return true;
  }
  if (!in.Count(in.count() == 2, error)) return false;
  Value& number = a.from.emplace<Value>();
  // A whole number stays an int, so `let n 5` keeps an int while `let n 2.5` goes on to the float
  // reading below.
  if (!in[1].quoted && ScriptLexer::Integer(in[1].text)) return in.Int(1, number, error);
  if (in.Float(1, number, error)) return true;
  // Replaces the message Float left with one that lists all three forms, since the word after the
  // name could have been meant as any of them.
  error = "expected a number, \"field @Type.field\" or \"pref int|float KEY\" after let " + a.name +
          " but found " + in.Shown(1);
  return false;
}

bool ParseMark(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  // The empty alternative stands for a command without arguments, whatever `args` held before.
  out.args = std::monostate{};
  return in.Count(in.count() == 0, error);
}

bool ParseExpect(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  ScriptCheck& check = out.args.emplace<ScriptCheck>();
  return in.Count(in.count() >= 1, error) && ParseCheck(in, 0, false, check, error);
}

bool ParseControl(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  // tap, press and release share this parse and store the bare target with no struct around it.
  ScriptTarget& target = out.args.emplace<ScriptTarget>();
  return in.Count(in.count() == 1, error) && in.Target(0, target, error);
}

bool ParseDrag(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  DragArgs& a = out.args.emplace<DragArgs>();
  // Set before the optional fourth word is read, which then overwrites it: `drag T 0 -50` takes
  // 0.25 s, `drag T 0 -50 1` takes 1 s.
  a.seconds = kDefaultDragSeconds;
  const size_t n = in.count();
  // With n == 3 the last condition stops before index 3, which does not exist then.
  return in.Count(n == 3 || n == 4, error) && in.Target(0, a.target, error) &&
         in.Float(1, a.delta.x, error) && in.Float(2, a.delta.y, error) &&
         (n == 3 || in.Seconds(3, a.seconds, error));
}

bool ParseAds(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  // A variant inside a variant: `args` holds AdsArgs for both forms of the line, and that in turn
  // holds an AdEnd for close and watch or an AdFillArgs for the networks.
  AdsArgs& ads = out.args.emplace<AdsArgs>();
  if (!in.Count(in.count() > 0, error)) return false;
  if (in.Is(0, "close") || in.Is(0, "watch")) {
    ads = in.Is(0, "close") ? AdEnd::Close : AdEnd::Watch;
    return in.Count(in.count() == 1, error);
  }
  if (!in.Is(0, "primary") && !in.Is(0, "secondary")) {
    error = "expected primary, secondary, close or watch after ads but found " + in.Shown(0);
    return false;
  }
  AdFillArgs& a = ads.emplace<AdFillArgs>();
  // Other words were refused above, so what is not primary here is secondary.
  a.network = in.Is(0, "primary") ? AdNetworkId::Primary : AdNetworkId::Secondary;
  if (!in.Count(in.count() == 2 || in.count() == 3, error)) return false;
  const auto mode = in[1].quoted ? std::nullopt : ParseFillMode(in[1].text);
  if (!mode) {
    error = "expected fill, nofill or fail after ads " + in[0].text + " but found " + in.Shown(1);
    return false;
  }
  a.fill = *mode;
  // The message is read whatever the mode, so `ads primary fill "X"` keeps its text too. It must
  // be in quotes.
  if (in.count() == 3 && !in.Quoted(2, "the message", a.message, error)) return false;
  // A failure always carries a message; the script's own must say something.
  if (a.fill == FillMode::Fill || !a.message.empty()) return true;
  // Rebuilt from the script's own words, so that for `ads secondary fail` the error names that
  // line and repeats it with a sample message added.
  const std::string line = "ads " + in[0].text + " " + in[1].text;
  error = line + " needs its failures' message in double quotes (not empty), as in: " + line +
          " \"No ad right now\"";
  return false;
}

bool ParseAutopilot(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  AutopilotArgs& a = out.args.emplace<AutopilotArgs>();
  // Stays in place for a line with one word; `walk-to T 30` replaces it with 30.
  a.timeout = kDefaultAutopilotSeconds;
  const size_t n = in.count();
  return in.Count(n == 1 || n == 2, error) && in.Target(0, a.goal, error) &&
         (n == 1 || in.Seconds(1, a.timeout, error));
}

// Headless there is no frame to capture, so the line is refused before anything runs.
bool ParseScreenshot(const ScriptLineReader& in, ScriptCommand& out, std::string& error) {
  ScreenshotArgs& a = out.args.emplace<ScreenshotArgs>();
  // Tested ahead of the word count, so without a window even a malformed screenshot line is told
  // about the window first.
  if (!in.window()) {
    error = "\"screenshot\" needs the window; run the script without --headless";
    return false;
  }
  if (!in.Count(in.count() == 1, error)) return false;
  // `screenshot ""` counts as one word and passes Count, so the empty name needs its own test.
  if (in[0].text.empty()) {
    error = "expected a file name for the PNG but found \"\"";
    return false;
  }
  a.file = in[0].text;
  return true;
}

// The checks' arguments.

bool ParseScene(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  if (!in.Count(in.count() == 1, error)) return false;
  // Takes any word, quoted or not, and looks up no scene, so a misspelt name still parses and
  // shows only when the check is evaluated.
  out.args = SceneCheck{in[0].text};
  return true;
}

bool ParseActive(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  ScriptTarget& target = out.args.emplace<ScriptTarget>();
  return in.Count(in.count() == 1, error) && in.Target(0, target, error);
}

bool ParseEnabled(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  EnabledCheck& a = out.args.emplace<EnabledCheck>();
  if (!in.Count(in.count() == 2, error) || !in.Target(0, a.target, error)) return false;
  // The type is looked up while the line is parsed, so a misspelt one is reported as a parse error
  // and the check gets a type that is not null.
  a.type = in[1].quoted ? nullptr : in.registry().Find(in[1].text);
  if (a.type) return true;
  error = "unknown component type " + in.Shown(1);
  return false;
}

// The expected value in the field's own kind; int and enum fields read as ints.
bool FieldValue(const ScriptLineReader& in, FieldCheck& a, std::string& error) {
  switch (a.field.field->kind) {
    case FieldKind::Bool:
      // Only the two words count as a bool; 1 and 0 are refused.
      if (in.Is(1, "true") || in.Is(1, "false")) {
        a.value = in[1].text == "true";
        return true;
      }
      error = "expected true or false for " + a.field.text + " but found " + in.Shown(1);
      return false;
    case FieldKind::String: {
      std::string text;
      if (!in.Quoted(1, "the text", text, error)) return false;
      a.value = text;
      return true;
    }
    case FieldKind::Float:
      // Given to float fields alone. Int and enum fields keep the tolerance FieldCheck starts with
      // unless the line has a third word.
      a.tolerance = ScriptCheck::kDefaultTolerance;
      return in.Float(1, a.value, error);
    // A FieldKind without a case of its own above is read as an int, so a new kind that is not a
    // whole number needs one.
    default:
      return in.Int(1, a.value, error);
  }
}

bool ParseField(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  FieldCheck& a = out.args.emplace<FieldCheck>();
  const size_t n = in.count();
  // Field has to come before FieldValue, which follows a.field.field to learn the kind. FieldValue
  // also sets the default tolerance, so the line's own tolerance is read after it; the other way
  // round, the default would overwrite it.
  if (!in.Count(n == 2 || n == 3, error) || !in.Field(0, a.field, error) ||
      !FieldValue(in, a, error)) {
    return false;
  }
  if (n == 2) return true;
  // A third word makes sense for numbers only: `field @T.f true 0.1` has a valid count and value
  // but is refused here.
  const FieldKind kind = a.field.field->kind;
  if (kind == FieldKind::Bool || kind == FieldKind::String) {
    error = a.field.text + " is a " + (kind == FieldKind::Bool ? "bool" : "text") +
            " field; a tolerance is only for numbers";
    return false;
  }
  return in.NonNegative(2, "the tolerance", a.tolerance, error);
}

bool ParsePrefCheck(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  PrefCheck& a = out.args.emplace<PrefCheck>();
  const size_t n = in.count();  // the kind included
  PrefKind kind = PrefKind::Int;
  // First a loose range, enough to read the kind at index 0; the exact count depends on that kind
  // and is tested next.
  if (!in.Count(n >= 2 && n <= 4, error) || !in.Pref(0, true, kind, error)) return false;
  // absent takes the key, int adds a value, and float may add a tolerance as well. `pref int K 5
  // 0.1` has 4 words, so it passes the range above and fails here.
  const bool countOk = kind == PrefKind::Absent ? n == 2
                       : kind == PrefKind::Int  ? n == 3
                                                : n == 3 || n == 4;
  if (!countOk) {
    // Also inside `until`: the usage reads as the expect line.
    error =
        ScriptLineReader::Usage("expect " + std::string(ScriptCommandTable::Of(out.kind).usage));
    return false;
  }
  a.key = in[1].text;
  if (kind == PrefKind::Absent) return true;
  if (kind == PrefKind::Int) return in.Int(2, a.value, error);
  a.tolerance = ScriptCheck::kDefaultTolerance;
  return in.Float(2, a.value, error) &&
         (n == 3 || in.NonNegative(3, "the tolerance", a.tolerance, error));
}

bool ParseLog(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  // Shared by log and nolog, which differ in the kind already set in `out`.
  LogCheck& a = out.args.emplace<LogCheck>();
  return in.Count(in.count() == 1, error) && in.Quoted(0, "the log line", a.text, error);
}

bool ParseLogLike(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  LogCheck& a = out.args.emplace<LogCheck>();
  // The pattern is turned into a.regex during the parse, so a bad one is refused when the line is
  // read and not in the middle of a run. The text is kept beside it.
  return in.Count(in.count() == 1, error) && in.Quoted(0, "a regular expression", a.text, error) &&
         ScriptLineReader::Regex(a.text, a.regex, error);
}

bool ParseTimescale(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  // NonNegative fills a double, which is then narrowed to the float TimescaleCheck holds. 0 is
  // accepted, so a script can check that time stands still.
  double scale = 0;
  if (!in.Count(in.count() == 1, error) || !in.NonNegative(0, "the time scale", scale, error))
    return false;
  out.args = TimescaleCheck{static_cast<float>(scale)};
  return true;
}

bool ParseNear(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  NearCheck& a = out.args.emplace<NearCheck>();
  // The distance may be 0 but not negative.
  return in.Count(in.count() == 3, error) && in.Target(0, a.target, error) &&
         in.Target(1, a.other, error) && in.NonNegative(2, "metres", a.metres, error);
}

bool ParseText(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  // The same struct serves text and textlike; for text, a.regex stays as it was constructed.
  LabelCheck& a = out.args.emplace<LabelCheck>();
  return in.Count(in.count() == 2, error) && in.Target(0, a.target, error) &&
         in.Quoted(1, "the text", a.text, error);
}

bool ParseTextLike(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  LabelCheck& a = out.args.emplace<LabelCheck>();
  return in.Count(in.count() == 2, error) && in.Target(0, a.target, error) &&
         in.Quoted(1, "a regular expression", a.text, error) &&
         ScriptLineReader::Regex(a.text, a.regex, error);
}

bool ParseAmount(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  AmountCheck& a = out.args.emplace<AmountCheck>();
  // fill and slider share this parse. `fill T 0.5` keeps the default tolerance, while `fill T 0.5
  // 0.01` replaces it.
  a.tolerance = ScriptCheck::kDefaultTolerance;
  const size_t n = in.count();
  return in.Count(n == 2 || n == 3, error) && in.Target(0, a.target, error) &&
         in.Float(1, a.value, error) &&
         (n == 2 || in.NonNegative(2, "the tolerance", a.tolerance, error));
}

bool ParseAd(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  if (!in.Count(in.count() == 1, error)) return false;
  // FullScreenKind::None is left out on purpose: that state is asked for with noad.
  for (FullScreenKind k :
       {FullScreenKind::Interstitial, FullScreenKind::Rewarded, FullScreenKind::Secondary}) {
    // The names are indexed by the enum's value, so their array has to follow the order of
    // FullScreenKind.
    if (in.Is(0, kFullScreenKindNames[static_cast<size_t>(k)])) {
      out.args = AdCheck{k};
      return true;
    }
  }
  error = "expected interstitial, rewarded or secondary after " + in.name() + " but found " +
          in.Shown(0);
  return false;
}

bool ParseNoAd(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  // noad is the ad check with None as the kind it expects; both rows evaluate through CheckAd.
  out.args = AdCheck{FullScreenKind::None};
  return in.Count(in.count() == 0, error);
}

bool ParseToast(const ScriptLineReader& in, ScriptCheck& out, std::string& error) {
  ToastCheck& a = out.args.emplace<ToastCheck>();
  return in.Count(in.count() == 1, error) && in.Quoted(0, "the toast's text", a.text, error);
}

// A row's run or evaluate: the runner's (or checker's) operation for the line, handed the
// arguments its parse gave.
template <class A>
bool Call(ScriptRunner& r, const ScriptCommand& c,
          bool (ScriptRunner::*run)(const ScriptCommand&, const A&)) {
  // A is deduced from the operation's second parameter. If a row pairs it with a parse that stores
  // another type, this still compiles, and std::get throws std::bad_variant_access when the line
  // runs.
  return (r.*run)(c, std::get<A>(c.args));
}
// Chosen for operations that take the command alone and have no use for its arguments.
inline bool Call(ScriptRunner& r, const ScriptCommand& c,
                 bool (ScriptRunner::*run)(const ScriptCommand&)) {
  return (r.*run)(c);
}
// Taking the operation as a template argument gives each one a plain function with the same
// signature, which a constant table can hold as a pointer.
template <auto F>
bool Run(ScriptRunner& runner, const ScriptCommand& command) {
  return Call(runner, command, F);
}

template <class A>
CheckOutcome Call(ScriptChecker& checker, const ScriptCheck& c,
                  CheckOutcome (ScriptChecker::*evaluate)(const ScriptCheck&, const A&) const) {
  return (checker.*evaluate)(c, std::get<A>(c.args));
}
// CheckLog needs this second form: it moves the log's reading point and so is not const, and a
// pointer to a non-const member does not match the const form above.
template <class A>
CheckOutcome Call(ScriptChecker& checker, const ScriptCheck& c,
                  CheckOutcome (ScriptChecker::*evaluate)(const ScriptCheck&, const A&)) {
  return (checker.*evaluate)(c, std::get<A>(c.args));
}
template <auto F>
CheckOutcome Evaluate(ScriptChecker& checker, const ScriptCheck& check) {
  return Call(checker, check, F);
}

// True when each row sits at the index its kind has as a number. If the row for Frames were left
// out, Until (2) would sit at index 1 and the result would be false.
template <class Entry, size_t N>
constexpr bool InEnumOrder(const std::array<Entry, N>& entries) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(entries[i].kind) != i) return false;
  }
  return true;
}

}  // namespace

std::span<const CommandEntry> ScriptCommandTable::Commands() {
  using K = CommandKind;
  using R = ScriptRunner;
  // Static, so the span returned here and the row pointers from FindCommand stay valid for the
  // whole run. A new command needs its enum value and a row at the same position; more rows than
  // K::Count do not compile.
  static constexpr std::array<CommandEntry, static_cast<size_t>(K::Count)> kCommands{{
      {K::Wait, "wait", true, "wait SECONDS", ParseWait, Run<&R::Wait>},
      {K::Frames, "frames", true, "frames N", ParseFrames, Run<&R::Frames>},
      {K::Until, "until", true, "until SECONDS CHECK", ParseUntil, Run<&R::Until>},
      {K::Key, "key", true, "key NAME", ParseKey, Run<&R::TapKey>},
      {K::Hold, "hold", true, "hold NAME", ParseKey, Run<&R::Hold>},
      {K::Letgo, "letgo", true, "letgo NAME", ParseKey, Run<&R::Letgo>},
      {K::Pref, "pref", true, "pref int|float KEY VALUE", ParsePref, Run<&R::Pref>},
      {K::Let, "let", true,
       "let NAME NUMBER | let NAME field @Type.field | let NAME pref int|float KEY", ParseLet,
       Run<&R::Let>},
      {K::Mark, "mark", true, "mark", ParseMark, Run<&R::Mark>},
      {K::Expect, "expect", true, "expect CHECK", ParseExpect, Run<&R::Expect>},
      {K::Tap, "tap", true, "tap TARGET", ParseControl, Run<&R::Tap>},
      {K::Press, "press", true, "press TARGET", ParseControl, Run<&R::Press>},
      {K::Release, "release", true, "release TARGET", ParseControl, Run<&R::Release>},
      {K::Drag, "drag", true, "drag TARGET DX DY [SECONDS]", ParseDrag, Run<&R::Drag>},
      {K::Ads, "ads", true,
       "ads primary|secondary fill [\"MESSAGE\"] | ads primary|secondary nofill|fail \"MESSAGE\" "
       "| ads close | ads watch",
       ParseAds, Run<&R::Ads>},
      {K::DriveTo, "drive-to", true, "drive-to TARGET [TIMEOUT]", ParseAutopilot, Run<&R::DriveTo>},
      {K::WalkTo, "walk-to", true, "walk-to TARGET [TIMEOUT]", ParseAutopilot, Run<&R::WalkTo>},
      {K::Screenshot, "screenshot", true, "screenshot FILE", ParseScreenshot, Run<&R::Screenshot>},
  }};
  static_assert(InEnumOrder(kCommands), "kCommands must follow the order of CommandKind");
  return kCommands;
}

std::span<const CheckEntry> ScriptCommandTable::Checks() {
  using C = CheckKind;
  using E = ScriptChecker;
  // The checks are private to ScriptChecker, which makes ScriptCommandTable a friend, so their
  // addresses can be taken in this member function but not in a free one. The usage texts leave
  // out `expect` and `until SECONDS`, which ParseCheck puts in front. A row with false in its
  // third column is refused by ParseCheck as not available.
  static constexpr std::array<CheckEntry, static_cast<size_t>(C::Count)> kChecks{{
      {C::Scene, "scene", true, "scene NAME", ParseScene, Evaluate<&E::CheckScene>},
      {C::Active, "active", true, "active TARGET", ParseActive, Evaluate<&E::CheckActive>},
      {C::Inactive, "inactive", true, "inactive TARGET", ParseActive, Evaluate<&E::CheckActive>},
      {C::Enabled, "enabled", true, "enabled TARGET Type", ParseEnabled,
       Evaluate<&E::CheckEnabled>},
      {C::Disabled, "disabled", true, "disabled TARGET Type", ParseEnabled,
       Evaluate<&E::CheckEnabled>},
      {C::Field, "field", true, "field @Type.field VALUE [TOL]", ParseField,
       Evaluate<&E::CheckField>},
      {C::Pref, "pref", true, "pref int KEY VALUE | pref float KEY VALUE [TOL] | pref absent KEY",
       ParsePrefCheck, Evaluate<&E::CheckPref>},
      {C::Log, "log", true, "log \"TEXT\"", ParseLog, Evaluate<&E::CheckLog>},
      {C::LogLike, "loglike", true, "loglike \"REGEX\"", ParseLogLike, Evaluate<&E::CheckLog>},
      {C::NoLog, "nolog", true, "nolog \"TEXT\"", ParseLog, Evaluate<&E::CheckLog>},
      {C::Timescale, "timescale", true, "timescale VALUE", ParseTimescale,
       Evaluate<&E::CheckTimescale>},
      {C::Near, "near", true, "near TARGET TARGET METRES", ParseNear, Evaluate<&E::CheckNear>},
      {C::Text, "text", true, "text TARGET \"TEXT\"", ParseText, Evaluate<&E::CheckLabel>},
      {C::TextLike, "textlike", true, "textlike TARGET \"REGEX\"", ParseTextLike,
       Evaluate<&E::CheckLabel>},
      {C::Fill, "fill", true, "fill TARGET VALUE [TOL]", ParseAmount, Evaluate<&E::CheckAmount>},
      {C::Slider, "slider", true, "slider TARGET VALUE [TOL]", ParseAmount,
       Evaluate<&E::CheckAmount>},
      {C::Ad, "ad", true, "ad interstitial|rewarded|secondary", ParseAd, Evaluate<&E::CheckAd>},
      {C::NoAd, "noad", true, "noad", ParseNoAd, Evaluate<&E::CheckAd>},
      {C::Toast, "toast", true, "toast \"TEXT\"", ParseToast, Evaluate<&E::CheckToast>},
  }};
  static_assert(InEnumOrder(kChecks), "kChecks must follow the order of CheckKind");
  return kChecks;
}

// Exact, case-sensitive match; null when no command has that word.
const CommandEntry* ScriptCommandTable::FindCommand(std::string_view name) {
  for (const CommandEntry& s : Commands()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Kept apart from FindCommand because a word can be in both tables: `pref int K 1` stores a value,
// `expect pref int K 1` checks it.
const CheckEntry* ScriptCommandTable::FindCheck(std::string_view name) {
  for (const CheckEntry& s : Checks()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Indexes without a search or a range check. The order asserted in Commands makes this right for
// each kind below Count; Count itself would read past the end.
const CommandEntry& ScriptCommandTable::Of(CommandKind kind) {
  return Commands()[static_cast<size_t>(kind)];
}

// Depends on the order asserted in Checks in the same way; ParsePrefCheck uses it to get its usage
// text from the kind.
const CheckEntry& ScriptCommandTable::Of(CheckKind kind) {
  return Checks()[static_cast<size_t>(kind)];
}

}  // namespace busline

/*
 * Plays short text scripts against small scenes and compares the exit code, the exact message and
 * the number of frames run with what each case expects. The components defined first are what
 * scripts act on and look at: several write keys, pointer events and ad answers to the log, which
 * expect lines read back. The fixture writes the scenes, parses a script against the registered
 * types and hands it to the runner, which loads the first scene once a frame is due. Code 0 means
 * the script held, 1 that a line failed while running, 2 that the script could not be read or its
 * first scene not loaded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "TestWorld.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/ads_sdk/Toast.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"

namespace busline::test {
namespace {

// Run-wide statics with no instance: set by Panel's Awake.
struct Shared {
  // Stays 0 until a Panel wakes, then reads 7. One case checks both values around its first frame,
  // so a static must be readable while no scene is loaded.
  static inline int level = 0;
  // Refers to what Panel's target refers to, Canvas/Garage in the Main scene, so
  // @Shared.home/Select ends at Canvas/Garage/Select.
  static inline Ref<GameObject> home;
  static void Describe(TypeInfo<Shared>& t) {
    // The fields are given by address with no object behind them, which is why a script can name
    // @Shared.level although no component of this type exists. The strings are the names scripts
    // write after the type.
    t.staticField("level", &Shared::level).staticField("home", &Shared::home);
  }
};

// A field of each kind a script reads.
class Panel : public Behaviour {
 public:
  // Main points it at Garage. It can stand as a script target because it refers to an object;
  // count, a plain int, is refused as a target while the script is being read.
  Ref<GameObject> target;
  // Main fills it with Garage's Select, the switched-off Levels and a null. Indexes 0 and 1
  // resolve, index 2 finds null, index 5 lies past the 3 elements, and the name without an index
  // is refused on reading.
  std::vector<Ref<GameObject>> items;
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  // Main stores 4, 5, 6 here. With n taken from count, which is 3, numbers[$(n-1)] becomes
  // numbers[2] and reads 6.
  std::vector<int> numbers;

  // Runs as the scene loads, so both statics are set before the script line after the first frame
  // is carried out. The reference in target has to be filled in by then, because home takes its
  // value from it just once.
  void Awake() override {
    Shared::level = 7;
    Shared::home = target;
  }
  static void Describe(TypeInfo<Panel>& t) {
    t.field("target", &Panel::target)
        .field("items", &Panel::items)
        .field("count", &Panel::count)
        .field("speed", &Panel::speed)
        .field("flag", &Panel::flag)
        .field("label", &Panel::label)
        .field("numbers", &Panel::numbers);
  }
};

// A control: its bindings are what `@Type.Handler` looks for.
class TestButton : public Behaviour {
 public:
  // A lookup such as @Menu.Open(2) matches a binding by component type, operation and, when one is
  // given, argument. Nothing in this class fires the bindings; they are there to be found. Label's
  // TestButton has none and is disabled, which serves the enabled and disabled checks.
  std::vector<Binding> onClick;
  static void Describe(TypeInfo<TestButton>& t) { t.field("onClick", &TestButton::onClick); }
};

// The component type that Button() writes into its bindings. Main has no plain Menu: the component
// on Menus is a BigMenu, so a @Menu target there resolves through the base type.
class Menu : public Behaviour {
 public:
  // Does nothing, as the cases look for controls bound to it and do not click them. The parameter
  // still matters: the bound value tells @Menu.Open(2) from @Menu.Open(5), while @Menu.Open
  // without a value matches active controls with either.
  void Open(int) {}
  void Close() {}
  static void Describe(TypeInfo<Menu>& t) {
    t.method("Open", &Menu::Open).method("Close", &Menu::Close);
  }
};

// Found by a lookup of Menu.
class BigMenu : public Menu {
 public:
  // Naming the base is what lets a search for Menu find this type. It works for bindings too:
  // Canvas/Close is bound to BigMenu.Close, and @Menu.Close finds it.
  static void Describe(TypeInfo<BigMenu>& t) { t.base<Menu>(); }
};

// What the stored settings held when the scene woke.
class PrefReader : public Behaviour {
 public:
  int seen = 0;
  // Reads the store once, as the scene wakes, with -1 for nothing stored. A script that stores
  // coins 50 before its first frame finds 50 in seen; one that stores it after that frame still
  // finds -1.
  void Awake() override { seen = Prefs::GetInt("coins", -1); }
  static void Describe(TypeInfo<PrefReader>& t) { t.field("seen", &PrefReader::seen); }
};

// Logs its start and loads `next` after `delay` game seconds.
class Loader : public Behaviour {
 public:
  std::string next;
  float delay = 0;
  void Start() override {
    Log::Write("Boot start");
    // Go is passed by name, so the string must match the one registered in Describe. With Boot's
    // delay of 0.5, a script that waits 0.6 finds Main loaded, while until 0.2 gives up with Boot
    // still the scene.
    Invoke("Go", delay);
  }
  void Go() { SceneManager::LoadScene(next); }
  static void Describe(TypeInfo<Loader>& t) {
    t.field("next", &Loader::next).field("delay", &Loader::delay).method("Go", &Loader::Go);
  }
};

// Logs the edges of one key with the frame number; may toggle the time scale on each press.
class KeyWatcher : public Behaviour {
 public:
  std::string key;
  // Main sets it for key p, so a script can stop and restart game time from the outside with a key
  // line and check the result with expect timescale.
  bool pauses = false;
  void Update() override {
    // The name is looked up again in each Update and an unknown one gives no key, so a misspelt
    // name in a scene makes the component silent instead of raising an error.
    const auto k = KeyFromName(key);
    if (!k) return;
    // The first frame is number 0. After frames 1, key p is therefore down at frame 1 and up at
    // frame 2; with hold p as the first line of a script the press falls in frame 0.
    const std::string frame = std::to_string(Time::frameCount());
    if (Input::GetKeyDown(*k)) {
      Log::Write(key + " down at frame " + frame);
      if (pauses) Time::setTimeScale(Time::timeScale() == 0 ? 1.0f : 0.0f);
    }
    if (Input::GetKeyUp(*k)) Log::Write(key + " up at frame " + frame);
  }
  static void Describe(TypeInfo<KeyWatcher>& t) {
    t.field("key", &KeyWatcher::key).field("pauses", &KeyWatcher::pauses);
  }
};

// Quits the game when q goes down.
class Quitter : public Behaviour {
 public:
  void Update() override {
    // The line is logged before quitting so that a later expect log can find it. The run ends with
    // the frame of the press: frames 1 and key q come to 2 frames, key q does without its release
    // frame, and a following wait fails because the game can run no more frames.
    if (!Input::GetKeyDown(Key::Q)) return;
    Log::Write("quitting");
    Engine::Get().Quit();
  }
};

// What the UI sends it, logged with the frame: "click play", "down #0 at (100, 100) frame 1".
// Key v shows or hides `cover`.
class Recorder : public Behaviour {
 public:
  // Switched off when the Ui scene loads. Recorder sits on a separate object, so it goes on
  // receiving Update while the cover is off and can switch it on.
  Ref<GameObject> cover;

  void Clicked(std::string what) { Log::Write("click " + what); }
  void Down(PointerEventData d) { Note("down", d, false); }
  // Logs the delta as well, unlike Down and Up, so a script can check that a drag moves evenly.
  // Drag Pedal 30 -60 over 0.05 s is 15, -30 in screen pixels spread over 3 frames, so each line
  // shows d(5, -10).
  void Drag(PointerEventData d) { Note("drag", d, true); }
  void Up(PointerEventData d) { Note("up", d, false); }
  void ShowToast(std::string text) { Toast::ShowShort(text); }
  void Update() override {
    if (!Input::GetKeyDown(Key::V)) return;
    // Reads the object's own switch, not whether its parents are active, so each press of v
    // reverses just what the last one set.
    cover.With([](GameObject& o) { o.SetActive(!o.activeSelf()); });
  }
  static void Describe(TypeInfo<Recorder>& t) {
    t.field("cover", &Recorder::cover)
        .method("Clicked", &Recorder::Clicked)
        .method("Down", &Recorder::Down)
        .method("Drag", &Recorder::Drag)
        .method("Up", &Recorder::Up)
        .method("ShowToast", &Recorder::ShowToast);
  }

 private:
  // Builds the log line for the three pointer handlers. The expected log lines in the cases repeat
  // this format letter for letter, so a change here has to be made there too.
  static void Note(const char* what, const PointerEventData& d, bool withDelta) {
    char line[160];
    if (withDelta) {
      // The %g format drops trailing zeros, so a position reads (100, 100) and not (100.000000,
      // 100.000000). The cast gives %lld the type it demands whatever integer type frameCount
      // returns, and snprintf cuts a line that would not fit the buffer instead of writing past
      // it.
      std::snprintf(line, sizeof line, "%s #%d at (%g, %g) d(%g, %g) frame %lld", what, d.pointerId,
                    d.position.x, d.position.y, d.delta.x, d.delta.y,
                    static_cast<long long>(Time::frameCount()));
    } else {
      std::snprintf(line, sizeof line, "%s #%d at (%g, %g) frame %lld", what, d.pointerId,
                    d.position.x, d.position.y, static_cast<long long>(Time::frameCount()));
    }
    Log::Write(line);
  }
};

// Asks the primary network for full-screen ads: i loads an interstitial and o shows it; r loads
// a rewarded ad and w shows it. Logs what the network answers.
class AdProbe : public Behaviour {
 public:
  // Loading and showing have separate keys, because an ad's answer comes some time after the
  // request: a script presses i, waits with until for the loaded line, then presses o. Pressing o
  // or w before any load does nothing, since the pointer is still null.
  void Update() override {
    if (Input::GetKeyDown(Key::I)) LoadInterstitial();
    if (Input::GetKeyDown(Key::O) && interstitial_) interstitial_->Show();
    if (Input::GetKeyDown(Key::R)) LoadRewarded();
    if (Input::GetKeyDown(Key::W) && rewarded_) rewarded_->Show();
  }

 private:
  void LoadInterstitial() {
    // Each press of i makes a new ad and drops this probe's hold on the one before. The case that
    // fails first and then fills relies on that: its second key i asks again under the new fill
    // mode.
    interstitial_ = InterstitialAd::Create("interstitial-unit");
    // The handlers are set before LoadAd is called, so an answer cannot arrive while nobody
    // listens. They capture nothing, so they do not depend on the probe still being there when
    // they run.
    interstitial_->onAdLoaded = [] { Log::Write("interstitial loaded"); };
    interstitial_->onAdFailedToLoad = [](const std::string& m) {
      Log::Write("interstitial failed: " + m);
    };
    interstitial_->onAdClosed = [] { Log::Write("interstitial closed"); };
    interstitial_->LoadAd(AdRequest::Builder().Build());
  }
  // Works like LoadInterstitial, with a reward handler added and no handler for a failed load, so
  // a rewarded request that fails leaves no line from here. Scripts expect the earned line first
  // and the closed line after it, in that order.
  void LoadRewarded() {
    rewarded_ = RewardedAd::Create("rewarded-unit");
    rewarded_->onAdLoaded = [] { Log::Write("rewarded loaded"); };
    rewarded_->onUserEarnedReward = [](const Reward& r) { Log::Write("earned " + r.type); };
    rewarded_->onAdClosed = [] { Log::Write("rewarded closed"); };
    rewarded_->LoadAd(AdRequest::Builder().Build());
  }
  // Held in members so that the ad asked for in one frame is still at hand when the show key goes
  // down in a later one.
  std::shared_ptr<InterstitialAd> interstitial_;
  std::shared_ptr<RewardedAd> rewarded_;
};

// Scenes and scripts know a type by the string given here, so renaming one means changing the JSON
// and the cases as well. Shared is no component; it is registered so that its statics can be
// named. RegisterUiTypes supplies the UI types the Ui scene uses, among them the real Button,
// which is distinct from TestButton.
void RegisterScriptTestTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  r.Register<Recorder>("Recorder");
  r.Register<AdProbe>("AdProbe");
  r.Register<Shared>("Shared");
  r.Register<Panel>("Panel");
  r.Register<TestButton>("TestButton");
  r.Register<Menu>("Menu");
  r.Register<BigMenu>("BigMenu");
  r.Register<PrefReader>("PrefReader");
  r.Register<Loader>("Loader");
  r.Register<KeyWatcher>("KeyWatcher");
  r.Register<Quitter>("Quitter");
}

// Gives the JSON of a TestButton with one binding to the menus object. The argument is pasted in
// as raw JSON, so "2" becomes the number 2 and a text would need its own quotes; null leaves the
// argument out. The raw literal ends just after the opening quote of the operation, and the code
// adds the closing one: Button("Open", "2") ends in "operation": "Open", "argument": 2}]}.
std::string Button(const char* op, const char* argument = nullptr) {
  return std::string(R"({"type": "TestButton", "onClick": [{"target": {"ref": "menus"},
      "component": "Menu", "operation": ")") +
         op + "\"" + (argument ? std::string(", \"argument\": ") + argument : "") + "}]}";
}

// Canvas/Garage/{Select, Label}, Canvas/Levels (off)/Select, Canvas/Close, Canvas/Twins/Twin x2,
// Menus/Inner, Reader, Keys, Far (at 3, 4, 0) and "Main Camera".
std::string MainScene() {
  // The cases depend on the exact make-up of this scene. Select occurs twice, once under the
  // inactive Levels, so the bare name is ambiguous; the two Twins share both name and binding, so
  // neither a path nor a handler tells them apart. There are six TestButtons, one more than a
  // message lists before its dots. Far lies 5 from Canvas, as 3 squared plus 4 squared is 5
  // squared. Adding or reordering objects changes the counts and lists in the expected messages.
  return R"({"objects": [
    {"id": "canvas", "name": "Canvas", "children": [
      {"id": "garage", "name": "Garage", "children": [
        {"id": "gselect", "name": "Select", "components": [)" +
         Button("Open", "2") + R"(]},
        {"id": "label", "name": "Label",
         "components": [{"type": "TestButton", "enabled": false}]}]},
      {"id": "levels", "name": "Levels", "active": false, "children": [
        {"id": "lselect", "name": "Select", "components": [)" +
         Button("Open", "3") + R"(]}]},
      {"id": "close", "name": "Close", "components": [{"type": "TestButton", "onClick": [
        {"target": {"ref": "menus"}, "component": "BigMenu", "operation": "Close"}]}]},
      {"id": "twins", "name": "Twins", "children": [
        {"id": "t1", "name": "Twin", "components": [)" +
         Button("Open", "5") + R"(]},
        {"id": "t2", "name": "Twin", "components": [)" +
         Button("Open", "5") + R"(]}]}]},
    {"id": "menus", "name": "Menus", "children": [{"id": "inner", "name": "Inner"}],
     "components": [{"type": "BigMenu"},
       {"type": "Panel", "target": {"ref": "garage"},
        "items": [{"ref": "gselect"}, {"ref": "levels"}, null],
        "count": 3, "speed": 2.5, "flag": true, "label": "hi", "numbers": [4, 5, 6]}]},
    {"id": "reader", "name": "Reader", "components": [{"type": "PrefReader"}]},
    {"id": "keys", "name": "Keys", "components": [
      {"type": "KeyWatcher", "key": "p", "pauses": true}, {"type": "Quitter"}]},
    {"id": "far", "name": "Far", "transform": {"position": [3, 4, 0]}},
    {"id": "cam", "name": "Main Camera"}]})";
}

// Makes the real UI Button, which answers touches, where Button() makes a TestButton. The text is
// wrapped in quotes here, so Clicks("play") passes the string play to Clicked and a tap logs
// "click play".
std::string Clicks(const char* what) {
  return std::string(R"({"type": "Button", "onClick": [{"target": {"ref": "rec"},
      "component": "Recorder", "operation": "Clicked", "argument": ")") +
         what + "\"}]}";
}

// Returns the bare list of bindings, to stand as the value of one EventTrigger event. No argument
// is written, since Down, Drag and Up take the data of the pointer event itself.
std::string Pointer(const char* op) {
  return std::string(R"([{"target": {"ref": "rec"}, "component": "Recorder", "operation": ")") +
         op + "\"}]";
}

// At 1920x1080 reference pixels (the fixture's screen is half that, so screen pixels are half):
// Play (760..1160, 440..640) with a Label; Pedal (100..300, 100..300) with pointer handlers;
// Toaster; a Bar image filled to 0.25 and a Volume slider at 3; a Hidden button, a Ghost under
// a CanvasGroup of alpha 0 (it still takes touches, so it lies away from Play), a Flat button of
// no size, and a Loose image under no Canvas; a full-screen Cover that takes every touch, off
// until key v.
std::string UiScene() {
  // Touches depend on the layout. Pedal is anchored at the lower left corner and its centre is
  // (200, 200) in reference pixels, so a tap there logs (100, 100) on the half-size screen. Cover
  // is the last child of Canvas and spans it, so once switched on it lies above Play and takes its
  // taps. Flat has no sizeDelta and so an empty rect, which a tap refuses; Volume has none either,
  // but its slider is just read.
  return R"({"objects": [
    {"id": "rec", "name": "Recorder", "components": [{"type": "Recorder", "cover": {"ref": "cover"}},
      {"type": "AdProbe"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "play", "name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
        {"type": "Image"}, )" +
         Clicks("play") + R"(], "children": [{"id": "label", "name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
          {"type": "Text", "text": "Play"}]}]},
      {"id": "pedal", "name": "Pedal", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100],
        "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "EventTrigger",
        "onPointerDown": )" +
         Pointer("Down") + R"(, "onDrag": )" + Pointer("Drag") + R"(, "onPointerUp": )" +
         Pointer("Up") + R"(}]},
      {"id": "toaster", "name": "Toaster", "components": [{"type": "RectTransform",
        "anchoredPosition": [600, 0], "sizeDelta": [100, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "rec"}, "component": "Recorder",
          "operation": "ShowToast", "argument": "Saved"}]}]},
      {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform",
        "anchoredPosition": [0, -400], "sizeDelta": [300, 20]},
        {"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.25}]},
      {"id": "volume", "name": "Volume", "components": [{"type": "RectTransform"},
        {"type": "Slider", "maxValue": 10, "value": 3}]},
      {"id": "hidden", "name": "Hidden", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}, )" +
         Clicks("hidden") + R"(]},
      {"id": "faded", "name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}],
       "children": [{"id": "ghost", "name": "Ghost", "components": [
        {"type": "RectTransform", "anchoredPosition": [-600, 0], "sizeDelta": [100, 100]},
        {"type": "Image"}, )" +
         Clicks("ghost") + R"(]}]},
      {"id": "flat", "name": "Flat", "components": [{"type": "RectTransform"}, {"type": "Image"},
        )" +
         Clicks("flat") +
         R"(]},
      {"id": "cover", "name": "Cover", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"},
        )" +
         Clicks("cover") +
         R"(]}]},
    {"id": "loose", "name": "Loose", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
}

// Logs "Boot start" and loads Main after 0.5 s.
constexpr const char* kBootScene = R"({"objects": [{"id": "boot", "name": "Boot",
    "components": [{"type": "Loader", "next": "Main", "delay": 0.5}]}]})";

// The outcome of one script. When the script could not be read, frames stays 0 and launched false,
// because no runner was ever made.
struct Played {
  int code = 0;
  std::string message;
  int64_t frames = 0;
  bool launched = false;
};

// A world with the scenes Main, Boot and Ui, the UI on a 960x540 screen, the simulated ad
// networks taking the touches while a full-screen ad shows (as the app wires them), an in-memory
// store, and a script read as "case.script".
class ScriptFixture {
 public:
  // The statics in Shared outlive a world: after an earlier case loaded Main, level would still be
  // 7 and home would refer to an object of that case's world. Without the reset the check that
  // level is 0 before launch would depend on which case ran before.
  ScriptFixture() {
    Shared::level = 0;
    Shared::home.Reset();
    world.WriteScene("Main", MainScene());
    world.WriteScene("Boot", kBootScene);
    world.WriteScene("Ui", UiScene());
    // Half of the 1920x1080 reference size, so that a mix-up between reference and screen pixels
    // shows up in the logged positions.
    ui.SetScreenSize(960, 540);
  }

  // Parses and runs one script, with first as the scene to start in and cap as an optional limit
  // on frames. The store, the log and the scene belong to the fixture's world, so a test can look
  // at them after the call.
  Played Play(const std::string& text, const std::string& first = "Main",
              std::optional<int64_t> cap = std::nullopt) {
    Script script;
    std::string error;
    // Parsing needs the registry because unknown types, unknown members and unfit fields are
    // reported while reading. Such an error returns here with code 2, before the game has started.
    // The parser is made without its second argument, and so refuses screenshot.
    if (!ScriptParser(world.engine().registry()).Parse(text, "case.script", script, error)) {
      return {2, error, 0, false};
    }
    // The scene is passed as a function, not loaded here: the runner calls it when the script
    // first needs a frame. That leaves room for the lines before it, such as pref, to act before
    // any Awake. The step is a sixtieth of a second, so wait 1 means 60 frames. Capturing by
    // reference is fine since Run ends before this call returns.
    ScriptRunner runner(world.engine(), world.systems().store(), script,
                        ScriptOptions{1.0 / 60.0, cap, {}}, [&] { return world.Load(first); });
    const ScriptResult result = runner.Run();
    // framesRun and launched are read after Run, when they hold the final values; the frame count
    // is filled in for failed scripts too.
    return {result.exitCode, result.message, runner.framesRun(), runner.launched()};
  }

  // Has to stay declared above ui and ads: members are initialised in the order of declaration,
  // and both references are taken from the world's systems.
  TestWorld world{RegisterScriptTestTypes};
  UISystem& ui = world.systems().ui();
  AdNetworkSystem& ads = world.systems().ads();
};

// One script with its expected end. An empty message alone does not mean success: the case whose
// first scene is Missing ends with code 2 and no message, so the code is compared as well.
struct Case {
  const char* why;
  const char* script;
  int code;
  const char* message;  // the exact failure line; empty when the script holds
  // Kept last with a default, so that a case starting in Main can leave it out and the others add
  // "Boot" or "Ui" at the end.
  const char* first = "Main";
};

const Case kCases[] = {
    // Every target form, resolving.
    {"a path from a root", "frames 1\nexpect active Canvas/Garage/Select", 0, ""},
    {"a path to an inactive object", "frames 1\nexpect inactive Canvas/Levels/Select", 0, ""},
    {"a unique name", "frames 1\nexpect active Label", 0, ""},
    {"a quoted name with a blank", "frames 1\nexpect active \"Main Camera\"", 0, ""},
    {"@Type finds a derived type", "frames 1\nexpect active @Menu\nexpect near @Menu Menus 0", 0,
     ""},
    {"@Type.field", "frames 1\nexpect near @Panel.target Canvas/Garage 0", 0, ""},
    {"@Type.field[N]", "frames 1\nexpect inactive @Panel.items[1]", 0, ""},
    {"a static field, then a child by name", "frames 1\nexpect active @Shared.home/Select", 0, ""},
    {"child steps by name and number",
     "frames 1\nexpect active @Panel.items[0]\nexpect near Canvas/#0/#0 @Panel.items[0] 0\n"
     "expect active @Menu/#0\nexpect near @Menu/Inner Menus/Inner 0",
     0, ""},
    {"a handler bound through a derived type", "frames 1\nexpect near @Menu.Close Canvas/Close 0",
     0, ""},
    {"a handler with its argument", "frames 1\nexpect near @Menu.Open(2) Canvas/Garage/Select 0", 0,
     ""},

    // Targets that do not resolve, or resolve to several.
    {"no such root", "frames 1\nexpect active Nope/Select", 1,
     "case.script:2: expected an object at Nope/Select but found no root object named \"Nope\""},
    {"no such child", "frames 1\nexpect active Canvas/Garage/Nope", 1,
     "case.script:2: expected an object at Canvas/Garage/Nope but found no child \"Nope\" of "
     "Canvas/Garage"},
    {"a path to two objects", "frames 1\nexpect active Canvas/Twins/Twin", 1,
     "case.script:2: expected one object at Canvas/Twins/Twin but found 2: Canvas/Twins/Twin, "
     "Canvas/Twins/Twin"},
    {"no object of that name", "frames 1\nexpect active Nope", 1,
     "case.script:2: expected one object named \"Nope\" but found none"},
    {"a name of two objects, one inactive", "frames 1\nexpect active Select", 1,
     "case.script:2: expected one object named \"Select\" but found 2: Canvas/Garage/Select, "
     "Canvas/Levels/Select"},
    {"no instance of the type", "frames 1\nexpect active @Loader", 1,
     "case.script:2: expected one Loader but found none"},
    {"six instances, five listed", "frames 1\nexpect active @TestButton", 1,
     "case.script:2: expected one TestButton but found 6: Canvas/Garage/Select, "
     "Canvas/Garage/Label, Canvas/Levels/Select, Canvas/Close, Canvas/Twins/Twin, ..."},
    {"a null reference", "frames 1\nexpect active @Panel.items[2]", 1,
     "case.script:2: expected @Panel.items[2] to refer to an object but found null"},
    {"an element past the end", "frames 1\nexpect active @Panel.items[5]", 1,
     "case.script:2: expected @Panel.items[5] (an element of Panel.items) but found only 3 "
     "elements"},
    {"a child number past the end", "frames 1\nexpect active @Panel/#1", 1,
     "case.script:2: expected an object at @Panel/#1 but found no child #1 of Menus"},
    {"a handler on two active controls", "frames 1\nexpect active @Menu.Open(5)", 1,
     "case.script:2: expected one active control bound to Menu.Open(5) but found 2: "
     "Canvas/Twins/Twin, Canvas/Twins/Twin"},
    {"a handler on an inactive control only", "frames 1\nexpect active @Menu.Open(3)", 1,
     "case.script:2: expected one active control bound to Menu.Open(3) but found none (inactive "
     "ones: 1: Canvas/Levels/Select)"},
    {"a handler without argument matches every argument", "frames 1\nexpect active @Menu.Open", 1,
     "case.script:2: expected one active control bound to Menu.Open but found 3: "
     "Canvas/Garage/Select, Canvas/Twins/Twin, Canvas/Twins/Twin"},

    // Checks that hold and checks that fail.
    {"scene, enabled, disabled, fields, near",
     "frames 1\nexpect scene Main\nexpect enabled @Panel Panel\nexpect disabled Label TestButton\n"
     "expect field @Panel.count 3\nexpect field @Panel.speed 2.5\nexpect field @Panel.flag true\n"
     "expect field @Panel.label \"hi\"\nexpect field @Panel.numbers[2] 6\n"
     "expect field @Panel.speed 2.6 0.2\nexpect near Far Canvas 5",
     0, ""},
    {"another scene", "frames 1\nexpect scene Boot", 1,
     "case.script:2: expected scene Boot but found Main"},
    {"inactive through a parent", "frames 1\nexpect active Canvas/Levels/Select", 1,
     "case.script:2: expected Canvas/Levels/Select active but found Canvas/Levels/Select "
     "inactive (Canvas/Levels is switched off)"},
    {"a disabled component", "frames 1\nexpect enabled Label TestButton", 1,
     "case.script:2: expected Label with its TestButton enabled but found it disabled"},
    {"a missing component", "frames 1\nexpect enabled Label Panel", 1,
     "case.script:2: expected Label with its Panel enabled but found Canvas/Garage/Label with no "
     "Panel"},
    {"a float outside its tolerance", "frames 1\nexpect field @Panel.speed 2.4 0.05", 1,
     "case.script:2: expected @Panel.speed = 2.4 (within 0.05) but found 2.5"},
    {"a text field", "frames 1\nexpect field @Panel.label \"ho\"", 1,
     "case.script:2: expected @Panel.label = \"ho\" but found \"hi\""},
    {"too far apart", "frames 1\nexpect near Far Canvas 4.5", 1,
     "case.script:2: expected Far within 4.5 m of Canvas but found 5 m apart ((3, 4, 0) and (0, "
     "0, 0))"},
    {"stored values",
     "pref int coins 5\npref float vol 0.5\nexpect pref int coins 5\n"
     "expect pref float vol 0.52 0.05\nexpect pref absent nope",
     0, ""},
    {"a stored value of the other type", "pref float vol 0.5\nexpect pref int vol 1", 1,
     "case.script:2: expected an int 1 under \"vol\" but found a float 0.5"},
    {"a stored value that should be absent", "pref int coins 5\nexpect pref absent coins", 1,
     "case.script:2: expected no stored value under \"coins\" but found an int 5"},
    {"the time scale, through a key", "frames 1\nexpect timescale 1\nkey p\nexpect timescale 0", 0,
     ""},
    {"the time scale, failing", "frames 1\nexpect timescale 0.5", 1,
     "case.script:2: expected time scale 0.5 but found 1"},

    // Keys: down in one frame, up in the next; hold and letgo.
    {"a key", "frames 1\nkey p\nexpect log \"p down at frame 1\"\nexpect log \"p up at frame 2\"",
     0, ""},
    {"a held key",
     "hold p\nframes 3\nletgo p\nframes 1\nexpect log \"p down at frame 0\"\n"
     "expect log \"p up at frame 3\"",
     0, ""},

    // The log's reading point.
    {"log lines in order, and a regex",
     "frames 1\nexpect loglike \"Boot st.*\"\nwait 0.6\n"
     "expect scene Main\nexpect nolog \"Boot start\"",
     0, "", "Boot"},
    {"a line already read", "frames 1\nexpect log \"Boot start\"\nexpect log \"Boot start\"", 1,
     "case.script:3: expected a log line \"Boot start\" from line 2 of the log but found none "
     "among the 0 lines written since",
     "Boot"},
    {"lines out of order",
     "key p\nkey p\nexpect log \"p up at frame 3\"\n"
     "expect log \"p down at frame 2\"",
     1,
     "case.script:4: expected a log line \"p down at frame 2\" from line 5 of the log but found "
     "none among the 0 lines written since"},
    {"a regex matches whole lines only", "frames 1\nexpect loglike \"Boot\"", 1,
     "case.script:2: expected a log line matching \"Boot\" from line 1 of the log but found none "
     "among the 1 line written since, the last being \"Boot start\"",
     "Boot"},
    {"nolog sees lines after the point", "frames 1\nexpect nolog \"Boot start\"", 1,
     "case.script:2: expected no log line \"Boot start\" from line 1 of the log but found it at "
     "line 1",
     "Boot"},
    {"mark skips what was written",
     "frames 1\nmark\nexpect nolog \"Boot start\"\n"
     "expect log \"Boot start\"",
     1,
     "case.script:4: expected a log line \"Boot start\" from line 2 of the log but found none "
     "among the 0 lines written since",
     "Boot"},

    // until: checked before each frame, fails with what it last found.
    {"until a load", "until 1 scene Main\nexpect log \"Boot start\"", 0, "", "Boot"},
    {"until times out", "until 0.2 scene Main", 1,
     "case.script:1: expected scene Main within 0.2 s but found Boot", "Boot"},
    {"until an object appears", "until 0.1 active @Panel", 1,
     "case.script:1: expected one Panel within 0.1 s but found none", "Boot"},

    // Lines before the first frame act before launch.
    {"a stored value before launch is seen by Awake",
     "pref int coins 50\nframes 1\nexpect field @PrefReader.seen 50", 0, ""},
    {"a stored value after launch is not",
     "frames 1\npref int coins 50\n"
     "expect field @PrefReader.seen 50",
     1, "case.script:3: expected @PrefReader.seen = 50 but found -1"},
    {"nothing is loaded before the first frame", "expect scene Main", 1,
     "case.script:1: expected scene Main but found no scene loaded yet"},
    {"a static needs no instance",
     "expect field @Shared.level 0\nframes 1\n"
     "expect field @Shared.level 7",
     0, ""},

    // let and substitution.
    {"values from a field, an int and a bool",
     "frames 1\nlet n field @Panel.count\nlet f field @Panel.flag\n"
     "expect field @Panel.count $n\nexpect field @Panel.numbers[$(n-1)] 6\n"
     "expect field @Panel.flag $f\nexpect active Canvas/#$(n-3)/Select",
     0, ""},
    {"float arithmetic and a stored value",
     "let s 0.25\npref int coins 7\nlet c pref int coins\nexpect pref int coins $c\n"
     "frames 1\nexpect field @Panel.speed $(s+2.25)\nexpect log \"p down at frame $$c\"\n",
     1,
     "case.script:7: expected a log line \"p down at frame $c\" from line 1 of the log but found "
     "none among the 0 lines written since"},
    {"a substituted value that fails",
     "frames 1\nlet n field @Panel.count\n"
     "expect field @Panel.count $(n+1)",
     1, "case.script:3: expected @Panel.count = 4 but found 3"},
    {"a field before launch", "let n field @Panel.count", 1,
     "case.script:1: expected one Panel but found none"},
    {"a stored value that is not there", "let c pref int coins", 1,
     "case.script:1: expected an int under \"coins\" but found no stored value"},
    {"a value that is bad only when it runs", "let n -2\nframes $n", 1,
     "case.script:2: expected a whole number of frames >= 0 but found \"-2\""},

    // The cap and quitting.
    {"a key that quits needs no release frame", "frames 1\nkey q\nexpect log \"quitting\"", 0, ""},
    {"a frame after quitting", "frames 1\nkey q\nwait 0.1", 1,
     "case.script:3: expected the game to run another frame but found that it had quit after 2 "
     "frames"},
    {"a first scene that cannot load", "frames 1", 2, "", "Missing"},

    // Read errors: the file, the line, what is wrong.
    {"an unknown command after comments and blanks", "# a comment\n\nframes 1\n   \njump 3", 2,
     "case.script:5: unknown command \"jump\""},
    {"a missing argument", "wait", 2,
     "case.script:1: wrong number of arguments; usage: wait SECONDS"},
    {"too many arguments", "expect near A B", 2,
     "case.script:1: wrong number of arguments; usage: expect near TARGET TARGET METRES"},
    {"a bad number", "wait soon", 2,
     "case.script:1: expected seconds as a number >= 0 but found \"soon\""},
    {"a wait past the longest", "wait 1e7", 2,
     "case.script:1: expected seconds from 0 to 1000000 but found \"1e7\""},
    {"until with the word expect", "until 3 expect scene Main", 2,
     "case.script:1: until takes a check without the word expect, as in: until 10 scene NAME"},
    {"a negative frame count", "frames -1", 2,
     "case.script:1: expected a whole number of frames >= 0 but found \"-1\""},
    {"an unknown key", "key kaboom", 2,
     "case.script:1: unknown key \"kaboom\" (keys: escape, return, space, up, a ... z, 0 ... 9, "
     "f1 ...)"},
    {"an unknown type", "expect active @Nope", 2,
     "case.script:1: unknown component type \"Nope\" in @Nope"},
    {"an unknown member", "expect active @Panel.nope/Label", 2,
     "case.script:1: Panel has no field or operation \"nope\""},
    {"a value field as a target", "expect active @Panel.count", 2,
     "case.script:1: Panel.count is an int field, not a reference to an object"},
    {"an array without its element", "expect active @Panel.items", 2,
     "case.script:1: Panel.items is an array: name an element, as in @Panel.items[0]"},
    {"an unknown name", "frames $n", 2,
     "case.script:1: unknown name $n (set it with an earlier \"let n VALUE\")"},
    {"a name set later", "frames $(n+1)\nlet n 1", 2,
     "case.script:1: unknown name $n (set it with an earlier \"let n VALUE\")"},
    {"arithmetic on a bool", "let f field @Panel.flag\nframes $(f+1)", 2,
     "case.script:2: $(f+1): f holds a bool, not a number"},
    {"a number for a bool field", "expect field @Panel.flag 3", 2,
     "case.script:1: expected true or false for @Panel.flag but found \"3\""},
    {"an unquoted text", "expect field @Panel.label hi", 2,
     "case.script:1: expected the text in double quotes but found hi"},
    {"an unclosed quote", "expect log \"abc", 2,
     "case.script:1: a text in double quotes has no closing quote"},
    {"an unknown escape", "expect log \"a\\q\"", 2,
     "case.script:1: unknown escape \\q in a text (use \\n, \\\" or \\\\)"},
    {"a bad regular expression", "expect loglike \"a((\"", 2,
     "case.script:1: bad regular expression \"a((\": Mismatched '(' and ')' in regular "
     "expression"},
    {"a drive-to without its goal", "frames 1\ndrive-to", 2,
     "case.script:2: wrong number of arguments; usage: drive-to TARGET [TIMEOUT]"},
    {"a walk-to with a bad timeout", "walk-to Canvas/Close soon", 2,
     "case.script:1: expected seconds as a number >= 0 but found \"soon\""},
    {"a screenshot headless, where there is no frame", "frames 1\nscreenshot shot.png", 2,
     "case.script:2: \"screenshot\" needs the window; run the script without --headless"},
    {"a drag without its movement", "drag Pedal 10", 2,
     "case.script:1: wrong number of arguments; usage: drag TARGET DX DY [SECONDS]"},
    {"a failure without its message", "ads primary nofill", 2,
     "case.script:1: ads primary nofill needs its failures' message in double quotes (not empty), "
     "as in: ads primary nofill \"No ad right now\""},
    {"an unknown fill mode", "ads primary sometimes", 2,
     "case.script:1: expected fill, nofill or fail after ads primary but found \"sometimes\""},
    {"a secondary failure without its message", "ads secondary fail", 2,
     "case.script:1: ads secondary fail needs its failures' message in double quotes (not empty), "
     "as in: ads secondary fail \"No ad right now\""},
    {"an unknown kind of ad", "until 1 ad banner", 2,
     "case.script:1: expected interstitial, rewarded or secondary after ad but found \"banner\""},

    // Pointers go through the input, so the UI routes them as real touches. The screen is
    // 960x540: half the reference pixels.
    {"a tap is down in one frame and up in the next",
     "frames 1\ntap Canvas/Pedal\ntap Canvas/Play\nexpect log \"down #0 at (100, 100) frame 1\"\n"
     "expect log \"up #0 at (100, 100) frame 2\"\nexpect log \"click play\"",
     0, "", "Ui"},
    {"a panel on top takes the tap",
     "frames 1\nkey v\ntap Canvas/Play\nexpect log \"click cover\"\nexpect nolog \"click play\"", 0,
     "", "Ui"},
    {"a tap on an inactive control", "frames 1\ntap Canvas/Hidden", 1,
     "case.script:2: expected Canvas/Hidden active and visible but found Canvas/Hidden inactive",
     "Ui"},
    {"a tap on a control its group hides", "frames 1\ntap Ghost", 1,
     "case.script:2: expected Ghost active and visible but found Canvas/Faded/Ghost hidden by a "
     "CanvasGroup whose alpha is 0",
     "Ui"},
    {"a tap on a control of no size", "frames 1\ntap Flat", 1,
     "case.script:2: expected Flat active and visible but found Canvas/Flat with an empty rect",
     "Ui"},
    {"a tap on an image under no canvas", "frames 1\ntap Loose", 1,
     "case.script:2: expected Loose active and visible but found Loose under no Canvas", "Ui"},
    {"a held press, and a second pointer beside it",
     "frames 1\npress Canvas/Pedal\nframes 2\ntap Canvas/Pedal\nrelease Canvas/Pedal\nframes 1\n"
     "expect log \"down #0 at (100, 100) frame 1\"\nexpect log \"down #1 at (100, 100) frame 3\"\n"
     "expect log \"up #1 at (100, 100) frame 4\"\nexpect log \"up #0 at (100, 100) frame 5\"",
     0, "", "Ui"},
    {"a release names the target as its press did", "frames 1\npress Canvas/Pedal\nrelease Pedal",
     1,
     "case.script:3: expected Pedal pressed by an earlier press line but found no press of it "
     "(pressed: Canvas/Pedal)",
     "Ui"},
    {"a press of a control still pressed", "frames 1\npress Pedal\npress Pedal", 1,
     "case.script:3: expected Pedal not pressed yet but found it pressed on line 2 and not "
     "released",
     "Ui"},
    {"a drag moves evenly over its frames, in reference pixels",
     "frames 1\ndrag Pedal 30 -60 0.05\nexpect log \"down #0 at (100, 100) frame 1\"\n"
     "expect log \"drag #0 at (105, 90) d(5, -10) frame 2\"\n"
     "expect log \"drag #0 at (110, 80) d(5, -10) frame 3\"\n"
     "expect log \"drag #0 at (115, 70) d(5, -10) frame 4\"\n"
     "expect log \"up #0 at (115, 70) frame 5\"",
     0, "", "Ui"},

    // What the UI shows.
    {"labels, fills and sliders",
     "frames 1\nexpect text Canvas/Play/Label \"Play\"\nexpect textlike Label \"P(la|re)y\"\n"
     "expect fill Bar 0.25\nexpect fill Bar 0.3 0.06\nexpect slider Volume 3\n"
     "until 1 text Label \"Play\"",
     0, "", "Ui"},
    {"a label showing another text", "frames 1\nexpect text Label \"Pause\"", 1,
     "case.script:2: expected Label showing \"Pause\" but found \"Play\"", "Ui"},
    {"a regex matches the whole label only", "frames 1\nexpect textlike Label \"Pla\"", 1,
     "case.script:2: expected Label showing text matching \"Pla\" but found \"Play\"", "Ui"},
    {"a fill outside its tolerance", "frames 1\nexpect fill Bar 0.5", 1,
     "case.script:2: expected Bar with fill 0.5 (within 0.001) but found 0.25", "Ui"},
    {"a slider value, until it times out", "frames 1\nuntil 0.1 slider Volume 4 0.5", 1,
     "case.script:2: expected Volume with slider value 4 (within 0.5) within 0.1 s but found 3",
     "Ui"},
    {"a check of a component the object lacks", "frames 1\nexpect text Bar \"x\"", 1,
     "case.script:2: expected Bar with a Text but found Canvas/Bar with no Text", "Ui"},

    // The simulated ad networks.
    {"no fill, with the script's message",
     "ads primary nofill \"Nothing today\"\nframes 1\nkey i\n"
     "until 1 log \"interstitial failed: Nothing today\"",
     0, "", "Ui"},
    {"a failure, then fill again",
     "ads primary fail \"Timed out\"\nframes 1\nkey i\nuntil 1 log \"interstitial failed: Timed "
     "out\"\nads primary fill\nkey i\nuntil 1 log \"interstitial loaded\"",
     0, "", "Ui"},
    {"a full-screen ad takes the touches until closed",
     "frames 1\nkey i\nuntil 1 log \"interstitial loaded\"\nexpect noad\nkey o\n"
     "expect ad interstitial\ntap Canvas/Play\nexpect nolog \"click play\"\nads close\n"
     "expect noad\nuntil 0.1 log \"interstitial closed\"\ntap Canvas/Play\n"
     "expect log \"click play\"",
     0, "", "Ui"},
    {"a rewarded ad watched to its end pays",
     "frames 1\nkey r\nuntil 1 log \"rewarded loaded\"\nkey w\nexpect ad rewarded\nads watch\n"
     "expect noad\nuntil 0.1 log \"earned credits\"\nexpect log \"rewarded closed\"",
     0, "", "Ui"},
    {"watching with nothing showing", "frames 1\nads watch", 1,
     "case.script:2: expected a full-screen ad showing but found none", "Ui"},
    {"an ad expected, none showing", "frames 1\nexpect ad rewarded", 1,
     "case.script:2: expected a rewarded ad showing but found no full-screen ad showing", "Ui"},
    {"no ad expected, one showing",
     "frames 1\nkey i\nuntil 1 log \"interstitial loaded\"\nkey o\nexpect noad", 1,
     "case.script:5: expected no full-screen ad showing but found an interstitial ad showing",
     "Ui"},
    {"a toast counts until the next mark",
     "frames 1\ntap Toaster\nexpect toast \"Saved\"\nmark\nexpect toast \"Saved\"", 1,
     "case.script:5: expected a toast \"Saved\" after the last mark but found no toast", "Ui"},
    {"another toast", "frames 1\ntap Toaster\nexpect toast \"Lost\"", 1,
     "case.script:3: expected a toast \"Lost\" since the start of the run but found 1 other "
     "toast: \"Saved\"",
     "Ui"},
};

TEST(ScriptTest, CasesEndWithTheirCodeAndMessage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // A new world for each case, since a script may quit the game, leave values in the store, stop
    // time or change how the ad networks answer, and none of that may reach the next case.
    ScriptFixture fixture;
    const Played played = fixture.Play(c.script, c.first);
    // Both checks are EXPECT, so a wrong code does not hide the message, and the remaining cases
    // still run.
    EXPECT_EQ(played.code, c.code);
    EXPECT_EQ(played.message, c.message);
  }
}

// The frame count is checked for failing scripts too, so a timeout that comes a frame late is
// noticed.
struct FrameCase {
  const char* script;
  int64_t frames;  // frames the script runs
  const char* first = "Main";
  int code = 0;  // 1: the script fails, after those frames
};

TEST(ScriptTest, CommandsRunTheFramesTheirTimeAsksFor) {
  // At 60 frames a second wait 0.01 is 0.6 of a frame and is rounded up to 1. An until checks
  // before each frame: for scene Main the first check finds nothing loaded, one frame runs, the
  // second check holds, so 1. With 0 seconds it fails before any frame. Key and tap take two
  // frames, down and up, while hold, letgo, press and release take none of their own and show in
  // the next frame run. A drag without a time moves for 0.25 s, which is 15 frames between its
  // down and its up.
  const FrameCase cases[] = {
      {"wait 1", 60},
      {"wait 0.5", 30},
      {"wait 0.01", 1},
      {"wait 0", 0},
      {"frames 7", 7},
      {"key a", 2},
      {"until 1 scene Main", 1},
      {"until 1 scene Nowhere", 60, "Main", 1},  // times out after its second, not a frame later
      {"until 0 scene Nowhere", 0, "Main", 1},
      {"hold a\nletgo a", 0},
      {"frames 1\ntap Pedal", 3, "Ui"},
      {"frames 1\npress Pedal\nrelease Pedal", 1, "Ui"},
      {"frames 1\ndrag Pedal 10 0", 1 + 1 + 15 + 1, "Ui"},  // down, moves over 0.25 s, up
      {"frames 1\ndrag Pedal 10 0 0", 1 + 3, "Ui"},         // a move frame at the least
      {"frames 1\nads primary fail \"x\"", 1, "Ui"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptFixture fixture;
    const Played played = fixture.Play(c.script, c.first);
    // The message is not compared in this test, so it is printed when the code is wrong; without
    // it there would be no sign of which line failed.
    EXPECT_EQ(played.code, c.code) << played.message;
    EXPECT_EQ(played.frames, c.frames);
  }
}

TEST(ScriptTest, AScriptWithoutFramesNeverLaunches) {
  ScriptFixture fixture;
  // Storing a value and reading it back needs no frame, so the script can hold with the game not
  // started. The null scene afterwards shows that the load function given to the runner was not
  // called.
  const Played played = fixture.Play("pref int coins 3\nexpect pref int coins 3");
  EXPECT_EQ(played.code, 0) << played.message;
  EXPECT_FALSE(played.launched);
  EXPECT_EQ(fixture.world.engine().activeScene(), nullptr);
}

TEST(ScriptTest, TheFrameCapEndsTheRun) {
  ScriptFixture fixture;
  const Played played = fixture.Play("frames 4\nwait 1", "Main", 10);
  EXPECT_EQ(played.code, 1);
  EXPECT_EQ(played.message,
            "case.script:2: expected the script to end within 10 frames (--frames 10) but found "
            "this line still running");
  EXPECT_EQ(played.frames, 10);
}

// In the window `screenshot` takes one file name, kept as written; headless the same line is
// refused (see the table above).
TEST(ScriptTest, AScreenshotInTheWindowNamesOneFile) {
  ScriptFixture fixture;
  // The second argument says that the script is to run in the window, which makes screenshot a
  // legal command. The line is parsed and not run, so no picture is taken.
  const ScriptParser window(fixture.world.engine().registry(), true);
  struct Case {
    const char* line;
    const char* file;   // the file kept; empty when the line is refused
    const char* error;  // for a refused line
  };
  // Each element spells out Case because a braced list in a range-based for cannot work out its
  // element type from bare inner braces.
  for (const Case& c :
       {Case{"screenshot shots/menu.png", "shots/menu.png", ""},
        Case{"screenshot \"with blank.png\"", "with blank.png", ""},
        Case{"screenshot", "", "wrong number of arguments; usage: screenshot FILE"},
        Case{"screenshot a.png b.png", "", "wrong number of arguments; usage: screenshot FILE"},
        Case{"screenshot \"\"", "", "expected a file name for the PNG but found \"\""}}) {
    SCOPED_TRACE(c.line);
    ScriptCommand command;
    std::string error;
    // ParseLine is given a single line with no file name or number, so its errors come without the
    // case.script:1: prefix seen in the large table.
    const bool parsed = window.ParseLine(c.line, command, error);
    // The first character of file is compared with the terminating zero, so a row with an empty
    // file name is one that must be refused.
    EXPECT_EQ(parsed, *c.file != 0);
    if (parsed) {
      EXPECT_EQ(command.kind, CommandKind::Screenshot);
      // std::get throws if the command holds arguments of another kind. The kind is checked first
      // so that such a mismatch is reported before the exception ends the test.
      EXPECT_EQ(std::get<ScreenshotArgs>(command.args).file, c.file);
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
}

// What would not fit is refused as the script is read: a regex the library would recurse too
// deep to compile, a line or token too long to show; the messages show a cut copy.
TEST(ScriptTest, ReadingRefusesWhatWouldNotFit) {
  // Wraps one letter in depth pairs of parentheses: nest(2) is ((a)), and the length is twice the
  // depth plus 1. nest(257) is thus 515 characters, under the limit of 1000, so it trips the limit
  // on groups and not the one on length.
  const auto nest = [](size_t depth) {
    return std::string(depth, '(') + "a" + std::string(depth, ')');
  };
  // Messages keep the first 80 characters of a long text and add three dots. A nest deeper than 80
  // starts with 80 opening parentheses, so its cut copy shows no letter and no closing one.
  const std::string cutNest = std::string(80, '(') + "...";
  const std::string word(200, 'w');
  const std::string cutWord = std::string(80, 'w') + "...";
  // Holds std::string where the large table holds const char*, because these scripts and messages
  // are put together at run time and need an owner.
  struct Case {
    std::string why;
    std::string script;
    std::string message;  // the exact error; empty when the script is read
  };
  // Limits are tested at the last size allowed and the first one refused. In the class case the
  // three parentheses inside brackets and the escaped one are plain characters; counted as groups
  // they would bring 255 to 259. Nesting of 50000 is reported as a long line, so the line length
  // is checked first: 16 characters of command and quote, 100001 of regex and a closing quote make
  // 100018. The unknown type is cut to 80 characters with its @ counted, hence 79 letters. The
  // library's own error text is asked for, not written out.
  const Case cases[] = {
      {"groups nested to the limit", "expect loglike \"" + nest(256) + "\"", ""},
      {"a class and escapes do not nest", "expect loglike \"[(((]\\\\(" + nest(255) + "\"", ""},
      {"groups nested past the limit", "expect loglike \"" + nest(257) + "\"",
       "case.script:1: a regular expression may nest at most 256 groups but found 257: \"" +
           cutNest + "\""},
      {"a textlike nested past the limit", "frames 1\nexpect textlike Label \"" + nest(300) + "\"",
       "case.script:2: a regular expression may nest at most 256 groups but found 300: \"" +
           cutNest + "\""},
      {"a regex past its length", "expect loglike \"" + std::string(1001, 'a') + "\"",
       "case.script:1: a regular expression may be at most 1000 characters long but found 1001: "
       "\"" +
           std::string(80, 'a') + "...\""},
      {"a bad long regex", "expect loglike \"" + std::string(100, 'a') + "(\"",
       "case.script:1: bad regular expression \"" + std::string(80, 'a') +
           "...\": " + std::regex_error(std::regex_constants::error_paren).what()},
      {"nesting far past every limit", "expect loglike \"" + nest(50000) + "\"",
       "case.script:1: a line may be at most 16384 characters long but found 100018"},
      {"a line at its length", "#" + std::string(16383, ' '), ""},
      {"a line past its length", "frames 1\n#" + std::string(16384, ' '),
       "case.script:2: a line may be at most 16384 characters long but found 16385"},
      {"a long unknown command", word, "case.script:1: unknown command \"" + cutWord + "\""},
      {"a long quoted seconds", "wait \"" + word + "\"",
       "case.script:1: expected seconds as a number >= 0 but found \"" + cutWord + "\""},
      {"a long unquoted text", "expect log " + word,
       "case.script:1: expected the log line in double quotes but found " + cutWord},
      {"a long unknown type", "expect active @" + word,
       "case.script:1: unknown component type \"" + cutWord + "\" in @" + std::string(79, 'w') +
           "..."},
      {"a token at the length, whole", "key " + std::string(80, 'k'),
       "case.script:1: unknown key \"" + std::string(80, 'k') +
           "\" (keys: escape, return, space, up, a ... z, 0 ... 9, f1 ...)"},
  };
  // One fixture serves every case here, as nothing is run: the parser just reads the world's type
  // registry. Script and error are made anew in each pass, so nothing is left over from the case
  // before.
  ScriptFixture fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Script script;
    std::string error;
    const bool read = ScriptParser(fixture.world.engine().registry())
                          .Parse(c.script, "case.script", script, error);
    EXPECT_EQ(read, c.message.empty());
    // Checked for accepted scripts as well, where message is empty: a script that is read must
    // leave no error text behind.
    EXPECT_EQ(error, c.message);
  }
}

// The file is read by pieces and refused one byte past its cap, never read to its end.
TEST(ScriptTest, AFilePastTheSizeCapIsRefused) {
  ScriptFixture fixture;
  ScriptParser parser(fixture.world.engine().registry());
  Script script;
  std::string error;
  const auto big = fixture.world.dir() / "big.script";
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the file is resized. The one line is a valid script, so its content gives no other
  // ground for refusal.
  std::ofstream(big, std::ios::binary) << "frames 1\n";
  // Growing a file this way fills the new part with zero bytes and saves writing them out. One
  // byte over the cap is the smallest size that must be refused.
  std::filesystem::resize_file(big, ScriptParser::kMaxFileSize + 1);
  EXPECT_FALSE(parser.ParseFile(big, script, error));
  EXPECT_EQ(error, big.string() + ": cannot be read (larger than 16 MB)");
}

TEST(ScriptTest, AFileThatCannotBeReadIsNamed) {
  ScriptFixture fixture;
  ScriptParser parser(fixture.world.engine().registry());
  Script script;
  std::string error;
  // A path that is not created, in the world's own directory. The error gives the full path and no
  // line number, since no line was read.
  const auto missing = fixture.world.dir() / "none.script";
  EXPECT_FALSE(parser.ParseFile(missing, script, error));
  EXPECT_EQ(error, missing.string() + ": cannot be read (no such file, or no permission)");

  const auto crlf = fixture.world.dir() / "crlf.script";
  std::ofstream(crlf, std::ios::binary) << "frames 1\r\n\r\nwait x\r\n";
  EXPECT_FALSE(parser.ParseFile(crlf, script, error));
  EXPECT_EQ(error, crlf.string() + ":3: expected seconds as a number >= 0 but found \"x\"");
}

}  // namespace
}  // namespace busline::test

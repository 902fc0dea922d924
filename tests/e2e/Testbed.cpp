// The game's program with a few components of the test bed's own, so that the end-to-end scripts
// in this folder run over small scenes of their own through the real command line.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TestVfs.h"
#include "ads/AdsPluginScript.h"
#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace busline::testbed {
namespace {

// Logs `awakeMessage` in Awake and `message` in Start.
class StartLogger : public Behaviour {
 public:
  std::string awakeMessage;  // the line logged in Awake; empty for none
  std::string message;       // the line logged in Start
  void Awake() override {
    if (!awakeMessage.empty()) Log::Write(awakeMessage);
  }
  void Start() override { Log::Write(message); }
  static void Describe(TypeInfo<StartLogger>& t) {
    t.field("awakeMessage", &StartLogger::awakeMessage).field("message", &StartLogger::message);
  }
};

// Loads `next` `delay` game seconds after its Start, through a scheduled call.
class DelayedLoader : public Behaviour {
 public:
  std::string next;  // scene name
  float delay = 1;   // seconds
  void Start() override { Invoke("Go", delay); }
  void Go() { SceneManager::LoadScene(next); }
  static void Describe(TypeInfo<DelayedLoader>& t) {
    t.field("next", &DelayedLoader::next)
        .field("delay", &DelayedLoader::delay)
        .method("Go", &DelayedLoader::Go);
  }
};

// The menu the buttons call; the back key shows or hides `secret`.
class TestbedMenu : public Behaviour {
 public:
  std::vector<Ref<GameObject>> buttons;  // the menu's controls, in order
  Ref<GameObject> secret;                // toggled by the back key
  int opened = 0;                        // the last page opened; 0 for none

  void Open(int page) {
    opened = page;
    Log::Write("opened " + std::to_string(page));
  }
  void Update() override {
    if (!Input::GetKeyDown(Key::Escape)) return;
    secret.With([](GameObject& o) { o.SetActive(!o.activeSelf()); });
  }
  static void Describe(TypeInfo<TestbedMenu>& t) {
    t.field("buttons", &TestbedMenu::buttons)
        .field("secret", &TestbedMenu::secret)
        .field("opened", &TestbedMenu::opened)
        .method("Open", &TestbedMenu::Open);
  }
};

// Reads the stored coins when it wakes and shows them on `label`; the c key adds 10.
class CoinReader : public Behaviour {
 public:
  int seen = 0;     // the stored coins at Awake
  Ref<Text> label;  // shows "coins: N"
  void Awake() override {
    seen = Prefs::GetInt("coins", 0);
    Log::Write("coins at awake: " + std::to_string(seen));
    Show(seen);
  }
  void Update() override {
    if (!Input::GetKeyDown(Key::C)) return;
    const int coins = Prefs::GetInt("coins", 0) + 10;
    Prefs::SetInt("coins", coins);
    Show(coins);
  }
  static void Describe(TypeInfo<CoinReader>& t) {
    t.field("seen", &CoinReader::seen).field("label", &CoinReader::label);
  }

 private:
  void Show(int coins) {
    label.With([coins](Text& t) { t.text = "coins: " + std::to_string(coins); });
  }
};

// A screen's way to the run-wide ad manager, which a scene's bindings cannot name.
class AdsCaller : public Behaviour {
 public:
  void ShowRewarded() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowRewardedAd();
  }
  static void Describe(TypeInfo<AdsCaller>& t) {
    t.method("ShowRewarded", &AdsCaller::ShowRewarded);
  }
};

void RegisterTestbedTypes(TypeRegistry& r) {
  r.Register<StartLogger>("StartLogger");
  r.Register<DelayedLoader>("DelayedLoader");
  r.Register<TestbedMenu>("TestbedMenu");
  r.Register<CoinReader>("CoinReader");
  r.Register<AdsCaller>("AdsCaller");
}

}  // namespace
}  // namespace busline::testbed

int main(int argc, char** argv) {
  // A full disk for the store's SQLite file, so that a run can be watched failing to save.
  std::optional<busline::test::TestVfs> fullDisk;
  if (std::getenv("BUSLINE_TESTBED_DISK_FULL")) fullDisk.emplace().SetFailWrites(true);
  return busline::RunApp(argc, argv, busline::testbed::RegisterTestbedTypes);
}

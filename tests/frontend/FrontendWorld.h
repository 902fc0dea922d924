#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "TestWorld.h"
#include "app/App.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/StoreSystem.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "state/GameConstants.h"

namespace busline::test {

// Every type of the game: the app's own list.
inline void RegisterGameTypes(TypeRegistry& r) {
  RegisterAllTypes(r);
}

// The shared click sound as every screen holds it.
inline constexpr const char* kClickObject =
    R"({"id": "buttonclick", "components": [{"type": "AudioSource", "clip": "click"}]})";
// The ad manager as the splash places it.
inline constexpr const char* kAdsObject =
    R"({"id": "ads", "components": [{"type": "AdsPluginScript"}]})";

// A world of the game's types with the platform's headless systems (a fresh in-memory store,
// sound, the simulated ad networks and the UI).
class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override { GameConstants::enviormentNo = 1; }

  // Writes the scene (with the other names given as empty scenes, to be loaded), loads it and
  // runs its first frame.
  void Open(const std::string& name, const std::string& objects,
            std::initializer_list<const char*> others = {}) {
    for (const char* other : others)
      Write(other, R"({"objects": [)" + std::string(kClickObject) + "]}");
    Write(name, R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(world.Load(name)) << world.lastError();
    world.Step();
  }
  // Starts again from an empty store, for a table of cases in one test.
  void FreshStore() { world.systems().storeSystem().Replace(Store::OpenInMemory()); }
  // Writes a scene file; the loader's cache forgets an earlier version.
  void Write(const std::string& name, const std::string& json) {
    world.WriteScene(name, json);
    world.engine().scenes().loader().Forget("scenes/" + name + ".json");
  }
  std::string Scene() { return world.engine().activeScene()->name(); }
  bool Active(const std::string& path) const {
    GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // The component of type T on the object at `path`; a missing one ends the test (gtest reports
  // the exception) and the other tests run on.
  template <class T>
  T& Get(const std::string& path) const {
    GameObject* o = world.Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  AudioSource& click() const { return Get<AudioSource>("buttonclick"); }
  bool LogHas(const std::string& line, size_t from = 0) const {
    for (size_t i = from; i < world.log().size(); ++i) {
      if (world.log()[i] == line) return true;
    }
    return false;
  }
  int Stored(std::string_view key) const { return Prefs::GetInt(key, -1); }

  TestWorld world{RegisterGameTypes};
  AudioSystem& audio = world.systems().audio();
  AdNetworkSystem& ads = world.systems().ads();
  UISystem& ui = world.systems().ui();
};

}  // namespace busline::test

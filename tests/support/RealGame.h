#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/ui/UISystem.h"

namespace busline::test {

// The game's own assets with the platform's systems as a headless run has them (a fresh
// in-memory store in Prefs) and the build list read: for the tests that play the game's real
// scenes, stepped at 1/60 s.
class RealGame {
 public:
  using Settings = std::initializer_list<std::pair<const char*, int>>;

  // `settings` are stored before anything loads; a non-empty `scene` is loaded and, when it
  // loads, run for one frame.
  explicit RealGame(const std::function<void(TypeRegistry&)>& types, Settings settings = {},
                    const std::string& scene = {});
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  Engine& engine() { return engine_; }
  PlatformSystems& systems() { return systems_; }
  Store& store() { return systems_.store(); }
  UISystem& ui() { return systems_.ui(); }
  // Whether the scene given at construction loaded.
  bool loaded() const { return loaded_; }

  // Loads a scene now; a failure is reported with the loader's error.
  bool Load(const std::string& scene);
  void Step(int frames = 1);

  // Objects by path in the active scene; Object and Get throw on a missing one, so that the test
  // ends there and the others run on.
  GameObject* Find(const std::string& path);
  GameObject& Object(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path + " lacks the component");
    return *c;
  }

  // The centre of a control on the screen; (-1, -1) when it is hidden.
  Vector2 CentreOf(const std::string& path);
  // A finger on a control (at its centre, or `offset` from it), held until Lift; false when the
  // touch does not reach the control, and no touch at all when it is hidden.
  bool Press(const std::string& path, Vector2 offset = {});
  void MoveTo(Vector2 at);
  void Lift();
  bool Tap(const std::string& path);

  // Log lines from `from` on, joined with '\n'.
  std::string LogFrom(size_t from);

 private:
  PlatformSystems systems_;  // declared before the engine, so that it outlives it
  Engine engine_;
  bool loaded_ = false;
};

}  // namespace busline::test

#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"

namespace busline::test {

inline void RegisterRenderTestTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterRenderTypes(r);
}

// A TestWorld with the UI and render types, its render system over `backend` (null: the null
// backend).
class RenderWorld {
 public:
  explicit RenderWorld(std::unique_ptr<RenderBackend> backend = nullptr)
      : world(RegisterRenderTestTypes, Platform(std::move(backend))) {}

  // Writes and loads scene "S" from its objects array (Awake has run, Start not yet).
  bool Load(const std::string& objects) {
    world.WriteScene("S", "{\"objects\": " + objects + "}");
    return world.Load("S");
  }
  GameObject& Get(const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) {
      ADD_FAILURE() << "no object " << path;
      std::abort();
    }
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Get(path).GetComponent<T>();
    if (!c) {
      ADD_FAILURE() << "no such component on " << path;
      std::abort();
    }
    return *c;
  }

  TestWorld world;
  UISystem& ui = world.systems().ui();
  RenderSystem& render = world.systems().render();

 private:
  static PlatformOptions Platform(std::unique_ptr<RenderBackend> backend) {
    PlatformOptions options;
    options.render = std::move(backend);
    return options;
  }
};

}  // namespace busline::test

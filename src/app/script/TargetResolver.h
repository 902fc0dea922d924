#pragma once

#include <string>
#include <vector>

#include "app/script/ScriptTarget.h"
#include "platform/core/Value.h"

namespace busline {

class Component;
class Engine;
class GameObject;
struct TypeDesc;

// What a lookup or a check expected and what it found instead: the two halves of
// "expected ... but found ...".
struct ScriptMiss {
  std::string expected;  // "one object named "Select""
  std::string found;     // "3: Canvas/A/Select, Canvas/B/Select, Canvas/C/Select"
};

// Finds the objects that script targets name, in the loaded scenes (the active one and the
// run-wide one), active or not, skipping what is being destroyed. Reads the engine only; call it
// between frames.
class TargetResolver {
 public:
  explicit TargetResolver(Engine& engine) : engine_(engine) {}

  // The one object the target names; null with `miss` when there is none or more than one.
  GameObject* Resolve(const ScriptTarget& target, ScriptMiss& miss) const;
  // The value of a field of the one instance of its type (a static needs none); false with
  // `miss` for no instance, several, or an element past the end of the array.
  bool Read(const ScriptFieldPath& path, Value& out, ScriptMiss& miss) const;
  // Every live instance of `type` or of a type derived from it, active or not, in tree order.
  std::vector<Component*> Instances(const TypeDesc& type) const;

  // "3: A, B, C" (the first few paths), or "none".
  static std::string List(const std::vector<GameObject*>& objects);

 private:
  bool One(const TypeDesc& type, Component*& out, ScriptMiss& miss) const;
  bool Base(const ScriptTarget& target, std::vector<GameObject*>& out, ScriptMiss& miss) const;
  std::vector<GameObject*> Controls(const ScriptTarget& target, bool active) const;

  Engine& engine_;
};

}  // namespace busline

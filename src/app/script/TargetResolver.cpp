/*
 * Finds the live objects that a parsed ScriptTarget means. Resolve asks Base for the starting
 * objects, then narrows them one step at a time and insists on a single object at the end. Read
 * and the Type form share One, which demands exactly one instance of a type. The engine is
 * searched anew on each call, and a failure fills a ScriptMiss with what was expected and what was
 * found.
 */
#include "app/script/TargetResolver.h"

#include <algorithm>

#include "app/script/ScriptLexer.h"
#include "platform/core/Binding.h"
#include "platform/core/Engine.h"

namespace busline {

namespace {

constexpr size_t kListed = 5;  // paths named in a message before "..."

// Returns every live root of that name from both scenes, so a path may start from several objects.
// There may be no active scene, hence the null test.
std::vector<GameObject*> Roots(Engine& engine, const std::string& name) {
  std::vector<GameObject*> out;
  for (const Scene* s : {&engine.runWideScene(), engine.activeScene()}) {
    if (!s) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) {
      GameObject* r = s->root(i);
      if (!r->destroyed() && r->name() == name) out.push_back(r);
    }
  }
  return out;
}

// The children that one step names, of every object in `from`.
std::vector<GameObject*> Children(const std::vector<GameObject*>& from,
                                  const ScriptTarget::Step& step) {
  std::vector<GameObject*> out;
  for (GameObject* o : from) {
    // A number past an object's last child adds nothing for that object; the others in `from` may
    // still have one.
    if (step.index >= 0) {
      if (static_cast<size_t>(step.index) < o->childCount()) {
        out.push_back(o->child(static_cast<size_t>(step.index)));
      }
      continue;
    }
    for (size_t i = 0; i < o->childCount(); ++i) {
      GameObject* c = o->child(i);
      if (!c->destroyed() && c->name() == step.name) out.push_back(c);
    }
  }
  return out;
}

std::string StepText(const ScriptTarget::Step& step) {
  return step.index >= 0 ? "child #" + std::to_string(step.index) : "child \"" + step.name + "\"";
}

// Whether a handler argument as written matches a binding's argument.
bool SameArgument(const Value& bound, const std::string& written) {
  // A binding without an argument does not match a target that spells one out.
  if (std::holds_alternative<std::monostate>(bound)) return false;
  const auto number = ScriptLexer::Number(written);
  if (const int* i = std::get_if<int>(&bound)) return number && *number == *i;
  if (const float* f = std::get_if<float>(&bound)) {
    // Narrowed before comparing: 0.1 as a double differs from a float 0.1 widened to double, so a
    // direct comparison would fail.
    return number && static_cast<float>(*number) == *f;
  }
  // Other kinds match when the script's text equals either of the value's two written forms.
  return ValueToString(bound) == written || ScriptLexer::Format(bound) == written;
}

// The binding may name the target's type itself or carry a type derived from it. A target without
// an argument accepts whatever the binding passes.
bool Binds(const Binding& b, const ScriptTarget& target) {
  if (b.operation != target.handler) return false;
  if (b.component != target.type->name && !(b.type && b.type->IsA(*target.type))) return false;
  return !target.argument || SameArgument(b.argument, *target.argument);
}

bool HasBinding(const Component& c, const ScriptTarget& target) {
  // Walks up the base types so that bindings declared in a parent type count too.
  for (const TypeDesc* t = c.type(); t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.kind != FieldKind::Bindings || f.isStatic || !f.bindings) continue;
      const std::vector<Binding>* list = f.bindings(&c);
      if (!list) continue;
      for (const Binding& b : *list) {
        if (Binds(b, target)) return true;
      }
    }
  }
  return false;
}

std::string HandlerText(const ScriptTarget& target) {
  return target.type->name + "." + target.handler +
         (target.argument ? "(" + *target.argument + ")" : "");
}

}  // namespace

// Gives the count and at most kListed paths: seven objects read "7: " with five paths and then ",
// ...".
std::string TargetResolver::List(const std::vector<GameObject*>& objects) {
  if (objects.empty()) return "none";
  std::string out = std::to_string(objects.size()) + ": ";
  for (size_t i = 0; i < objects.size() && i < kListed; ++i) {
    out += (i ? ", " : "") + objects[i]->path();
  }
  if (objects.size() > kListed) out += ", ...";
  return out;
}

// Types derived from `type` count as well. An object with two matching components appears twice,
// which makes One fail.
std::vector<Component*> TargetResolver::Instances(const TypeDesc& type) const {
  std::vector<Component*> out;
  engine_.ForEachObject(
      [&](GameObject& o) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
          Component& c = o.component(i);
          if (!c.destroyed() && c.type() && c.type()->IsA(type)) out.push_back(&c);
        }
        return true;
      },
      true);
  return out;
}

// Sets `out` on success and `miss` on failure, leaving the other alone. Both no instance and
// several are failures, and the message lists the objects found.
bool TargetResolver::One(const TypeDesc& type, Component*& out, ScriptMiss& miss) const {
  const std::vector<Component*> found = Instances(type);
  if (found.size() == 1) {
    out = found[0];
    return true;
  }
  std::vector<GameObject*> objects;
  for (Component* c : found)
    objects.push_back(&c->gameObject());
  miss = {"one " + type.name, List(objects)};
  return false;
}

bool TargetResolver::Read(const ScriptFieldPath& path, Value& out, ScriptMiss& miss) const {
  const Component* c = nullptr;
  // A static field belongs to no instance, so it is read with a null component and needs no object
  // of its type.
  if (!path.field->isStatic) {
    Component* one = nullptr;
    if (!One(*path.type, one, miss)) return false;
    c = one;
  }
  if (path.index >= 0) {
    const int size = path.field->size(c);
    // An array's size is known when the line runs, not when it is parsed. Index 3 of a 3-element
    // array fails with "only 3 elements".
    if (path.index >= size) {
      miss = {path.text + " (an element of " + path.type->name + "." + path.field->name + ")",
              "only " + std::to_string(size) + " element" + (size == 1 ? "" : "s")};
      return false;
    }
  }
  out = path.field->read(c, path.index);
  return true;
}

// Collects the objects whose active state in the hierarchy equals `active` and that have a
// matching binding.
std::vector<GameObject*> TargetResolver::Controls(const ScriptTarget& target, bool active) const {
  std::vector<GameObject*> out;
  engine_.ForEachObject(
      [&](GameObject& o) {
        if (o.activeInHierarchy() != active) return true;
        for (size_t i = 0; i < o.componentCount(); ++i) {
          const Component& c = o.component(i);
          if (!c.destroyed() && HasBinding(c, target)) {
            out.push_back(&o);
            // Stops at the first match, so a control with several matching components is counted
            // once.
            break;
          }
        }
        return true;
      },
      true);
  return out;
}

// Expects `out` to be empty, since the Name form appends to it. Path may give several objects; the
// other forms succeed with exactly one.
bool TargetResolver::Base(const ScriptTarget& target, std::vector<GameObject*>& out,
                          ScriptMiss& miss) const {
  switch (target.base) {
    case ScriptTarget::Base::Path:
      out = Roots(engine_, target.name);
      // Several roots of one name are accepted here, because the steps may still single out one
      // object.
      if (out.empty())
        miss = {"an object at " + target.text, "no root object named \"" + target.name + "\""};
      return !out.empty();
    case ScriptTarget::Base::Name:
      engine_.ForEachObject(
          [&](GameObject& o) {
            if (o.name() == target.name) out.push_back(&o);
            return true;
          },
          true);
      if (out.size() != 1) miss = {"one object named \"" + target.name + "\"", List(out)};
      return out.size() == 1;
    case ScriptTarget::Base::Type: {
      Component* c = nullptr;
      if (!One(*target.type, c, miss)) return false;
      out = {&c->gameObject()};
      return true;
    }
    case ScriptTarget::Base::Field: {
      Value v;
      if (!Read(target.field, v, miss)) return false;
      GameObject* const* o = std::get_if<GameObject*>(&v);
      // A reference to a destroyed object is treated like a null one and reported as "null".
      if (!o || !*o || (*o)->destroyed()) {
        miss = {target.field.text + " to refer to an object", "null"};
        return false;
      }
      out = {*o};
      return true;
    }
    case ScriptTarget::Base::Handler:
      out = Controls(target, true);
      if (out.size() != 1) {
        miss = {"one active control bound to " + HandlerText(target), List(out)};
        // With no active match, the inactive ones are added to the message to show that the
        // control exists but is hidden. The line still fails.
        if (out.empty()) {
          const std::vector<GameObject*> hidden = Controls(target, false);
          if (!hidden.empty()) miss.found += " (inactive ones: " + List(hidden) + ")";
        }
      }
      return out.size() == 1;
  }
  return false;
}

// Returns null with `miss` filled when the target does not lead to exactly one object.
GameObject* TargetResolver::Resolve(const ScriptTarget& target, ScriptMiss& miss) const {
  std::vector<GameObject*> objects;
  if (!Base(target, objects, miss)) return nullptr;
  // Each step is applied to all the objects left so far. With two roots named Canvas,
  // "Canvas/Garage" resolves if just one of them has a child Garage.
  for (const ScriptTarget::Step& step : target.steps) {
    std::vector<GameObject*> next = Children(objects, step);
    if (next.empty()) {
      miss = {"an object at " + target.text,
              "no " + StepText(step) + " of " +
                  (objects.size() == 1 ? objects[0]->path() : List(objects))};
      return nullptr;
    }
    objects = std::move(next);
  }
  // Ambiguity is judged after the last step; an earlier test would refuse paths that a later step
  // makes unique.
  if (objects.size() != 1) {
    miss = {"one object at " + target.text, List(objects)};
    return nullptr;
  }
  return objects[0];
}

}  // namespace busline

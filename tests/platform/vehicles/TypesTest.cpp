// Every component type of the physics and vehicle modules loads from a scene, field by field,
// and reads back what the scene set.
#include <gtest/gtest.h>

#include <optional>

#include "PhysicsTestWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

// The first of the candidates that differs from the default and that the field's limits admit.
template <class N>
std::optional<N> Other(const FieldInfo& f, N v, std::initializer_list<N> candidates) {
  for (N c : candidates) {
    if (c != v && f.limits.Admits(c)) return c;
  }
  return std::nullopt;
}

// A scene value unlike the default and within the field's limits; false for kinds left out.
bool Changed(const FieldInfo& f, const Value& v, nlohmann::json& out, Value& expected) {
  const int* i = std::get_if<int>(&v);
  if (const bool* b = std::get_if<bool>(&v)) {
    out = !*b;
    expected = !*b;
  } else if (i && f.kind == FieldKind::Enum) {
    const int next = (*i + 1) % static_cast<int>(f.limits.names.size());
    out = next;
    expected = next;
  } else if (i) {
    const auto other = Other(f, *i, {*i + 3, *i - 3, *i + 1, *i - 1});
    if (!other) return false;
    out = *other;
    expected = *other;
  } else if (const float* x = std::get_if<float>(&v)) {
    const auto other = Other(f, *x, {*x * 0.5f, *x + 0.5f, *x - 0.5f, *x + 0.125f});
    if (!other) return false;
    out = *other;
    expected = *other;
  } else if (const Vector3* p = std::get_if<Vector3>(&v)) {
    const Vector3 other = *p == Vector3::zero() ? Vector3(0.5f, 1, 1.5f) : *p * 0.5f;
    out = {other.x, other.y, other.z};
    expected = other;
  } else if (const std::string* s = std::get_if<std::string>(&v)) {
    const std::string other = *s == "b" ? "d" : "b";  // one letter names a key or a flag
    out = other;
    expected = other;
  } else {
    return false;  // references and the like stay null
  }
  return true;
}

TEST(TypesTest, EveryTypeLoadsFromASceneAndReadsBack) {
  TypeRegistry defaults;
  RegisterPhysicsTypes(defaults);
  RegisterVehicleTypes(defaults);
  for (const auto& type : defaults.types()) {
    if (!type->create) continue;
    SCOPED_TRACE(type->name);
    const std::unique_ptr<Component> fresh = type->create();
    nlohmann::json component = {{"type", type->name}};
    std::vector<std::pair<const FieldInfo*, Value>> expected;
    for (const TypeDesc* t = type.get(); t; t = t->base) {
      for (const FieldInfo& f : t->fields) {
        nlohmann::json value;
        Value want;
        if (f.isArray || f.isStatic || !Changed(f, f.read(fresh.get(), -1), value, want)) continue;
        component[f.name] = value;
        expected.emplace_back(&f, want);
      }
    }
    PhysicsTestWorld w([](TypeRegistry& r) { RegisterVehicleTypes(r); });
    nlohmann::json scene = nlohmann::json::array({{{"id", "a"}, {"components", {component}}}});
    ASSERT_TRUE(w.LoadObjects(scene.dump())) << w.world.lastError();
    const Component& loaded = w.Get("a").component(0);
    for (const auto& [field, want] : expected)
      EXPECT_EQ(ValueToString(field->read(&loaded, -1)), ValueToString(want)) << field->name;
  }
}

}  // namespace
}  // namespace busline::test

// Every component type of the physics and vehicle modules loads from a scene, field by field,
// and reads back what the scene set.
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

// A scene value other than the default where the field's range allows it (halved, flipped).
bool Changed(const Value& v, nlohmann::json& out, Value& expected) {
  if (const bool* b = std::get_if<bool>(&v)) {
    out = !*b;
    expected = !*b;
  } else if (const int* i = std::get_if<int>(&v)) {
    out = *i;
    expected = *i;
  } else if (const float* f = std::get_if<float>(&v)) {
    out = *f * 0.5f;
    expected = *f * 0.5f;
  } else if (const Vector3* p = std::get_if<Vector3>(&v)) {
    out = {p->x * 0.5f, p->y * 0.5f, p->z * 0.5f};
    expected = *p * 0.5f;
  } else if (const std::string* s = std::get_if<std::string>(&v)) {
    out = *s;
    expected = *s;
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
        if (f.isArray || f.isStatic || !Changed(f.read(fresh.get(), -1), value, want)) continue;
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
    // Every changed value is in range (a lone telemetry may say it lacks its controller).
    EXPECT_EQ(w.world.LogFrom().find("must"), std::string::npos) << w.world.LogFrom();
  }
}

}  // namespace
}  // namespace busline::test

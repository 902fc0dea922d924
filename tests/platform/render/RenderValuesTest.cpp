/*
 * Loads small JSON scenes through RenderWorld and checks what the render components make of them.
 * Good values are read back through the type's field table and compared as text, or through the
 * component's own accessors. A bad value in a single field must make the load fail with an exact
 * message in lastError(), while a mistake between two fields lets the scene load and appears in
 * the log once Awake has run. The error table feeds one parameterized test, so a new message needs
 * only a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "RenderWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace busline::test {
namespace {

// Reads a field as text through the reflection data rather than the C++ member, so it also shows
// that the field is registered under that name. Leave index at -1 for a plain field and give a
// position for one element of a list. An unknown name returns a text that cannot match the
// expected value, so the comparison reports it instead of a null pointer being followed.
std::string Read(const Component& c, const char* field, int index = -1) {
  const FieldInfo* f = c.type()->FindField(field);
  if (!f) return std::string("no field ") + field;
  return ValueToString(f->read(&c, index));
}

TEST(RenderValuesTest, EveryFieldLoadsAndReadsBack) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "o", "name": "O", "components": [
      {"type": "Camera", "fieldOfView": 75, "nearClip": 0.5, "farClip": 300,
       "clearColor": [0, 0, 0.5]},
      {"type": "MeshFilter", "mesh": "Quad"},
      {"type": "MeshRenderer", "castShadows": false, "material": {"color": [1, 0, 0, 0.5],
       "texture": "arrow", "mainTextureOffset": [0.25, 0], "mainTextureScale": [2, 1]}},
      {"type": "Light", "lightType": "Point", "color": [1, 1, 0.5], "intensity": 2, "range": 25},
      {"type": "LensFlare", "brightness": 0.4, "color": [1, 0, 0]},
      {"type": "Animator", "speed": 0.15, "parameters": [{"name": "walk"},
       {"name": "dance", "default": true}], "states": [{"name": "Walk", "when": "walk"},
       {"name": "Idle"}]}]}])"))
      << w.world.lastError();
  const GameObject& o = w.Get("O");
  const Component& camera = *o.GetComponent<Camera>();
  const Component& filter = *o.GetComponent<MeshFilter>();
  const Component& renderer = *o.GetComponent<MeshRenderer>();
  const Component& light = *o.GetComponent<Light>();
  const Component& flare = *o.GetComponent<LensFlare>();
  const Component& animator = *o.GetComponent<Animator>();
  // Each value carries its label, so the single comparison of the two lists below shows which
  // field differs. The order here must match that of the expected list, because vectors compare
  // position by position.
  const std::vector<std::pair<std::string, std::string>> got = {
      {"Camera.fieldOfView", Read(camera, "fieldOfView")},
      {"Camera.nearClip", Read(camera, "nearClip")},
      {"Camera.farClip", Read(camera, "farClip")},
      {"Camera.clearColor", Read(camera, "clearColor")},
      {"MeshFilter.mesh", Read(filter, "mesh")},
      {"MeshRenderer.castShadows", Read(renderer, "castShadows")},
      {"MeshRenderer.material", Read(renderer, "material")},
      {"Light.lightType", Read(light, "lightType")},
      {"Light.color", Read(light, "color")},
      {"Light.intensity", Read(light, "intensity")},
      {"Light.range", Read(light, "range")},
      {"LensFlare.brightness", Read(flare, "brightness")},
      {"LensFlare.color", Read(flare, "color")},
      {"Animator.speed", Read(animator, "speed")},
      {"Animator.parameters[1]", Read(animator, "parameters", 1)},
      {"Animator.states[0]", Read(animator, "states", 0)},
  };
  // The text form differs from the JSON in places. Enums read back as numbers, so "Quad" is 3 and
  // "Point" is 1; a colour given with three numbers gains an alpha of 1; and text is wrapped in
  // quotes. An Animator parameter or state shows only its name.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Camera.fieldOfView", "75"},
      {"Camera.nearClip", "0.5"},
      {"Camera.farClip", "300"},
      {"Camera.clearColor", "(0, 0, 0.5, 1)"},
      {"MeshFilter.mesh", "3"},
      {"MeshRenderer.castShadows", "false"},
      {"MeshRenderer.material",
       "\"color (1, 0, 0, 0.5) texture \"arrow\" offset (0.25, 0) scale (2, 1)\""},
      {"Light.lightType", "1"},
      {"Light.color", "(1, 1, 0.5, 1)"},
      {"Light.intensity", "2"},
      {"Light.range", "25"},
      {"LensFlare.brightness", "0.4"},
      {"LensFlare.color", "(1, 0, 0, 1)"},
      {"Animator.speed", "0.15"},
      {"Animator.parameters[1]", "\"dance\""},
      {"Animator.states[0]", "\"Walk\""},
  };
  EXPECT_EQ(got, expected);

  // Since the text of a parameter or state is just its name, the defaults and conditions are
  // checked on the members themselves.
  const auto& a = static_cast<const Animator&>(animator);
  ASSERT_EQ(a.parameters.size(), 2u);
  EXPECT_FALSE(a.parameters[0].defaultValue) << "a default left out is false";
  EXPECT_TRUE(a.parameters[1].defaultValue);
  EXPECT_TRUE(a.parameters[1].value) << "the value starts at the default";
  EXPECT_EQ(a.states[0].condition, "walk");
  EXPECT_EQ(a.states[1].condition, "") << "a state without \"when\" always holds";
}

// Both ends of the range, 1 and 179, are valid in a scene and must load unchanged; a camera that
// leaves the field out gets 60.
TEST(RenderValuesTest, FieldOfViewLoadsAndIsClampedBySetter) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(R"([
      {"id": "lo", "name": "Low", "components": [{"type": "Camera", "fieldOfView": 1}]},
      {"id": "hi", "name": "High", "components": [{"type": "Camera", "fieldOfView": 179}]},
      {"id": "d", "name": "Default", "components": [{"type": "Camera"}]}])"))
      << w.world.lastError();
  EXPECT_EQ(w.Get<Camera>("Low").fieldOfView(), 1.0f);
  EXPECT_EQ(w.Get<Camera>("High").fieldOfView(), 179.0f);
  EXPECT_EQ(w.Get<Camera>("Default").fieldOfView(), 60.0f);

  Camera& c = w.Get<Camera>("Default");
  // The setter clamps where the loader refuses: -5 becomes 1 and 500 becomes 179, while 0.5 in a
  // scene is an error (see kErrors). NaN compares false with every number, so its result depends
  // on how the clamp is written; 179 is the agreed outcome. All rows run on the same camera, and
  // the last one shows that it can return to 1 after being held at 179.
  const struct {
    float set, expected;
  } sets[] = {{75, 75}, {-5, 1}, {500, 179}, {std::nanf(""), 179}, {179.5f, 179}, {1, 1}};
  for (const auto& s : sets) {
    c.SetFieldOfView(s.set);
    EXPECT_EQ(c.fieldOfView(), s.expected) << "set " << s.set;
  }
}

// One component that must not load, with the message it must cause. The test adds the scene around
// the component and the file and object before the message.
struct ErrorCase {
  const char* why;
  const char* component;  // on object O
  const char* message;    // after "FILE: O: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ErrorCase's namespace.
// Without it, a failing case would be printed as raw bytes instead of its reason.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.why;
}

// The messages are compared whole, so rewording one in the loader means changing its row here.
// They name the component and field, then the list index or inner key where there is one, as in
// "Animator.parameters[0]: default:". A mistake that concerns the list as a whole, such as a
// repeated name, carries no index.
const ErrorCase kErrors[] = {
    {"an unknown mesh name", R"({"type": "MeshFilter", "mesh": "Cone"})",
     "MeshFilter.mesh: expected one of Box Cylinder Plane Quad Sphere, found \"Cone\""},
    {"a mesh number past the names", R"({"type": "MeshFilter", "mesh": 5})",
     "MeshFilter.mesh: expected one of Box Cylinder Plane Quad Sphere, found 5"},
    {"an unknown light type", R"({"type": "Light", "lightType": "Spot"})",
     "Light.lightType: expected one of Directional Point, found \"Spot\""},
    {"a negative intensity", R"({"type": "Light", "intensity": -1})",
     "Light.intensity: expected a value of at least 0, found -1"},
    {"a point light's range of 0", R"({"type": "Light", "range": 0})",
     "Light.range: expected a value above 0, found 0"},
    {"a near clip plane at 0", R"({"type": "Camera", "nearClip": 0})",
     "Camera.nearClip: expected a value above 0, found 0"},
    {"a negative far clip plane", R"({"type": "Camera", "farClip": -3})",
     "Camera.farClip: expected a value above 0, found -3"},
    {"a field of view below 1", R"({"type": "Camera", "fieldOfView": 0.5})",
     "Camera.fieldOfView: expected a value from 1 to 179, found 0.5"},
    {"a field of view that is not a number", R"({"type": "Camera", "fieldOfView": "wide"})",
     "Camera.fieldOfView: expected a number, found \"wide\""},
    {"a negative flare brightness", R"({"type": "LensFlare", "brightness": -0.5})",
     "LensFlare.brightness: expected a value of at least 0, found -0.5"},
    {"a material that is not an object", R"({"type": "MeshRenderer", "material": "red"})",
     "MeshRenderer.material: expected a material {\"color\", \"texture\", ...}, found \"red\""},
    {"a misspelt material key", R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})",
     "MeshRenderer.material: unknown key \"colour\"; expected color texture mainTextureOffset "
     "mainTextureScale"},
    {"a texture the game does not make",
     R"({"type": "MeshRenderer", "material": {"texture": "brick"}})",
     "MeshRenderer.material: texture: no texture named \"brick\" (see TextureLibrary.h)"},
    {"a material offset of one number",
     R"({"type": "MeshRenderer", "material": {"mainTextureOffset": [1]}})",
     "MeshRenderer.material: mainTextureOffset: expected an array of 2 numbers, found 1 items"},
    {"a negative animator speed", R"({"type": "Animator", "speed": -1})",
     "Animator.speed: expected a value of at least 0, found -1"},
    {"a parameter without a name", R"({"type": "Animator", "parameters": [{"default": true}]})",
     "Animator.parameters[0]: needs a \"name\" that is a non-empty string"},
    {"a parameter default that is not a bool",
     R"({"type": "Animator", "parameters": [{"name": "walk", "default": 1}]})",
     "Animator.parameters[0]: default: expected true or false, found 1"},
    {"a parameter named twice",
     R"({"type": "Animator", "parameters": [{"name": "walk"}, {"name": "walk"}]})",
     "Animator.parameters: the parameter \"walk\" is named twice"},
    {"a state with an unknown key",
     R"({"type": "Animator", "states": [{"name": "Walk", "if": "walk"}]})",
     "Animator.states[0]: unknown key \"if\"; expected name when"},
    {"a bare negation", R"({"type": "Animator", "states": [{"name": "Walk", "when": "!"}]})",
     "Animator.states[0]: when: \"!\" needs a parameter name after it"},
};

class RenderErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RenderErrorTest, NamesTheFileAndThePlace) {
  const ErrorCase& c = GetParam();
  RenderWorld w;
  // The component text goes into the array of a single object named O, which is why every expected
  // message has "O: " after the file. ASSERT stops here if the scene loads, as there would be no
  // error to compare.
  ASSERT_FALSE(
      w.Load(std::string(R"([{"id": "o", "name": "O", "components": [)") + c.component + "]}]"));
  // Normalizing works on the path's text alone and removes redundant parts such as "." so that the
  // spelling matches the one in the message.
  const std::string file = (w.world.dir() / "scenes/S.json").lexically_normal().string();
  EXPECT_EQ(w.world.lastError(), file + ": O: " + c.message);
}

// The cases are numbered by their position in the table, so inserting a row in the middle
// renumbers the later ones.
INSTANTIATE_TEST_SUITE_P(Cases, RenderErrorTest, ::testing::ValuesIn(kErrors));

// Mistakes that span two fields are found when the object wakes, and logged with the scene and
// the object; the scene still loads.
TEST(RenderValuesTest, CrossFieldMistakesAreReportedAtAwake) {
  RenderWorld w;
  // Cam has its planes in the wrong order, and Passenger's state refers to a parameter that its
  // Animator does not have. Fine has 0.2 above 0.1 and must add nothing to the log.
  ASSERT_TRUE(w.Load(R"([
      {"id": "c", "name": "Cam", "components": [{"type": "Camera", "nearClip": 5,
       "farClip": 2}]},
      {"id": "p", "name": "Passenger", "components": [{"type": "Animator",
       "parameters": [{"name": "walk"}], "states": [{"name": "Walk", "when": "!wlak"},
       {"name": "Idle"}]}]},
      {"id": "f", "name": "Fine", "components": [{"type": "Camera", "nearClip": 0.1,
       "farClip": 0.2}]}])"))
      << w.world.lastError();
  // This compares the complete log, so an extra warning fails as surely as a missing one. The
  // lines come in the order of the objects in the scene.
  EXPECT_EQ(w.world.LogFrom(),
            "Camera: S: Cam: farClip 2 is not above nearClip 5\n"
            "Animator: S: Passenger: state \"Walk\" needs a parameter \"wlak\"; it is never "
            "selected");
  // If the unknown parameter merely counted as false, "!wlak" would hold and Walk, the first
  // state, would win. The broken state is passed over instead, and Idle, which has no condition,
  // is taken.
  EXPECT_EQ(w.Get<Animator>("Passenger").currentState(), "Idle");
  // The reversed planes do not stop the camera from being used, so its matrix must not hold
  // infinities or NaN.
  const Matrix4 p = w.Get<Camera>("Cam").projectionMatrix(1);
  for (float v : p.m)
    EXPECT_TRUE(std::isfinite(v)) << "the projection stays finite";
}

}  // namespace
}  // namespace busline::test

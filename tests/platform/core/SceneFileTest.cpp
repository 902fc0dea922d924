/*
 * Writes small JSON scenes, prefabs and build lists into a TestWorld's directory, loads them, and
 * compares the objects built, or the error text, with what is expected. Kinds, LoudKinds and
 * Ranged describe their fields and operations to the type registry; the loader fills them from
 * JSON, and the tests read them back through the members or the field descriptions. SceneFileTest
 * holds the world, and the table-driven fixtures derive from it. The tables leave out the file
 * path, which depends on the world's directory, and the tests put it in front. A file must be
 * written before it is loaded, and one that was already read has to be forgotten by the loader
 * before new text counts.
 */
#include <gtest/gtest.h>

#include <regex>

#include "CaseName.h"
#include "TestWorld.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {

// The enumerators count from 0, and the tests use those numbers: "mode": 2 in a scene is Orbit.
enum class Mode { Fixed, Follow, Orbit };

}  // namespace busline::test

// Must be declared before Kinds and Ranged describe their Mode fields, since C++ requires a
// specialisation to come before the first use that would instantiate the template.
template <>
struct busline::EnumNames<busline::test::Mode> {
  // Indexed by the enumerator's value, so the order must be that of Mode, and a new enumerator
  // needs its name here. These names are also the list that a refusal prints: "expected one of
  // Fixed Follow Orbit".
  static constexpr std::array<std::string_view, 3> names{"Fixed", "Follow", "Orbit"};
};

namespace busline::test {
namespace {

// A field of every kind, and operations for bindings and messages.
class Kinds : public Behaviour {
 public:
  // Belongs to no object, so its description is read with a null object pointer.
  static inline int shared = 7;  // a run-wide static
  // Static, so entries last from one test to the next; clear it before comparing.
  static inline std::vector<std::string> calls;
  bool flag = false;
  int count = 0;
  float value = 0;
  std::string label;
  Vector2 size;
  Vector3 offset;
  Color tint;
  Mode mode = Mode::Fixed;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  // Accepts a derived component too: the first test points it at an object whose component is a
  // LoudKinds.
  Ref<Kinds> other;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> list;
  std::vector<Binding> onClick;
  PrefabRef prefab;

  void Ping() { calls.push_back("Ping:" + gameObject().name()); }
  void Take(int n) { calls.push_back("Take" + std::to_string(n) + ":" + gameObject().name()); }
  // std::to_string writes six decimals, so Steer(1) records "Steer1.000000".
  void Steer(float x) { calls.push_back("Steer" + std::to_string(x)); }

  // The quoted names are what JSON, bindings and SendMessage use, so renaming one breaks the
  // scenes below even if the member keeps its name.
  static void Describe(TypeInfo<Kinds>& t) {
    t.field("flag", &Kinds::flag)
        .field("count", &Kinds::count)
        .field("value", &Kinds::value)
        .field("label", &Kinds::label)
        .field("size", &Kinds::size)
        .field("offset", &Kinds::offset)
        .field("tint", &Kinds::tint)
        .field("mode", &Kinds::mode)
        .field("target", &Kinds::target)
        .field("anchor", &Kinds::anchor)
        .field("other", &Kinds::other)
        .field("numbers", &Kinds::numbers)
        .field("list", &Kinds::list)
        .field("onClick", &Kinds::onClick)
        .field("prefab", &Kinds::prefab)
        .staticField("shared", &Kinds::shared)
        .method("Ping", &Kinds::Ping)
        .method("Take", &Kinds::Take)
        .method("Steer", &Kinds::Steer);
  }
};

// A derived type: found by a lookup of its base, inheriting fields and operations.
class LoudKinds : public Kinds {
 public:
  // Set in the same JSON object as the inherited count: B in the first test has "volume": 11 and
  // "count": 5.
  int volume = 0;
  static void Describe(TypeInfo<LoudKinds>& t) {
    t.base<Kinds>().field("volume", &LoudKinds::volume);
  }
};

// Fields with each kind of declared range, on ints, floats, a vector and an array.
class Ranged : public Component {
 public:
  // Defaults away from the edges, so an edge that loads is seen to be set.
  int lanes = 3;
  int floor = 0;
  int debt = -1;
  int gear = 1;
  float mass = 1;
  float drag = 1;
  float lean = 0;
  float volume = 0.5f;
  Vector3 size{1, 1, 1};
  std::vector<float> prices;
  // Follow is 1, so loading the number 2 or the name "Fixed" (0) both change it.
  Mode mode = Mode::Follow;
  // Above leaves its bound out, while AtLeast, AtMost and Between take theirs in. On size the
  // limit holds for each axis and on prices for each element. The texts such as "kg" do not appear
  // in the refusals that kLimitCases expects. mode has no limit here, yet a number without a name
  // is refused.
  static void Describe(TypeInfo<Ranged>& t) {
    t.field("lanes", &Ranged::lanes, Limits::Above(0))
        .field("floor", &Ranged::floor, Limits::AtLeast(-2))
        .field("debt", &Ranged::debt, Limits::AtMost(0, "coins"))
        .field("gear", &Ranged::gear, Limits::Between(-1, 6))
        .field("mass", &Ranged::mass, Limits::Above(0, "kg"))
        .field("drag", &Ranged::drag, Limits::AtLeast(0.5, "1/s"))
        .field("lean", &Ranged::lean, Limits::AtMost(1.5, "rad"))
        .field("volume", &Ranged::volume, Limits::Between(0, 1))
        .field("size", &Ranged::size, Limits::Above(0, "m"))
        .field("prices", &Ranged::prices, Limits::AtLeast(0, "coins"))
        .field("mode", &Ranged::mode);
  }
};

// The strings are the "type" values that the scenes use; a scene that names an unregistered type
// fails to load, as the first row of kErrors shows.
void RegisterKinds(TypeRegistry& r) {
  r.Register<Kinds>("Kinds");
  r.Register<LoudKinds>("LoudKinds");
  r.Register<Ranged>("Ranged");
}

class SceneFileTest : public ::testing::Test {
 protected:
  // Normalises the path as text, without touching the disk, so that it compares equal to the path
  // the loader prints.
  std::string File(const std::string& scene) const {
    return (world.dir() / ("scenes/" + scene + ".json")).lexically_normal().string();
  }
  TestWorld world{RegisterKinds};
};

// Sets each described instance field of Kinds from JSON and reads most of them back as text
// through the descriptions, which tests the loading and the reading side together.
TEST_F(SceneFileTest, EveryFieldKindLoadsAndReadsBack) {
  world.WriteFile("prefabs/P.json", R"({"object": {"id": "root"}})");
  world.WriteScene("S", R"({"objects": [
    {"id": "A", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Kinds", "flag": true, "count": -4, "value": 2.5, "label": "hi",
       "size": [3, 4], "offset": [1, 2, 3], "tint": [0.5, 0.25, 1], "mode": "Orbit",
       "target": {"ref": "B"}, "anchor": {"ref": "B"}, "other": {"ref": "B"},
       "numbers": [1, 2, 3], "list": [{"ref": "A"}, null, {"ref": "B"}],
       "onClick": [{"target": {"ref": "B"}, "component": "Kinds", "operation": "Take",
                    "argument": 2}],
       "prefab": {"prefab": "prefabs/P.json"}}]},
    {"id": "B", "components": [{"type": "LoudKinds", "volume": 11, "count": 5}]}]})");
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  GameObject* a = world.Find("A");
  GameObject* b = world.Find("B");
  const Kinds& k = *a->GetComponent<Kinds>();
  const TypeDesc& desc = *k.type();
  // An index of -1 reads a field as a whole; 0 and up pick an element of an array field, so
  // read("numbers", 2) gives the third number.
  auto read = [&](const char* field, int index = -1) {
    return ValueToString(desc.FindField(field)->read(&k, index));
  };
  EXPECT_EQ(read("flag"), "true");
  EXPECT_EQ(read("count"), "-4");
  EXPECT_EQ(read("value"), "2.5");
  EXPECT_EQ(read("label"), "\"hi\"");
  EXPECT_EQ(read("size"), "(3, 4)");
  EXPECT_EQ(read("offset"), "(1, 2, 3)");
  // The scene gives three numbers for tint; the fourth reads back as 1.
  EXPECT_EQ(read("tint"), "(0.5, 0.25, 1, 1)");
  // An enum loads by name but reads back as its number: Orbit is 2.
  EXPECT_EQ(read("mode"), "2");
  // References print as the name of the object they point to. B has no "name" in the scene, so its
  // id serves as its name.
  EXPECT_EQ(read("target"), "B");
  EXPECT_EQ(read("anchor"), "B");
  EXPECT_EQ(read("other"), "B");
  EXPECT_EQ(read("numbers", 2), "3");
  EXPECT_EQ(read("list", 1), "null");
  EXPECT_EQ(read("list", 2), "B");
  EXPECT_EQ(read("prefab"), "\"prefabs/P.json\"");
  EXPECT_EQ(ValueToString(desc.FindField("shared")->read(nullptr, -1)), "7");
  // Both this line and the GetComponent<Kinds> below must find the LoudKinds, since B has no plain
  // Kinds.
  EXPECT_EQ(k.other.Peek(), b->GetComponent<LoudKinds>());
  EXPECT_EQ(b->GetComponent<LoudKinds>()->volume, 11);
  EXPECT_EQ(b->GetComponent<Kinds>()->count, 5);
  EXPECT_TRUE(a->CompareTag("Player"));
  // A turn of 90 degrees about y brings forward onto the x axis; the tolerance allows for rounding
  // in the float rotation.
  EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5f);

  Kinds::calls.clear();
  // The binding carries its own target and argument, so the call lands on B with 2 although the
  // binding is stored on A.
  k.onClick[0].Invoke();
  b->SendMessage("Steer", 1);  // an int converts to the float parameter
  EXPECT_EQ(Kinds::calls, (std::vector<std::string>{"Take2:B", "Steer1.000000"}));
}

// The same prefab is placed twice by the scene and once from code. Each copy's "door" reference
// must end at that copy's own door, and the override on bus1 must not show in the others.
TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndResolveInnerReferences) {
  world.WriteFile("prefabs/Bus.json", R"({"object": {"id": "bus", "name": "Bus",
      "components": [{"type": "Kinds", "count": 1, "target": {"ref": "door"}}],
      "children": [{"id": "door", "name": "Door", "components": [{"type": "Kinds"}]}]}})");
  // An override key is the path of ids inside the prefab, then component and field:
  // "bus/Kinds.count" is count on the prefab's root. From outside, "bus2/door" reaches into an
  // instance by the id the scene gave it.
  world.WriteScene("S", R"({"objects": [
      {"prefab": "prefabs/Bus.json", "id": "bus1", "name": "Bus1",
       "transform": {"position": [5, 0, 0]}, "overrides": {"bus/Kinds.count": 9}},
      {"prefab": "prefabs/Bus.json", "id": "bus2"},
      {"id": "driver", "components": [{"type": "Kinds", "target": {"ref": "bus2/door"}}]}]})");
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  GameObject* bus1 = world.Find("Bus1");
  ASSERT_NE(bus1, nullptr);
  EXPECT_EQ(bus1->GetComponent<Kinds>()->count, 9);
  EXPECT_EQ(bus1->GetComponent<Kinds>()->target.Peek(), world.Find("Bus1/Door"));
  EXPECT_EQ(bus1->transform().position(), Vector3(5, 0, 0));
  const auto& roots = *world.engine().activeScene();
  // bus2 is given no name by the scene, so it is fetched as the second root, in file order. Its
  // count is still the prefab's 1, not the 9 of bus1.
  EXPECT_EQ(roots.root(1)->GetComponent<Kinds>()->count, 1);
  EXPECT_EQ(world.Find("driver")->GetComponent<Kinds>()->target.Peek(), roots.root(1)->child(0));

  GameObject* made = world.engine().Instantiate(PrefabRef{"prefabs/Bus.json"});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Kinds>()->target.Peek(), made->child(0));
  // A prefab that can't be read gives null and a log line, so the caller has to check the result.
  EXPECT_EQ(world.engine().Instantiate(PrefabRef{"prefabs/None.json"}), nullptr);
  EXPECT_NE(world.log().back().find("None.json: cannot be read"), std::string::npos);
}

TEST_F(SceneFileTest, ALeadingSlashResolvesFromTheTopOfTheSceneFile) {
  // The prefab names an object that every scene placing it provides, and an inner object of
  // another instance; the scene's override points back into the scene.
  world.WriteFile("prefabs/Ui.json", R"({"object": {"id": "ui", "components": [
      {"type": "Kinds", "target": {"ref": "/driver"}, "anchor": {"ref": "/bus2/door"},
       "onClick": [{"target": {"ref": "/driver"}, "component": "Kinds", "operation": "Ping"}]}],
      "children": [{"id": "driver", "name": "InnerDriver", "components": [
        {"type": "Kinds", "target": {"ref": "driver"}}]}]}})");
  world.WriteFile("prefabs/Bus.json", R"({"object": {"id": "bus", "children": [
      {"id": "door", "name": "Door"}]}})");
  // The id "driver" exists twice on purpose, at the top of this scene and inside the Ui prefab, so
  // a reference resolved in the wrong scope finds an object and fails the comparison below instead
  // of the load.
  world.WriteScene("S", R"({"objects": [
      {"prefab": "prefabs/Ui.json", "id": "ui", "name": "Ui",
       "overrides": {"driver/Kinds.other": {"ref": "/driver"}}},
      {"prefab": "prefabs/Bus.json", "id": "bus2", "name": "Bus2"},
      {"id": "driver", "name": "Driver", "components": [{"type": "Kinds"}]}]})");
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  GameObject* driver = world.Find("Driver");
  GameObject* inner = world.Find("Ui/InnerDriver");
  const Kinds& ui = *world.Find("Ui")->GetComponent<Kinds>();
  EXPECT_EQ(ui.target.Peek(), driver);
  // One and the same form of reference fits the field's type: anchor takes the door's Transform,
  // while a GameObject field takes the object itself.
  EXPECT_EQ(ui.anchor.Peek(), &world.Find("Bus2/Door")->transform());
  EXPECT_EQ(ui.onClick.at(0).target.Peek(), driver);
  const Kinds& innerKinds = *inner->GetComponent<Kinds>();
  EXPECT_EQ(innerKinds.target.Peek(), inner) << "without the slash: the instance's own scope";
  // The override is applied to the inner driver, but its value "/driver" leads to the scene's
  // driver, and other takes the Kinds found there.
  EXPECT_EQ(innerKinds.other.Peek(), driver->GetComponent<Kinds>());
}

TEST_F(SceneFileTest, ALeadingSlashToAnIdTheSceneLacksNamesThePrefabObjectAndField) {
  world.WriteFile("prefabs/Ui.json", R"({"object": {"id": "ui", "name": "Ui", "children": [
      {"id": "button", "name": "Button", "components": [
        {"type": "Kinds", "target": {"ref": "/bus3/door"}}]}]}})");
  world.WriteScene("S", R"({"objects": [{"prefab": "prefabs/Ui.json", "id": "ui"}]})");
  ASSERT_FALSE(world.Load("S"));
  // The reference is written in the prefab, so the error begins with the prefab's path and not the
  // scene's. The object is given by names (Ui/Button), the missing target by ids as the prefab
  // spells it, slash included.
  EXPECT_EQ(world.lastError(), (world.dir() / "prefabs/Ui.json").lexically_normal().string() +
                                   ": Ui/Button: Kinds.target: reference to unknown id "
                                   "\"/bus3/door\"");
}

// A bus prefab that places a model prefab inside it, with an override of its own.
void WriteNestedPrefabs(TestWorld& world) {
  // The shell's count passes through three layers: 1 here, 2 from the override in Bus.json, and 9
  // where a scene overrides it again.
  world.WriteFile("prefabs/Model.json", R"({"object": {"id": "model", "name": "Model",
      "children": [{"id": "shell", "name": "Shell",
        "components": [{"type": "Kinds", "count": 1, "label": "plain"}]}]}})");
  // body is a plain object around the nested instance. Override paths begin at an instance's id,
  // so from a scene the shell is "model/shell", without body.
  world.WriteFile("prefabs/Bus.json", R"({"object": {"id": "bus", "children": [
      {"id": "body", "name": "body", "children": [
        {"prefab": "prefabs/Model.json", "id": "model",
         "overrides": {"shell/Kinds.count": 2, "shell/Kinds.label": "own"}}]}]}})");
}

TEST_F(SceneFileTest, AnOverrideReachesIntoANestedInstanceAndWinsOverItsOwn) {
  WriteNestedPrefabs(world);
  world.WriteScene("S", R"({"objects": [
      {"prefab": "prefabs/Bus.json", "id": "bus1", "name": "Bus1",
       "overrides": {"model/shell/Kinds.count": 9, "model/shell/Kinds.target": {"ref": "/driver"}}},
      {"prefab": "prefabs/Bus.json", "id": "bus2", "name": "Bus2"},
      {"id": "driver", "name": "Driver"}]})");
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  // Find goes by names and through each parent, so body appears in this path although the override
  // key leaves it out.
  const Kinds& one = *world.Find("Bus1/body/Model/Shell")->GetComponent<Kinds>();
  EXPECT_EQ(one.count, 9) << "the outer override wins";
  EXPECT_EQ(one.label, "own") << "the nested instance's other overrides stay";
  EXPECT_EQ(one.target.Peek(), world.Find("Driver"));
  const Kinds& two = *world.Find("Bus2/body/Model/Shell")->GetComponent<Kinds>();
  EXPECT_EQ(two.count, 2) << "each instance takes only its own overrides";
  EXPECT_EQ(two.target.Peek(), nullptr);
}

// Each key breaks at a different step: an id missing inside the nested instance, a first id that
// is no instance, and a component type that the object found lacks.
TEST_F(SceneFileTest, ANestedOverrideThatMatchesNothingNamesTheFileObjectAndOverride) {
  WriteNestedPrefabs(world);
  const struct {
    const char* key;
    const char* problem;
  } cases[] = {{"model/ghost/Kinds.count", "no object with that id"},
               {"body/shell/Kinds.count", "no object with that id"},  // body is no instance
               {"model/shell/Nope.count", "the object has no Nope"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    world.WriteScene("S", std::string(R"({"objects": [{"id": "cars", "name": "Cars", "children": [
        {"prefab": "prefabs/Bus.json", "id": "bus1", "overrides": {")") +
                              c.key + R"(": 9}}]}]})");
    // The loop writes the same scene file for each key, and a file already loaded is not read
    // again; without this the second key would be judged by the first key's text.
    world.engine().scenes().loader().Forget("scenes/S.json");
    ASSERT_FALSE(world.Load("S"));
    EXPECT_EQ(world.lastError(), File("S") + ": Cars: override \"" + c.key + "\": " + c.problem);
  }
}

struct ErrorCase {
  const char* why;
  const char* objects;
  const char* message;  // after "FILE: "
};

// Each row has one mistake, and its message names the object path, then the component and field,
// with an index for array elements. The object path is made of names, or of the id where a name is
// missing: "Cars/Bus2" but "A".
const ErrorCase kErrors[] = {
    {"unknown component type", R"([{"id": "A", "components": [{"type": "Nope"}]}])",
     "A: unknown component type \"Nope\""},
    {"unknown field", R"([{"id": "A", "components": [{"type": "Kinds", "speed": 1}]}])",
     "A: Kinds.speed: unknown field"},
    {"a word for a number, on a nested object",
     R"([{"id": "cars", "name": "Cars", "children": [
         {"id": "b2", "name": "Bus2", "components": [{"type": "Kinds", "value": "fast"}]}]}])",
     "Cars/Bus2: Kinds.value: expected a number, found \"fast\""},
    {"a fraction for an integer",
     R"([{"id": "A", "components": [{"type": "Kinds", "count": 1.5}]}])",
     "A: Kinds.count: expected an integer, found 1.5"},
    {"an array element of the wrong type",
     R"([{"id": "A", "components": [{"type": "Kinds", "numbers": [1, "x"]}]}])",
     "A: Kinds.numbers[1]: expected an integer, found \"x\""},
    {"an unknown enum name", R"([{"id": "A", "components": [{"type": "Kinds", "mode": "Fly"}]}])",
     "A: Kinds.mode: expected one of Fixed Follow Orbit, found \"Fly\""},
    {"a reference that does not resolve",
     R"([{"id": "A", "components": [{"type": "Kinds", "target": {"ref": "ghost"}}]}])",
     "A: Kinds.target: reference to unknown id \"ghost\""},
    {"a top-scope reference that does not resolve",
     R"([{"id": "A", "components": [{"type": "Kinds", "target": {"ref": "/ghost"}}]}])",
     "A: Kinds.target: reference to unknown id \"/ghost\""},
    {"a component reference to an object without it",
     R"([{"id": "A", "components": [{"type": "Kinds", "other": {"ref": "B"}}]}, {"id": "B"}])",
     "A: Kinds.other: object \"B\" has no Kinds"},
    {"a binding to an operation the type lacks",
     R"([{"id": "A", "components": [{"type": "Kinds", "onClick": [
         {"target": {"ref": "A"}, "component": "Kinds", "operation": "Nope"}]}]}])",
     "A: Kinds.onClick[0]: binding Kinds.Nope: Kinds has no operation \"Nope\""},
    {"a binding argument of the wrong kind",
     R"([{"id": "A", "components": [{"type": "Kinds", "onClick": [
         {"target": {"ref": "A"}, "component": "Kinds", "operation": "Take", "argument": "x"}]}]}])",
     "A: Kinds.onClick[0]: binding Kinds.Take(\"x\"): the operation takes int, the binding gives "
     "string"},
    {"an id used twice", R"([{"id": "A"}, {"id": "A"}])", "A: id \"A\" is used twice"},
    {"a misspelt object key", R"([{"id": "A", "childs": []}])", "A: unknown key \"childs\""},
    {"a prefab that is missing", R"([{"prefab": "prefabs/Gone.json", "id": "g"}])",
     "(file): prefab file: cannot be read"},
};

// gtest finds this overload by the type's namespace and prints the parameter with it; otherwise it
// would fall back on its generic printing of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class SceneErrorTest : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

// Runs once for each row of kErrors, each time in a new world, so S can be written without a
// Forget.
TEST_P(SceneErrorTest, NamesFileObjectComponentAndField) {
  const ErrorCase& c = GetParam();
  SCOPED_TRACE(c.why);
  world.WriteScene("S", std::string("{\"objects\": ") + c.objects + "}");
  ASSERT_FALSE(world.Load("S"));
  std::string expected = File("S") + ": " + c.message;
  // The missing prefab's full path contains the world's directory, which the static table can't
  // know. The words "prefab file" in that row are a marker, and the whole message is put together
  // here: scene path, "(file)", prefab path, reason.
  if (std::string(c.message).find("prefab file") != std::string::npos) {
    expected = File("S") +
               ": (file): " + (world.dir() / "prefabs/Gone.json").lexically_normal().string() +
               ": cannot be read";
  }
  EXPECT_EQ(world.lastError(), expected);
  // No scene was loaded before, so a refused load must leave none active, not a half-built one.
  EXPECT_EQ(world.engine().activeScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneErrorTest, ::testing::ValuesIn(kErrors), NameFromWhy());

struct LimitCase {
  const char* why;
  const char* fields;   // of a Ranged component on object Bus2 under Cars
  const char* refusal;  // after "FILE: Cars/Bus2: Ranged."; empty when the scene loads
};

// The fractions, such as 0.125, 0.25 and 1.75, are exact in binary, so a value stored as float
// equals the JSON double when read back. A value like 0.1 would fail that comparison even if it
// loaded correctly.
const LimitCase kLimitCases[] = {
    {"int above: the bound itself", R"("lanes": 0)", "lanes: expected a value above 0, found 0"},
    {"int above: just over", R"("lanes": 1)", ""},
    {"int at least: just under", R"("floor": -3)",
     "floor: expected a value of at least -2, found -3"},
    {"int at least: the bound", R"("floor": -2)", ""},
    {"int at most: just over", R"("debt": 1)", "debt: expected a value of at most 0, found 1"},
    {"int at most: the bound", R"("debt": 0)", ""},
    {"int between: under", R"("gear": -2)", "gear: expected a value from -1 to 6, found -2"},
    {"int between: over", R"("gear": 7)", "gear: expected a value from -1 to 6, found 7"},
    {"int between: both ends", R"("gear": -1, "floor": 5, "debt": -9)", ""},
    {"int between: the top", R"("gear": 6)", ""},
    {"float above: the bound itself", R"("mass": 0)", "mass: expected a value above 0, found 0"},
    {"float above: negative", R"("mass": -2.5)", "mass: expected a value above 0, found -2.5"},
    {"float above: a little over", R"("mass": 0.125)", ""},
    {"float at least: just under", R"("drag": 0.25)",
     "drag: expected a value of at least 0.5, found 0.25"},
    {"float at least: the bound", R"("drag": 0.5)", ""},
    {"float at most: just over", R"("lean": 1.75)",
     "lean: expected a value of at most 1.5, found 1.75"},
    {"float at most: the bound", R"("lean": 1.5)", ""},
    {"float between: over", R"("volume": 1.5)", "volume: expected a value from 0 to 1, found 1.5"},
    {"float between: under", R"("volume": -0.25)",
     "volume: expected a value from 0 to 1, found -0.25"},
    {"float between: both ends", R"("volume": 0)", ""},
    {"float between: the top", R"("volume": 1)", ""},
    {"a vector with one axis out", R"("size": [1, 0, 2.5])",
     "size: expected each axis above 0, found (1, 0, 2.5)"},
    {"an array element out", R"("prices": [0, 5, -1])",
     "prices[2]: expected a value of at least 0, found -1"},
    {"an enum by a number past its names", R"("mode": 42)",
     "mode: expected one of Fixed Follow Orbit, found 42"},
    {"an enum by a negative number", R"("mode": -1)",
     "mode: expected one of Fixed Follow Orbit, found -1"},
    {"an enum by an unknown name", R"("mode": "Hover")",
     "mode: expected one of Fixed Follow Orbit, found \"Hover\""},
    {"an enum by its last number", R"("mode": 2)", ""},
    {"an enum by its first name", R"("mode": "Fixed")", ""},
};

// One world serves all the rows, each with its own scene name. Refused rows compare the message;
// the others compare the stored values with the JSON text.
TEST_F(SceneFileTest, ValuesOutsideAFieldsLimitsAreRefusedAtLoadAndEdgesLoad) {
  int n = 0;
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(c.why);
    const std::string scene = "S" + std::to_string(++n);  // a loaded file is not read again
    world.WriteScene(scene, std::string(R"({"objects": [{"id": "cars", "name": "Cars", "children": [
        {"id": "b2", "name": "Bus2", "components": [{"type": "Ranged", )") +
                                c.fields + "}]}]}]}");
    const bool loaded = world.Load(scene);
    // An empty refusal means that the row must load.
    if (*c.refusal) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(world.lastError(), File(scene) + ": Cars/Bus2: Ranged." + c.refusal);
      // A refused scene has no new object to read back.
      continue;
    }
    ASSERT_TRUE(loaded) << world.lastError();
    // The edge value is the one set: read it back through the field description.
    const auto key = nlohmann::json::parse(std::string("{") + c.fields + "}");
    const Component& r = *world.Find("Cars/Bus2")->GetComponent<Ranged>();
    for (auto it = key.begin(); it != key.end(); ++it) {
      // The JSON keys double as field names, so a row with several fields, like the one with gear,
      // floor and debt, is checked field by field.
      const Value v = r.type()->FindField(it.key())->read(&r, -1);
      // Enums come back as int here. std::get throws if the value is neither int nor float, so a
      // row for size or prices that loads would need its own comparison.
      const double got = std::holds_alternative<int>(v) ? std::get<int>(v) : std::get<float>(v);
      // The one name that loads in the table is "Fixed", whose number is 0; a row loading another
      // name needs another expected value.
      EXPECT_EQ(got, it.value().is_string() ? 0.0 : it.value().get<double>()) << it.key();
    }
  }
}

// Register runs the type's Describe, so the misuse shows when the type is registered, before a
// scene is read.
TEST(TypeRegistryDeathTest, ARangeOnAFieldThatIsNotANumberIsAMisuse) {
  struct Named : Component {
    std::string label;
    static void Describe(TypeInfo<Named>& t) { t.field("label", &Named::label, Limits::Above(0)); }
  };
  TypeRegistry r;
  // EXPECT_DEATH runs the statement in a child process and searches its error output for the
  // pattern, so this test process goes on.
  EXPECT_DEATH(r.Register<Named>("Named"), "Named.label: a range on a field that is not a number");
}

TEST_F(SceneFileTest, ABadSceneLeavesTheCurrentOneRunning) {
  world.WriteScene("Good", R"({"objects": [{"id": "A"}]})");
  // The value after "name": is absent. The second line starts with a space, which puts the closing
  // brace that the parser trips over at column 10.
  world.WriteScene("Bad", "{\"objects\": [{\"id\": \"A\",\n \"name\": }]}");
  ASSERT_TRUE(world.Load("Good"));
  // Both requests are made before the step. The log has Missing first although Bad was asked for
  // first, because the name is checked against the build list before the file of Bad is read.
  SceneManager::LoadScene("Bad");
  SceneManager::LoadScene("Missing");
  world.Step();
  EXPECT_EQ(world.engine().activeScene()->name(), "Good");
  // Fatal on failure, since the lines below index the log.
  ASSERT_GE(world.log().size(), 2u);
  // rfind with position 0 can match at the start alone, so this tests a prefix.
  EXPECT_EQ(world.log()[0].rfind("LoadScene: scene \"Missing\" is not in the build list", 0), 0u);
  EXPECT_TRUE(std::regex_match(world.log()[1],
                               std::regex(".*Bad\\.json: parse error at line 2, column 10: .*")))
      << world.log()[1];
}

// A bad asset text: which file holds it, and what the loader says after the file's path (for a
// prefab, after the scene's "PATH: (file): PREFAB_PATH: "); an empty message loads.
enum class Asset { Build, Scene, Prefab };
// Holds std::string where the other tables hold const char*, because many of its texts are put
// together at run time.
struct BadAsset {
  std::string why;
  Asset file;
  std::string text;
  std::string message;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// Must stay above kBadAssets: globals in one source file are initialised in order, and the table's
// rows copy this text.
const std::string kLong(60000, 'a');
// A quoted value is cut after 80 bytes, here the opening quote and 79 letters. The size counts the
// whole value, 60000 letters and two quotes, which makes 60002.
const std::string kLongQuoted = "\"" + std::string(79, 'a') + "... (60002 bytes)";

// For an overflow, the column is that of the number's last character: 1e999 in the build list
// fills columns 13 to 17. For nesting, it is the bracket that opens level 257. In the scene row
// the outer brace and the "objects" array are levels 1 and 2, the 300 brackets start at column 14
// as level 3, and level 257 is at 14 + 254 = 268. The row that loads has the outer brace and 255
// brackets, exactly 256.
const BadAsset kBadAssets[] = {
    {"a number too large in the build list", Asset::Build, R"({"scenes": [1e999]})",
     "parse error at line 1, column 17: number overflow parsing '1e999'"},
    {"a number too large in a scene", Asset::Scene,
     "{\"objects\": [{\"id\": \"A\",\n  \"components\": [{\"type\": \"Kinds\", \"value\": "
     "1e999}]}]}",
     "parse error at line 2, column 49: number overflow parsing '1e999'"},
    {"a number too large in a prefab", Asset::Prefab,
     R"({"object": {"id": "p", "transform": {"position": [0, -1e999, 0]}}})",
     "parse error at line 1, column 59: number overflow parsing '-1e999'"},
    {"a number of 60000 digits is quoted cut", Asset::Scene,
     R"({"objects": [{"id": "A", "components": [{"type": "Kinds", "value": )" +
         std::string(60000, '9') + "}]}]}",
     "parse error at line 1, column 60067: number overflow parsing '" + std::string(80, '9') +
         "... (60000 bytes)'"},
    {"arrays 300 deep in a scene", Asset::Scene,
     R"({"objects": [)" + Repeat("[", 300) + Repeat("]", 300) + "]}",
     "parse error at line 1, column 268: nested deeper than 256 levels"},
    {"objects 300 deep in a prefab", Asset::Prefab,
     "{\"object\":\n{\"id\": \"p\", \"x\": " + Repeat(R"({"a": )", 300) + "1" + Repeat("}", 300) +
         "}}",
     "parse error at line 2, column " + std::to_string(17 + 254 * 6 + 1) +
         ": nested deeper than 256 levels"},
    {"arrays 300 deep in the build list", Asset::Build,
     R"({"scenes": ["S"], "notes": )" + Repeat("[", 300) + Repeat("]", 300) + "}",
     "parse error at line 1, column " + std::to_string(27 + 255 + 1) +
         ": nested deeper than 256 levels"},
    {"exactly 256 levels load", Asset::Build,
     R"({"scenes": ["S"], "notes": )" + Repeat("[", 255) + Repeat("]", 255) + "}", ""},
    {"a 60 KB string for a number is quoted cut", Asset::Scene,
     R"({"objects": [{"id": "A", "components": [{"type": "Kinds", "value": ")" + kLong + "\"}]}]}",
     "A: Kinds.value: expected a number, found " + kLongQuoted},
    {"a 60 KB key is quoted cut", Asset::Scene,
     R"({"objects": [{"id": "A", ")" + kLong + "\": 1}]}",
     "A: unknown key \"" + std::string(80, 'a') + "... (60000 bytes)\""},
    {"a 60 KB scene name in the build list is quoted cut", Asset::Build,
     R"({"scenes": ["S", ")" + kLong + "\", \"" + kLong + "\"]}",
     "scene " + kLongQuoted + " is listed twice"},
};

void PrintTo(const BadAsset& c, std::ostream* os) {
  *os << CaseName(c.why.c_str());
}

class BadAssetTest : public SceneFileTest, public ::testing::WithParamInterface<BadAsset> {
 protected:
  // Like File, but for a path relative to the world's directory, so it also serves build.json and
  // prefabs.
  std::string Path(const std::string& file) const {
    return (world.dir() / file).lexically_normal().string();
  }
  // Reads the build list afresh, then loads the scene that places the prefab; the first error.
  std::string FirstError() {
    // Without this, a build list the loader has already read would hide the text the test has just
    // written.
    world.engine().scenes().loader().Forget("build.json");
    std::string error;
    // A bad build list ends the attempt here, so its error is not covered by one from loading the
    // scene.
    if (!world.engine().scenes().ReadBuild(error)) return error;
    return world.Load("S") ? "" : world.lastError();
  }
};

// Sets up a scene, a prefab and the build list, then replaces one of them with the row's text, so
// that the refusal can come from that file alone.
TEST_P(BadAssetTest, IsRefusedWithTheFileAndThePlace) {
  const BadAsset& c = GetParam();
  world.WriteFile("prefabs/P.json", R"({"object": {"id": "p"}})");
  world.WriteScene("S", R"({"objects": [{"prefab": "prefabs/P.json"}]})");
  // Indexed by Asset, so the order must be Build, Scene, Prefab.
  const char* files[] = {"build.json", "scenes/S.json", "prefabs/P.json"};
  const std::string file = files[static_cast<int>(c.file)];
  // Has to come after the two writes above, or the good text would replace the row's.
  world.WriteFile(file, c.text);
  std::string prefix = Path(file) + ": ";
  // A prefab is read while the scene is loading, so its error is wrapped in the scene's: scene
  // path, "(file)", prefab path, message.
  if (c.file == Asset::Prefab) prefix = Path("scenes/S.json") + ": (file): " + prefix;
  EXPECT_EQ(FirstError(), c.message.empty() ? "" : prefix + c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadAssetTest, ::testing::ValuesIn(kBadAssets), NameFromWhy());

// Field and method have different members behind them; it is the shared name "Go" alone that ends
// the registration.
TEST(TypeRegistryDeathTest, AFieldAndAnOperationMayNotShareAName) {
  struct Clash : Component {
    int Go = 0;
    void Run() {}
    static void Describe(TypeInfo<Clash>& t) {
      t.field("Go", &Clash::Go).method("Go", &Clash::Run);
    }
  };
  TypeRegistry r;
  EXPECT_DEATH(r.Register<Clash>("Clash"), "field and operation share the name Go");
}

// A deterministic run: the same scene run twice gives the same log, line for line.
class Ticker : public Behaviour {
 public:
  void Start() override {
    // Finds the operation by its name, so the string must match the one in Describe. The first
    // call is due after 0.1 seconds and the others 0.35 seconds apart.
    InvokeRepeating("Tick", 0.1f, 0.35f);
    StartRoutine(Wander());
  }
  void Tick() { Log::Write("tick " + std::to_string(Time::frameCount())); }
  // The waits grow and add up: 0, 0.2, 0.4, 0.6 and 0.8 seconds put the lines at about 0, 0.2,
  // 0.6, 1.2 and 2.0 seconds after the start.
  Routine Wander() {
    for (int i = 0; i < 5; ++i) {
      co_await WaitForSeconds(0.2 * i);
      Log::Write("wander " + std::to_string(i) + " at " + std::to_string(Time::time()));
      // Ticker describes no operation called Nobody, so whatever the engine logs for such a
      // message becomes part of the comparison.
      if (i == 2) SendMessage("Nobody");
    }
  }
  static void Describe(TypeInfo<Ticker>& t) { t.method("Tick", &Ticker::Tick); }
};

// Builds a world of its own for each call and returns its log by value, so the result outlives the
// world. Two Tickers run side by side, so a change in the order between objects shows up as well.
std::vector<std::string> RunTickers() {
  TestWorld world([](TypeRegistry& r) { r.Register<Ticker>("Ticker"); });
  world.WriteScene("S", R"({"objects": [{"id": "A", "components": [{"type": "Ticker"}]},
                                        {"id": "B", "components": [{"type": "Ticker"}]}]})");
  // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and can't be used in a
  // function that returns one.
  EXPECT_TRUE(world.Load("S"));
  world.Step(180);
  return world.log();
}

TEST(Determinism, TheSameRunGivesTheSameLog) {
  const auto first = RunTickers();
  const auto second = RunTickers();
  // Keeps two empty or nearly empty logs from passing as equal. The two Wander routines write at
  // most ten lines of their own, so the ticks must have run as well.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace busline::test

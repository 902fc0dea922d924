// Lookups that a scene may fail: a child past the last, an object the rules require by name,
// tag or path, and a weak reference whose object is gone. Each logs one line that says where,
// once, and gives null.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Recorder.h"
#include "TestWorld.h"
#include "platform/core/FindRequired.h"

namespace busline::test {
namespace {

// An asker ("Asker", with a Recorder), a parent with one child, an inactive object, a tagged one
// and an object with no components.
constexpr const char* kScene = R"({"objects": [
  {"id": "asker", "name": "Asker", "components": [{"type": "Recorder"}],
   "children": [{"id": "own", "name": "Own"}]},
  {"id": "parent", "name": "Parent", "children": [
    {"id": "kid", "name": "Kid", "children": [{"id": "grandkid", "name": "Grandkid"}]}]},
  {"id": "hidden", "name": "Hidden", "active": false},
  {"id": "tagged", "name": "Tagged", "tag": "Cars"},
  {"id": "bare", "name": "Bare"}]})";

// Each test runs on its own fixture object, and so on a new TestWorld; objects destroyed in one
// test are there again in the next.
class LookupTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can count on kScene being
  // loaded.
  void SetUp() override {
    world.WriteScene("S", kScene);
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step();
  }
  // An unknown path throws, and gtest reports the exception as a failure of that test; callers can
  // therefore use the reference without a null check.
  GameObject& Obj(const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Dereferences the lookup unchecked, so kScene must keep a Recorder on Asker.
  const Component& asker() { return *Obj("Asker").GetComponent<Recorder>(); }

  // kScene names the component type "Recorder", so the world needs RegisterTestTypes before SetUp
  // loads the scene.
  TestWorld world{RegisterTestTypes};
};

TEST_F(LookupTest, AChildPastTheLastIsNullAndLoggedOncePerObjectAndIndex) {
  GameObject& parent = Obj("Parent");
  GameObject& kid = Obj("Parent/Kid");
  // Marks the end of the log, so that LogFrom compares just what the lookups below add.
  const size_t from = world.log().size();
  EXPECT_EQ(parent.child(0), &kid);
  // Parent has one child, so index 1 is the first past the end. The four failing calls from here
  // on ask for three different pairs of object and index (Parent 1, Parent 7, Kid 3) and so leave
  // three lines.
  EXPECT_EQ(parent.child(1), nullptr);
  EXPECT_EQ(parent.child(1), nullptr) << "asked again: still null, not logged again";
  EXPECT_EQ(parent.child(7), nullptr);
  EXPECT_EQ(kid.child(3), nullptr);
  EXPECT_EQ(world.LogFrom(from),
            "S: Parent: child 1 is missing (it has 1); skipped\n"
            "S: Parent: child 7 is missing (it has 1); skipped\n"
            "S: Parent/Kid: child 3 is missing (it has 1); skipped");
}

TEST_F(LookupTest, ARequiredLookupGivesWhatThePlainOneGivesAndNamesTheAskerWhenItFails) {
  struct Case {
    const char* why;
    // Gives const void* so that lookups of an object and lookups of a component fit in one table.
    std::function<const void*(const Component&)> lookup;
    const char* found;  // the path of what it should find, or null
    const char* line;   // the line it should log, or null
  };
  // Cars is a tag in kScene and no object's name, so the lookup by name fails where the one by tag
  // finds Tagged. Hidden is asked for with and without the third argument: it is found with true,
  // and a failure without it says "active object" instead of "object".
  const Case cases[] = {
      {"an active object by name", [](auto& a) { return FindRequired("Tagged", a); }, "Tagged",
       nullptr},
      {"an inactive object is not found among the active ones",
       [](auto& a) { return FindRequired("Hidden", a); }, nullptr,
       R"(S: Asker: Recorder: active object "Hidden" is missing; skipped)"},
      {"but is among all objects", [](auto& a) { return FindRequired("Hidden", a, true); },
       "Hidden", nullptr},
      {"no object of that name at all", [](auto& a) { return FindRequired("Cars", a, true); },
       nullptr, R"(S: Asker: Recorder: object "Cars" is missing; skipped)"},
      {"an object by tag", [](auto& a) { return FindRequiredWithTag("Cars", a); }, "Tagged",
       nullptr},
      {"no object with that tag", [](auto& a) { return FindRequiredWithTag("Player", a); }, nullptr,
       R"(S: Asker: Recorder: active object tagged "Player" is missing; skipped)"},
      {"a child of the asker's own object", [](auto& a) { return FindRequiredChild("Own", a); },
       "Asker/Own", nullptr},
      {"a child the asker's object lacks", [](auto& a) { return FindRequiredChild("arrow", a); },
       nullptr, R"(S: Asker: Recorder: child "arrow" is missing; skipped)"},
      {"a path below another object",
       [this](auto& a) { return FindRequiredChild(Obj("Parent"), "Kid/Grandkid", a); },
       "Parent/Kid/Grandkid", nullptr},
      {"a path below another object that ends too soon",
       [this](auto& a) { return FindRequiredChild(Obj("Parent"), "Kid/Light", a); }, nullptr,
       R"(S: Asker: Recorder: child "Kid/Light" of Parent is missing; skipped)"},
      {"a component on the object found",
       [this](auto& a) { return RequiredComponent<Recorder>(&Obj("Asker"), a); }, "Asker", nullptr},
      {"a component the object found lacks",
       [this](auto& a) { return RequiredComponent<Recorder>(&Obj("Bare"), a); }, nullptr,
       R"(S: Asker: Recorder: Recorder on Bare is missing; skipped)"},
      {"no object, so no second line for its component",
       [](auto& a) { return RequiredComponent<Recorder>(nullptr, a); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const size_t from = world.log().size();
    // The second pass must give the same result as the first and add no line.
    for (int i = 0; i < 2; ++i) {
      const void* got = c.lookup(asker());
      const GameObject* want = c.found ? &Obj(c.found) : nullptr;
      const Component* wantComponent = want ? want->GetComponent<Recorder>() : nullptr;
      // A lookup may give the object or its Recorder. The second half needs a non-null got: Tagged
      // has no Recorder, so wantComponent is null there, and a failed lookup would otherwise pass
      // as a match.
      EXPECT_TRUE(got == want || (got && got == wantComponent)) << "found the wrong thing";
    }
    EXPECT_EQ(world.LogFrom(from), c.line ? c.line : "") << "one line for two lookups";
  }
}

// Holds a reference set from code, as a game component would.
class Holder : public Behaviour {
 public:
  Ref<GameObject> held;
  int setLine = 0;  // the line of the Set below
  void Hold(GameObject& o) {
    // Counts from its own line, so held.Set must stay on the very next one; a line put between
    // them makes the place expected in the log wrong.
    setLine = __LINE__ + 1;
    held.Set(&o);
  }
};

TEST_F(LookupTest, AGoneReferenceNamesTheSceneFieldOrTheCodeThatSetIt) {
  Holder& holder = Obj("Bare").AddComponent<Holder>();
  holder.Hold(Obj("Hidden"));
  Destroy(&Obj("Hidden"));
  world.Step();

  // Taken after the step, so lines logged while Hidden is being destroyed don't count.
  size_t from = world.log().size();
  EXPECT_EQ(holder.held.Get(), nullptr);
  EXPECT_EQ(holder.held.Get(), nullptr);
  // Fatal on failure, because the checks below read back() and need it to be the one line from
  // Get.
  ASSERT_EQ(world.log().size(), from + 1) << "logged once: " << world.LogFrom(from);
  const std::string line = world.log().back();
  EXPECT_EQ(line.find("a reference set in "), 0u) << line;
  // Whatever the line has between its opening words and Holder::Hold is left open.
  EXPECT_NE(line.find("Holder::Hold (LookupTest.cpp:" + std::to_string(holder.setLine) + ")"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(": the referenced object is missing; the call is skipped"), std::string::npos)
      << line;

  from = world.log().size();
  EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
  EXPECT_EQ(world.LogFrom(from),
            "a reference never set: the referenced object is missing; the call is skipped");
}

TEST_F(LookupTest, AGoneSceneReferenceKeepsTheSiteTheLoaderGaveItEvenWhenCodeSetsItAgain) {
  world.WriteScene("R", R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Recorder", "activate": {"ref": "b"}}]},
    {"id": "b", "name": "B", "active": false}, {"id": "c", "name": "C"}]})");
  ASSERT_TRUE(world.Load("R")) << world.lastError();
  Recorder& r = *Obj("A").GetComponent<Recorder>();
  // Moves the reference off B, the target the loader gave it, before the new target is destroyed.
  // The expected line still names the field in scene R and not this call, unlike Holder's
  // reference, which no scene file set.
  r.activate.Set(&Obj("C"));
  Destroy(&Obj("C"));
  world.Step();
  const size_t from = world.log().size();
  EXPECT_EQ(r.activate.Get(), nullptr);
  EXPECT_EQ(world.LogFrom(from),
            "R: A: Recorder.activate: the referenced object is missing; the call is skipped");
}

}  // namespace
}  // namespace busline::test

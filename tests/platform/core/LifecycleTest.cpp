/*
 * Checks the order in which the engine calls component hooks. Recorder components in small JSON
 * scenes append each hook call to a shared static list, and some of them also change the scene
 * while it runs, by destroying, moving, showing or loading things. The test loads a scene, steps
 * whole frames and compares the joined list with the expected one. Awake and OnEnable run during
 * the load; Start, Update and LateUpdate follow within frames, each phase going through the tree
 * depth-first; destroyed objects and old scenes are torn down at the end of the frame.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "Recorder.h"
#include "TestWorld.h"

namespace busline::test {
namespace {

// One row of the table. The scene strings are bare object arrays, which the test wraps into a full
// scene document. The sentence in why also feeds the case's name, and gtest wants the names within
// a suite to be unique, so two rows should not share one.
struct LifecycleCase {
  const char* why;
  const char* scene;     // the objects array of the scene "S"
  const char* other;     // objects of a second scene "T" (for switches), or null
  // The load alone gives Awake and OnEnable. Rows that wake an object during the first frame step
  // a second one, since its Start comes only then.
  int frames;            // frames stepped after the load
  const char* expected;  // Recorder events, in order
};

// R(...) writes a Recorder with extra fields.
#define R(fields) "{\"type\": \"Recorder\"" fields "}"

// A Recorder reports Update or LateUpdate only if its fields ask for it, so a missing Update:A in
// the first row does not mean that A was skipped. In the row with the destroyed object B does ask,
// and its missing Update shows that A's action stopped it within the same frame; both OnDisable
// hooks then run before either OnDestroy, parent first. In the re-parenting row C moves under A
// during Update, which has already gone A, B, C, so the new order A, C, B first shows in
// LateUpdate.
const LifecycleCase kCases[] = {
    {"a scene load wakes objects depth-first in file order; Start waits for the first frame",
     R"([{"id": "A", "components": [)" R("") R"(], "children": [
          {"id": "A1", "components": [)" R("") R"(]}]},
        {"id": "B", "components": [)" R(R"(, "recordUpdate": true)") R"(]}])",
     nullptr, 1,
     "Awake:A OnEnable:A Awake:A1 OnEnable:A1 Awake:B OnEnable:B "
     "Start:A Start:A1 Start:B Update:B"},
    {"an object authored inactive wakes when activated and starts at the next frame",
     R"([{"id": "A", "components": [)" R(R"(, "activate": {"ref": "B"})") R"(]},
        {"id": "B", "active": false, "components": [)" R(R"(, "recordUpdate": true)") R"(]}])",
     nullptr, 2, "Awake:A OnEnable:A Start:A Awake:B OnEnable:B Start:B Update:B"},
    {"a disabled behaviour gets Awake but not OnEnable or Start until it is enabled",
     R"([{"id": "A", "components": [)" R(R"(, "enable": {"ref": "B"})") R"(]},
        {"id": "B", "components": [{"type": "Recorder", "enabled": false}]}])",
     nullptr, 2, "Awake:A OnEnable:A Awake:B Start:A OnEnable:B Start:B"},
    {"disabling runs OnDisable at once",
     R"([{"id": "A", "components": [)" R(R"(, "disable": {"ref": "B"})") R"(]},
        {"id": "B", "components": [)" R("") R"(]}])",
     nullptr, 1, "Awake:A OnEnable:A Awake:B OnEnable:B Start:A Start:B OnDisable:B"},
    {"a destroyed object gets no more updates and is torn down at the end of the frame",
     R"([{"id": "A", "components": [)" R(R"(, "destroy": {"ref": "B"})") R"(]},
        {"id": "B", "components": [)" R(R"(, "recordUpdate": true)") R"(], "children": [
          {"id": "B1", "components": [)" R("") R"(]}]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Awake:B1 OnEnable:B1 Start:A Start:B Start:B1 "
     "OnDisable:B OnDisable:B1 OnDestroy:B OnDestroy:B1"},
    {"a destroyed component misses the rest of the frame and is gone from the next",
     R"([{"id": "A", "components": [)" R(R"(, "recordUpdate": true, "remove": {"ref": "B"})") R"(]},
        {"id": "B", "components": [)" R(R"(, "recordUpdate": true)") R"(]},
        {"id": "C", "components": [)" R(R"(, "recordUpdate": true)") R"(]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Awake:C OnEnable:C Start:A Start:B Start:C "
     "Update:A Update:C OnDisable:B OnDestroy:B Update:A Update:C"},
    {"a hook may move a child away and then hide its old parent: the child stays active",
     R"([{"id": "P", "components": [)" R(
         R"(, "reparent": {"ref": "C"}, "newParent": {"ref": "Q"}, "hideSelf": true)") R"(],
          "children": [{"id": "C", "components": [)" R(R"(, "recordUpdate": true)") R"(]}]},
        {"id": "Q"}])",
     nullptr, 2,
     "Awake:P OnEnable:P Awake:C OnEnable:C Start:P Start:C OnDisable:P Update:C Update:C"},
    {"a scene switch tears the old scene down at the end of the frame, then wakes the new one",
     R"([{"id": "A", "components": [)" R(R"(, "load": "T")") R"(]}])",
     R"([{"id": "N", "components": [)" R("") R"(]}])", 2,
     "Awake:A OnEnable:A Start:A OnDisable:A OnDestroy:A Awake:N OnEnable:N Start:N"},
    {"re-parenting reorders the phases that follow: a child moved under an earlier root runs "
     "before its old parent",
     R"([{"id": "A", "components": [)" R(R"(, "recordUpdate": true, "recordLate": true)") R"(]},
        {"id": "B", "components": [)" R(R"(, "recordUpdate": true, "recordLate": true)") R"(],
          "children": [{"id": "C", "components": [)" R(
         R"(, "recordUpdate": true, "recordLate": true,
            "reparent": {"ref": "C"}, "newParent": {"ref": "A"})") R"(]}]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Awake:C OnEnable:C Start:A Start:B Start:C "
     "Update:A Update:B Update:C LateUpdate:A LateUpdate:C LateUpdate:B "
     "Update:A Update:C Update:B LateUpdate:A LateUpdate:C LateUpdate:B"},
    {"a child created under an earlier object runs between it and the later ones once started",
     R"([{"id": "A", "components": [)" R(R"(, "recordUpdate": true)") R"(]},
        {"id": "B", "components": [)" R(
         R"(, "recordUpdate": true, "createUnder": {"ref": "A"})") R"(]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Start:A Start:B Update:A Update:B "
     "Awake:New OnEnable:New Start:New Update:A Update:New Update:B"},
    {"a component added at run time misses the phase it was added in, then runs in its place",
     R"([{"id": "A", "components": [)" R(
         R"(, "recordUpdate": true, "addRecorderTo": {"ref": "M"})") R"(]},
        {"id": "M"},
        {"id": "B", "components": [)" R(R"(, "recordUpdate": true)") R"(]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Start:A Start:B Update:A Awake:M OnEnable:M Update:B "
     "Start:M Update:A Update:M Update:B"},
    {"an earlier object activated mid-phase misses that phase, then runs before its activator",
     R"([{"id": "A", "active": false, "components": [)" R(R"(, "recordUpdate": true)") R"(]},
        {"id": "B", "components": [)" R(
         R"(, "recordUpdate": true, "activate": {"ref": "A"})") R"(]}])",
     nullptr, 2,
     "Awake:B OnEnable:B Start:B Update:B Awake:A OnEnable:A Start:A Update:A Update:B"},
    {"an object that hides itself misses the phases after it until it is shown again",
     R"([{"id": "A", "components": [)" R(R"(, "recordLate": true, "hideSelf": true)") R"(]},
        {"id": "B", "components": [)" R(R"(, "recordLate": true)") R"(]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:B OnEnable:B Start:A Start:B OnDisable:A LateUpdate:B LateUpdate:B"},
    {"an object kept across loads runs before the scene's objects from the next phase on",
     R"([{"id": "A", "components": [)" R(R"(, "recordUpdate": true, "recordLate": true)") R"(]},
        {"id": "K", "components": [)" R(
         R"(, "recordUpdate": true, "recordLate": true, "keepAcrossLoads": true)") R"(]}])",
     nullptr, 2,
     "Awake:A OnEnable:A Awake:K OnEnable:K Start:A Start:K Update:A Update:K "
     "LateUpdate:K LateUpdate:A Update:K Update:A LateUpdate:K LateUpdate:A"},
    {"after a scene switch the run-wide objects run first, then the new scene's, the old not at "
     "all",
     R"([{"id": "A", "components": [)" R(R"(, "recordUpdate": true, "load": "T")") R"(]},
        {"id": "K", "components": [)" R(
         R"(, "recordUpdate": true, "keepAcrossLoads": true)") R"(]}])",
     R"([{"id": "N", "components": [)" R(R"(, "recordUpdate": true)") R"(]}])", 2,
     "Awake:A OnEnable:A Awake:K OnEnable:K Start:A Start:K Update:A Update:K "
     "OnDisable:A OnDestroy:A Awake:N OnEnable:N Start:N Update:K Update:N"},
};

#undef R

// gtest finds this by argument lookup when it prints a parameter; without it a failing case would
// be shown as the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
  const LifecycleCase& c = GetParam();
  SCOPED_TRACE(c.why);
  TestWorld world(RegisterTestTypes);
  world.WriteScene("S", std::string("{\"objects\": ") + c.scene + "}");
  if (c.other) world.WriteScene("T", std::string("{\"objects\": ") + c.other + "}");
  // The list is static and outlives each world, so it still holds the previous case's events. It
  // is cleared before the load because the load itself records Awake and OnEnable.
  Recorder::events.clear();
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  world.Step(c.frames);
  // Comparing the whole string catches an extra or missing hook as well as a wrong order.
  EXPECT_EQ(Recorder::Joined(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTest, ::testing::ValuesIn(kCases), NameFromWhy());

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  TestWorld world(RegisterTestTypes);
  world.WriteScene("S", R"({"objects": [{"id": "A", "components": [
      {"type": "Recorder", "recordUpdate": true, "recordFixed": true}]}]})");
  ASSERT_TRUE(world.Load("S"));
  // Cleared after the load this time: only what happens in the frames is counted.
  Recorder::events.clear();
  world.Step(60);  // one second at 1/60 s: 50 steps of 0.02 s
  EXPECT_EQ(std::count(Recorder::events.begin(), Recorder::events.end(), "FixedUpdate:A"), 50);
  // With time scale 0 no scaled time builds up, so no fixed step falls due, while Update still
  // runs once in each of the 60 frames.
  Time::setTimeScale(0);
  Recorder::events.clear();
  world.Step(60);
  EXPECT_EQ(std::count(Recorder::events.begin(), Recorder::events.end(), "FixedUpdate:A"), 0);
  EXPECT_EQ(std::count(Recorder::events.begin(), Recorder::events.end(), "Update:A"), 60);
}

TEST(Lifecycle, DestroyingTwiceAndDestroyingAChildOfADestroyedParentIsHarmless) {
  TestWorld world(RegisterTestTypes);
  world.WriteScene("S", R"({"objects": [{"id": "P", "components": [{"type": "Recorder"}],
      "children": [{"id": "C", "components": [{"type": "Recorder"}]}]}]})");
  ASSERT_TRUE(world.Load("S"));
  Recorder::events.clear();
  GameObject* p = world.Find("P");
  GameObject* c = world.Find("P/C");
  // Watches the child through its teardown. After the step the plain pointers p and c must not be
  // used, so the checks go through this handle and a lookup by path.
  Ref<GameObject> handle(c);
  // Destroy only marks the object; the hooks run within the step below. The child is marked on its
  // own first, then with its parent, then the parent once more, yet each hook runs once and the
  // order is the tree's, with P before C.
  world.engine().Destroy(c);
  world.engine().Destroy(p);
  world.engine().Destroy(p);
  world.Step();
  EXPECT_EQ(Recorder::Joined(), "OnDisable:P OnDisable:C OnDestroy:P OnDestroy:C");
  EXPECT_EQ(handle.Peek(), nullptr);
  EXPECT_EQ(world.Find("P"), nullptr);
}

TEST(Lifecycle, AnObjectShownAgainRunsInItsPlaceAfterTheTreeChangedWhileItWasHidden) {
  TestWorld world(RegisterTestTypes);
  world.WriteScene("S", R"({"objects": [
      {"id": "A", "components": [{"type": "Recorder", "recordUpdate": true}]},
      {"id": "B", "components": [{"type": "Recorder", "recordUpdate": true}]}]})");
  ASSERT_TRUE(world.Load("S"));
  world.Step();
  Recorder::events.clear();
  // A is hidden before X is created and shown after a frame has run without it, so its place has
  // to be found again in a tree that changed meanwhile.
  world.Find("A")->SetActive(false);
  world.engine().CreateGameObject("X");
  world.Step();
  world.Find("A")->SetActive(true);
  world.Step();
  // A returns ahead of B, where the scene has it, not at the end of the list. There is no second
  // Start:A, because A had started in the frame before the list was cleared. X carries no Recorder
  // and leaves no events.
  EXPECT_EQ(Recorder::Joined(), "OnDisable:A Update:B OnEnable:A Update:A Update:B");
}

}  // namespace
}  // namespace busline::test

/*
 * Moves colliders through triggers and drops a body on the ground, then checks which objects are
 * told, of what and in which step. ContactLog components in the JSON worlds record what they hear
 * in static lists, and ContactLog::Summary() turns the entries into one line of text to compare.
 * The trigger scenarios are mainly rows of kTriggerCases, run by TriggerTest; switching a collider
 * back on and landing have tests of their own. The expected step numbers follow from sizes, start
 * positions and speed, so changing one of these shifts them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CaseName.h"
#include "PhysicsTestWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace busline::test {
namespace {

// A 2 m trigger cube at the origin, 1 m up; the moving 1 m cubes below start 3.05 m to its left
// and move right at 0.1 m a step, so that they overlap it from step 17 to step 46.
constexpr const char* kZone =
    R"({"id": "zone", "name": "Zone", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                       {"type": "ContactLog"}]})";
constexpr const char* kMover =
    R"({"id": "mover", "name": "Mover", "transform": {"position": [-3.05, 1, 0]},
        "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
                       {"type": "ContactLog"}, {"type": "Launcher", "velocity": [5, 0, 0]}]})";

struct TriggerCase {
  const char* why;
  // The whole world as a JSON array; it is a std::string because many rows join the shared pieces
  // at run time.
  std::string objects;
  // Reads as receiver<other, followed by what the receiver heard and the step or range of steps.
  // An empty string means that nobody heard anything.
  const char* expected;  // ContactLog::Summary() after 60 steps
};

// Rows that move by a Slider start at x = -3.15, 0.1 m further left than kMover, yet expect the
// same steps. Their leading face needs 17 moves (-2.65 + 1.7 = -0.95), so a slider's move already
// counts in the step that makes it, while the launched mover is inside after 16 moves and is first
// reported in step 17.
const TriggerCase kTriggerCases[] = {
    {"a dynamic body passes through a static trigger",
     std::string("[") + kZone + "," + kMover + "]",
     "Zone<Mover: Enter@17 Stay@18-46 Exit@47; Mover<Zone: Enter@17 Stay@18-46 Exit@47"},
    {"a trigger riding on a kinematic body passes over a static solid: its collider's object and "
     "its body's object both hear",
     R"([{"id": "post", "name": "Post", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ContactLog"}]},
         {"id": "carrier", "name": "Carrier", "transform": {"position": [-3.15, 1, 0]},
          "components": [{"type": "Rigidbody", "isKinematic": true},
                         {"type": "Slider", "velocity": [5, 0, 0]}, {"type": "ContactLog"}],
          "children": [{"id": "sensor", "name": "Sensor", "components": [
              {"type": "BoxCollider", "isTrigger": true}, {"type": "ContactLog"}]}]}])",
     "Post<Sensor: Enter@17 Stay@18-46 Exit@47; Sensor<Post: Enter@17 Stay@18-46 Exit@47; "
     "Carrier<Post: Enter@17 Stay@18-46 Exit@47"},
    {"two triggers meet when one rides on a body", std::string("[") + kZone + R"(,
         {"id": "mover", "name": "Mover", "transform": {"position": [-3.05, 1, 0]},
          "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "ContactLog"},
                         {"type": "Launcher", "velocity": [5, 0, 0]}],
          "children": [{"id": "volume", "name": "Volume", "components": [
              {"type": "BoxCollider", "isTrigger": true}, {"type": "ContactLog"}]}]}])",
     "Zone<Volume: Enter@17 Stay@18-46 Exit@47; Volume<Zone: Enter@17 Stay@18-46 Exit@47; "
     "Mover<Zone: Enter@17 Stay@18-46 Exit@47"},
    {"a static collider moved by its transform meets a static trigger",
     std::string("[") + kZone + R"(,
         {"id": "walker", "name": "Walker", "transform": {"position": [-3.15, 1, 0]},
          "components": [{"type": "BoxCollider"}, {"type": "ContactLog"},
                         {"type": "Slider", "velocity": [5, 0, 0]}]}])",
     "Zone<Walker: Enter@17 Stay@18-46 Exit@47; Walker<Zone: Enter@17 Stay@18-46 Exit@47"},
    {"static colliders that never move never meet",
     R"([{"id": "a", "name": "A", "components": [{"type": "BoxCollider", "isTrigger": true},
                                               {"type": "ContactLog"}]},
         {"id": "b", "name": "B", "components": [{"type": "BoxCollider"}, {"type": "ContactLog"}]}])",
     ""},
    {"a trigger authored switched off hears nothing and is not heard",
     R"([{"id": "zone", "name": "Zone", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2],
                          "enabled": false}, {"type": "ContactLog"}]},)" +
         std::string(kMover) + "]",
     ""},
    {"a one-shot trigger that switches its collider off on entry: nothing more for either side",
     R"([{"id": "zone", "name": "Zone", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                         {"type": "ContactLog", "disableOwnColliderOnEnter": true}]},)" +
         std::string(kMover) + "]",
     "Zone<Mover: Enter@17"},
    {"an object deactivated inside the trigger: no exit, nothing after",
     std::string("[") + kZone + "," + kMover + R"(,
         {"id": "director", "name": "Director",
          "components": [{"type": "Slider", "actAtStep": 30, "deactivate": {"ref": "mover"}}]}])",
     "Zone<Mover: Enter@17 Stay@18-29; Mover<Zone: Enter@17 Stay@18-29"},
    {"a trigger collider destroyed inside: nothing from then on, though it goes at frame end",
     std::string("[") + kZone + "," + kMover + R"(,
         {"id": "director", "name": "Director",
          "components": [{"type": "Slider", "actAtStep": 30, "destroy": {"ref": "zone"}}]}])",
     "Zone<Mover: Enter@17 Stay@18-29; Mover<Zone: Enter@17 Stay@18-29"},
    {"a receiver switched off hears nothing; the other side still does",
     R"([{"id": "zone", "name": "Zone", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                         {"type": "ContactLog", "enabled": false}]},)" +
         std::string(kMover) + "]",
     "Mover<Zone: Enter@17 Stay@18-46 Exit@47"},
};

// Prints the case's name, because the raw bytes of a struct that holds a string and pointers could
// differ from run to run.
void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class TriggerTest : public ::testing::TestWithParam<TriggerCase> {};

// A pair that ends because a collider is switched off, deactivated or destroyed gets no Exit; only
// moving apart gives one. In the one-shot row Zone hears first and switches its collider off while
// doing so, which is why Mover does not even get its Enter. The director acts in step 30 before
// that step's events go out, so the last Stay is in step 29.
TEST_P(TriggerTest, EventsReachBothSidesOncePerStepInStepOrder) {
  const TriggerCase& c = GetParam();
  SCOPED_TRACE(c.why);
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(c.objects)) << w.world.lastError();
  // Runs well past the exit in step 47, so that a late or repeated event would show in the
  // summary.
  w.Steps(60);
  EXPECT_EQ(ContactLog::Summary(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest, ::testing::ValuesIn(kTriggerCases), NameFromWhy());

TEST(TriggerTest, AColliderSwitchedBackOnStartsWithAnEnter) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(std::string("[") + kZone + "," + kMover + "]"));
  w.Steps(20);
  Collider* zone = w.Get("Zone").GetComponent<Collider>();
  zone->SetEnabled(false);
  w.Steps(5);
  zone->SetEnabled(true);
  w.Steps(5);
  // Steps 21 to 25 are silent, without an Exit. Switching off also forgets the overlap, so step 26
  // brings a new Enter although the mover never left the zone.
  EXPECT_EQ(ContactLog::Summary(),
            "Zone<Mover: Enter@17 Stay@18-20 Enter@26 Stay@27-30; "
            "Mover<Zone: Enter@17 Stay@18-20 Enter@26 Stay@27-30");
  // The autopilot's question: what is inside this trigger now.
  EXPECT_EQ(w.physics.OverlapsOf(*zone),
            std::vector<Collider*>{w.Get("Mover").GetComponent<Collider>()});
}

TEST(CollisionTest, AFallingBodyHitsTheGroundOnceOnEachSide) {
  PhysicsTestWorld w;
  // The box's bottom starts 1.25 m above the ground: it lands at about sqrt(2 g h) = 4.95 m/s.
  ASSERT_TRUE(w.LoadObjects(R"([
      {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactLog"}]},
      {"id": "box", "name": "Box", "transform": {"position": [0, 1.75, 0]},
       "components": [{"type": "Rigidbody", "mass": 3}, {"type": "ContactLog"}],
       "children": [{"id": "shell", "name": "Shell",
                     "components": [{"type": "BoxCollider"}, {"type": "ContactLog"}]}]}])"));
  w.Steps(150);  // lands after about 25 steps, then rests
  // Has to stop the test when nothing was heard, since the next line reads the first entry.
  ASSERT_FALSE(ContactLog::entries.empty());
  // The landing step comes from the log and is not pinned. What the summary pins is that the
  // ground, the collider's object and the body's object each hear a single Hit, all in the same
  // step, and that resting afterwards adds none.
  const std::string at = std::to_string(ContactLog::entries.front().step);
  EXPECT_EQ(ContactLog::Summary(),
            "Ground<Shell: Hit@" + at + "; Shell<Ground: Hit@" + at + "; Box<Ground: Hit@" + at);
  // The loop reads three elements by index, so a shorter list must end the test here.
  ASSERT_EQ(ContactLog::collisions.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Collision& hit = ContactLog::collisions[i];
    // The lists run in parallel: receiver i is the object that was handed collision i.
    const bool ground = ContactLog::collisionReceivers[i] == "Ground";
    SCOPED_TRACE(ContactLog::collisionReceivers[i]);
    const float sign = ground ? -1.0f : 1.0f;  // the ground sees the box come down at it
    // The velocity is that of the other side as the receiver sees it: -4.95 for the ground, +4.95
    // for the box. One step of gravity is 9.81 * 0.02 = 0.196 m/s, so the tolerance covers a
    // landing one step early or late.
    EXPECT_NEAR(hit.relativeVelocity.y, sign * 4.95f, 0.2f);
    // The normal points towards the receiver: up for the box, down for the ground.
    EXPECT_NEAR(hit.normal.y, sign, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.1f);
    // Names the object that holds the collider, so the ground meets Shell and not its parent Box.
    EXPECT_EQ(hit.gameObject().name(), ground ? "Shell" : "Ground");
    // This is the other side's body: the ground meets one, while Shell and Box meet a ground that
    // has none and get null.
    EXPECT_EQ(hit.rigidbody != nullptr, ground);
  }
}

}  // namespace
}  // namespace busline::test

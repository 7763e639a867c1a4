// Trigger overlaps through the real frame loop: enter/stay/exit order, every kind of pair (kinematic,
// static, dynamic, trigger/trigger, trigger/solid), and pairs that end because a collider left.
#include "PhysicsTestSupport.h"

namespace tg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerEventsTest : public PhysicsTest {};

TEST_F(TriggerEventsTest, KinematicBallThroughStaticZoneEntersOnceStaysEveryStepExitsOnce) {
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true);
    GameObject& ball = Ball("Ball", {-3.f, 0.f, 0.f}, 0.25f, &kKinematic, true);
    Record(zone);
    Record(ball);
    // Step k puts the ball at x = -3 + 0.5 k; it overlaps the zone while |x| <= 1.25 (k = 4..8).
    std::vector<std::string> timeline;
    // Both objects move only through SetPosition, one placement per step. At k = 3 the ball is at
    // -1.5 and still outside, at k = 4 it is at -1 and inside, and at k = 9 it is at 1.5 and out
    // again.
    for (int k = 0; k <= 12; ++k) {
        ball.SetPosition({-3.f + 0.5f * float(k), 0.f, 0.f});
        Step();
        // Each event carries its step number, and a silent step adds nothing, so the exact list
        // also proves that steps 0 to 3 and 10 to 12 report no event.
        for (const std::string& e : Take()) timeline.push_back(std::to_string(k) + ":" + e);
    }
    // The step that enters also sends the first stay, while the step that exits sends no stay.
    // Within the pair the zone, created first, is told first.
    EXPECT_THAT(timeline, ElementsAre("4:Zone.enter(Ball)", "4:Ball.enter(Zone)", "4:Zone.stay(Ball)",
                                      "4:Ball.stay(Zone)", "5:Zone.stay(Ball)", "5:Ball.stay(Zone)",
                                      "6:Zone.stay(Ball)", "6:Ball.stay(Zone)", "7:Zone.stay(Ball)",
                                      "7:Ball.stay(Zone)", "8:Zone.stay(Ball)", "8:Ball.stay(Zone)",
                                      "9:Zone.exit(Ball)", "9:Ball.exit(Zone)"));
}

// A kinematic flag counts only when the matching body flag is set; without a body the ball is a
// static collider.
struct PairCase {
    const char* name;
    bool firstTrigger, secondTrigger;
    bool firstBody, secondBody;
    bool firstKinematic, secondKinematic;
};

class TriggerPairKinds : public TriggerEventsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairKinds, BothSidesReportTheOther) {
    const PairCase& c = GetParam();
    const BodyDef kinematic = kKinematic;
    const BodyDef dynamic = kFloating;
    // The centres are 0.6 m apart and the radii add up to 1 m, so the pair overlaps from the first
    // step, and neither body definition uses gravity that could pull them apart.
    GameObject& a = Ball("A", {0.f, 0.f, 0.f}, 0.5f,
                         c.firstBody ? (c.firstKinematic ? &kinematic : &dynamic) : nullptr, c.firstTrigger);
    GameObject& b =
        Ball("B", {0.6f, 0.f, 0.f}, 0.5f,
             c.secondBody ? (c.secondKinematic ? &kinematic : &dynamic) : nullptr, c.secondTrigger);
    Record(a);
    Record(b);
    Step();
    EXPECT_THAT(Take(), ElementsAre("A.enter(B)", "B.enter(A)", "A.stay(B)", "B.stay(A)"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("A.stay(B)", "B.stay(A)"));
}

// Each pair has at least one trigger. Bodies are not required: two static triggers must report
// each other just as moving ones do.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairKinds,
    ::testing::Values(PairCase{"TwoKinematicTriggerBalls", true, true, true, true, true, true},
                      PairCase{"TwoStaticTriggers", true, true, false, false, false, false},
                      PairCase{"KinematicTriggerAndStaticSolid", true, false, true, false, true, false},
                      PairCase{"StaticTriggerAndDynamicSolid", true, false, false, true, false, false},
                      PairCase{"DynamicTriggerAndKinematicSolid", true, false, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerEventsTest, TriggerPairDoesNotPushTheSolidBody) {
    GameObject& zone = Ball("Zone", {0.f, 0.f, 0.f}, 0.5f, &kKinematic, true);
    // The spheres overlap by 0.7 m. Two solids would be pushed apart, so exact equality after ten
    // steps shows that a trigger causes no contact response at all.
    GameObject& ball = Ball("Ball", {0.3f, 0.f, 0.f}, 0.5f, &kFloating);
    Step(10);
    EXPECT_EQ(ball.GetComponent<Body>()->velocity(), Vec3(0.f));
    EXPECT_EQ(ball.position(), Vec3(0.3f, 0.f, 0.f));
    EXPECT_EQ(zone.position(), Vec3(0.f));
}

TEST_F(TriggerEventsTest, ZoneFollowsItsMovedParent) {
    GameObject& holder = world.CreateObject("Holder");
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true, &holder);
    Ball("Ball", {5.f, 0.f, 0.f}, 0.2f, &kKinematic, true);
    Record(zone);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    // Only the parent is moved. The zone's own local position stays the same, so the overlap
    // appears only if its world position is worked out again for the step.
    holder.SetPosition({5.f, 0.f, 0.f});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.enter(Ball)", "Zone.stay(Ball)"));
}

TEST_F(TriggerEventsTest, ScaledZoneUsesItsWorldSize) {
    GameObject& holder = world.CreateObject("Holder");
    // Scaled by 4, the zone reaches x = 2 instead of 0.5. The ball at 1.7 spans 1.5 to 1.9 and is
    // inside; at 2.3 it starts at 2.1 and is outside.
    holder.SetLocalScale({4.f, 1.f, 1.f});
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true, &holder);  // 4 m wide in x
    Record(zone);
    GameObject& ball = Ball("Ball", {1.7f, 0.f, 0.f}, 0.2f, &kKinematic, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.enter(Ball)", "Zone.stay(Ball)"));
    ball.SetPosition({2.3f, 0.f, 0.f});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.exit(Ball)"));
}

TEST_F(TriggerEventsTest, ExitsComeAfterStaysWhenLeavingOneZoneInsideAnother) {
    GameObject& ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.1f, &kKinematic, true);
    // The zones meet at x = 0, so the ball there touches both. Moved to 0.6 it spans 0.5 to 0.7
    // and is left in ZoneB alone.
    Box("ZoneA", {-0.5f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true);
    Box("ZoneB", {0.5f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true);
    Record(ball);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Ball.enter(ZoneA)", "Ball.enter(ZoneB)", "Ball.stay(ZoneA)",
                                    "Ball.stay(ZoneB)"));
    ball.SetPosition({0.6f, 0.f, 0.f});
    Step();
    // ZoneA's pair came first on entering, yet its exit comes last: a step sends its stays before
    // the exits of pairs that moved apart.
    EXPECT_THAT(Take(), ElementsAre("Ball.stay(ZoneB)", "Ball.exit(ZoneA)"));
}

// --- pairs that end because one collider left the simulation ---

class TriggerLifetimeTest : public TriggerEventsTest {
  protected:
    // The members are initialised in the order they are declared, so the zone is created before
    // the ball, as the expected event order has it. The step and the discarded log leave each test
    // with a pair that has already entered and an empty log.
    TriggerLifetimeTest()
        : zone(Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true)),
          ball(Ball("Ball", {0.f, 0.f, 0.f}, 0.2f, &kFloating)) {
        Record(zone);
        Record(ball);
        Step();
        Take();
    }
    GameObject& zone;
    GameObject& ball;
};

TEST_F(TriggerLifetimeTest, DeactivatedBallExitsOnceAndReactivationEntersAfresh) {
    ball.SetActive(false);
    Step();
    // Only the zone is told, because an inactive object receives no callbacks, not even the exit
    // from its own pair.
    EXPECT_THAT(Take(), ElementsAre("Zone.exit(Ball)"));
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
    // The old pair is gone for good, so coming back counts as a new overlap with its own enter and
    // not as a further stay.
    ball.SetActive(true);
    Step();
    EXPECT_THAT(Take(),
                ElementsAre("Zone.enter(Ball)", "Ball.enter(Zone)", "Zone.stay(Ball)", "Ball.stay(Zone)"));
}

TEST_F(TriggerLifetimeTest, DeactivatedParentEndsThePairToo) {
    GameObject& holder = world.CreateObject("Holder");
    zone.SetParent(&holder);
    // The zone's own active flag is never touched; it becomes inactive through its parent. The
    // ball is still active and gets the exit, the zone gets none.
    holder.SetActive(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Ball.exit(Zone)"));
}

TEST_F(TriggerLifetimeTest, SwitchedOffAndOnBeforeTheStepExitsBeforeItsFreshEnter) {
    // By the time of the step the ball is active again and has not moved, but the pair must not
    // simply go on. It ends and starts anew, and since both objects are active, both hear the
    // exit.
    ball.SetActive(false);
    ball.SetActive(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.exit(Ball)", "Ball.exit(Zone)", "Zone.enter(Ball)",
                                    "Ball.enter(Zone)", "Zone.stay(Ball)", "Ball.stay(Zone)"));
}

TEST_F(TriggerLifetimeTest, DisabledColliderEndsThePair) {
    // Only the collider is switched off and the ball object stays active, so unlike after
    // SetActive(false) the ball hears its own exit as well.
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.exit(Ball)", "Ball.exit(Zone)"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(),
                ElementsAre("Zone.enter(Ball)", "Ball.enter(Zone)", "Zone.stay(Ball)", "Ball.stay(Zone)"));
}

TEST_F(TriggerLifetimeTest, DestroyedBallExitsOnce) {
    // As with deactivation, the ball that is gone hears nothing and the zone gets a single exit.
    world.Destroy(ball);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.exit(Ball)"));
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
}

// Destroys the other object when a trigger reports it, as a goal does with a scored ball.
class Swallow : public Behaviour {
  public:
    void OnTriggerEnter(GameObject& other) override { Destroy(other); }
};

TEST_F(TriggerLifetimeTest, BallDestroyedByTheZoneExitsWithinTheFrame) {
    // Late sits 0.5 m from the ball, more than the 0.4 m of both radii, so the two solids do not
    // touch. It has no recorder, so only the zone's side of its pair is logged.
    Ball("Late", {0.5f, 0.f, 0.f}, 0.2f, &kFloating);
    // Swallow is added after the first ball has entered, and a lasting pair sends no second enter,
    // so only Late is destroyed.
    zone.AddComponent<Swallow>();
    Step();
    // The zone's own stay still sees the doomed ball; the exit comes at the end of that frame, while the
    // ball still exists, and nothing is stale afterwards.
    EXPECT_THAT(Take(), ElementsAre("Zone.enter(Late)", "Zone.stay(Ball)", "Ball.stay(Zone)",
                                    "Zone.stay(Late)", "Zone.exit(Late)"));
    // Two steps give two rounds of stays for the remaining pair, with no trace of Late.
    Step(2);
    EXPECT_THAT(Take(),
                ElementsAre("Zone.stay(Ball)", "Ball.stay(Zone)", "Zone.stay(Ball)", "Ball.stay(Zone)"));
    EXPECT_EQ(world.Find("Late"), nullptr);
}

TEST_F(TriggerEventsTest, BallTurnedSolidEndsOnlyThePairsLeftWithoutATrigger) {
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, true);
    GameObject& marker = Ball("Marker", {0.f, 0.f, 0.f}, 0.2f, &kKinematic, true);  // a ball being placed
    // The pad is solid and has no body. At first all three pairs contain a trigger: zone and
    // marker, zone and pad, marker and pad.
    GameObject& pad = Box("Pad", {0.f, 0.f, 0.f}, {0.5f, 0.5f, 0.5f});
    Record(zone);
    Record(marker);
    Record(pad);
    Step();
    Take();
    // Nothing moves here: the pair ends purely because of the changed flag, and both sides, still
    // active, are told.
    marker.GetComponent<SphereCollider>()->SetTrigger(false);
    Step();
    // The zone is still a trigger, so its pairs go on; the marker/pad pair has no trigger left.
    EXPECT_THAT(Take(), ElementsAre("Zone.stay(Marker)", "Marker.stay(Zone)", "Zone.stay(Pad)",
                                    "Pad.stay(Zone)", "Marker.exit(Pad)", "Pad.exit(Marker)"));
    Step();
    EXPECT_THAT(Take(),
                ElementsAre("Zone.stay(Marker)", "Marker.stay(Zone)", "Zone.stay(Pad)", "Pad.stay(Zone)"));
}

// --- who receives ---

TEST_F(TriggerEventsTest, DisabledBehavioursStillReceive) {
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true);
    Ball("Ball", {0.f, 0.f, 0.f}, 0.2f, &kKinematic, true);
    // Disabling the behaviour does not cut it off from physics callbacks; whether its object is
    // active is what counts, as the next test shows.
    Record(zone).SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone.enter(Ball)", "Zone.stay(Ball)"));
}

TEST_F(TriggerEventsTest, InactiveObjectsReceiveNothingAndCauseNothing) {
    GameObject& zone = Box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true);
    GameObject& ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.2f, &kKinematic, true);
    Record(zone);
    Record(ball);
    // The ball is switched off before the first step, so no pair ever forms and there is no exit
    // to send either.
    ball.SetActive(false);
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    GameObject& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    // Hidden is active itself but sits under an inactive parent, which must count the same. The
    // zone is recorded and would log any overlap it caused.
    GameObject& hidden = Ball("Hidden", {0.f, 0.f, 0.f}, 0.2f, &kKinematic, true, &holder);
    Record(hidden);
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace tg::test

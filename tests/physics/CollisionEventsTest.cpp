// Solid contacts: OnCollisionEnter once per new touching pair, on both sides, with the other object.
#include "PhysicsTestSupport.h"

namespace tg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Remembers the tag of every object it collides with.
class TagCollector : public Behaviour {
  public:
    // Tags are appended without removing duplicates, so a contact reported twice would make the
    // tests' exact list comparison fail.
    void OnCollisionEnter(GameObject& other) override { tags.push_back(other.tag()); }
    std::vector<std::string> tags;
};

class CollisionEventsTest : public PhysicsTest {};

TEST_F(CollisionEventsTest, TwoBallsReportEachOtherOnceWithTheirTags) {
    // The gap between surfaces is 1 - 2 * 0.1 = 0.8 m. At 5 m/s and 0.02 s a step the cue covers
    // 0.1 m per step, so they meet after about 8 of the 25 steps.
    GameObject& cue = Ball("Cue", {0.f, 0.f, 0.f}, 0.1f, &kFloating);
    GameObject& target = Ball("Target", {1.f, 0.f, 0.f}, 0.1f, &kFloating);
    cue.SetTag("Bola");
    target.SetTag("BolaFutbol");
    Record(cue);
    Record(target);
    auto& cueTags = cue.AddComponent<TagCollector>();
    auto& targetTags = target.AddComponent<TagCollector>();
    cue.GetComponent<Body>()->SetVelocity({5.f, 0.f, 0.f});
    Step(25);
    EXPECT_THAT(Take(), ElementsAre("Cue.hit(Target)", "Target.hit(Cue)"));
    EXPECT_THAT(cueTags.tags, ElementsAre("BolaFutbol"));
    EXPECT_THAT(targetTags.tags, ElementsAre("Bola"));
    EXPECT_GT(target.GetComponent<Body>()->velocity().x, 0.f);
}

TEST_F(CollisionEventsTest, BallAgainstStaticEdgeReportsToBothWhileResting) {
    // The edge has a collider but no moving body, and still has to receive the event. Its near
    // face is at x = 0.9, so the ball, at 0.06 m per step, touches it around step 14 of 20.
    GameObject& edge = Box("Edge", {1.f, 0.f, 0.f}, {0.2f, 1.f, 4.f});
    edge.SetTag("Borde");
    GameObject& ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.1f, &kFloating);
    Record(edge);
    Record(ball);
    ball.GetComponent<Body>()->SetVelocity({3.f, 0.f, 0.f});
    Step(20);
    EXPECT_THAT(Take(), ElementsAre("Edge.hit(Ball)", "Ball.hit(Edge)"));
    EXPECT_LT(ball.GetComponent<Body>()->velocity().x, 0.f) << "bounced back";
}

TEST_F(CollisionEventsTest, RestingContactReportsOnlyItsStart) {
    Box("Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    const BodyDef falling;
    // The floor's top is at y = 0, so the ball starts with 0.2 m of air below it and should rest
    // with its centre one radius up, at 0.1.
    GameObject& ball = Ball("Ball", {0.f, 0.3f, 0.f}, 0.1f, &falling);
    Record(ball);
    Step(100);  // drops, settles and rests on the floor
    EXPECT_THAT(Take(), ElementsAre("Ball.hit(Floor)"));
    EXPECT_NEAR(ball.position().y, 0.1f, 0.01f);
}

TEST_F(CollisionEventsTest, TriggersNeverCollide) {
    GameObject& zone = Box("Zone", {1.f, 0.f, 0.f}, {0.2f, 1.f, 4.f}, true);
    GameObject& ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.1f, &kFloating);
    Record(zone);
    ball.GetComponent<Body>()->SetVelocity({3.f, 0.f, 0.f});
    Step(30);
    EXPECT_GT(ball.position().x, 1.5f) << "went straight through";
    EXPECT_NEAR(ball.GetComponent<Body>()->velocity().x, 3.f, 1e-5f);
    // Only "hit" entries are ruled out, since the recorder may hold other kinds of event for a
    // trigger.
    EXPECT_THAT(Take(), ::testing::Not(::testing::Contains(::testing::HasSubstr("hit"))));
}

TEST_F(CollisionEventsTest, FastSmallBallDoesNotTunnelThroughAThinEdge) {
    Box("Edge", {2.f, 0.f, 0.f}, {0.05f, 1.f, 4.f});
    // Continuous collision is set on a copy, leaving the shared `kFloating` as it is. With
    // end-of-step positions alone the ball would go from x = 1.2 to 2.4 and skip the edge, which
    // spans 1.975 to 2.025.
    BodyDef fast = kFloating;
    fast.continuousCollision = true;
    GameObject& ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.03f, &fast);
    Record(ball);
    ball.GetComponent<Body>()->SetVelocity({60.f, 0.f, 0.f});  // 1.2 m per step
    Step(10);
    EXPECT_LT(ball.position().x, 2.f);
    EXPECT_THAT(Take(), ElementsAre("Ball.hit(Edge)"));
}

TEST_F(CollisionEventsTest, SeparateTouchesReportAgain) {
    GameObject& a = Ball("A", {0.f, 0.f, 0.f}, 0.1f, &kFloating);
    GameObject& b = Ball("B", {1.f, 0.f, 0.f}, 0.1f, &kFloating);
    Record(a);
    a.GetComponent<Body>()->SetVelocity({5.f, 0.f, 0.f});
    Step(25);
    EXPECT_THAT(Take(), ElementsAre("A.hit(B)"));
    // Both balls are halted before being moved back, or leftover velocity would carry them off
    // their starting spots.
    a.GetComponent<Body>()->Halt();
    b.GetComponent<Body>()->Halt();
    a.SetPosition({0.f, 0.f, 0.f});
    b.SetPosition({1.f, 0.f, 0.f});
    // This step lets the physics see the pair apart, so the next touch counts as new. The empty
    // result also shows that separating reports nothing and that `Take` had cleared the first hit.
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    a.GetComponent<Body>()->SetVelocity({5.f, 0.f, 0.f});
    Step(25);
    EXPECT_THAT(Take(), ElementsAre("A.hit(B)"));
}

}  // namespace
}  // namespace tg::test

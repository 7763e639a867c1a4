// Body dynamics through the frame loop: force modes, gravity, kinematic bodies, the spin limit.
#include <cmath>

#include "PhysicsTestSupport.h"

namespace tg::test {
namespace {

class ForcesTest : public PhysicsTest {};

// The ball starts at rest without gravity or damping, so the expected change in velocity is also
// the final velocity.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 force;
    float mass;
    Vec3 expected;  // velocity after one step
};

class ForceModes : public ForcesTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, OneStepChangesVelocityByTheModeRule) {
    const ForceCase& c = GetParam();
    BodyDef def = kFloating;
    def.mass = c.mass;
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.1f, &def);
    Body& body = *ball.GetComponent<Body>();
    body.AddForce(c.force, c.mode);
    Step();
    const Vec3 v = body.velocity();
    // The tolerance grows with the expected value: 1e-6 at 0 and 6e-6 at 5 m/s.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], c.expected[i], 1e-6f * (1.f + std::abs(c.expected[i]))) << i;
    // Nothing carries over into the next step.
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(body.velocity()[i], v[i], 1e-6f) << i;
}

// Only Force and Impulse divide by mass, and only Force and Acceleration scale with the step.
// Acceleration gives 10 * 0.02 = 0.2 whatever the mass, Impulse gives 3 / 1.5 = 2, and
// VelocityChange adds its 7 unchanged to a 9 kg ball.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(
        // Force acts over one step of 0.02 s: dv = F * 0.02 / m.
        ForceCase{"Force", ForceMode::Force, {500.f, 0.f, -250.f}, 2.f, {5.f, 0.f, -2.5f}},
        ForceCase{"ForceOnLightBall",
                  ForceMode::Force,
                  {3.f, 1.f, 0.f},
                  0.17f,
                  {3.f * 0.02f / 0.17f, 0.02f / 0.17f, 0.f}},
        ForceCase{"Acceleration", ForceMode::Acceleration, {10.f, 0.f, 0.f}, 4.f, {0.2f, 0.f, 0.f}},
        ForceCase{"Impulse", ForceMode::Impulse, {3.f, 0.f, 1.5f}, 1.5f, {2.f, 0.f, 1.f}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {0.f, 0.f, 7.f}, 9.f, {0.f, 0.f, 7.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForcesTest, GravityActsOnlyOnBodiesThatUseIt) {
    // Gravity stays on by default here. Damping is zeroed so that one step gives exactly -9.81 *
    // 0.02 = -0.1962 m/s.
    BodyDef falling{.linearDamping = 0.f};
    GameObject& a = Ball("A", {0.f, 10.f, 0.f}, 0.1f, &falling);
    GameObject& b = Ball("B", {5.f, 10.f, 0.f}, 0.1f, &kFloating);
    Step();
    EXPECT_NEAR(a.GetComponent<Body>()->velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(a.position().y, 10.f);
    EXPECT_EQ(b.GetComponent<Body>()->velocity(), Vec3(0.f));
    // Gravity goes to zero just as B starts to use it. A must keep the speed it has and B must
    // stay at rest, so the new vector has to apply to bodies that already exist.
    physics.SetGravity({0.f, 0.f, 0.f});
    b.GetComponent<Body>()->SetUseGravity(true);
    const Vec3 before = a.GetComponent<Body>()->velocity();
    Step();
    EXPECT_NEAR(a.GetComponent<Body>()->velocity().y, before.y, 1e-6f);
    EXPECT_EQ(b.GetComponent<Body>()->velocity(), Vec3(0.f));
}

TEST_F(ForcesTest, KinematicBodyTakesNoForcesAndFollowsItsObject) {
    GameObject& cue = Ball("Cue", {0.f, 1.f, 0.f}, 0.1f, &kKinematic);
    Body& body = *cue.GetComponent<Body>();
    // Neither an impulse nor a set velocity may move the object; only SetPosition below does, and
    // the step must leave that position exactly as set.
    body.AddForce({100.f, 0.f, 0.f}, ForceMode::Impulse);
    body.SetVelocity({5.f, 0.f, 0.f});
    Step(3);
    EXPECT_EQ(cue.position(), Vec3(0.f, 1.f, 0.f));
    cue.SetPosition({2.f, 1.f, 0.f});
    Step();
    EXPECT_EQ(cue.position(), Vec3(2.f, 1.f, 0.f));
}

TEST_F(ForcesTest, KinematicBodyPushesADynamicOne) {
    GameObject& pusher = Ball("Pusher", {0.f, 0.f, 0.f}, 0.2f, &kKinematic);
    GameObject& ball = Ball("Ball", {0.45f, 0.f, 0.f}, 0.2f, &kFloating);
    // The pusher advances 0.05 m a step, or 2.5 m/s. The radii add up to 0.4 m, so the first move
    // already closes the gap from 0.45 m. It ends at x = 0.5, and a ball that was not pushed would
    // still be at 0.45.
    for (int i = 1; i <= 10; ++i) {
        pusher.SetPosition({0.05f * float(i), 0.f, 0.f});
        Step();
    }
    EXPECT_GT(ball.position().x, 0.6f);
    EXPECT_GT(ball.GetComponent<Body>()->velocity().x, 0.f);
}

TEST_F(ForcesTest, SwitchingToDynamicLetsTheBodyFallFromWhereItWasPlaced) {
    // kKinematic turns gravity off, so this test needs its own definition; with kKinematic the
    // ball would hang in place after the switch.
    BodyDef placed{.isKinematic = true};
    GameObject& ball = Ball("Ball", {0.f, 5.f, 0.f}, 0.1f, &placed);
    Step(5);
    ball.SetPosition({1.f, 3.f, 0.f});
    Step();
    EXPECT_EQ(ball.position(), Vec3(1.f, 3.f, 0.f));
    // The fall has to start from the position last set on the object, (1, 3, 0), and not from
    // where the body was created; x staying at 1 shows that no sideways speed came from the
    // earlier move.
    ball.GetComponent<Body>()->SetKinematic(false);
    Step(5);
    EXPECT_LT(ball.position().y, 3.f);
    EXPECT_NEAR(ball.position().x, 1.f, 1e-5f);
}

TEST_F(ForcesTest, HaltStopsEverything) {
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.1f, &kFloating);
    Body& body = *ball.GetComponent<Body>();
    body.SetVelocity({3.f, 0.f, 1.f});
    body.SetAngularVelocity({0.f, 5.f, 0.f});
    body.AddForce({100.f, 0.f, 0.f});
    // Halt comes after AddForce on purpose: it has to drop the force still waiting for the next
    // step as well as both velocities, or the ball would start moving again in Step.
    body.Halt();
    Step();
    EXPECT_EQ(body.velocity(), Vec3(0.f));
    EXPECT_EQ(body.angularVelocity(), Vec3(0.f));
    EXPECT_EQ(ball.position(), Vec3(0.f, 1.f, 0.f));
}

TEST_F(ForcesTest, TeleportKeepsVelocity) {
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.1f, &kFloating);
    Body& body = *ball.GetComponent<Body>();
    body.SetVelocity({1.f, 0.f, 0.f});
    Step();
    ball.SetPosition({10.f, 1.f, 0.f});
    Step();
    // The step carries on from the new place: 10 + 1 * 0.02 = 10.02. The 9 m jump must not show up
    // as speed.
    EXPECT_NEAR(ball.position().x, 10.02f, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-6f);
}

struct SpinCase {
    const char* name;
    float limit;
    Vec3 requested;
    float expectedSpeed;
};

class SpinLimit : public ForcesTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinLimit, SetAngularVelocityIsClampedToTheLimit) {
    const SpinCase& c = GetParam();
    BodyDef def = kFloating;
    def.maxAngularSpeed = c.limit;
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.1f, &def);
    Body& body = *ball.GetComponent<Body>();
    body.SetAngularVelocity(c.requested);
    // Checked before any step, so the setter itself has to clamp; the check after Step shows that
    // the simulation keeps the value.
    EXPECT_NEAR(glm::length(body.angularVelocity()), c.expectedSpeed, 1e-4f);
    // The direction is kept.
    if (c.expectedSpeed > 0.f) {
        // Normalising a zero vector would divide by zero, hence the guard. For TiltedSpin the
        // length 500 is scaled to 7, giving (4.2, -5.6, 0), and the dot product of the unit
        // vectors stays 1.
        EXPECT_NEAR(glm::dot(glm::normalize(body.angularVelocity()), glm::normalize(c.requested)), 1.f,
                    1e-5f);
    }
    Step();
    EXPECT_NEAR(glm::length(body.angularVelocity()), c.expectedSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Limits, SpinLimit,
                         ::testing::Values(SpinCase{"GameSpinOnDefaultLimit", 7.f, {0.f, 1000.f, 0.f}, 7.f},
                                           SpinCase{"TiltedSpin", 7.f, {300.f, -400.f, 0.f}, 7.f},
                                           SpinCase{"BelowTheLimit", 7.f, {0.f, 3.f, 0.f}, 3.f},
                                           SpinCase{"RaisedLimit", 50.f, {0.f, 1000.f, 0.f}, 50.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForcesTest, SpinFromContactsIsClampedAfterEveryStep) {
    Box("Floor", {0.f, -0.5f, 0.f}, {50.f, 1.f, 50.f});
    // With no damping and full friction, only the limit holds the spin down.
    BodyDef grippy{.linearDamping = 0.f, .angularDamping = 0.f, .friction = 1.f};
    GameObject& ball = Ball("Ball", {0.f, 0.1f, 0.f}, 0.1f, &grippy);
    Body& body = *ball.GetComponent<Body>();
    body.SetVelocity({20.f, 0.f, 0.f});  // sliding: friction would spin it up to v / r = 200 rad/s
    float most = 0.f;
    for (int i = 0; i < 50; ++i) {
        Step();
        // The peak over all 50 steps is kept, so a single step above the limit is caught. The
        // lower bound of 6.9 proves that the spin got as far as the limit, without which the upper
        // bound would show nothing.
        most = std::max(most, glm::length(body.angularVelocity()));
    }
    EXPECT_GT(most, 6.9f);
    EXPECT_LE(most, 7.f + 1e-4f);
}

}  // namespace
}  // namespace tg::test

// Sphere casts across a small table: a ball rolling toward others and toward a cushion, passing through
// itself, triggers and the cloth it rests on, and leaving the simulation exactly as it was.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "runtime/GameClock.h"

namespace tg::test {
namespace {

constexpr float kR = 0.16f;

// The small table: cloth, a cushion at x = 3, the cue ball, a target ball and a trigger zone between them.
struct Mesa {
    GameObject* cue = nullptr;
    GameObject* target = nullptr;
};
Mesa Montar(World& world) {
    auto box = [&world](const char* name, Vec3 at, Vec3 size, bool trigger) {
        GameObject& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>(BoxDef{.size = size, .isTrigger = trigger});
    };
    auto ball = [&world](const char* name, Vec3 at) {
        GameObject& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<SphereCollider>(SphereDef{.radius = kR});
        o.AddComponent<Body>(BodyDef{.linearDamping = 0.f, .angularDamping = 0.f, .useGravity = false});
        return &o;
    };
    box("Cloth", {0.f, -kR - 0.5f, 0.f}, {8.f, 1.f, 8.f}, false);      // top face at y = -kR
    box("Cushion", {3.f + 0.25f, 0.f, 0.f}, {0.5f, 1.f, 8.f}, false);  // inner face at x = 3
    box("Zone", {-1.f, 0.f, 0.f}, {0.5f, 1.f, 8.f}, true);             // a placement zone in the path
    Mesa m;
    m.cue = ball("Cue", {-2.f, 0.f, 0.f});
    m.target = ball("Target", {0.f, 0.f, 0.3f});
    return m;
}

class SphereCastTest : public PhysicsTest {
  protected:
    SphereCastTest() : mesa(Montar(world)), cue(mesa.cue), target(mesa.target) { Step(); }
    Mesa mesa;
    GameObject* cue;
    GameObject* target;
};

struct CastCase {
    const char* name;
    Vec3 direction;
    const char* expected;  // the object hit first, null for none
    float distance;        // travelled by the centre to the touch
    Vec3 normal;
};

class SphereCastCases : public SphereCastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(SphereCastCases, FirstContactFromTheCueBall) {
    const CastCase& c = GetParam();
    const auto hit = physics.SphereCast(cue->position(), kR, c.direction * 3.f, 20.f, cue);
    if (!c.expected) {
        EXPECT_FALSE(hit) << (hit ? hit->object->name() : "");
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    EXPECT_NEAR(hit->fraction, c.distance / 20.f, 1e-4f);
    EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.f, 1e-3f);
    // The touch point lies on the surface of the moving sphere at the contact.
    const Vec3 centre = cue->position() + glm::normalize(c.direction) * hit->distance;
    EXPECT_NEAR(glm::length(hit->point - centre), kR, 2e-3f);
}

// Target at z = 0.3: a straight shot along +x passes 0.3 m off its centre, inside the 0.32 m of two
// radii, so it clips it where the centres are 0.32 m apart: 2 - sqrt(0.32^2 - 0.3^2).
const float kClip = 2.f - std::sqrt(0.32f * 0.32f - 0.3f * 0.3f);
INSTANTIATE_TEST_SUITE_P(
    Table, SphereCastCases,
    ::testing::Values(CastCase{"StraightAtTheTargetClipsIt",
                               {1.f, 0.f, 0.f},
                               "Target",
                               kClip,
                               glm::normalize(Vec3(-(2.f - kClip), 0.f, -0.3f))},
                      CastCase{"AtItsCentreHitsItFullOn", glm::normalize(Vec3(2.f, 0.f, 0.3f)), "Target",
                               glm::length(Vec3(2.f, 0.f, 0.3f)) - 2.f * kR,
                               -glm::normalize(Vec3(2.f, 0.f, 0.3f))},
                      CastCase{"PastItReachesTheCushion",
                               glm::normalize(Vec3(1.f, 0.f, -0.2f)),
                               "Cushion",
                               (5.f - kR) / glm::normalize(Vec3(1.f, 0.f, -0.2f)).x,
                               {-1.f, 0.f, 0.f}},
                      CastCase{"AwayFromEverythingHitsNothing", {-1.f, 0.f, 0.f}, nullptr, 0.f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SphereCastTest, TheCastBallItselfStopsItWhenNotIgnored) {
    const auto hit = physics.SphereCast(cue->position() + Vec3(-1.f, 0.f, 0.f), kR, {1.f, 0.f, 0.f}, 5.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, cue);
}

TEST_F(SphereCastTest, BadArgumentsHitNothing) {
    const Vec3 o = cue->position();
    EXPECT_FALSE(physics.SphereCast(o, kR, {0.f, 0.f, 0.f}, 5.f, cue));
    EXPECT_FALSE(physics.SphereCast(o, 0.f, {1.f, 0.f, 0.f}, 5.f, cue));
    EXPECT_FALSE(physics.SphereCast(o, kR, {1.f, 0.f, 0.f}, 0.f, cue));
    EXPECT_FALSE(physics.SphereCast({NAN, 0.f, 0.f}, kR, {1.f, 0.f, 0.f}, 5.f, cue));
}

TEST_F(SphereCastTest, CastingChangesNothingInTheSimulation) {
    // A second identical table pushes its target the same way; only this one casts every step.
    World other;
    other.console().SetEcho(false);
    const Mesa copy = Montar(other);
    other.Advance(GameClock::kFixedStep);
    target->GetComponent<Body>()->SetVelocity({-2.f, 0.f, -0.1f});
    copy.target->GetComponent<Body>()->SetVelocity({-2.f, 0.f, -0.1f});
    for (int i = 0; i < 100; ++i) {
        physics.SphereCast(cue->position(), kR, {1.f, 0.f, 0.f}, 20.f, cue);
        Step();
        other.Advance(GameClock::kFixedStep);
    }
    EXPECT_EQ(cue->position(), copy.cue->position());
    EXPECT_EQ(target->position(), copy.target->position());
    EXPECT_NE(target->position(), Vec3(0.f, 0.f, 0.3f)) << "the target rolled into the cue ball";
}

}  // namespace
}  // namespace tg::test

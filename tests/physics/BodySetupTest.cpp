// How bodies find their shape, and what the state dump shows.
#include <cmath>
#include <nlohmann/json.hpp>

#include "PhysicsTestSupport.h"

namespace tg::test {
namespace {

using ::testing::HasSubstr;

class BodySetupTest : public PhysicsTest {
  protected:
    // Recording is switched on in the constructor, before a test body creates any object, because
    // `EngineLog` can return only what was recorded.
    BodySetupTest() { world.console().SetRecording(true); }
    std::string EngineLog() {
        std::string all;
        for (const std::string& l : world.console().recordedEngine()) all += l + "\n";
        return all;
    }
};

TEST_F(BodySetupTest, BodyAddedBeforeItsColliderStillUsesIt) {
    GameObject& ball = world.CreateObject("Ball");
    ball.SetPosition({0.f, 5.f, 0.f});
    // The body is added while the object has no collider yet. Falling proves it picked up the
    // sphere afterwards, and the empty log proves the temporary lack of one raised no complaint.
    ball.AddComponent<Body>();
    ball.AddComponent<SphereCollider>(SphereDef{.radius = 0.1f});
    Step(5);
    EXPECT_LT(ball.position().y, 5.f);
    EXPECT_EQ(EngineLog(), "");
}

TEST_F(BodySetupTest, BodyOnAnObjectWithTwoCollidersTakesNoPart) {
    GameObject& odd = world.CreateObject("Odd");
    odd.SetPosition({0.f, 5.f, 0.f});
    odd.AddComponent<SphereCollider>();
    odd.AddComponent<BoxCollider>();
    odd.AddComponent<Body>();
    Step(5);
    // Exact equality is intended: a body taking part would have fallen within five steps, as in
    // the test above.
    EXPECT_EQ(odd.position(), Vec3(0.f, 5.f, 0.f));
    EXPECT_THAT(EngineLog(), HasSubstr("Body on 'Odd' needs exactly one collider, found 2"));
}

TEST_F(BodySetupTest, ExtraColliderOnABodyIsIgnored) {
    const BodyDef falling;
    GameObject& ball = Ball("Ball", {0.f, 5.f, 0.f}, 0.1f, &falling);
    // Here the body already has its sphere when the box arrives, so the newcomer is dropped. With
    // both colliders present before the body, as in the previous test, the body takes no part at
    // all.
    ball.AddComponent<BoxCollider>(BoxDef{.size = {5.f, 5.f, 5.f}});
    EXPECT_THAT(EngineLog(), HasSubstr("extra box collider is ignored"));
    Step(5);
    EXPECT_LT(ball.position().y, 5.f) << "the body keeps its sphere";
    // A 5 m box would reach x = 2.5. The ray covers x = 3 down to 2, so it would hit that box but
    // stops well short of the 0.1 m sphere.
    EXPECT_FALSE(physics.Raycast({3.f, 5.f, 0.f}, {-1.f, 0.f, 0.f}, 1.f)) << "the ignored box is not there";
}

TEST_F(BodySetupTest, DumpShowsBodyAndColliderState) {
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.1f, &kFloating, true);
    ball.GetComponent<Body>()->SetVelocity({1.f, 0.f, 0.f});
    nlohmann::json entry;
    // Every component writes into the same JSON entry, which is how the body's and the collider's
    // state end up side by side.
    for (auto& c : ball.components()) c->DumpState(entry);
    EXPECT_EQ(entry["body"]["velocity"], nlohmann::json::array({1.f, 0.f, 0.f}));
    EXPECT_EQ(entry["body"]["kinematic"], false);
    EXPECT_EQ(entry["body"]["gravity"], false);
    ASSERT_EQ(entry["colliders"].size(), 1u);
    EXPECT_EQ(entry["colliders"][0]["shape"], "sphere");
    EXPECT_EQ(entry["colliders"][0]["trigger"], true);
    EXPECT_EQ(entry["colliders"][0]["enabled"], true);
}

TEST_F(BodySetupTest, BadNumbersFallBackWithoutCrashing) {
    const BodyDef bad{.mass = -1.f, .friction = NAN};
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, -3.f, &bad);
    Body& body = *ball.GetComponent<Body>();
    EXPECT_EQ(body.mass(), 1.f);
    // Velocity, force and gravity each get one non-finite component. The position must stay finite
    // after stepping, and gravity must keep its earlier value.
    body.SetVelocity({NAN, 0.f, 0.f});
    body.AddForce({INFINITY, 0.f, 0.f});
    physics.SetGravity({0.f, NAN, 0.f});
    Step(3);
    EXPECT_TRUE(std::isfinite(ball.position().y));
    EXPECT_EQ(physics.gravity(), Vec3(0.f, -9.81f, 0.f));
    EXPECT_THAT(EngineLog(), HasSubstr("must be finite"));
}

}  // namespace
}  // namespace tg::test

// Ray casts against the scene: from a camera through a screen point, filters, and objects moved since
// the last step.
#include "PhysicsTestSupport.h"
#include "runtime/Camera.h"

namespace tg::test {
namespace {

class RaycastTest : public PhysicsTest {
  protected:
    // The table's top face is at y = -0.5 + 0.5 = 0 and the camera looks straight at the origin,
    // so the centre ray meets the table at (0, 0, 0). Each test starts from this scene with one
    // frame already run.
    RaycastTest() {
        GameObject& table = Box("Table", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f});
        table.SetTag("Mesa");
        GameObject& eye = world.CreateObject("Camera");
        eye.SetPosition({0.f, 5.f, -5.f});
        eye.LookAt({0.f, 0.f, 0.f});
        camera = &eye.AddComponent<Camera>();
        Step();
    }
    Vec2 Centre() const { return world.screenSize() * 0.5f; }
    Camera* camera = nullptr;
};

TEST_F(RaycastTest, CameraRayThroughTheScreenCentreHitsTheTable) {
    const auto hit = physics.RaycastFromCamera(*camera, Centre());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Mesa");
    EXPECT_EQ(hit->object, world.Find("Table"));
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);  // the table's top face
    EXPECT_NEAR(glm::length(hit->point), 0.f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-5f);
    // Camera rays start on the near plane, 0.1 m in front of the camera.
    EXPECT_NEAR(hit->distance, glm::length(Vec3(0.f, 5.f, -5.f)) - camera->def().nearClip, 1e-3f);
}

TEST_F(RaycastTest, RayIntoEmptySpaceHitsNothing) {
    EXPECT_FALSE(physics.RaycastFromCamera(*camera, {0.f, 0.f}));  // top left: above the horizon
    EXPECT_FALSE(physics.Raycast({0.f, 5.f, 0.f}, {0.f, 1.f, 0.f}));
    EXPECT_FALSE(physics.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 2.f)) << "table is 5 m away";
    // A zero vector cannot be normalised, so the cast has to report no hit rather than work with
    // an undefined direction.
    EXPECT_FALSE(physics.Raycast({0.f, 5.f, 0.f}, {0.f, 0.f, 0.f})) << "no direction";
}

// The ball stands between camera and table, so the expected tag tells whether the ray stopped at
// it ("Bola") or went on to the table ("Mesa").
struct FilterCase {
    const char* name;
    bool trigger;
    bool raycastTarget;
    bool hitTriggers;
    const char* expectedTag;
};

class RaycastFilters : public RaycastTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RaycastFilters, BallInFrontOfTheTable) {
    const FilterCase& c = GetParam();
    GameObject& ball = world.CreateObject("Ball");
    ball.SetTag("Bola");
    // This is halfway between the eye and the origin. The collider is added without a step, so the
    // cast has to see it at once.
    ball.SetPosition({0.f, 2.5f, -2.5f});  // on the camera's centre ray
    ball.AddComponent<SphereCollider>(
        SphereDef{.radius = 0.3f, .isTrigger = c.trigger, .raycastTarget = c.raycastTarget});
    // The 100 m reach goes well past the table at about 7 m, so a filtered ball must give a table
    // hit and never an empty result.
    const auto hit =
        physics.RaycastFromCamera(*camera, Centre(), 100.f, RaycastOptions{.hitTriggers = c.hitTriggers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, c.expectedTag);
}

INSTANTIATE_TEST_SUITE_P(Filters, RaycastFilters,
                         ::testing::Values(FilterCase{"SolidBall", false, true, true, "Bola"},
                                           FilterCase{"TriggerHitByDefault", true, true, true, "Bola"},
                                           FilterCase{"TriggerSkipped", true, true, false, "Mesa"},
                                           FilterCase{"SolidStillHitWithoutTriggers", false, true, false,
                                                      "Bola"},
                                           FilterCase{"NotARaycastTarget", false, false, true, "Mesa"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, InactiveAndDisabledCollidersAreSkipped) {
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.3f, nullptr);
    ball.SetTag("Bola");
    const Vec3 from{0.f, 5.f, 0.f}, down{0.f, -1.f, 0.f};
    // No step runs between these casts, so each change of state has to take effect on the very
    // next query.
    EXPECT_EQ(physics.Raycast(from, down)->tag, "Bola");
    ball.SetActive(false);
    EXPECT_EQ(physics.Raycast(from, down)->tag, "Mesa");
    // The object is made active again first, so that only the disabled collider can explain the
    // next miss.
    ball.SetActive(true);
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(physics.Raycast(from, down)->tag, "Mesa");
}

TEST_F(RaycastTest, TeleportedObjectIsFoundWhereItNowIsBeforeAnyStep) {
    GameObject& ball = Ball("Ball", {0.f, 1.f, 0.f}, 0.25f, nullptr);
    ball.SetTag("Bola");
    // This step lets the physics world take in the old position; the move after it is then seen by
    // the casts alone.
    Step();
    ball.SetPosition({10.f, 1.f, 10.f});
    // The direction has length 2, so it need not be a unit vector. The table ends at x = 2, which
    // leaves only the ball here, with its top at 1 + 0.25 = 1.25.
    const auto there = physics.Raycast({10.f, 5.f, 10.f}, {0.f, -2.f, 0.f});
    ASSERT_TRUE(there);
    EXPECT_EQ(there->tag, "Bola");
    EXPECT_NEAR(there->point.y, 1.25f, 1e-4f);
    // The old place must be empty too, so the ray falls through to the table.
    EXPECT_EQ(physics.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f})->tag, "Mesa");
}

TEST_F(RaycastTest, BodyMovedByTheStepIsFoundWhereItEnded) {
    GameObject& ball = Ball("Ball", {-3.f, 1.f, 0.f}, 0.2f, &kFloating);
    ball.SetTag("Bola");
    ball.GetComponent<Body>()->SetVelocity({100.f, 0.f, 0.f});  // 2 m per step
    Step(3);
    // Three steps of 2 m take the ball from -3 to 3, past the table's edge at x = 2, so a ray
    // straight down can hit nothing but the ball, at 1 + 0.2 = 1.2.
    const float x = ball.position().x;
    EXPECT_NEAR(x, 3.f, 1e-4f);
    const auto hit = physics.Raycast({x, 5.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Bola");
    EXPECT_NEAR(hit->point.y, 1.2f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
}

TEST_F(RaycastTest, RotatedBoxIsHitOnItsTurnedFace) {
    GameObject& post = Box("Post", {0.f, 2.f, 0.f}, {1.f, 1.f, 1.f});
    post.SetTag("Palo");
    post.SetEulerAngles({0.f, 45.f, 0.f});
    // The ray runs through the box's centre line and meets the turned corner at x = -0.707; a box
    // tested without its rotation would be hit at x = -0.5.
    const auto hit = physics.Raycast({-5.f, 2.f, 0.f}, {1.f, 0.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Palo");
    EXPECT_NEAR(hit->point.x, -std::sqrt(0.5f), 1e-4f);  // the corner of the turned box
}

}  // namespace
}  // namespace tg::test

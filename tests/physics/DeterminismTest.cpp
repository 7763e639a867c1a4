// The same break shot in two separate worlds ends bit for bit the same.
#include <cstring>

#include "PhysicsTestSupport.h"

namespace tg::test {
namespace {

// A walled table with a 14-ball rack and a cue ball shot into it; returns a hash of every ball's final
// position and rotation bits.
uint64_t BreakShot(double seconds, bool* anyMoved = nullptr, bool* allOnTable = nullptr) {
    // Each call builds its own World, so nothing one run leaves behind can reach the next.
    World world;
    world.console().SetEcho(false);
    constexpr float kR = 0.1f;
    auto box = [&](const char* name, Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>(BoxDef{.size = size});
    };
    // The floor's top is at y = -0.1 + 0.2 / 2 = 0, so a ball centred at y = kR just touches it.
    // The walls' inner faces lie at x = +-2 and z = +-3.
    box("Floor", {0.f, -0.1f, 0.f}, {4.f, 0.2f, 6.f});
    box("EdgeLeft", {-2.1f, 0.2f, 0.f}, {0.2f, 0.4f, 6.4f});
    box("EdgeRight", {2.1f, 0.2f, 0.f}, {0.2f, 0.4f, 6.4f});
    box("EdgeNear", {0.f, 0.2f, -3.1f}, {4.4f, 0.4f, 0.2f});
    box("EdgeFar", {0.f, 0.2f, 3.1f}, {4.4f, 0.4f, 0.2f});
    // At 12 m/s the cue ball covers 0.24 m in a 0.02 s step, more than its 0.2 m diameter, hence
    // continuous collision.
    const BodyDef ball{.mass = 0.17f,
                       .linearDamping = 0.1f,
                       .angularDamping = 0.1f,
                       .friction = 0.3f,
                       .rollingFriction = 0.01f,
                       .restitution = 0.9f,
                       .continuousCollision = true};
    std::vector<GameObject*> balls;
    auto addBall = [&](Vec3 at) {
        // The name is built before the push, so number and index agree and the cue ball is Ball0.
        GameObject& o = world.CreateObject("Ball" + std::to_string(balls.size()));
        o.SetPosition(at);
        o.AddComponent<SphereCollider>(SphereDef{.radius = kR});
        o.AddComponent<Body>(ball);
        balls.push_back(&o);
    };
    addBall({0.f, kR, -2.f});  // cue ball
    const int rows[] = {1, 2, 3, 4, 4};
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < rows[row]; ++i)
            addBall(
                {(float(i) - 0.5f * float(rows[row] - 1)) * 2.02f * kR, kR, 1.f + float(row) * 1.75f * kR});
    // The slight x velocity brings the cue ball in about 0.01 m off centre, so the hit is not
    // symmetrical.
    balls[0]->GetComponent<Body>()->SetVelocity({0.05f, 0.f, 12.f});
    std::vector<Vec3> start;
    for (GameObject* b : balls) start.push_back(b->position());

    world.AdvanceSeconds(seconds);

    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the raw float bits
    // Raw bytes allow no tolerance: even 0.f and -0.f, which compare equal, hash differently.
    auto mix = [&](const void* data, size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    bool moved = false, onTable = true;
    for (size_t i = 0; i < balls.size(); ++i) {
        const Vec3 p = balls[i]->position();
        const Quat q = balls[i]->rotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        // The cue ball at index 0 is left out, since it moves even if it misses the rack.
        moved = moved || (i > 0 && glm::length(p - start[i]) > 0.05f);
        onTable = onTable && p.y > 0.f && std::abs(p.x) < 2.f && std::abs(p.z) < 3.f;
    }
    if (anyMoved) *anyMoved = moved;
    if (allOnTable) *allOnTable = onTable;
    return hash;
}

TEST(DeterminismTest, SameBreakShotTwiceGivesIdenticalBalls) {
    bool moved = false, onTable = false;
    // Balls that never moved would also give equal hashes, so the flags show that the run had real
    // collisions.
    const uint64_t first = BreakShot(3.0, &moved, &onTable);
    EXPECT_TRUE(moved) << "the rack broke";
    EXPECT_TRUE(onTable) << "no ball left the walled table";
    EXPECT_EQ(BreakShot(3.0), first);
    EXPECT_NE(BreakShot(2.98), first) << "the hash sees the last step";
}

}  // namespace
}  // namespace tg::test

// The physics step of a match-like table: 15 dynamic balls on a floor box walled by 4 boxes, with two
// static trigger boxes as goals, sizes and materials as in the game. Two schedules, the same in both
// variants:
//   busy   every ball gets a fresh 2..8 m/s velocity every 3 s, so the whole table is always moving (the
//          worst case);
//   turns  one ball is struck at 6 m/s every 6 s, as in a turn of the game, and the table settles
//          (balls slow down, collide, fall asleep) before the next strike.
// Variants:
//   BM_RuntimeFrame   one headless frame, tg::World::Advance(0.02): the behaviours' phases plus the
//                     PhysicsWorld step (transform sync, Bullet, read-back, spin limit, trigger pass,
//                     contact scan and event dispatch to a small behaviour on every ball and goal);
//   BM_BareBullet     btDiscreteDynamicsWorld::stepSimulation of the same bodies with the same shapes and
//                     settings (goals as no-response objects, the same spin limit applied after the
//                     step), nothing else.
// Reported: time per step of each, game_s_per_wall_s (game seconds simulated per wall second), and at
// the end the ratio runtime / bare and the headless speed factor.
//
//   build/bench/bench_physics --benchmark_min_time=2
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsTuning.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "runtime/Behaviour.h"
#include "runtime/GameClock.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace {

namespace tuning = tg::physics_tuning;
using tg::Vec3;

// Sizes and materials as on the game's table (8 m x 5 m pitch, 0.16 m balls).
constexpr int kBalls = 15;
constexpr float kRadius = 0.16f;
constexpr double kStep = tg::GameClock::kFixedStep;

struct TableBox {
    const char* name;
    Vec3 at;
    Vec3 size;
    bool trigger;
};
const TableBox kBoxes[] = {
    {"Floor", {0.f, -kRadius - 0.1f, 0.f}, {9.1f, 0.2f, 5.f}, false},
    {"EdgeSouth", {0.f, 0.f, -2.625f}, {9.6f, 0.32f, 0.25f}, false},
    {"EdgeNorth", {0.f, 0.f, 2.625f}, {9.6f, 0.32f, 0.25f}, false},
    {"EdgeWest", {-4.675f, 0.f, 0.f}, {0.25f, 0.32f, 5.f}, false},
    {"EdgeEast", {4.675f, 0.f, 0.f}, {0.25f, 0.32f, 5.f}, false},
    {"GoalWest", {-4.275f, 0.f, 0.f}, {0.5f, 0.32f, 1.3f}, true},
    {"GoalEast", {4.275f, 0.f, 0.f}, {0.5f, 0.32f, 1.3f}, true},
};
constexpr tg::BodyDef kBall{.mass = 1.f,
                            .linearDamping = 0.55f,
                            .angularDamping = 0.6f,
                            .maxAngularSpeed = 50.f,
                            .friction = 0.35f,
                            .rollingFriction = 0.004f,
                            .restitution = 0.72f,
                            .continuousCollision = true};

Vec3 BallStart(int i) {
    return {-2.4f + 1.2f * float(i % 5), 0.f, -1.5f + 1.5f * float(i / 5)};
}

// A repeatable pseudo-random direction for ball i at kick number `round`, with a speed of 2..8 m/s.
Vec3 Kick(int i, long round) {
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(round) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float angle = float(h % 6283u) * 0.001f;
    const float speed = 2.f + float((h >> 12) % 600u) * 0.01f;
    return {std::cos(angle) * speed, 0.f, std::sin(angle) * speed};
}

enum Schedule { kBusy = 0, kTurns = 1 };

// Calls set(ball, velocity) for the velocities due at `step` of the schedule.
template <class Set>
void Strike(long step, int schedule, Set&& set) {
    if (schedule == kBusy) {
        if (step % 150 == 0)
            for (int i = 0; i < kBalls; ++i) set(i, Kick(i, step / 150));
    } else if (step % 300 == 0) {
        const long turn = step / 300;
        const int i = int(turn % kBalls);
        set(i, glm::normalize(Kick(i, turn)) * 6.f);
    }
}

// Counts the physics callbacks an object receives, standing in for the game's ball and goal logic.
class EventCounter : public tg::Behaviour {
  public:
    explicit EventCounter(long& count) : count_(count) {}
    void OnTriggerEnter(tg::GameObject&) override { ++count_; }
    void OnTriggerStay(tg::GameObject&) override { ++count_; }
    void OnTriggerExit(tg::GameObject&) override { ++count_; }
    void OnCollisionEnter(tg::GameObject&) override { ++count_; }

  private:
    long& count_;
};

void SetRates(benchmark::State& state) {
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}

void BM_RuntimeFrame(benchmark::State& state) {
    tg::World world;
    world.console().SetEcho(false);
    long events = 0;
    for (const TableBox& b : kBoxes) {
        tg::GameObject& o = world.CreateObject(b.name);
        o.SetPosition(b.at);
        o.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = b.size, .isTrigger = b.trigger});
        if (b.trigger) o.AddComponent<EventCounter>(events);
    }
    std::vector<tg::Body*> bodies;
    for (int i = 0; i < kBalls; ++i) {
        tg::GameObject& o = world.CreateObject("Ball" + std::to_string(i));
        o.SetPosition(BallStart(i));
        o.AddComponent<tg::SphereCollider>(tg::SphereDef{.radius = kRadius});
        bodies.push_back(&o.AddComponent<tg::Body>(kBall));
        o.AddComponent<EventCounter>(events);
    }
    const int schedule = int(state.range(0));
    long step = 0;
    for (auto _ : state) {
        Strike(step, schedule, [&](int i, Vec3 v) { bodies[size_t(i)]->SetVelocity(v); });
        world.Advance(kStep);
        ++step;
    }
    SetRates(state);
    state.counters["events_per_step"] = double(events) / double(std::max<long>(step, 1));
}

void BM_BareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;  // as the physics scene does
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    world.setForceUpdateAllAabbs(false);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const TableBox& b : kBoxes) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.at.x, b.at.y, b.at.z)));
        o->setFriction(tuning::kStaticFriction);
        o->setRestitution(tuning::kStaticRestitution);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    std::vector<btRigidBody*> bodies;
    for (int i = 0; i < kBalls; ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(kRadius));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(kBall.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kBall.mass, nullptr, shapes.back().get(), inertia);
        const Vec3 p = BallStart(i);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        info.m_friction = kBall.friction;
        info.m_rollingFriction = kBall.rollingFriction;
        info.m_restitution = kBall.restitution;
        info.m_linearDamping = tuning::BulletDamping(kBall.linearDamping, kStep);
        info.m_angularDamping = tuning::BulletDamping(kBall.angularDamping, kStep);
        info.m_linearSleepingThreshold = tuning::kSleepLinearSpeed;
        info.m_angularSleepingThreshold = tuning::kSleepAngularSpeed;
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body->setCcdMotionThreshold(kRadius * tuning::kCcdMotionShare);
        body->setCcdSweptSphereRadius(kRadius * tuning::kCcdSweptShare);
        world.addRigidBody(body.get());
        bodies.push_back(body.get());
        objects.push_back(std::move(body));
    }
    const int schedule = int(state.range(0));
    long step = 0;
    for (auto _ : state) {
        Strike(step, schedule, [&](int i, Vec3 v) {
            bodies[size_t(i)]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            bodies[size_t(i)]->activate(true);
        });
        world.stepSimulation(btScalar(kStep), 0);
        // The same spin limit as the bodies in the runtime have (a body setting, default 7 rad/s).
        for (btRigidBody* b : bodies) {
            const btVector3 w = b->getAngularVelocity();
            const float w2 = w.length2();
            if (w2 > kBall.maxAngularSpeed * kBall.maxAngularSpeed)
                b->setAngularVelocity(w * (kBall.maxAngularSpeed / std::sqrt(w2)));
        }
        ++step;
    }
    SetRates(state);
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

BENCHMARK(BM_RuntimeFrame)->ArgName("turns")->Arg(kBusy)->Arg(kTurns);
BENCHMARK(BM_BareBullet)->ArgName("turns")->Arg(kBusy)->Arg(kTurns);

// Keeps the CPU time per iteration of every run, to print the comparison (medians) at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            auto& list = seconds[r.run_name.function_name][r.run_name.args];
            if (median) list.clear();  // the library's own median replaces the repetitions
            list.push_back(r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit));
            if (median) list.push_back(list.back());
        }
    }
    // function -> arguments -> seconds per iteration of each repetition
    std::map<std::string, std::map<std::string, std::vector<double>>> seconds;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const char* args : {"turns:0", "turns:1"}) {
        const double runtime = Median(reporter.seconds["BM_RuntimeFrame"][args]);
        const double bare = Median(reporter.seconds["BM_BareBullet"][args]);
        if (runtime <= 0.0 || bare <= 0.0) continue;
        std::printf(
            "%s: runtime frame %.2f us, bare Bullet step %.2f us, ratio %.3f; headless %.0f x real time "
            "(bare Bullet alone %.0f x)\n",
            args[6] == '0' ? "busy " : "turns", runtime * 1e6, bare * 1e6, runtime / bare, kStep / runtime,
            kStep / bare);
    }
    return 0;
}

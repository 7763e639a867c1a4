// Delayed calls, finding, destruction, templates and scenes of the runtime.
#include <gtest/gtest.h>

#include <memory>

#include "Recorder.h"
#include "runtime/Random.h"
#include "runtime/Ref.h"
#include "runtime/System.h"
#include "runtime/World.h"

namespace tg::test {
namespace {

// Covers the World runtime: delayed calls, pausing, lookup, destruction, hierarchy, templates and
// scenes, plus the rotation and random helpers. The tests that use a World build their own and
// step it by hand, so calls come due and queued work is done only when Advance or AdvanceSeconds
// runs. Timer records the game time at which its named methods fire, Counter counts frames and
// fixed steps, and logs filled by callbacks show the order of events. A log that objects write to
// while being torn down must be declared before the World, so that it is destroyed after it.
class Timer : public Behaviour {
  public:
    Timer() {
        Method("Fire", [this] { fired.push_back(time()); });
        Method("Other", [this] { other.push_back(time()); });
        // Schedules Fire from inside a running call, which the zero-delay test needs.
        Method("Again", [this] { Invoke("Fire", 0.0); });
    }
    std::vector<double> fired, other;
};

TEST(DelayedCalls, RunOnGameTimeNotWallTime) {
    World w;
    auto& t = w.CreateObject("t").AddComponent<Timer>();
    t.Invoke("Fire", 6.0);
    // Stops one 0.02 s frame short of the due time: 5.98 + 0.02 = 6.0, so the next Advance is the
    // one that must fire.
    w.AdvanceSeconds(5.98);
    EXPECT_TRUE(t.fired.empty());
    w.Advance(0.02);
    // An assertion rather than an expectation, because the next line indexes the vector.
    ASSERT_EQ(t.fired.size(), 1u);
    EXPECT_NEAR(t.fired[0], 6.0, 1e-9);
    w.AdvanceSeconds(10);
    EXPECT_EQ(t.fired.size(), 1u) << "a delayed call runs once";
}

class Counter : public Behaviour {
  public:
    void Update(float) override { ++updates; }
    void FixedUpdate() override { ++steps; }
    int updates = 0, steps = 0;
};

// A paused world stops the match's frame logic and its delayed calls, which come due later by exactly
// the pause (one scheduled during the pause counts from where the match stopped); what runs while
// paused goes on on the game clock.
TEST(PausedWorld, MatchLogicAndCallsWaitWhileWhatRunsWhilePausedGoesOn) {
    World w;
    auto& partido = w.CreateObject("partido").AddComponent<Timer>();
    auto& menu = w.CreateObject("menu").AddComponent<Timer>();
    menu.SetRunsWhilePaused(true);
    auto& cuenta = w.CreateObject("cuenta").AddComponent<Counter>();
    auto& anim = w.CreateObject("anim").AddComponent<Counter>();
    anim.SetRunsWhilePaused(true);
    partido.Invoke("Fire", 1.0);
    menu.Invoke("Fire", 1.0);
    w.AdvanceSeconds(0.5);
    // Taken just before the pause, so the later checks measure only what ran after it.
    const int updates = cuenta.updates, steps = cuenta.steps, animadas = anim.updates;
    w.SetPaused(true);
    // Match time stands at 0.5, so this is due at match time 1.0, the same moment as the Fire
    // scheduled at 0 with a delay of 1.0.
    partido.Invoke("Other", 0.5);  // scheduled while paused
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(cuenta.updates, updates);
    EXPECT_EQ(cuenta.steps, steps);
    // AdvanceSeconds steps in 0.02 s frames, so 2.0 s gives 100 updates.
    EXPECT_EQ(anim.updates - animadas, 100) << "what runs while paused keeps its frames";
    EXPECT_TRUE(partido.fired.empty() && partido.other.empty());
    ASSERT_EQ(menu.fired.size(), 1u);
    // The menu's call follows the game clock and fires at 1.0, half a second into the pause.
    EXPECT_NEAR(menu.fired[0], 1.0, 1e-9);
    EXPECT_NEAR(w.matchTime(), 0.5, 1e-9);
    w.SetPaused(false);
    // Brings match time to 0.98, one frame before both of the match's calls are due.
    w.AdvanceSeconds(0.48);
    EXPECT_TRUE(partido.fired.empty() && partido.other.empty());
    w.Advance(0.02);
    ASSERT_EQ(partido.other.size(), 1u);
    ASSERT_EQ(partido.fired.size(), 1u);
    // time() reads the game clock even for a paused behaviour: 0.5 before the pause + 2.0 paused +
    // 0.5 after = 3.0.
    EXPECT_NEAR(partido.fired[0], 3.0, 1e-9) << "match time 1.0";
    EXPECT_NEAR(w.matchTime(), 1.0, 1e-9);
    // 0.48 s is 24 frames, and the single Advance makes 25; the 100 paused frames are not caught
    // up.
    EXPECT_EQ(cuenta.updates, updates + 25);
}

TEST(DelayedCalls, RunInDueOrderThenSchedulingOrder) {
    World w;
    std::vector<std::string> order;
    auto& a = w.CreateObject("a").AddComponent<Timer>();
    a.Method("X", [&] { order.push_back("X"); });
    a.Method("Y", [&] { order.push_back("Y"); });
    a.Method("Z", [&] { order.push_back("Z"); });
    // Z is scheduled first but due last, while Y and X tie at 1.0 and keep the order they were
    // scheduled in. The expected Y, X, Z therefore matches neither the registration order nor the
    // scheduling order.
    a.Invoke("Z", 2.0);
    a.Invoke("Y", 1.0);
    a.Invoke("X", 1.0);
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"Y", "X", "Z"}));
}

TEST(DelayedCalls, CancelInvokeDropsOnlyThatBehavioursCalls) {
    World w;
    GameObject& o = w.CreateObject("shared");
    auto& a = o.AddComponent<Timer>();
    auto& b = o.AddComponent<Timer>();  // same object, another behaviour
    a.Invoke("Fire", 1.0);
    a.Invoke("Other", 2.0);
    // Same object, method name and due time as a's call, so only the owning behaviour tells the
    // two apart.
    b.Invoke("Fire", 1.0);
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking());
    EXPECT_TRUE(b.IsInvoking("Fire"));
    w.AdvanceSeconds(3.0);
    EXPECT_TRUE(a.fired.empty());
    EXPECT_TRUE(a.other.empty());
    EXPECT_EQ(b.fired.size(), 1u);
}

TEST(DelayedCalls, CancelByNameKeepsTheOthers) {
    World w;
    auto& a = w.CreateObject("a").AddComponent<Timer>();
    a.Invoke("Fire", 1.0);
    a.Invoke("Other", 1.0);
    a.CancelInvoke("Fire");
    w.AdvanceSeconds(1.0);
    EXPECT_TRUE(a.fired.empty());
    EXPECT_EQ(a.other.size(), 1u);
}

TEST(DelayedCalls, RunOnInactiveObjectsAndAreDroppedWithDestroyedOnes) {
    World w;
    GameObject& sleeping = w.CreateObject("sleeping");
    auto& s = sleeping.AddComponent<Timer>();
    GameObject& doomed = w.CreateObject("doomed");
    auto& d = doomed.AddComponent<Timer>();
    s.Invoke("Fire", 1.0);
    d.Invoke("Fire", 1.0);
    sleeping.SetActive(false);
    // Destroyed before its call is due. After the next advance d may no longer be read, so the
    // test looks at the pending count instead of d.fired.
    w.Destroy(doomed);
    w.AdvanceSeconds(1.0);
    EXPECT_EQ(s.fired.size(), 1u);
    EXPECT_EQ(w.pendingCallCount(), 0u);
}

TEST(DelayedCalls, ZeroDelayFromACallWaitsForTheNextFrame) {
    World w;
    auto& a = w.CreateObject("a").AddComponent<Timer>();
    // The first frame runs Again, which schedules Fire with no delay; Fire must wait for the
    // second frame. Otherwise a method that reschedules itself with zero delay could keep a frame
    // from ever ending.
    a.Invoke("Again", 0.0);
    w.Advance(0.02);
    EXPECT_TRUE(a.fired.empty());
    w.Advance(0.02);
    EXPECT_EQ(a.fired.size(), 1u);
}

TEST(DelayedCalls, UnknownMethodIsReportedNotScheduled) {
    World w;
    w.console().SetEcho(false);
    // Switched on before the Invoke, whose message is read back below.
    w.console().SetRecording(true);
    auto& a = w.CreateObject("a").AddComponent<Timer>();
    a.Invoke("Missing", 1.0);
    EXPECT_FALSE(a.IsInvoking());
    ASSERT_EQ(w.console().recordedEngine().size(), 1u);
    EXPECT_NE(w.console().recordedEngine()[0].find("Missing"), std::string::npos);
}

TEST(Finding, ByNameSkipsObjectsHiddenByAnInactiveAncestor) {
    World w;
    GameObject& sign = w.CreateObject("Sign");
    w.CreateObject("Text", &sign);
    EXPECT_NE(w.Find("Text"), nullptr);
    // Text itself stays active; only its parent is switched off, and that is enough to hide it
    // from Find.
    sign.SetActive(false);
    EXPECT_EQ(w.Find("Text"), nullptr);
    EXPECT_NE(sign.FindChild("Text"), nullptr) << "a parent's children include inactive ones";
}

TEST(Finding, ByTagReturnsActiveObjectsInCreationOrder) {
    World w;
    std::vector<GameObject*> balls;
    GameObject& table = w.CreateObject("table");
    for (int i = 0; i < 5; ++i) {
        // Odd balls go under the table and even ones at the root, so creation order differs from a
        // walk down the hierarchy.
        GameObject& b = w.CreateObject("b" + std::to_string(i), i % 2 ? &table : nullptr);
        b.SetTag("Bola");
        balls.push_back(&b);
    }
    balls[2]->SetActive(false);
    // There is no Advance before the search: a destroyed object must drop out of the results at
    // once.
    w.Destroy(*balls[3]);
    const auto found = w.FindObjectsWithTag("Bola");
    EXPECT_EQ(found, (std::vector<GameObject*>{balls[0], balls[1], balls[4]}));
    EXPECT_EQ(w.FindWithTag("Bola"), balls[0]);
    balls[1]->SetParent(nullptr);  // reparenting does not change creation order
    EXPECT_EQ(w.FindObjectsWithTag("Bola"), (std::vector<GameObject*>{balls[0], balls[1], balls[4]}));
}

TEST(Finding, ByNetworkIdentity) {
    World w;
    GameObject& o = w.CreateObject("net");
    o.SetNetworkId(1001);
    EXPECT_EQ(w.FindByNetworkId(1001), &o);
    o.SetActive(false);
    EXPECT_EQ(w.FindByNetworkId(1001), &o) << "remote calls reach inactive objects too";
    w.Destroy(o);
    // Checked both before and after the frame that completes the destruction.
    EXPECT_EQ(w.FindByNetworkId(1001), nullptr);
    w.Advance(0.02);
    EXPECT_EQ(w.FindByNetworkId(1001), nullptr);
}

TEST(Destruction, HandlesReportGoneAndNeverReachTheNextOccupant) {
    World w;
    GameObject& a = w.CreateObject("a");
    auto& timer = a.AddComponent<Timer>();
    ObjectRef ref(a);
    Ref<Timer> timerRef(timer);
    w.Destroy(a);
    EXPECT_FALSE(ref) << "gone for the game at once";
    EXPECT_FALSE(timerRef);
    EXPECT_EQ(w.Find("a"), nullptr);
    // The slot is freed only when the frame runs; without this step b could not reuse it.
    w.Advance(0.02);
    GameObject& b = w.CreateObject("b");  // likely takes the freed slot
    // The test needs the slot to be reused: with equal indices, the old handle can be refused only
    // by the rest of what it carries.
    EXPECT_EQ(b.handle().index, ref.handle().index);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.Get(ref.handle()), nullptr);
    EXPECT_TRUE(ObjectRef(b));
}

TEST(Destruction, AHandleIsNeverValidInAnotherWorld) {
    World a, b;
    EXPECT_NE(a.id(), b.id());
    GameObject& inA = a.CreateObject("x");
    GameObject& inB = b.CreateObject("x");  // the same slot and generation in its own world
    // These two assertions set up the hard case: with index and generation equal, only the world
    // can make the handles differ.
    ASSERT_EQ(inA.handle().index, inB.handle().index);
    ASSERT_EQ(inA.handle().generation, inB.handle().generation);
    EXPECT_NE(inA.handle(), inB.handle());
    EXPECT_EQ(b.Get(inA.handle()), nullptr);
    EXPECT_FALSE(b.IsAlive(inA.handle()));
    EXPECT_EQ(a.Get(inA.handle()), &inA);
    EXPECT_NE(std::hash<ObjectHandle>{}(inA.handle()), std::hash<ObjectHandle>{}(inB.handle()));

    // A Ref kept past its world's end does not come back to life in a world built in its place.
    auto first = std::make_unique<World>();
    ObjectRef old(first->CreateObject("gone"));
    // A plain copy, still usable once the world it came from is gone.
    const ObjectHandle h = old.handle();
    // The first world ends before the second is made, so the new one may get the same address; an
    // address would not be enough to identify a world.
    first.reset();
    auto second = std::make_unique<World>();
    GameObject& fresh = second->CreateObject("new");
    EXPECT_EQ(fresh.handle().index, h.index);
    EXPECT_EQ(second->Get(h), nullptr);
}

TEST(Unique, OneObjectPerRolePerWorld) {
    World a, b;
    GameObject& ga = a.CreateObject("ga");
    GameObject& gb = b.CreateObject("gb");
    EXPECT_EQ(a.Unique("role"), nullptr);
    a.SetUnique("role", ga.handle());
    b.SetUnique("role", gb.handle());
    EXPECT_EQ(a.Unique("role"), &ga);
    EXPECT_EQ(b.Unique("role"), &gb);
    EXPECT_EQ(a.Unique("other"), nullptr);
    // This replaces b's own entry, so the lookup gives null rather than falling back to gb.
    b.SetUnique("role", ga.handle());  // another world's handle never reads as one of b's objects
    EXPECT_EQ(b.Unique("role"), nullptr);
    a.Destroy(ga);
    EXPECT_EQ(a.Unique("role"), nullptr) << "gone once Destroy is called";
}

TEST(Destruction, DestroyDuringOnDestroyIsFlushedInTheSameFrame) {
    World w;
    struct Chain : Behaviour {
        ObjectRef next;
        void OnDestroy() override {
            // Queues another destruction while one is being carried out; the check skips a target
            // that is already gone.
            if (next) world().Destroy(*next);
        }
    };
    GameObject& a = w.CreateObject("a");
    GameObject& b = w.CreateObject("b");
    a.AddComponent<Chain>().next = ObjectRef(b);
    ObjectRef rb(b);
    w.Destroy(a);
    w.Advance(0.02);
    EXPECT_FALSE(rb);
    // A single Advance must remove both objects, so destructions requested from OnDestroy cannot
    // be left for the next frame.
    EXPECT_TRUE(w.objects().empty());
}

TEST(Hierarchy, WorldTransformFollowsParents) {
    World w;
    GameObject& parent = w.CreateObject("parent");
    parent.SetPosition({1, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    GameObject& child = w.CreateObject("child", &parent);
    // The parent's yaw of 90 turns the local offset (0,0,1) into (1,0,0), which added to its
    // position (1,0,0) gives (2,0,0).
    child.SetLocalPosition({0, 0, 1});  // one unit ahead of the parent, which faces +x
    EXPECT_NEAR(child.position().x, 2.f, 1e-5);
    EXPECT_NEAR(child.position().z, 0.f, 1e-5);
    // The second argument keeps the world position, so the child stays at x = 2 instead of jumping
    // to its local (0,0,1).
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.position().x, 2.f, 1e-5);
    parent.SetParent(&child);
    child.SetParent(&parent);  // would make a cycle: refused
    EXPECT_EQ(child.parent(), nullptr);
}

TEST(Math, EulerRoundTripAndCueConvention) {
    for (Vec3 e : {Vec3{0, 30, 90}, Vec3{10, 200, 45}, Vec3{0, 359, 0}, Vec3{80, 10, 5}}) {
        const Vec3 back = EulerFromQuat(QuatFromEuler(e));
        const Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        // Rotations are compared, not angles, since different Euler triples can describe the same
        // one. The absolute value is needed because q and -q are the same rotation.
        EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << e.x << "," << e.y << "," << e.z;
    }
    // A yaw of 90 degrees turns forward (+z) to +x.
    const Vec3 f = QuatFromEuler({0, 90, 0}) * kForward;
    EXPECT_NEAR(f.x, 1.f, 1e-5);
    const Vec3 e = EulerFromQuat(LookRotation({0, 0, -1}));
    EXPECT_NEAR(e.y, 180.f, 1e-3);
}

TEST(Templates, InstantiateBuildsUnderTheParentAndWakesTheWholeTree) {
    CallLog log;  // outlives the world: its teardown still reports OnDestroy
    World w;
    w.RegisterTemplate("Ball", [&log](World& world, GameObject* parent) -> GameObject& {
        GameObject& b = world.CreateObject("Ball", parent);
        b.SetTag("Bola");
        struct FindsSibling : Recorder {
            using Recorder::Recorder;
            // Marker is created after this component is added, so it is found only if Awake waits
            // until the template function has built the whole tree. The override does not call the
            // base, so the log holds this note in place of the usual Awake entry.
            void Awake() override { Note(gameObject().FindChild("Marker") ? "sees marker" : "no marker"); }
        };
        b.AddComponent<FindsSibling>(log, "ball");
        world.CreateObject("Marker", &b);
        return b;
    });
    GameObject& table = w.CreateObject("BolasEnMesa");
    GameObject* ball = w.Instantiate("Ball", &table);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->parent(), &table);
    EXPECT_EQ(log, (CallLog{"ball.sees marker", "ball.OnEnable"}));
    w.console().SetEcho(false);
    EXPECT_EQ(w.Instantiate("Nope"), nullptr);
}

TEST(Scenes, LoadDestroysAllButSurvivorsAtTheEndOfTheFrame) {
    World w;
    int built = 0;
    w.RegisterScene(0, "menu", [&](World& world) {
        ++built;
        world.CreateObject("MenuThing");
    });
    w.RegisterScene(3, "local", [&](World& world) { world.CreateObject("ControladorPartido"); });
    w.LoadSceneNow(0);
    GameObject& keeper = w.CreateObject("GameController");
    keeper.SetSurviveSceneLoads(true);
    // Not marked as a survivor itself; it outlives the load because its parent does.
    w.CreateObject("child", &keeper);
    w.LoadScene(3);
    EXPECT_NE(w.Find("MenuThing"), nullptr) << "the load waits for the end of the frame";
    w.Advance(0.02);
    EXPECT_EQ(w.sceneIndex(), 3);
    EXPECT_EQ(w.Find("MenuThing"), nullptr);
    EXPECT_NE(w.Find("ControladorPartido"), nullptr);
    EXPECT_NE(w.Find("GameController"), nullptr);
    EXPECT_NE(w.Find("child"), nullptr);
    w.console().SetEcho(false);
    w.LoadScene(9);  // unknown: reported, nothing happens
    w.Advance(0.02);
    EXPECT_EQ(w.sceneIndex(), 3);
}

// Hears the scene hook, and what of the scene exists at that moment.
struct SceneWatcher : System {
    using System::System;
    // Must be set before the first scene load, as the hook uses it without a null check.
    CallLog* log = nullptr;
    void OnSceneBuilt(int buildIndex) override {
        log->push_back("built " + std::to_string(buildIndex) +
                       (world().Find("ControladorPartido") ? " with its objects" : " empty"));
    }
};

TEST(Scenes, BuiltHookRunsOnceTheSceneObjectsAreAwake) {
    CallLog log;  // outlives the world: its objects still write to it when the world ends
    World w;
    w.GetSystem<SceneWatcher>().log = &log;
    w.RegisterScene(0, "menu", [](World& world) { world.CreateObject("MenuThing"); });
    w.RegisterScene(3, "local", [&](World& world) {
        world.CreateObject("ControladorPartido").AddComponent<Recorder>(log, "ctrl");
    });
    w.LoadSceneNow(0);
    // MenuThing does exist by now; "empty" only means that ControladorPartido was not found.
    EXPECT_EQ(log, (CallLog{"built 0 empty"})) << "at start-up too";
    log.clear();
    w.LoadScene(3);
    w.Advance(0.02);
    // Awake and OnEnable come before the hook within the loading frame, while Start waits for the
    // following one.
    EXPECT_EQ(log, (CallLog{"ctrl.Awake", "ctrl.OnEnable", "built 3 with its objects"}));
    log.clear();
    w.Advance(0.02);
    EXPECT_EQ(log, (CallLog{"ctrl.Start"})) << "once, not every frame";
    w.console().SetEcho(false);
    w.LoadScene(9);  // no such scene: nothing was built
    w.Advance(0.02);
    EXPECT_EQ(log, (CallLog{"ctrl.Start"}));
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(1, 3);
        EXPECT_EQ(x, b.Range(1, 3));
        // The upper bound is exclusive for integers: Range(1, 3) gives 1 or 2.
        EXPECT_TRUE(x == 1 || x == 2);
        // b's draw is multiplied by zero and serves only to use up a number, as does b.Value()
        // below. a and b must draw equally often in each pass, or their sequences drift apart and
        // the equality check fails on the next one.
        differs |= (c.Range(0, 1000) != a.Range(0, 1000) + 0 * b.Range(0, 1000));
        const float f = a.Value();
        b.Value();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
    EXPECT_TRUE(differs);
    // Equal bounds make an empty range, which returns the bound itself.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace tg::test

// The order in which the runtime calls behaviours, written down as cases and checked against a log.
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

namespace tg::test {
namespace {

// Each case runs a short script against a fresh World while Recorder behaviours append their
// callbacks to one CallLog, and the whole log must then equal the expected list. Scripts push
// marker lines such as "--frame" into the same log, so the expected list also shows on which side
// of a step a callback fell. Some scripts clear the log after a first frame to leave out the
// start-up callbacks. The comparison happens before the world is torn down, so teardown callbacks
// are in no expected list.
struct LifecycleCase {
    const char* name;
    std::function<void(World&, CallLog&)> run;
    CallLog expected;
};

// Both objects are built inside one scope, so they are woken when it closes on return. The caller
// gets a tree that is awake but not started: Start still needs an Advance.
GameObject& MakeTree(World& w, CallLog& log) {
    World::BuildScope scope(w);
    GameObject& root = w.CreateObject("root");
    root.AddComponent<Recorder>(log, "root");
    GameObject& child = w.CreateObject("child", &root);
    child.AddComponent<Recorder>(log, "child");
    return root;
}

const LifecycleCase kCases[] = {
    {"tree built in a scope wakes parents first, Start next frame",
     [](World& w, CallLog& log) {
         MakeTree(w, log);
         log.push_back("--frame");
         w.Advance(0.02);
     },
     {"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "--frame", "root.Start",
      "child.Start"}},
    {"object created outside a scope wakes as components are added",
     [](World& w, CallLog& log) {
         GameObject& o = w.CreateObject("solo");
         log.push_back("--add");
         // No scope is open, so Awake and OnEnable run inside this call. Start is absent from the
         // expected list because the script never advances a frame.
         o.AddComponent<Recorder>(log, "solo");
     },
     {"--add", "solo.Awake", "solo.OnEnable"}},
    {"object created inactive is woken only when first activated",
     [](World& w, CallLog& log) {
         GameObject* o;
         {
             World::BuildScope scope(w);
             o = &w.CreateObject("late");
             o->AddComponent<Recorder>(log, "late");
             // This must happen before the scope closes: the object is then inactive when waking
             // is due and is passed over. The frame that follows logs nothing.
             o->SetActive(false);
         }
         w.Advance(0.02);
         log.push_back("--activate");
         o->SetActive(true);
         w.Advance(0.02);
     },
     {"--activate", "late.Awake", "late.OnEnable", "late.Start"}},
    {"deactivated during its own Awake: Start only once activated",
     [](World& w, CallLog& log) {
         struct SelfHiding : Recorder {
             using Recorder::Recorder;
             void Awake() override {
                 Recorder::Awake();
                 // Hiding the object between Awake and OnEnable makes the runtime skip OnEnable,
                 // and with nothing enabled no OnDisable is logged either. The two idle frames
                 // below show that Start is held back, not lost.
                 gameObject().SetActive(false);
             }
         };
         GameObject* o;
         {
             World::BuildScope scope(w);
             o = &w.CreateObject("hider");
             o->AddComponent<SelfHiding>(log, "hider");
         }
         w.Advance(0.02);
         w.Advance(0.02);
         log.push_back("--activate");
         o->SetActive(true);
         w.Advance(0.02);
     },
     {"hider.Awake", "--activate", "hider.OnEnable", "hider.Start"}},
    {"disabled behaviour is woken but neither enabled nor started",
     [](World& w, CallLog& log) {
         GameObject& o = w.CreateObject("o");
         Recorder* r;
         {
             World::BuildScope scope(w);
             r = &o.AddComponent<Recorder>(log, "r");  // o is live: wakes at once
         }
         // Disabled before its first frame, the behaviour still has its Start to come. It runs in
         // the frame after re-enabling, behind the second OnEnable.
         r->SetEnabled(false);
         w.Advance(0.02);
         log.push_back("--enable");
         r->SetEnabled(true);
         w.Advance(0.02);
     },
     {"r.Awake", "r.OnEnable", "r.OnDisable", "--enable", "r.OnEnable", "r.Start"}},
    {"parent deactivation disables children; reactivation enables without a second Awake or Start",
     [](World& w, CallLog& log) {
         GameObject& root = MakeTree(w, log);
         w.Advance(0.02);
         // Removes the first Awake, OnEnable and Start, so a repeat of one of them after
         // reactivation would show up as an extra line.
         log.clear();
         root.SetActive(false);
         root.SetActive(true);
         w.Advance(0.02);
     },
     {"root.OnDisable", "child.OnDisable", "root.OnEnable", "child.OnEnable"}},
    {"frame order: FixedUpdate before Update, delayed calls after Update",
     [](World& w, CallLog& log) {
         GameObject& o = w.CreateObject("o");
         auto& r = o.AddComponent<Recorder>(log, "o");
         w.Advance(0.02);
         log.clear();
         r.recordFrames = true;
         r.Invoke("Ping", 0.0);
         w.Advance(0.02);
     },
     {"o.FixedUpdate", "o.Update", "o.Ping@0.040000"}},
    {"destroy: OnDisable then OnDestroy at the end of the frame, children too",
     [](World& w, CallLog& log) {
         GameObject& root = MakeTree(w, log);
         w.Advance(0.02);
         log.clear();
         // Destroy logs nothing by itself, so the marker comes first. At the end of the frame the
         // whole tree is disabled before the first OnDestroy runs.
         w.Destroy(root);
         log.push_back("--end of frame");
         w.Advance(0.02);
     },
     {"--end of frame", "root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}},
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbacksFireInTheDocumentedOrder) {
    CallLog log;  // outlives the world: its teardown still reports OnDestroy
    World w;
    GetParam().run(w, log);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runtime, Lifecycle, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so "first, Start" becomes
    // "first__Start". The cast matters because isalnum is undefined for negative char values.
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(Lifecycle, ObjectsCreatedDuringUpdateJoinTheNextFrame) {
    CallLog log;  // outlives the world: its teardown still reports OnDestroy
    World w;
    struct Spawner : Recorder {
        using Recorder::Recorder;
        void Update(float) override {
            // Without this guard the second frame would spawn another object, and its Awake and
            // OnEnable would add lines to log2.
            if (spawned) return;
            spawned = true;
            // The new object wakes at once, in the middle of the frame, but gets no Start or
            // Update from it. Its callbacks go to log2, apart from the spawner's own.
            auto& r = world().CreateObject("spawn").AddComponent<Recorder>(log2, "spawn");
            r.recordFrames = true;
        }
        bool spawned = false;
        CallLog log2;
    };
    auto& s = w.CreateObject("spawner").AddComponent<Spawner>(log, "spawner");
    w.Advance(0.02);
    EXPECT_EQ(s.log2, (CallLog{"spawn.Awake", "spawn.OnEnable"}));
    w.Advance(0.02);
    EXPECT_EQ(s.log2,
              (CallLog{"spawn.Awake", "spawn.OnEnable", "spawn.Start", "spawn.FixedUpdate", "spawn.Update"}));
}

}  // namespace
}  // namespace tg::test

/*
 * Runs the object world: it creates and frees scene objects, delivers their lifecycle callbacks,
 * and steps frames, scenes and delayed calls. Objects live in generational slots, while the other
 * lists hold raw pointers into them, so memory is freed only in FlushDestroyed, which purges those
 * lists first. Objects made inside a build scope stay asleep until the outermost scope closes.
 * Advance drives the frame: starts, input, physics steps, updates, due calls, late systems,
 * destruction, and last a requested scene load.
 */
#include "World.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "Behaviour.h"

namespace tg {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // game-time comparisons tolerate float rounding of 0.02 steps

// The standard heap keeps its greatest element in front, so ordering by "later" puts the earliest
// call there. Equal times fall back to the sequence number: of two calls due at 1.0 with seq 3 and
// 5, seq 3 runs first.
bool CallAfter(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

template <class Fn>
void WalkPreOrder(GameObject& root, Fn&& fn) {
    fn(root);
    const std::vector<GameObject*> kids = root.children();  // callbacks may edit the tree
    for (GameObject* c : kids) WalkPreOrder(*c, fn);
}

// Relaxed ordering is enough because the ids only have to differ; nothing else is published
// through the counter.
uint32_t NextWorldId() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

World::World(uint64_t seed) : id_(NextWorldId()), random_(seed) {
    console_.SetClock([this] { return clock_.time; });
}

World::~World() {
    // The end of the run: every woken behaviour hears OnDestroy (so statics pointing into this world can
    // let go), then every component leaves its subsystem. No other callbacks run.
    for (GameObject* o : objects_)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
    for (GameObject* o : objects_)
        for (auto& c : o->components_) c->OnDetached();
    // Clearing the slots deletes the objects and their components; the lists before it hold only
    // raw pointers. The systems go last, so they still exist while components detach and are
    // deleted.
    objects_.clear();
    behaviours_.clear();
    slots_.clear();
    systemOrder_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- objects

World::Slot* World::SlotOf(ObjectHandle handle) const {
    // The index is slot + 1, so an index equal to slots_.size() is still valid and names the last
    // slot.
    if (handle.index == 0 || handle.world != id_ || handle.index > slots_.size()) return nullptr;
    Slot& s = slots_[handle.index - 1];
    return (s.object && s.generation == handle.generation) ? &s : nullptr;
}

bool World::IsAlive(ObjectHandle handle) const {
    const Slot* s = SlotOf(handle);
    return s && s->object->alive();
}

// Answers null from the moment Destroy marks the object, although its memory stays in the slot
// until the flush.
GameObject* World::Get(ObjectHandle handle) const {
    const Slot* s = SlotOf(handle);
    return (s && s->object->alive()) ? s->object.get() : nullptr;
}

void World::SetUnique(std::string_view role, ObjectHandle handle) {
    if (auto it = unique_.find(role); it != unique_.end())
        it->second = handle;
    else
        unique_.emplace(std::string(role), handle);
}

GameObject* World::Unique(std::string_view role) const {
    auto it = unique_.find(role);
    return it == unique_.end() ? nullptr : Get(it->second);
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    uint32_t slot;
    // A freed slot had its generation raised by FlushDestroyed, so handles to the former occupant
    // do not match the new object.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.object.reset(
        new GameObject(*this, std::move(name), ObjectHandle{slot + 1, s.generation, id_}, nextSerial_++));
    GameObject* o = s.object.get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    objects_.push_back(o);
    // Inside a build scope the object waits in building_ and its components get no activation yet.
    // Outside one it is live at once, so a component attached to it while active is woken on the
    // spot.
    if (buildDepth_ > 0)
        building_.push_back(o);
    else
        o->live_ = true;
    return *o;
}

// Every component hears OnAttached, but waking happens here only on a live, active object. For the
// others Activate does it later, when the build scope closes or the object is switched on.
void World::OnComponentAttached(GameObject& object, Component& component) {
    component.OnAttached();
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b) behaviours_.push_back(b);
    if (!object.live_ || !object.activeInHierarchy_ || !object.alive()) return;
    if (b)
        AwakeAndEnable(*b);
    else
        component.OnActivated(true);
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Nested scopes only count down; the outermost one wakes everything built inside it.
    if (--world_.buildDepth_ > 0) return;
    // The list is taken out before any callback runs, because an Awake may open a scope of its own
    // and fill building_ again.
    std::vector<GameObject*> born = std::move(world_.building_);
    world_.building_.clear();
    std::vector<ObjectHandle> handles;
    handles.reserve(born.size());
    for (GameObject* o : born) {
        o->live_ = true;
        handles.push_back(o->handle());
    }
    // All objects are live before the first Awake, so callbacks can reach complete siblings.
    // Handles are used because an earlier callback may have destroyed an object in the list, and
    // Get then answers null.
    for (ObjectHandle h : handles)
        if (GameObject* o = world_.Get(h); o && o->activeInHierarchy_) world_.Activate(*o);
}

// Works in two passes: the flags of the whole subtree are settled first, then the callbacks run,
// so a callback never sees a half-updated tree. Children whose flag does not change end the
// descent, since nothing below them can change either.
void World::RefreshActivation(GameObject& root) {
    std::vector<std::pair<ObjectHandle, bool>> changed;
    auto visit = [&](auto& self, GameObject& o) -> void {
        const bool active = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        if (active == o.activeInHierarchy_ && &o != &root) return;  // subtree unchanged
        if (active != o.activeInHierarchy_) {
            o.activeInHierarchy_ = active;
            changed.emplace_back(o.handle(), active);
        }
        for (GameObject* c : o.children_) self(self, *c);
    };
    visit(visit, root);
    for (auto [h, active] : changed) {
        GameObject* o = Get(h);
        // An earlier callback may have destroyed this object or switched it again, in which case
        // the recorded change is out of date. An object that is not yet live is activated when its
        // build scope closes.
        if (!o || !o->live_ || o->activeInHierarchy_ != active) continue;
        if (active)
            Activate(*o);
        else
            Deactivate(*o);
    }
}

void World::Activate(GameObject& object) {
    const ObjectHandle h = object.handle();
    // Engine components first, so colliders and widgets exist when behaviours wake up.
    const size_t n = object.components_.size();
    // The count is taken once, so components added by callbacks are not visited here;
    // OnComponentAttached wakes those itself. The second bound guards the index should the list
    // shrink.
    for (size_t i = 0; i < n && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!dynamic_cast<Behaviour*>(c)) c->OnActivated(true);
    }
    for (size_t i = 0; i < n && i < object.components_.size(); ++i) {
        // Checked before each behaviour, since the Awake or OnEnable of the one before may have
        // destroyed or deactivated the object.
        if (!IsAlive(h) || !object.activeInHierarchy_) return;
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) AwakeAndEnable(*b);
    }
}

// Mirrors Activate in reverse: behaviours get OnDisable while the engine components are still
// active, and only then are those switched off.
void World::Deactivate(GameObject& object) {
    const size_t n = object.components_.size();
    for (size_t i = 0; i < n && i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) DisableBehaviour(*b);
    for (size_t i = 0; i < n && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!dynamic_cast<Behaviour*>(c)) c->OnActivated(false);
    }
}

void World::AwakeAndEnable(Behaviour& b) {
    GameObject& o = b.gameObject();
    if (!b.awoken_) {
        // Set before the call, so an Awake that leads back here, for instance by toggling its own
        // object, is not run twice.
        b.awoken_ = true;
        b.Awake();
    }
    // Tested after Awake, which may have disabled the behaviour or deactivated or destroyed its
    // object. The enabledCalled_ flag keeps OnEnable and OnDisable strictly alternating.
    if (b.enabled_ && o.activeInHierarchy_ && o.alive() && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.OnEnable();
        // The flag keeps a behaviour that is switched off and on before its Start from being
        // queued twice.
        if (!b.started_ && !b.pendingStart_) {
            b.pendingStart_ = true;
            pendingStart_.push_back(&b);
        }
    }
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    b.OnDisable();
}

// Marks the whole subtree as gone at once but frees nothing, so raw pointers held during the frame
// stay valid until FlushDestroyed. A second call on the same object does nothing.
void World::Destroy(GameObject& object) {
    if (!object.alive()) return;
    MarkDestroyed(object);
    destroyQueue_.push_back(&object);
}

void World::MarkDestroyed(GameObject& object) {
    object.destroyRequested_ = true;
    for (GameObject* c : object.children_) MarkDestroyed(*c);
}

void World::FlushDestroyed() {
    // OnDisable and OnDestroy may destroy further objects; these land in the emptied queue and are
    // handled by another round.
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> roots = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> dying;
        for (GameObject* r : roots) {
            // An object destroyed before its ancestor is queued on its own as well as being
            // reached through that ancestor; removing_ makes sure it is collected once.
            if (r->removing_) continue;
            WalkPreOrder(*r, [&](GameObject& o) {
                if (!o.removing_) {
                    o.removing_ = true;
                    dying.push_back(&o);
                }
            });
        }
        // Callbacks first, while the whole doomed tree still exists.
        for (GameObject* o : dying)
            if (o->live_ && o->activeInHierarchy_) Deactivate(*o);
        for (GameObject* o : dying)
            for (auto& c : o->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
        for (GameObject* o : dying)
            for (auto& c : o->components_) c->OnDetached();
        // Unlink and free.
        for (GameObject* o : dying) {
            // Only a surviving parent needs its child list corrected; a parent in the same batch
            // is about to be freed too.
            if (o->parent_ && !o->parent_->removing_) {
                auto& sib = o->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
            }
            if (o->networkId_ != 0) {
                auto it = byNetworkId_.find(o->networkId_);
                // The id may meanwhile belong to another object, whose entry must stay.
                if (it != byNetworkId_.end() && it->second == o) byNetworkId_.erase(it);
            }
        }
        // These purges read the flag through the object, so they must come before the slots are
        // reset below.
        std::erase_if(objects_, [](GameObject* o) { return o->removing_; });
        std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().removing_; });
        std::erase_if(pendingStart_, [](Behaviour* b) { return b->gameObject().removing_; });
        std::erase_if(building_, [](GameObject* o) { return o->removing_; });
        for (GameObject* o : dying) {
            const uint32_t slot = o->handle().index - 1;
            slots_[slot].object.reset();
            // Raising the generation makes every old handle to this slot fail before the slot is
            // offered for reuse.
            ++slots_[slot].generation;
            freeSlots_.push_back(slot);
        }
        // Runs after the slots are emptied, so SlotOf fails for exactly the calls whose object is
        // gone. Erasing breaks the heap order, hence the rebuild.
        std::erase_if(calls_, [this](const Call& c) { return !SlotOf(c.object); });
        std::make_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return CallAfter(a, b); });
    }
}

// ---------------------------------------------------------------- templates and scenes

void World::RegisterTemplate(std::string name, TemplateFn build) {
    templates_[std::move(name)] = std::move(build);
}

bool World::HasTemplate(std::string_view name) const {
    return templates_.count(std::string(name)) > 0;
}

GameObject* World::Instantiate(std::string_view name, GameObject* parent) {
    auto it = templates_.find(std::string(name));
    if (it == templates_.end()) {
        console_.Engine("no template named '" + std::string(name) + "'");
        return nullptr;
    }
    TemplateFn build = it->second;  // the template may register templates while it runs
    // Holds back every Awake until the root has been placed under its parent. Within an outer
    // scope, such as a scene build, the wait lasts until that one closes.
    BuildScope scope(*this);
    GameObject& root = build(*this, parent);
    if (parent && root.parent() != parent) root.SetParent(parent, false);
    return &root;
}

void World::RegisterScene(int buildIndex, std::string name, SceneFn build) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

bool World::HasScene(int buildIndex) const {
    return scenes_.count(buildIndex) > 0;
}

std::vector<int> World::SceneIndices() const {
    std::vector<int> out;
    for (const auto& [index, entry] : scenes_) out.push_back(index);
    return out;
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        console_.Engine("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here; Advance loads it at the end of the frame, when no callback of the old scene
    // is running. A later request in the same frame replaces this one.
    pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    DoSceneLoad(buildIndex);
}

void World::DoSceneLoad(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        console_.Engine("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    SetPaused(false);  // a pause belongs to the scene it was made in
    for (System* s : SystemsNow()) s->OnSceneUnload();
    const std::vector<GameObject*> all = objects_;
    for (GameObject* o : all)
        if (!o->parent_ && o->alive() && !o->surviveSceneLoads_) Destroy(*o);
    // Flushed before building, so the old scene's OnDestroy callbacks are over before the first
    // new object exists.
    FlushDestroyed();
    sceneIndex_ = buildIndex;
    sceneName_ = it->second.name;
    // A copy, so the function being run survives if the build registers this scene index again.
    SceneFn build = it->second.build;
    {
        // The inner block closes the scope, and so runs the Awakes, before the systems hear
        // OnSceneBuilt.
        BuildScope scope(*this);
        build(*this);
    }
    for (System* s : SystemsNow()) s->OnSceneBuilt(buildIndex);
}

// ---------------------------------------------------------------- finding

GameObject* World::Find(std::string_view name) const {
    // CreateObject appends to this list, so among several matches the oldest wins. Inactive
    // objects are not found.
    for (GameObject* o : objects_)
        if (o->alive() && o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* o : objects_)
        if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_)
        if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
    return out;
}

GameObject* World::FindByNetworkId(uint32_t id) const {
    auto it = byNetworkId_.find(id);
    return (it != byNetworkId_.end() && it->second->alive()) ? it->second : nullptr;
}

// ---------------------------------------------------------------- frame loop

void World::RunPendingStarts() {
    // A Start may enable or create other behaviours; the loop starts those in the same phase
    // instead of leaving them for later.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> list = std::move(pendingStart_);
        pendingStart_.clear();
        for (Behaviour* b : list) {
            b->pendingStart_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
            b->started_ = true;
            b->Start();
        }
    }
}

// The clock moves first, so everything in the frame sees the new time. A negative dt counts as
// zero.
void World::Advance(double dt) {
    if (dt < 0.0) dt = 0.0;
    clock_.deltaTime = float(dt);
    clock_.time += dt;
    ++clock_.frameCount;

    RunPendingStarts();
    for (System* s : SystemsNow()) s->BeginFrame(float(dt));
    // After the input phase, which may pause or resume.
    if (!paused_) clock_.matchTime += dt;

    const auto runs = [this](const Behaviour& b) {
        return b.started_ && b.isActiveAndEnabled() && (!paused_ || b.runsWhilePaused_);
    };
    fixedAccumulator_ += dt;
    constexpr int kMaxStepsPerFrame = 8;  // a long stall is dropped rather than replayed
    int steps = 0;
    // Carries the remainder to the next frame: with an empty accumulator, 0.05 s gives two steps
    // and leaves 0.01. The small tolerance keeps rounding from losing a step when dt is exactly
    // one step.
    while (fixedAccumulator_ >= GameClock::kFixedStep - 1e-9 && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= GameClock::kFixedStep;
        ++steps;
        ++clock_.fixedStepCount;
        clock_.fixedTime += GameClock::kFixedStep;
        // Behaviours attached during this pass wait for the next one. Access is by index because
        // attaching may reallocate the vector.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (runs(*b)) b->FixedUpdate();
        }
        // A pause stops the systems' physics step, while behaviours marked to run while paused
        // still had their FixedUpdate above.
        if (!paused_)
            for (System* s : SystemsNow()) s->FixedStep(GameClock::kFixedStep);
    }
    // A 0.5 s frame runs 8 steps, 0.16 s of physics, and forgets the other 0.34; clock_.time has
    // still moved by the full 0.5.
    if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0.0;

    // Second run in the frame, for behaviours enabled by input or physics, so that they get Start
    // before their first Update.
    RunPendingStarts();
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (runs(*b)) b->Update(float(dt));
    }
    RunDueCalls();
    for (System* s : SystemsNow()) s->LateFrame(float(dt));

    FlushDestroyed();
    if (pendingScene_ >= 0) {
        const int scene = pendingScene_;
        // Cleared before loading, so a LoadScene made by the new scene's Awake is kept for the
        // next frame.
        pendingScene_ = -1;
        DoSceneLoad(scene);
    }
}

void World::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedSince_ = clock_.time;
        return;
    }
    // The match's calls come due later by the time the pause lasted, in the order they had.
    const double lasted = clock_.time - pausedSince_;
    // callsLater_ is included because the resume may come from a call inside RunDueCalls, while
    // others are set aside there. A match call due at 12, paused at 10 and resumed at 13, becomes
    // due at 15.
    for (std::vector<Call>* list : {&calls_, &callsLater_})
        for (Call& c : *list)
            if (c.onMatchClock) c.due += lasted;
    // Only match calls were shifted, so their order relative to the rest may have changed.
    std::make_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return CallAfter(a, b); });
}

void World::AdvanceSeconds(double seconds) {
    // Rounds to the nearest whole frame: 0.075 s is 3.75 steps and runs 4.
    const long frames = long(seconds / GameClock::kFixedStep + 0.5);
    for (long i = 0; i < frames; ++i) Advance(GameClock::kFixedStep);
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleCall(Behaviour& target, std::string method, double delay) {
    if (!target.HasMethod(method)) {
        console_.Engine("Invoke of unknown method '" + method + "' on object '" + target.gameObject().name() +
                        "'");
        return;
    }
    if (delay < 0.0) delay = 0.0;
    // A match call scheduled during a pause counts from where the match stopped.
    const bool onMatchClock = !target.runsWhilePaused_;
    // Paused at 10 with the clock now at 13, a 2 s match call is stored as due at 12; resuming at
    // 15 adds 5 and makes it 17, two seconds after the resume.
    const double from = paused_ && onMatchClock ? pausedSince_ : clock_.time;
    calls_.push_back(Call{from + delay, nextCallSeq_++, target.gameObject().handle(), &target,
                          std::move(method), onMatchClock});
    std::push_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return CallAfter(a, b); });
}

void World::CancelCalls(const Behaviour& target) {
    // Reaches the calls RunDueCalls has set aside, so one cancelled by a running call does not
    // return to the heap.
    std::erase_if(callsLater_, [&](const Call& c) { return c.target == &target; });
    std::erase_if(calls_, [&](const Call& c) { return c.target == &target; });
    std::make_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return CallAfter(a, b); });
}

void World::CancelCalls(const Behaviour& target, std::string_view method) {
    std::erase_if(callsLater_, [&](const Call& c) { return c.target == &target && c.method == method; });
    std::erase_if(calls_, [&](const Call& c) { return c.target == &target && c.method == method; });
    std::make_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return CallAfter(a, b); });
}

bool World::HasCall(const Behaviour& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        // An empty method name matches any call of the target.
        return c.target == &target && SlotOf(c.object) && (method.empty() || c.method == method);
    });
}

void World::RunDueCalls() {
    // Without this limit a method that invokes itself with no delay would keep the loop below from
    // ending.
    const uint64_t limit = nextCallSeq_;  // calls scheduled by these calls wait for the next frame
    std::vector<Call>& later = callsLater_;
    later.clear();
    auto after = [](auto& a, auto& b) { return CallAfter(a, b); };
    while (!calls_.empty() && calls_.front().due <= clock_.time + kTimeEpsilon) {
        std::pop_heap(calls_.begin(), calls_.end(), after);
        Call c = std::move(calls_.back());
        calls_.pop_back();
        // The pause is tested for each call, because a call run earlier in this loop may have
        // paused the world.
        if (c.seq >= limit || (paused_ && c.onMatchClock)) {
            later.push_back(std::move(c));
            continue;
        }
        // The raw target pointer is used only once the handle proves its object alive, as a
        // component lives as long as its object.
        if (IsAlive(c.object)) c.target->CallMethod(c.method);
    }
    // Put back only after the loop; returned at once, a held call would be in front again and the
    // loop would never finish.
    for (Call& c : later) {
        calls_.push_back(std::move(c));
        std::push_heap(calls_.begin(), calls_.end(), after);
    }
    later.clear();
}

// ---------------------------------------------------------------- systems and dump

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    System* raw = system.get();
    systems_.emplace(type, std::move(system));
    systemOrder_.push_back(raw);
    // A stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void World::SetDumpSection(std::string name, DumpFn fn) {
    dumpSections_[std::move(name)] = std::move(fn);
}

void World::DumpSections(nlohmann::json& out) const {
    for (auto& [name, fn] : dumpSections_) {
        // A section whose function writes nothing appears as null in the dump.
        nlohmann::json section;
        fn(section);
        out[name] = std::move(section);
    }
}

}  // namespace tg

// The world: owner of every scene object, the frame loop, the game clock, delayed calls, templates,
// scenes by build index and the subsystems.
//
// One frame (Advance):
//   1. pending Start calls;
//   2. systems' BeginFrame (input);
//   3. as many physics steps as the frame time allows (headless: exactly one per 0.02 s frame), each:
//      FixedUpdate of every behaviour, then systems' FixedStep (the physics step and its events);
//   4. pending Start calls again (objects activated during the steps), then Update of every behaviour;
//   5. delayed calls that are due, in due-time order (ties in the order they were scheduled);
//   6. systems' LateFrame;
//   7. end of frame: destroyed objects are removed, then a requested scene load happens; once the new
//      scene's objects exist and have had their Awake, systems hear OnSceneBuilt.
// While the world is paused (SetPaused) the match stands still: the match clock stops, no physics step is
// taken (systems' FixedStep), behaviours that do not run while paused get no FixedUpdate or Update, and
// their delayed calls wait, to come due later by exactly the time the pause lasted. The game clock, the
// systems' BeginFrame and LateFrame (input, the interface, advertising) and the behaviours marked to run
// while paused go on. Loading a scene ends a pause.
// Objects created during a phase join from the next phase that walks the list; a destroyed object is
// gone for the game at once (searches skip it, Refs test as gone) and removed at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Console.h"
#include "GameClock.h"
#include "GameObject.h"
#include "Handle.h"
#include "Random.h"
#include "System.h"

namespace tg {

class Behaviour;

// Builds an object tree under `parent` (may be null) and returns its root.
using TemplateFn = std::function<GameObject&(World&, GameObject* parent)>;
// Builds a whole scene.
using SceneFn = std::function<void(World&)>;

class World {
  public:
    explicit World(uint64_t seed = 0);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // This world's id, different for every world of the process; it is part of each handle it makes.
    uint32_t id() const { return id_; }

    // --- objects ---
    // Creates an object under `parent` (a root when null). Outside a BuildScope it is brought to life
    // at once (Awake/OnEnable run as components are added); inside one, when the scope ends.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its descendants at the end of the frame; gone for the game at once.
    void Destroy(GameObject& object);
    bool IsAlive(ObjectHandle handle) const;
    GameObject* Get(ObjectHandle handle) const;

    // Objects that must be one of their kind in their world (the persistent game controller) keep
    // their handle here under a name; a second world has slots of its own. Unique() is null until the
    // slot is set and once its object is destroyed.
    void SetUnique(std::string_view role, ObjectHandle handle);
    GameObject* Unique(std::string_view role) const;

    // Objects created while a BuildScope is open come to life together when the outermost scope
    // closes: first Awake/OnEnable for each active object in tree order, so every Awake can find
    // every object of the tree. Templates and scenes are built inside one.
    class BuildScope {
      public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // --- templates ---
    void RegisterTemplate(std::string name, TemplateFn build);
    bool HasTemplate(std::string_view name) const;
    // The new root, or nullptr (with one log line) when there is no such template.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

    // --- scenes ---
    void RegisterScene(int buildIndex, std::string name, SceneFn build);
    bool HasScene(int buildIndex) const;
    // The build indices of the registered scenes, in increasing order.
    std::vector<int> SceneIndices() const;
    // Requests a scene load at the end of the current frame.
    void LoadScene(int buildIndex);
    // Loads at once (start-up and tests, outside the frame loop).
    void LoadSceneNow(int buildIndex);
    int sceneIndex() const { return sceneIndex_; }
    const std::string& sceneName() const { return sceneName_; }

    // --- finding ---
    // First active object with that name, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // All active objects with that tag, in creation order.
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    GameObject* FindByNetworkId(uint32_t id) const;
    // First behaviour/component of type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* o : objects_)
            if (o->alive() && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Every alive object, in creation order (inactive ones included).
    const std::vector<GameObject*>& objects() const { return objects_; }

    // --- time ---
    const GameClock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    float deltaTime() const { return clock_.deltaTime; }
    // One frame of `dt` seconds (see the order above).
    void Advance(double dt);
    // Headless: frames of exactly one physics step until `seconds` of game time have passed.
    void AdvanceSeconds(double seconds);
    // The match's own time: game time less every pause.
    double matchTime() const { return clock_.matchTime; }

    // --- pause ---
    // Pausing takes effect from the current phase on (a button pressed in the input phase stops this
    // frame's physics steps); resuming lets the waiting delayed calls come due where they were.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // --- delayed calls ---
    void ScheduleCall(Behaviour& target, std::string method, double delay);
    void CancelCalls(const Behaviour& target);
    void CancelCalls(const Behaviour& target, std::string_view method);
    bool HasCall(const Behaviour& target, std::string_view method = {}) const;
    size_t pendingCallCount() const { return calls_.size(); }

    // --- services ---
    Random& random() { return random_; }
    Console& console() { return console_; }

    template <class T>
    T& GetSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Size of the screen in pixels (the window, or the 1280 x 720 reference headless).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // Sections added to the automation state dump: name -> writer of that section.
    using DumpFn = std::function<void(nlohmann::json&)>;
    void SetDumpSection(std::string name, DumpFn fn);
    void DumpSections(nlohmann::json& out) const;

  private:
    friend class GameObject;
    friend class Behaviour;

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct Call {
        double due;
        uint64_t seq;
        ObjectHandle object;
        Behaviour* target;
        std::string method;
        bool onMatchClock;  // its target stops while the world is paused
    };

    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    void OnComponentAttached(GameObject& object, Component& component);
    void RefreshActivation(GameObject& root);
    void BringToLife(GameObject& root);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void AwakeAndEnable(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RunPendingStarts();
    void RunDueCalls();
    void FlushDestroyed();
    void DoSceneLoad(int buildIndex);
    void MarkDestroyed(GameObject& object);

    Slot* SlotOf(ObjectHandle handle) const;

    mutable std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> objects_;    // alive objects, creation order
    std::vector<Behaviour*> behaviours_;  // creation order
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> building_;  // created inside the open build scope
    int buildDepth_ = 0;
    uint64_t nextSerial_ = 1;

    std::vector<Call> calls_;       // min-heap on (due, seq)
    std::vector<Call> callsLater_;  // scheduled while due calls run; they wait for the next frame
    uint64_t nextCallSeq_ = 1;

    std::unordered_map<std::string, TemplateFn> templates_;
    struct SceneEntry {
        std::string name;
        SceneFn build;
    };
    std::map<int, SceneEntry> scenes_;
    int sceneIndex_ = -1;
    std::string sceneName_;
    int pendingScene_ = -1;

    std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;
    // The systems as they are when a phase starts: a system first used during the phase (the audio
    // system by a click's sound) joins from the next phase on, and the walk stays valid.
    std::vector<System*> SystemsNow() const { return systemOrder_; }
    std::map<std::string, DumpFn> dumpSections_;

    std::unordered_map<uint32_t, GameObject*> byNetworkId_;
    std::map<std::string, ObjectHandle, std::less<>> unique_;
    uint32_t id_;
    GameClock clock_;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    double pausedSince_ = 0.0;  // game time when the pause began
    Random random_;
    Console console_;
    Vec2 screenSize_{1280.f, 720.f};
};

}  // namespace tg

// A subsystem of the world that takes part in the frame: physics, interface input, advertising.
// Systems are owned by the world, created on first use (World::GetSystem<T>()), and called in the
// frame order documented in World.h. They must not be created by game code directly.
#pragma once

namespace tg {

class World;

class System {
  public:
    explicit System(World& world) : world_(world) {}
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    World& world() const { return world_; }

    // Start of a frame, before the physics steps (input dispatch).
    virtual void BeginFrame(float /*dt*/) {}
    // One physics step of GameClock::kFixedStep, after every behaviour's FixedUpdate.
    virtual void FixedStep(double /*dt*/) {}
    // After the frame's Update phase and delayed calls, before destruction is flushed.
    virtual void LateFrame(float /*dt*/) {}
    // A scene is about to be torn down (every object but the survivors will be destroyed).
    virtual void OnSceneUnload() {}
    // A scene has been built: every object of it exists and has had its Awake (Start comes with the
    // next frame).
    virtual void OnSceneBuilt(int /*buildIndex*/) {}
    // Lower runs first within each phase.
    virtual int order() const { return 0; }

  private:
    World& world_;
};

}  // namespace tg

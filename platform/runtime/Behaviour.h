// A behaviour is a component with game logic and the lifecycle callbacks of the runtime.
//
// Order of callbacks (tested in tests/runtime):
//   Awake      once, when the object is first active in the scene after being created or loaded
//              (an object created inactive is woken when it is first activated);
//   OnEnable   each time the behaviour becomes active-and-enabled (right after Awake the first time);
//   Start      once, at the start of the next frame (or before the next Update phase) in which the
//              behaviour is active-and-enabled; never for a behaviour that has not been active-and-enabled;
//   FixedUpdate every physics step and Update every frame, after Start, while active-and-enabled;
//   OnDisable  each time it stops being active-and-enabled (including destruction of an active object);
//   OnDestroy  once, when its object is destroyed at the end of the frame, or when the world itself is torn
//              down (only if it was ever awoken).
// Physics callbacks (trigger enter/stay/exit, collision enter) go to every behaviour of an active object,
// enabled or not.
//
// While the world is paused a behaviour gets no FixedUpdate or Update and its delayed calls wait, unless
// it is marked to run while paused (the interface's own animations, advertising, the persistent game
// controller); the mark is read when a call is scheduled.
//
// Delayed calls: Invoke("Name", s) runs the method registered under Name (see Method) once, s seconds of
// game time later, whether or not the object is active at that moment. CancelInvoke() drops every pending
// call of this behaviour and of no other. Calls of a destroyed object are dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Component.h"

namespace tg {

class GameObject;

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the scene and enabled.
    bool isActiveAndEnabled() const;
    bool runsWhilePaused() const { return runsWhilePaused_; }
    void SetRunsWhilePaused(bool runs) { runsWhilePaused_ = runs; }

    // --- lifecycle, overridden by game classes ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}

    // --- methods callable by name (delayed calls, buttons, remote calls) ---
    // Registers `fn` under `name`; a later registration of the same name replaces it.
    void Method(std::string name, std::function<void()> fn);
    template <class T>
    void Method(std::string name, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        Method(std::move(name), [self, fn] { (self->*fn)(); });
    }
    bool HasMethod(std::string_view name) const;
    // Calls the method registered under `name`; false (and one log line) if there is none.
    bool CallMethod(std::string_view name);

    // --- delayed calls on the game clock ---
    void Invoke(std::string_view method, double seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // --- shortcuts to the world ---
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr) const;
    void Destroy(GameObject& object) const;
    void LoadScene(int buildIndex) const;
    void Log(std::string_view line) const;
    double time() const;

  private:
    friend class World;
    bool enabled_ = true;
    bool runsWhilePaused_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool pendingStart_ = false;   // queued for Start
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace tg

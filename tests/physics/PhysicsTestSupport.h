// Shared helpers of the physics tests: a world with its physics system, builders for the shapes the
// game uses, and a behaviour that writes every physics callback into a log.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg::test {

using EventLog = std::vector<std::string>;

// Logs "self.kind(other)" for each physics callback.
class PhysicsRecorder : public Behaviour {
  public:
    explicit PhysicsRecorder(EventLog& log) : log_(log) {}
    void OnTriggerEnter(GameObject& other) override { Note("enter", other); }
    void OnTriggerStay(GameObject& other) override { Note("stay", other); }
    void OnTriggerExit(GameObject& other) override { Note("exit", other); }
    void OnCollisionEnter(GameObject& other) override { Note("hit", other); }

  private:
    void Note(const char* kind, GameObject& other) {
        log_.push_back(gameObject().name() + "." + kind + "(" + other.name() + ")");
    }
    EventLog& log_;
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { world.console().SetEcho(false); }

    // A ball: a sphere collider with a body (pass a null body definition for a static sphere).
    GameObject& Ball(const std::string& name, Vec3 at, float radius, const BodyDef* body,
                     bool trigger = false, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetPosition(at);
        o.AddComponent<SphereCollider>(SphereDef{.radius = radius, .isTrigger = trigger});
        if (body) o.AddComponent<Body>(*body);
        return o;
    }
    GameObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>(BoxDef{.size = size, .isTrigger = trigger});
        return o;
    }
    PhysicsRecorder& Record(GameObject& o) { return o.AddComponent<PhysicsRecorder>(log); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Advance(GameClock::kFixedStep);
    }
    // The log since the last call.
    EventLog Take() {
        EventLog out;
        out.swap(log);
        return out;
    }

    static constexpr BodyDef kFloating{.linearDamping = 0.f, .angularDamping = 0.f, .useGravity = false};
    static constexpr BodyDef kKinematic{.useGravity = false, .isKinematic = true};

    World world;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    EventLog log;
};

}  // namespace tg::test

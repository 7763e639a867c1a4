/*
 * Builds a small, repeatable physics scene entirely in code: a floor, four walls, two trigger
 * boxes and a grid of rolling balls, plus a light and a camera. Registration only stores the
 * builder; the objects are made when the world runs it. Colliding and drawn shapes are separate
 * objects or children, so mesh scale stays off the objects that carry colliders, and the sizes
 * given to both have to be kept equal by hand.
 */
#include "EngineCheckScene.h"

#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "runtime/Camera.h"
#include "runtime/World.h"

namespace tg {

namespace {

// The box collider gets its size through BoxDef, while the visible box is a child scaled by that
// size; change one and the other must follow.
void Wall(World& w, GameObject* parent, const char* name, Vec3 at, Vec3 size) {
    GameObject& o = w.CreateObject(name, parent);
    o.SetTag("Borde");
    o.SetLocalPosition(at);
    o.AddComponent<BoxCollider>(BoxDef{.size = size});
    GameObject& look = w.CreateObject(std::string(name) + "Look", &o);
    look.SetLocalScale(size);
    look.AddComponent<MeshRenderer>(MeshKind::Box, Material::Plastic({0.15f, 0.35f, 0.2f, 1.f}, 0.6f));
}

}  // namespace

void RegisterEngineCheckScene(World& world) {
    world.RegisterScene(kEngineCheckScene, "engine-check", [](World& w) {
        GameObject& table = w.CreateObject("Table");
        GameObject& floor = w.CreateObject("Floor", &table);
        // The floor's top is at -0.26 + 0.1 = -0.16, so a ball of radius 0.16 centred at height 0
        // just touches it. The pitch is drawn 0.001 above that top to keep the two surfaces apart.
        floor.SetLocalPosition({0.f, -0.26f, 0.f});
        floor.AddComponent<BoxCollider>(BoxDef{.size = {8.f, 0.2f, 5.f}});
        GameObject& pitch = w.CreateObject("Pitch", &table);
        pitch.SetLocalPosition({0.f, -0.159f, 0.f});
        pitch.SetLocalScale({8.f, 1.f, 5.f});
        pitch.AddComponent<MeshRenderer>(MeshKind::Pitch,
                                         Material::Textured("grass", {0.36f, 0.66f, 0.3f, 1.f}));
        // Inner faces meet the floor's edges: 2.6 - 0.1 = 2.5 and 4.1 - 0.1 = 4. The 8.4 length
        // reaches x = 4.2, closing the corners.
        Wall(w, &table, "WallNorth", {0.f, 0.f, 2.6f}, {8.4f, 0.35f, 0.2f});
        Wall(w, &table, "WallSouth", {0.f, 0.f, -2.6f}, {8.4f, 0.35f, 0.2f});
        Wall(w, &table, "WallEast", {4.1f, 0.f, 0.f}, {0.2f, 0.35f, 5.f});
        Wall(w, &table, "WallWest", {-4.1f, 0.f, 0.f}, {0.2f, 0.35f, 5.f});
        for (int g = 0; g < 2; ++g) {
            GameObject& goal = w.CreateObject(g == 0 ? "GoalWest" : "GoalEast", &table);
            goal.SetLocalPosition({g == 0 ? -3.7f : 3.7f, 0.f, 0.f});
            goal.AddComponent<BoxCollider>(BoxDef{.size = {0.5f, 0.5f, 1.3f}, .isTrigger = true});
        }
        for (int i = 0; i < 15; ++i) {
            GameObject& ball = w.CreateObject("Ball" + std::to_string(i), &table);
            ball.SetTag("Bola");
            // Rows of five: ball 7 is column 2, row 1, at x = -1, z = -0.5. The 0.5 spacing
            // exceeds the 0.32 diameter, so no balls overlap at the start.
            ball.SetLocalPosition({-2.f + 0.5f * float(i % 5), 0.f, -1.f + 0.5f * float(i / 5)});
            ball.AddComponent<SphereCollider>(SphereDef{.radius = 0.16f});
            auto& body = ball.AddComponent<Body>(BodyDef{
                .mass = 1.f, .linearDamping = 0.5f, .restitution = 0.7f, .continuousCollision = true});
            // Each ball starts at speed 3 in the direction of i radians, so directions differ
            // without using the random source.
            body.SetVelocity({3.f * std::cos(float(i)), 0.f, 3.f * std::sin(float(i))});
            GameObject& look = w.CreateObject("BallLook" + std::to_string(i), &ball);
            look.SetLocalScale(Vec3(0.32f));
            look.AddComponent<MeshRenderer>(
                MeshKind::Sphere, Material::Plastic({i % 2 ? 0.9f : 0.2f, 0.3f, i % 2 ? 0.2f : 0.9f, 1.f}));
        }
        GameObject& sun = w.CreateObject("Sun");
        sun.SetEulerAngles({50.f, 30.f, 0.f});
        sun.AddComponent<Light>();
        GameObject& cam = w.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.SetPosition({0.f, 7.5f, -3.f});
        cam.LookAt({0.f, 0.f, 0.f});
        cam.AddComponent<Camera>(CameraDef{.fieldOfView = 50.f});
    });
}

}  // namespace tg

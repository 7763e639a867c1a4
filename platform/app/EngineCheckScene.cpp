#include "EngineCheckScene.h"

#include "runtime/World.h"

namespace tg {

void RegisterEngineCheckScene(World& world) {
    world.RegisterScene(kEngineCheckScene, "engine-check", [](World& w) {
        GameObject& table = w.CreateObject("Table");
        table.SetTag("Borde");
        for (int i = 0; i < 15; ++i) {
            GameObject& ball = w.CreateObject("Ball" + std::to_string(i), &table);
            ball.SetTag("Bola");
            ball.SetLocalPosition({-2.f + 0.3f * float(i % 5), 0.1f, -0.6f + 0.3f * float(i / 5)});
        }
    });
}

}  // namespace tg

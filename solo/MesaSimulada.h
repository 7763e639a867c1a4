// The table the computer thinks on: a world of its own with the match's table in it, built by the
// scene that owns the real one (the table's pieces live above this layer). The simulator needs only
// the football, the two goal nets and a way to make a player ball.
#pragma once

#include <functional>

namespace tg {
class GameObject;
class World;
}  // namespace tg

struct MesaSimulada {
    tg::GameObject* futbol = nullptr;       // the football, at rest on its body
    tg::GameObject* redArco1 = nullptr;     // trigger inside the goal at -x (defended by side 0)
    tg::GameObject* redArco2 = nullptr;     // trigger inside the goal at +x (defended by side 1)
    tg::GameObject* bolasEnMesa = nullptr;  // parent of the player balls
    // Gives `ball` the physical set-up of a player ball (as being placed: a kinematic trigger).
    std::function<void(tg::World&, tg::GameObject& ball)> prepararBola;
};

// Builds the match's table (its physics, nothing else needed) in `world`.
using ConstructorMesaSimulada = std::function<MesaSimulada(tg::World& world)>;

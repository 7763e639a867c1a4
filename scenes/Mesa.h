// The table every match scene stands on: the pitch with its cushions, the two goals with their
// trigger volumes, the placement zones, the ball container, the football, the cue, the four flags,
// the stadium decorations, the light and the two cameras. No game logic: each mode's scene adds its
// own behaviours and wires them to these objects.
#pragma once

#include <vector>

namespace tg {
class GameObject;
class World;
}  // namespace tg

struct Mesa {
    tg::GameObject* raiz = nullptr;
    tg::GameObject* bolasEnMesa = nullptr;  // "BolasEnMesa", at the world origin
    tg::GameObject* futbol = nullptr;       // "BolaFutbol"
    tg::GameObject* palo = nullptr;         // "Palo"; its first child is the visible cue
    tg::GameObject* arco1 = nullptr;        // goal at -x, defended by player 1
    tg::GameObject* arco2 = nullptr;        // goal at +x, defended by player 2
    tg::GameObject* redArco1 = nullptr;     // trigger volume inside goal 1
    tg::GameObject* redArco2 = nullptr;
    tg::GameObject* circulo = nullptr;     // "CirculoColliderPosicion"
    tg::GameObject* zonaP1 = nullptr;      // "Pl1ColliderPosicion": player 1's half
    tg::GameObject* zonaP2 = nullptr;      // "Pl2ColliderPosicion": player 2's half
    tg::GameObject* cam1 = nullptr;        // top aiming camera (tag "MainCamera")
    tg::GameObject* cam2 = nullptr;        // 3D view, off at first
    tg::GameObject* flechaBola = nullptr;  // arrow over the selected ball
    tg::GameObject* indicadorFutbol = nullptr;
    std::vector<tg::GameObject*> estadios;  // one decoration per stadium index (Estadio.h), all off
};

// Builds the table. The ball template "BolaEntrenamiento"-style templates are registered by the modes.
Mesa ConstruirMesa(tg::World& world);

// The physical set-up of a player ball (kinematic trigger sphere without gravity, tag "Bola") and its
// look, on `ball`. Used by every mode's ball template.
void PrepararBola(tg::World& world, tg::GameObject& ball);

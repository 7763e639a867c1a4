// Keeps the table in view on a camera, whatever the window's shape. The controls of the match screen
// stand along the window's edges (names and pause at the top, the cue and place-ball buttons at the
// bottom, the power bar at the right, the spin control at the bottom left); the camera backs away along
// its line of sight (or climbs), just far enough that the pitch and both goals lie in the part of the window
// those controls leave free. Where its own pose already frames the table (the landscape windows the game was
// laid out for) it stays exactly where it was put.
#pragma once

#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"

namespace tg {
class Camera;
}

// The free part of the window, in the interface's reference units (UiScreen: scaled by
// min(width / 1280, height / 720)), and the box at the bottom left that the spin control takes.
struct MargenesPantalla {
    float izquierda = 110.f, derecha = 110.f, arriba = 85.f, abajo = 120.f;
    tg::Vec2 esquinaEfecto{215.f, 250.f};  // width, height from the bottom-left corner
};

class EncuadreMesa : public tg::Behaviour {
  public:
    // `puntos`: what must stay in view (the pitch's corners, the goals' backs). With no `subida` the
    // camera backs away along its line of sight; with one it climbs along it (a camera with a stand at
    // its back), still looking at `objetivo`.
    EncuadreMesa(tg::Vec3 objetivo, std::vector<tg::Vec3> puntos, tg::Vec3 subida = {0.f, 0.f, 0.f},
                 MargenesPantalla margenes = {});
    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    // Whether every point shows in the free part of a window of `pantalla` pixels, for camera `cam`.
    static bool Encuadrado(const tg::Camera& cam, const std::vector<tg::Vec3>& puntos, tg::Vec2 pantalla,
                           const MargenesPantalla& m);
    // The table's points the match cameras keep in view.
    static std::vector<tg::Vec3> PuntosMesa();

  private:
    void Encuadrar(tg::Vec2 pantalla);
    // Puts the camera `t` along its way out (0: where it was put).
    void Poner(float t);

    tg::Vec3 objetivo_;
    std::vector<tg::Vec3> puntos_;
    tg::Vec3 subida_;
    MargenesPantalla margenes_;
    tg::Vec3 inicio_{0.f};
    tg::Quat rotacion_{1.f, 0.f, 0.f, 0.f};
    tg::Vec2 ultima_{0.f};
};

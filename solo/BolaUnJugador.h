// One player ball of the single-player mode (tag "Bola"), for the human's balls and the computer's alike.
// playerCtrl is the owning side's scene object. While being placed it is a kinematic trigger sphere that
// decides whether its spot is valid (and, for the human's selected ball, drives the place-ball button);
// in play it records touches of the football and of a rival ball first (a foul), applies the human's side
// spin and plays contact sounds.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;
class LadoUnJugador;
namespace tg {
class AudioSource;
class Body;
class Button;
class Text;
}  // namespace tg

class BolaUnJugador : public tg::Behaviour {
  public:
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    tg::ObjectRef playerCtrl;  // the owning side's object ("Player1" or "PlayerBot")
    tg::Ref<tg::Body> rb;
    bool Posicionada = false;
    bool PosicionValida = true;
    tg::Vec3 PosInicial{0.f};  // world position where it was put down: the kick-off spot
    bool TocoBola = false;
    bool TocoBalon = false;
    bool Efecto = false;
    tg::Ref<tg::Button> ColocarBolaBttn;
    tg::Ref<tg::Text> ColocarBolaText;
    tg::Color Verde{0.3f, 0.85f, 0.35f, 1.f};
    tg::Color Rojo{0.92f, 0.22f, 0.2f, 1.f};
    tg::Ref<tg::AudioSource> audioSource1;
    std::string ChoqueBolaClip = "ChoqueBola", ChoqueBordeClip = "ChoqueBorde", ChoquePaloClip = "ChoquePalo";

    void Awake() override;
    void Update(float dt) override;
    void FixedUpdate() override;
    void OnTriggerStay(tg::GameObject& other) override;
    void OnTriggerExit(tg::GameObject& other) override;
    void OnCollisionEnter(tg::GameObject& other) override;
    void DumpState(nlohmann::json& entry) const override;

    // The side that owns this ball, if the controller knows it.
    LadoUnJugador* Dueno() const;

  private:
    bool EsSeleccionada() const;
};

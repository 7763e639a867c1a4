// One player ball of the local mode (tag "Bola"). While being placed it is a kinematic trigger sphere
// without gravity that decides whether its spot is valid and drives the place-ball button; in play it is
// a solid ball that records whether it touched the football and, for the struck ball, whether its first
// ball contact was a rival ball (a foul); it applies the shot's side spin and plays contact sounds.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;
class PlayerCtrlEntrenamiento;
namespace tg {
class AudioSource;
class Body;
class Button;
class Text;
}  // namespace tg

class BolaEntrenamiento : public tg::Behaviour {
public:
    tg::Ref<PlayerCtrlEntrenamiento> playerCtrl;
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;
    tg::Ref<tg::Body> rb;
    bool Posicionada = false;
    bool PosicionValida = true;
    tg::Vec3 PosInicial{0.f};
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

private:
    bool EsSeleccionada() const;
};

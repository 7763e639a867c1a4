// What every player ball is, whatever the mode (tag "Bola"). While being placed it is a kinematic
// trigger sphere that decides whether its spot is valid (no forbidden zone, no other ball) and drives
// the place-ball button; in play it records whether it touched the football and, for the struck ball,
// whether its first ball contact was a rival ball (a foul), and it plays its knocks. The mode's ball
// class names its owner and its controller, and applies the shot's spin.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;
class LadoPartido;
namespace tg {
class AudioSource;
class Body;
class Button;
class Image;
class Text;
}  // namespace tg

class BolaPartido : public tg::Behaviour {
  public:
    tg::Ref<tg::Body> rb;
    bool Posicionada = false;
    bool PosicionValida = true;
    tg::Vec3 PosInicial{0.f};  // world position where it was put down: the kick-off spot
    bool TocoBola = false;
    bool TocoBalon = false;
    bool Efecto = false;
    tg::Ref<tg::Button> ColocarBolaBttn;
    tg::Ref<tg::Text> ColocarBolaText;
    tg::Ref<tg::Image> ColocarBolaIcono;
    std::string IconoValido = "icon_check", IconoInvalido = "icon_close";
    tg::Color Verde{0.3f, 0.85f, 0.35f, 1.f};
    tg::Color Rojo{0.92f, 0.22f, 0.2f, 1.f};
    tg::Ref<tg::AudioSource> audioSource1;
    std::string ChoqueBolaClip = "ChoqueBola", ChoqueBordeClip = "ChoqueBorde", ChoquePaloClip = "ChoquePalo";

    void Awake() override;
    void Update(float dt) override;
    // For 1.5 s after a strike with spin, the side to move's spin turns the struck ball (Giro).
    void FixedUpdate() override;
    void OnTriggerStay(tg::GameObject& other) override;
    void OnTriggerExit(tg::GameObject& other) override;
    void OnCollisionEnter(tg::GameObject& other) override;
    void DumpState(nlohmann::json& entry) const override;

    // The side that owns this ball, and the match controller, as the mode's ball knows them.
    virtual LadoPartido* Dueno() const = 0;
    virtual void AsignarDueno(LadoPartido& lado) = 0;
    virtual ControladorPartidoBase* Controlador() const = 0;

  protected:
    bool EsSeleccionada() const;
    // The place-ball button says whether this spot is valid: a tick and "place ball" in green, or a
    // cross and "invalid position" in red (and it cannot be pressed).
    void MostrarValidezEnBoton();
    // The ball's spin after one physics step of a strike with spin `efecto` (by default the spin about
    // its up axis, whatever it had).
    virtual tg::Vec3 Giro(float efecto) const;
    // Whether this ball drives the place-ball button while it is its owner's selection.
    virtual bool LlevaBotonColocar() const { return true; }
    // The whistle text when the struck ball of `activo` touches a rival ball first.
    virtual std::string TextoBolaContraria(const LadoPartido& activo) const = 0;
    // The struck ball of `activo` touched a rival ball first: the shot is a foul, the football stops and
    // the whistle sign says why.
    virtual void FaltaBolaContraria(LadoPartido& activo);
};

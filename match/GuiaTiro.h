// The aim guide: while the side to move aims on this screen (ControladorPartidoBase::ApuntaEnEstaPantalla)
// and the option "GuiaTiro" is on, a dotted line runs on the cloth from the selected ball along the cue to
// where that ball would first touch another ball or a cushion, a faint ring shows the ball there, and a
// short line shows where the struck ball goes after the touch: a ball hit goes along the line of the two
// centres (and the aimed ball glances off along the tangent), a cushion sends the aimed ball back as a
// mirror would. The touch is found by a sphere cast of the ball's size in the table's physics world.
// Drawing only: the dots have no collider or body and the guide changes nothing in the match. The option
// is read again at the start of each aim.
#pragma once

#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;

class GuiaTiro : public tg::Behaviour {
  public:
    // What the guide shows now (all zero while it is hidden).
    struct Tramo {
        bool visible = false;
        tg::GameObject* bola = nullptr;    // the aimed ball
        tg::Vec3 inicio{0.f};              // its centre
        tg::Vec3 fin{0.f};                 // its centre where it first touches something
        tg::GameObject* tocado = nullptr;  // what it touches (null: nothing within reach)
        bool contraBola = false;           // the touch is with another ball (else a cushion or goal)
        tg::Vec3 salida{0.f};  // unit direction the struck ball leaves in (for a cushion: the aimed ball)
        tg::Vec3 desvio{0.f};  // a ball touch: the aimed ball's glance along the tangent (zero when full on)
    };

    tg::Ref<ControladorPartidoBase> Controlador;

    void Awake() override;
    void Update(float dt) override;
    const Tramo& tramo() const { return tramo_; }

  private:
    bool Calcular();
    void Dibujar();
    static void Fila(std::vector<tg::GameObject*>& puntos, tg::Vec3 desde, tg::Vec3 dir, float largo,
                     float paso);

    Tramo tramo_;
    bool activada_ = true;  // the option, as read at the start of the current aim
    bool apuntaba_ = false;
    tg::GameObject* raiz_ = nullptr;
    tg::GameObject* fantasma_ = nullptr;
    std::vector<tg::GameObject*> linea_, salida_, desvio_;
};

// The options panel of the menu ("PanelOpciones"); this behaviour sits on the menu's canvas. The
// effects volume and mute, full screen, the aim guide and the colour-blind marks (settings/OpcionesJuego):
// each choice is stored and applied at once, the volume and mute to the audio mixer, full screen to the
// window. When the menu opens, the stored options are applied (full screen only when it was ever chosen
// here, so a window that F11 made full stays as the player left it) and the panel's widgets show them.
#pragma once

#include <array>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"
#include "settings/OpcionesJuego.h"

namespace tg {
class GameObject;
class Slider;
}  // namespace tg

class CtrlOpciones : public tg::Behaviour {
  public:
    enum Interruptor { kSilencio, kPantallaCompleta, kGuiaTiro, kDaltonico, kInterruptores };

    tg::Ref<tg::Slider> volumen;  // 0 to 100
    // Each switch's tick, shown while it is on.
    std::array<tg::ObjectRef, kInterruptores> marcas;

    void Start() override;
    void CambiarVolumen(float valor);
    void Alternar(Interruptor cual);
    const OpcionesJuego& opciones() const { return opciones_; }

  private:
    void Aplicar();
    void Mostrar();
    bool& Valor(Interruptor cual);

    OpcionesJuego opciones_;
    bool mostrando_ = false;  // the slider is being set from the store, not by the player
};

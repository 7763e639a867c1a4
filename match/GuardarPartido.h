// What every mode's saver is, on the match controller's object and bound to the scene's save button:
// GuardarDatos writes the mode's whole record in one transaction, once the game controller and both
// sides are there, and tells the player whether it reached the file (a record the store could not
// write leaves the old one in place). The mode's saver gives only what its record holds (Escribir).
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class ControladorPartidoBase;
namespace tg {
class RecordWriter;
}

class GuardarPartido : public tg::Behaviour {
  public:
    GuardarPartido();

    tg::Ref<ControladorJuego> ctrlJuego;

    void Awake() override;
    void GuardarDatos();

  protected:
    // The mode's keys: its settings and the match as the controller has it now.
    virtual void Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                          const ControladorPartidoBase& partido) const = 0;

  private:
    tg::Ref<ControladorPartidoBase> partido_;
};

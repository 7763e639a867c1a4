// One player ball of the local mode (tag "Bola"): a BolaPartido owned by a local player. It applies the
// shot's side spin from the active player's joystick.
#pragma once

#include "match/BolaPartido.h"

class ControladorPartidoEntrenamiento;
class PlayerCtrlEntrenamiento;

class BolaEntrenamiento : public BolaPartido {
  public:
    tg::Ref<PlayerCtrlEntrenamiento> playerCtrl;
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;

    void Awake() override;
    void FixedUpdate() override;

    LadoPartido* Dueno() const override;
    void AsignarDueno(LadoPartido& lado) override;
    ControladorPartidoBase* Controlador() const override;

  protected:
    // "NAME toca bola contraria primero".
    std::string TextoBolaContraria(const LadoPartido& activo) const override;
};

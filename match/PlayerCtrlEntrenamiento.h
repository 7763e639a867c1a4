// One player's side of a local match (objects "Player1" and "Player2"): the player's balls, the
// selected ball, the goal count and the per-shot foul flags. It places balls, prepares each shot,
// strikes the selected ball, and six seconds later judges the shot and tells the match controller to
// keep the turn, pass it or run a kickoff. Only the active player's object is switched on during play.
#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;
class HandlerTouchEntrenamiento;
class SliderPotenciaEntrenamiento;
namespace tg {
class AudioSource;
}

class PlayerCtrlEntrenamiento : public tg::Behaviour {
public:
    PlayerCtrlEntrenamiento();

    std::string NombrePlayer;
    bool PlayerBolasPosicionadas = false;
    bool FaltaAFavor = false;
    bool DobleTurno = false;
    bool GolInvalido = false;
    bool GolEnContra = false;
    int GolesActuales = 0;
    int golesAnteriores = 0;
    int bolaIndice = 0;
    tg::ObjectRef BolasEnMesaTransform;
    tg::ObjectRef PaloTransform;
    std::vector<tg::ObjectRef> BolasList;
    tg::ObjectRef BolaSeleccionada;
    tg::Ref<HandlerTouchEntrenamiento> _HandlerTouch;
    tg::Ref<SliderPotenciaEntrenamiento> SliderPot;
    tg::ObjectRef FlechaBola;
    tg::ObjectRef IndicadorFutbol;
    float efectoBolaY = 0.f;
    float efectoBolaX = 0.f;
    tg::Ref<tg::AudioSource> AudioSource1;
    std::string TacoClip = "Taco";

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void PosicionarBola();
    void SoltarBola();
    void PrepararTiro();
    void CambiarBola();
    void GolpearBola(int potencia);
    void ComprobarTurno();
    void invokeGolInvalido();
    void invokeGolValido();
    void invokeEfectoBola();

    ControladorPartidoEntrenamiento* controlador() const { return CtrlPartido.get(); }
    // This player's balls still on the table.
    int BolasEnMesa() const;
    void DumpState(nlohmann::json& entry) const override;

private:
    // The selection index brought back into the list (a removed ball can leave it past the end).
    void AjustarIndice();
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;
};

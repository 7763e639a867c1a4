// The computer side of a single-player match (scene object "PlayerBot"). It needs no input. The easy
// level plays the fixed rule: it puts its balls on the points of one of three layouts (drawn once per
// match from the world's seeded random source), and on each turn in play picks the ball nearest to
// PuntoFutbol2 whose path to the football is clear, aims the cue at PuntoFutbol with an unsteady hand and
// strikes 2 s later with a fixed force; it never plays spin. The normal, hard and expert levels think:
// they put each ball where it best covers their goal (ColocacionBot), and on each turn try a fixed
// number of candidate shots on a copy of the table off the main thread (BusquedaTiro) and strike the
// best of them, spin included, at the same moment. The expert strikes its choice exactly; the hard
// level thinks as much but its hand strays a little from the shot it chose; the normal level thinks
// about fewer shots and its hand strays more. A level given no candidates (Presupuesto 0) plays the
// fixed rule with a steady hand. Every shot is judged 6 s after the strike (LadoUnJugador::ComprobarTurno).
#pragma once

#include <memory>
#include <vector>

#include "ElectorTiro.h"
#include "LadoUnJugador.h"
#include "MesaSimulada.h"
#include "runtime/Math.h"
#include "settings/NivelUnJugador.h"

class BusquedaTiro;

class PlayerBot : public LadoUnJugador {
  public:
    // The force of every computer strike: the same as a human strike with the slider at 300.
    static constexpr float kFuerza = 300.f;
    // Seconds from the start of a placement turn to the ball being put down, and from the start of a
    // turn in play to the strike.
    static constexpr double kEsperaColocar = 1.0;
    static constexpr double kEsperaGolpe = 2.0;
    // The two side rays of the blocking test start this far from the ball's centre along world x.
    static constexpr float kDesvioRayo = 0.5f;
    // The expert level's candidate shots per turn: about 1.2 s of thinking on one core of this machine,
    // so the search is over within the 2 s of a turn on a two-core machine.
    static constexpr int kPresupuestoExperto = 160;
    // The hard level's candidate shots per turn, and how far its hand strays from the shot it chose: the
    // aim up to kDesvioDificil degrees to either side, the force up to kPulsoDificil of itself.
    static constexpr int kPresupuestoDificil = 160;
    static constexpr float kDesvioDificil = 5.f;
    static constexpr float kPulsoDificil = 0.12f;
    // The easy level's aim strays up to this many degrees to either side.
    static constexpr float kDesvioFacil = 9.f;
    // The normal level thinks too, about fewer shots and with a less steady hand than the hard one.
    static constexpr int kPresupuestoNormal = 16;
    static constexpr float kDesvioNormal = 6.f;
    static constexpr float kPulsoNormal = 0.15f;

    PlayerBot();
    ~PlayerBot() override;

    // The level it plays at: the match settings' when its object first wakes (Normal without a game
    // controller).
    NivelUnJugador Nivel = NivelUnJugador::Normal;
    // The table the thinking levels think on (set by the scene; without it they play the fixed rule).
    ConstructorMesaSimulada ConstruirMesa;
    // What the level's hand is like; a negative value takes the level's own: the candidates per turn of
    // a thinking level, how far a thinking level's strike strays from its choice (degrees of aim to
    // either side, share of the force), and the force of the levels that do not think.
    int Presupuesto = -1;
    float DesvioGrados = -1.f;
    float PulsoFuerza = -1.f;
    float Fuerza = -1.f;
    int Hilos = 0;  // worker threads; 0: as many as suit this machine

    tg::ObjectRef PuntoFutbol;           // the aim point
    tg::ObjectRef PuntoFutbol2;          // the reference point for choosing a ball
    std::vector<tg::Vec3> BolasPosList;  // the layout in use (world points), drawn at the first activation
    std::vector<tg::Vec3> BolasPosList0, BolasPosList1, BolasPosList2;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void invokeSoltarBola();
    void PosicionarBola();
    // Re-placement after a foul: the controller finds both sides placed and play restarts with us.
    void TrasRecolocar() override;
    // The next ball of the list; nothing is prepared (the computer prepares when its turn comes).
    void CambiarBola() override;
    void PrepararTiro() override;
    void CalcularBolaCercana();
    void GolpearBola();
    void Update(float dt) override;
    bool EsBot() const override { return true; }
    // The spin of the current strike (only a thinking level plays spin).
    float EfectoDelTiro() const { return efectoBolaY; }
    // The force of the current strike.
    float FuerzaDelTiro() const { return fuerza_; }

    // Which layout the match drew (0, 1 or 2; -1 before the first activation).
    int layoutElegido() const { return layout_; }
    // The hard level's last turn: the table it thought on and the candidate it chose (index -1: none).
    const EstadoMesa& mesaPensada() const { return mesaPensada_; }
    const OpcionTiro& eleccion() const { return eleccion_; }
    uint64_t semillaPensada() const { return semillaPensada_; }

  protected:
    bool ReconstruirAlJuzgar() const override { return true; }

  private:
    int PresupuestoEnJuego() const;
    float DesvioEnJuego() const;
    float PulsoEnJuego() const;
    float FuerzaEnJuego() const { return Fuerza >= 0.f ? Fuerza : kFuerza; }
    // A level that thinks: it chooses where to put its balls and tries its shots on a copy of the table.
    bool Piensa() const { return PresupuestoEnJuego() > 0 && bool(ConstruirMesa); }
    // The hard level: the table as it stands, handed to the search.
    void EmpezarBusqueda();
    // The search's choice on the table and the cue (waits for it when it is not ready yet).
    void AplicarEleccion();
    // The hard level's spot for the selected ball; false when no spot of its half is free.
    bool SitioDificil(tg::Vec3& sitio) const;

    int layout_ = -1;
    std::unique_ptr<BusquedaTiro> busqueda_;
    std::vector<tg::ObjectRef> bolasPensadas_;  // the ball of each index of mesaPensada_
    EstadoMesa mesaPensada_;
    OpcionTiro eleccion_;
    uint64_t semillaPensada_ = 0;
    bool pendiente_ = false;  // a search is under way whose choice is not on the table yet
    float fuerza_ = kFuerza;
    // The stray of the thinking level's hand for the current turn, drawn when its thinking starts.
    float giroMano_ = 0.f;
    float factorMano_ = 1.f;
};

// The computer's shot simulator: a copy of the table in a world of its own (the match's physics
// settings, nothing of the real match moves), one candidate shot struck on it, six seconds of virtual
// time, and the facts of the shot judged by the match's own rule (JuzgarTiro). It also measures where
// things came to rest: whether the shooter's goal is covered and how near the football lies to the
// rival's goal. Every shot is played on a freshly built table, so a result depends only on the table
// and the candidate, never on what was simulated before.
#pragma once

#include <vector>

#include "MesaSimulada.h"
#include "match/JuicioTiro.h"
#include "runtime/Math.h"

struct BolaSimulada {
    tg::Vec3 posicion{0.f};
    int dueno = 0;  // 0: the side defending the goal at -x, 1: the side defending +x
};

struct EstadoMesa {
    std::vector<BolaSimulada> bolas;  // every active ball on the table
    tg::Vec3 futbol{0.f};
    int tirador = 0;          // the side that shoots (0 or 1)
    bool dobleTurno = false;  // the shooter has a double turn pending
};

struct CandidatoTiro {
    int bola = 0;                       // index into EstadoMesa::bolas; a ball of the shooter
    tg::Vec3 direccion{1.f, 0.f, 0.f};  // on the table (y is ignored), need not be unit
    float potencia = 300.f;             // the strike's force, as the cue's (mesa::kPotenciaMaxima at most)
    float efecto = 0.f;                 // side spin, -1 to 1 as the joystick's (0: none)
};

struct ResultadoTiro {
    HechosTiro hechos;          // the facts, as the side would hand them to JuzgarTiro
    Veredicto veredicto;        // and the rule's judgement of them
    bool gol = false;           // the football went into the rival's goal
    bool golEnContra = false;   // into the shooter's own goal
    bool bolaEnArco = false;    // a player ball went into a goal
    bool rivalPrimero = false;  // the struck ball's first contact was a rival ball
    bool tocoBalon = false;     // a ball of the shooter touched the football
    tg::Vec3 futbolFinal{0.f};
    std::vector<tg::Vec3> bolasFinal;  // where each ball of the table came to rest, in its order
    bool arcoCubierto = false;         // a ball of the shooter stands between the football and its goal
    float distanciaArcoRival = 0.f;    // from the football at rest to the rival goal's centre

    bool EsGolEnContra() const { return veredicto.saqueAhora; }
    bool EsFalta() const { return veredicto.falta; }
    bool EsGolLimpio() const { return veredicto.saqueLuego; }
};

class SimuladorTiro {
  public:
    // Seconds of virtual time a shot runs before it is judged, as in the match.
    static constexpr double kDuracion = 6.0;

    SimuladorTiro(ConstructorMesaSimulada construir, uint64_t semilla);

    ResultadoTiro Simular(const EstadoMesa& mesa, const CandidatoTiro& tiro) const;

    // The centre of the goal that side `lado` defends.
    static tg::Vec3 CentroArco(int lado);

  private:
    ConstructorMesaSimulada construir_;
    uint64_t semilla_;
};

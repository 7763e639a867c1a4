// The judgement of a finished shot, as one pure rule: the facts of the turn in, the verdict out. It is
// where the match's outcome table lives: an own goal kicks off at once; a shot in which no ball of the
// shooter touched the football is a foul; a foul takes back a goal of the same shot and hands the rival
// the turn and a double turn two seconds later; a clean goal kicks off and passes two seconds later; a
// pending double turn keeps the turn; otherwise the turn passes at once.
//
// Every mode's side judges its own shot six seconds after the strike by calling JuzgarTiro and then
// carrying out the verdict in the rule's order; the online side sends the same verdict as remote calls.
// Nothing here touches the world, so the whole table is tested without one.
#pragma once

#include <string>

#include "settings/IdiomaMensajes.h"

enum class ModoPartido { Local, UnJugador, Online };

struct HechosTiro {
    bool golEnContra = false;  // the shot put the football in the shooter's own goal
    bool falta = false;        // a foul raised during the shot: a ball in a goal, a rival ball touched first
    bool tocoBalon = false;    // some ball of the shooter touched the football
    int golesAntes = 0;        // the shooter's score when it struck
    int golesAhora = 0;        // and now
    bool dobleTurno = false;   // the shooter has a double turn pending
    ModoPartido modo = ModoPartido::Local;
    IdiomaMensaje idioma = IdiomaMensaje::Ingles;
    std::string nombre;  // the shooter's name, for the foul text
};

struct Veredicto {
    enum class Turno {
        Pasar,     // the rival shoots next
        Conservar  // the shooter shoots again (its double turn, used up)
    };
    bool saqueAhora = false;  // own goal: the kickoff runs at the judgement, before anything else
    std::string textoFalta;   // not empty: the no-touch foul, shown on the whistle sign at the judgement
    bool falta = false;       // a foul of any kind: the rival gets a double turn when the turn passes
    bool anularGol = false;   // the goal the shot scored is taken back when the turn passes
    bool saqueLuego = false;  // a clean goal: the kickoff runs just before the turn passes
    Turno turno = Turno::Pasar;
    double espera = 0.0;  // seconds from the judgement to the turn's change: 0 (at once) or 2
};

// The seconds between the judgement and the resolution of a foul or a goal.
inline constexpr double kEsperaResolucion = 2.0;

Veredicto JuzgarTiro(const HechosTiro& h);

// The whistle text of a shot in which no ball of the shooter touched the football.
std::string TextoNoTocaBalon(const std::string& nombre, IdiomaMensaje idioma);

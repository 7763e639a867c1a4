// How well the computer of the single-player mode plays, chosen in the single-player set-up panel and
// kept with the match settings and the single-player record ("NivelModoUnJugador", as this integer).
// From the weakest to the strongest: Facil, Normal, Dificil, Experto.
#pragma once

enum class NivelUnJugador {
    Normal = 0,   // tries a few candidate shots on a copy of the table; its hand strays from its choice
    Dificil = 1,  // tries many candidate shots; its hand strays a little
    Facil = 2,    // the fixed play (nearest clear ball, aim behind the football) with an unsteady aim
    Experto = 3,  // tries many candidate shots and strikes the best exactly
};

// A stored value as a level: anything but a known level reads as Normal.
inline NivelUnJugador NivelDesdeEntero(int valor) {
    switch (valor) {
        case int(NivelUnJugador::Dificil):
            return NivelUnJugador::Dificil;
        case int(NivelUnJugador::Facil):
            return NivelUnJugador::Facil;
        case int(NivelUnJugador::Experto):
            return NivelUnJugador::Experto;
        default:
            return NivelUnJugador::Normal;
    }
}

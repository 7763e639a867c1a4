// How well the computer of the single-player mode plays, chosen in the single-player set-up panel and
// kept with the match settings and the single-player record ("NivelModoUnJugador", as this integer).
// From the weakest to the strongest: Facil, Normal, Dificil, Experto.
#pragma once

enum class NivelUnJugador {
    Normal = 0,   // the computer's fixed play: nearest clear ball, aim behind the football
    Dificil = 1,  // tries a few candidate shots on a copy of the table, and its hand is not quite steady
    Facil = 2,    // Normal with a less steady aim
    Experto = 3,  // tries many candidate shots on a copy of the table and strikes the best exactly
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

// How well the computer of the single-player mode plays, chosen in the single-player set-up panel and
// kept with the match settings and the single-player record ("NivelModoUnJugador", as this integer).
#pragma once

enum class NivelUnJugador {
    Normal = 0,   // the computer's fixed play: nearest clear ball, aim behind the football, force 300
    Dificil = 1,  // tries candidate shots on a copy of the table and plays the best
    Facil = 2,    // Normal with a less steady aim
};

// A stored value as a level: anything but a known level reads as Normal.
inline NivelUnJugador NivelDesdeEntero(int valor) {
    return valor == int(NivelUnJugador::Dificil) ? NivelUnJugador::Dificil
           : valor == int(NivelUnJugador::Facil) ? NivelUnJugador::Facil
                                                 : NivelUnJugador::Normal;
}

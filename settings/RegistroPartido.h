// The state of a match in progress that a saved record keeps, whatever the mode: the side to move, and
// each side's score and the spots of its balls still on the table (in the frame of "BolasEnMesa", the
// centre spot at the origin). The settings rows of the record are the game controller's
// (ControladorJuego::EscribirAjustes / LeerAjustes). One writer and one reader serve every mode, told
// the mode's keys; the savers fill the record from their controller and the controllers start a
// resumed match from it.
#pragma once

#include <vector>

#include "ClavesGuardado.h"
#include "RegistroCargado.h"
#include "runtime/Math.h"

namespace tg {
class PreferencesStore;
class RecordWriter;
}  // namespace tg

struct RegistroPartido {
    struct Lado {
        int goles = 0;
        std::vector<tg::Vec2> bolas;  // x, z of each ball, in the side's ball order
    };
    int activo = 0;  // 0: side 1 is to move; 1: side 2
    Lado lados[2];
};

namespace claves {

// The keys of the match-state rows of one mode's record.
struct ClavesRegistro {
    const char* activo;
    struct Lado {
        const char* goles;
        const char* cuenta;
        const char* prefijo;  // per-ball keys: prefijo + index + "x" / "z"
    } lados[2];
};
inline constexpr ClavesRegistro kRegistroLocal{kPlayerActivoLocal,
                                               {{kGolesP1Local, kBolasP1Local, kPrefijoBolaP1Local},
                                                {kGolesP2Local, kBolasP2Local, kPrefijoBolaP2Local}}};
inline constexpr ClavesRegistro kRegistroUnJugador{
    kPlayerActivoUnJugador,
    {{kGolesHumanoUnJugador, kBolasHumanoUnJugador, kPrefijoBolaHumanoUnJugador},
     {kGolesBotUnJugador, kBolasBotUnJugador, kPrefijoBolaBotUnJugador}}};

}  // namespace claves

// A side never has more balls on the table than a match can hold.
inline constexpr int kMaxBolasPorLado = 7;

// Writes the match state under the mode's keys (into the saver's transaction).
void EscribirRegistro(tg::RecordWriter& w, const claves::ClavesRegistro& k, const RegistroPartido& r);
// Reads it back, brought within what a match can hold: the side to move 0 or 1, scores from 0 to one
// short of the goals to win (cargado::Goles), at most kMaxBolasPorLado balls a side, each on the pitch
// `mesa`.
RegistroPartido LeerRegistro(const tg::PreferencesStore& prefs, const claves::ClavesRegistro& k,
                             int golesParaGanar, const cargado::Mesa& mesa);

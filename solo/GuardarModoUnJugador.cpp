/*
 * Writes the single-player record in three parts: the settings, the computer's level, then the
 * match state taken from the controller.
 */
#include "GuardarModoUnJugador.h"

#include "game/ControladorJuego.h"
#include "match/ControladorPartidoBase.h"
#include "prefs/RecordWriter.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroPartido.h"

void GuardarModoUnJugador::Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                                    const ControladorPartidoBase& partido) const {
    ajustes.EscribirAjustes(w, claves::kAjustesUnJugador);
    // Stored as the enum's number, so reordering the levels would change the meaning of saved
    // records.
    w.SetInt(claves::kNivelUnJugador, int(ajustes.Nivel));
    EscribirRegistro(w, claves::kRegistroUnJugador, partido.EstadoGuardable());
}

/*
 * Writes the local match into one record, the settings first and then the state the match
 * controller reports as savable, each under its own local key set.
 */
#include "GuardarModoLocal.h"

#include "game/ControladorJuego.h"
#include "match/ControladorPartidoBase.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroPartido.h"

void GuardarModoLocal::Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                                const ControladorPartidoBase& partido) const {
    ajustes.EscribirAjustes(w, claves::kAjustesLocal);
    EscribirRegistro(w, claves::kRegistroLocal, partido.EstadoGuardable());
}

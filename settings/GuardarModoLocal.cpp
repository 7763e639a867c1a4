/*
 * Saves a local two-player match in progress as one record in the preferences store: settings,
 * side to move, and each player's score and ball positions. Awake looks up the game controller,
 * the match controller and its two players, and GuardarDatos, registered by name, reads the match
 * through them. All rows go through a single WriteRecord call, whose result decides what
 * AvisoNoGuardado is told.
 */
#include "GuardarModoLocal.h"

#include "AvisoNoGuardado.h"
#include "ClavesGuardado.h"
#include "ControladorJuego.h"
#include "app/Services.h"
#include "match/BolaEntrenamiento.h"
#include "match/ControladorPartidoEntrenamiento.h"
#include "match/PlayerCtrlEntrenamiento.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

namespace {

// The player's balls in list order, only those still on the table.
std::vector<tg::GameObject*> BolasEnMesa(const PlayerCtrlEntrenamiento& p) {
    std::vector<tg::GameObject*> out;
    for (const tg::ObjectRef& b : p.BolasList)
        if (b) out.push_back(b.get());
    return out;
}

// Balls are renumbered without gaps, so the count is enough to read them back: if the first and
// third of three remain, they are stored as indices 0 and 1 with a count of 2.
void GuardarJugador(tg::RecordWriter& w, const PlayerCtrlEntrenamiento& p, const char* golesKey,
                    const char* countKey, const char* prefix) {
    w.SetInt(golesKey, p.GolesActuales);
    const auto bolas = BolasEnMesa(p);
    w.SetInt(countKey, int(bolas.size()));
    for (size_t i = 0; i < bolas.size(); ++i) {
        // Relative to the ball's parent. Height is not stored; cargado::PosicionBola puts a loaded
        // ball at height 0.
        const tg::Vec3 local = bolas[i]->localPosition();
        w.SetFloat(claves::ClaveBola(prefix, int(i), 'x'), local.x);
        w.SetFloat(claves::ClaveBola(prefix, int(i), 'z'), local.z);
    }
}

}  // namespace

GuardarModoLocal::GuardarModoLocal() {
    Method("GuardarDatos", &GuardarModoLocal::GuardarDatos);
}

void GuardarModoLocal::Awake() {
    if (tg::GameObject* gc = FindWithTag("GameController")) ctrlJuego = gc->GetComponent<ControladorJuego>();
    ctrlPartidoModoLocal = gameObject().GetComponent<ControladorPartidoEntrenamiento>();
    if (ctrlPartidoModoLocal) {
        playerCtrl1 = ctrlPartidoModoLocal->player1;
        playerCtrl2 = ctrlPartidoModoLocal->player2;
    }
}

void GuardarModoLocal::GuardarDatos() {
    if (!ctrlJuego || !ctrlPartidoModoLocal) return;
    // The controller finds its players at creation; take them now in case this saver woke first.
    if (!playerCtrl1) playerCtrl1 = ctrlPartidoModoLocal->player1;
    if (!playerCtrl2) playerCtrl2 = ctrlPartidoModoLocal->player2;
    // Leaving before WriteRecord keeps the stored record untouched when a player is missing.
    if (!playerCtrl1 || !playerCtrl2) return;
    const ControladorJuego& s = *ctrlJuego;
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) {
        s.EscribirAjustes(w, claves::kAjustesLocal);
        // 0 means player 1 is to move; any other active player is stored as 1.
        w.SetInt(claves::kPlayerActivoLocal, ctrlPartidoModoLocal->playerActivo == playerCtrl1.get() ? 0 : 1);
        GuardarJugador(w, *playerCtrl1, claves::kGolesP1Local, claves::kBolasP1Local,
                       claves::kPrefijoBolaP1Local);
        GuardarJugador(w, *playerCtrl2, claves::kGolesP2Local, claves::kBolasP2Local,
                       claves::kPrefijoBolaP2Local);
    });
    // A record the store could not write leaves the old one in place; the player is told.
    AvisoNoGuardado::Informar(*this, guardado);
}

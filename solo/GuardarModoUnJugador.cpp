#include "GuardarModoUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "PlayerBot.h"
#include "PlayerCtrlUnJugador.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "settings/AvisoNoGuardado.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroPartido.h"

GuardarModoUnJugador::GuardarModoUnJugador() {
    Method("GuardarDatos", &GuardarModoUnJugador::GuardarDatos);
}

void GuardarModoUnJugador::Awake() {
    if (tg::GameObject* gc = FindWithTag("GameController")) ctrlJuego = gc->GetComponent<ControladorJuego>();
    if (tg::GameObject* c = Find("ControladorPartido"))
        ctrlPartidoUnJugador = c->GetComponent<CtrlPartidoUnJugador>();
    if (ctrlPartidoUnJugador) {
        playerCtrl = ctrlPartidoUnJugador->player1;
        playerBot = ctrlPartidoUnJugador->playerBot;
    }
}

void GuardarModoUnJugador::GuardarDatos() {
    if (!ctrlJuego || !ctrlPartidoUnJugador) return;
    // The controller finds its sides at creation; take them now in case this saver woke first.
    if (!playerCtrl) playerCtrl = ctrlPartidoUnJugador->player1;
    if (!playerBot) playerBot = ctrlPartidoUnJugador->playerBot;
    if (!playerCtrl || !playerBot) return;
    const ControladorJuego& s = *ctrlJuego;
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const RegistroPartido estado = ctrlPartidoUnJugador->EstadoGuardable();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) {
        s.EscribirAjustes(w, claves::kAjustesUnJugador);
        w.SetInt(claves::kNivelUnJugador, int(s.Nivel));
        EscribirRegistro(w, claves::kRegistroUnJugador, estado);
    });
    // A record the store could not write leaves the old one in place; the player is told.
    AvisoNoGuardado::Informar(*this, guardado);
}

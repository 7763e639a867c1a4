#include "GuardarModoLocal.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "settings/AvisoNoGuardado.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroPartido.h"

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
    if (!playerCtrl1 || !playerCtrl2) return;
    const ControladorJuego& s = *ctrlJuego;
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const RegistroPartido estado = ctrlPartidoModoLocal->EstadoGuardable();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) {
        s.EscribirAjustes(w, claves::kAjustesLocal);
        EscribirRegistro(w, claves::kRegistroLocal, estado);
    });
    // A record the store could not write leaves the old one in place; the player is told.
    AvisoNoGuardado::Informar(*this, guardado);
}

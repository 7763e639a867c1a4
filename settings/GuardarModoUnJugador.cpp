#include "GuardarModoUnJugador.h"

#include "AvisoNoGuardado.h"
#include "ClavesGuardado.h"
#include "ControladorJuego.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "solo/BolaUnJugador.h"
#include "solo/CtrlPartidoUnJugador.h"
#include "solo/PlayerBot.h"
#include "solo/PlayerCtrlUnJugador.h"

namespace {

// A side's balls in list order (the order they were created in under "BolasEnMesa"), only those still
// on the table. They are taken from the table rather than from the side's BolasList, which the computer
// shortens while it chooses a ball and which can still name a ball that has gone into a goal.
void GuardarLado(tg::RecordWriter& w, const LadoUnJugador& lado, const char* golesKey, const char* countKey,
                 const char* prefix) {
    w.SetInt(golesKey, lado.GolesActuales);
    std::vector<const tg::GameObject*> bolas;
    if (lado.BolasEnMesaTransform)
        for (const tg::GameObject* b : lado.BolasEnMesaTransform->children())
            if (auto* bola = b->GetComponent<BolaUnJugador>();
                bola && b->activeSelf() && bola->playerCtrl.get() == &lado.gameObject())
                bolas.push_back(b);
    w.SetInt(countKey, int(bolas.size()));
    for (size_t i = 0; i < bolas.size(); ++i) {
        const tg::Vec3 local = bolas[i]->localPosition();
        w.SetFloat(claves::ClaveBola(prefix, int(i), 'x'), local.x);
        w.SetFloat(claves::ClaveBola(prefix, int(i), 'z'), local.z);
    }
}

}  // namespace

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
    const bool humano = ctrlPartidoUnJugador->playerActivo.get() == &playerCtrl->gameObject();
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) {
        s.EscribirAjustes(w, claves::kAjustesUnJugador);
        w.SetInt(claves::kPlayerActivoUnJugador, humano ? 0 : 1);
        GuardarLado(w, *playerCtrl, claves::kGolesHumanoUnJugador, claves::kBolasHumanoUnJugador,
                    claves::kPrefijoBolaHumanoUnJugador);
        GuardarLado(w, *playerBot, claves::kGolesBotUnJugador, claves::kBolasBotUnJugador,
                    claves::kPrefijoBolaBotUnJugador);
    });
    // A record the store could not write leaves the old one in place; the player is told.
    AvisoNoGuardado::Informar(*this, guardado);
}

#include "GuardarModoOnline.h"

#include "Bola.h"
#include "ControladorPartido.h"
#include "PlayerCtrl.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "prefs/RecordWriter.h"
#include "runtime/World.h"
#include "settings/AvisoNoGuardado.h"
#include "settings/ClavesModoOnline.h"

GuardarModoOnline::GuardarModoOnline() {
    Method("GuardarDatos", &GuardarModoOnline::GuardarDatos);
}

void GuardarModoOnline::Awake() {
    if (tg::GameObject* gc = FindWithTag("GameController")) ctrlJuego = gc->GetComponent<ControladorJuego>();
    ctrlPartidoModoOnline = gameObject().GetComponent<ControladorPartido>();
    if (ctrlPartidoModoOnline) {
        playerCtrl1 = ctrlPartidoModoOnline->player1;
        playerCtrl2 = ctrlPartidoModoOnline->player2;
    }
}

void GuardarModoOnline::GuardarDatos() {
    if (!ctrlJuego || !ctrlPartidoModoOnline) return;
    if (!playerCtrl1) playerCtrl1 = ctrlPartidoModoOnline->player1;
    if (!playerCtrl2) playerCtrl2 = ctrlPartidoModoOnline->player2;
    if (!playerCtrl1 || !playerCtrl2) return;
    const ControladorJuego& s = *ctrlJuego;
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) {
        w.SetInt(claves::kPlayerGanadorOnline, s.PlayerGanador);
        s.EscribirAjustes(w, claves::kAjustesOnline);
        // Every ball on the table under its side's prefix, numbered from 0 per side; the count is the
        // number written.
        int n[2] = {0, 0};
        for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
            const auto* bola = b->GetComponent<Bola>();
            const PlayerCtrl* lado = bola ? bola->playerCtrl.get() : nullptr;
            const int i = lado == playerCtrl1.get() ? 0 : lado == playerCtrl2.get() ? 1 : -1;
            if (i < 0) continue;
            const char* prefijo = i == 0 ? claves::kPrefijoBolaP1Online : claves::kPrefijoBolaP2Online;
            const tg::Vec3 p = b->localPosition();
            w.SetFloat(claves::ClaveBola(prefijo, n[i], 'x'), p.x);
            w.SetFloat(claves::ClaveBola(prefijo, n[i], 'z'), p.z);
            ++n[i];
        }
        w.SetInt(claves::kGolesP1Online, playerCtrl1->GolesActuales);
        w.SetInt(claves::kBolasP1Online, n[0]);
        w.SetInt(claves::kGolesP2Online, playerCtrl2->GolesActuales);
        w.SetInt(claves::kBolasP2Online, n[1]);
    });
    AvisoNoGuardado::Informar(*this, guardado);
}

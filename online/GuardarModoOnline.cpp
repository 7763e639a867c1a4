/*
 * Writes the online match into a record in one pass: winner and settings first, then the balls
 * found by tag, then goals and ball counts. The counts come last because they are tallied while
 * the balls are written.
 */
#include "GuardarModoOnline.h"

#include "Bola.h"
#include "game/ControladorJuego.h"
#include "match/ControladorPartidoBase.h"
#include "match/LadoPartido.h"
#include "prefs/RecordWriter.h"
#include "runtime/World.h"
#include "settings/ClavesModoOnline.h"

void GuardarModoOnline::Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                                 const ControladorPartidoBase& partido) const {
    const LadoPartido* uno = partido.Lado1();
    const LadoPartido* dos = partido.Lado2();
    w.SetInt(claves::kPlayerGanadorOnline, ajustes.PlayerGanador);
    ajustes.EscribirAjustes(w, claves::kAjustesOnline);
    // Every ball on the table under its side's prefix, numbered from 0 per side; the count is the
    // number written.
    int n[2] = {0, 0};
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        const auto* bola = b->GetComponent<Bola>();
        const LadoPartido* lado = bola ? bola->Dueno() : nullptr;
        // A ball without a Bola component, without an owner or with an owner that is neither side
        // is skipped and takes no number.
        const int i = lado == uno ? 0 : lado == dos ? 1 : -1;
        if (!lado || i < 0) continue;
        const char* prefijo = i == 0 ? claves::kPrefijoBolaP1Online : claves::kPrefijoBolaP2Online;
        const tg::Vec3 p = b->localPosition();
        w.SetFloat(claves::ClaveBola(prefijo, n[i], 'x'), p.x);
        w.SetFloat(claves::ClaveBola(prefijo, n[i], 'z'), p.z);
        // Advances only after a write, so indices have no gaps: three balls of the first side use
        // 0 to 2, and its count is 3.
        ++n[i];
    }
    w.SetInt(claves::kGolesP1Online, uno->GolesActuales);
    w.SetInt(claves::kBolasP1Online, n[0]);
    w.SetInt(claves::kGolesP2Online, dos->GolesActuales);
    w.SetInt(claves::kBolasP2Online, n[1]);
}

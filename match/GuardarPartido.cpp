#include "GuardarPartido.h"

#include "ControladorPartidoBase.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "settings/AvisoNoGuardado.h"

GuardarPartido::GuardarPartido() {
    Method("GuardarDatos", &GuardarPartido::GuardarDatos);
}

void GuardarPartido::Awake() {
    if (tg::GameObject* gc = FindWithTag("GameController")) ctrlJuego = gc->GetComponent<ControladorJuego>();
    partido_ = gameObject().GetComponent<ControladorPartidoBase>();
}

void GuardarPartido::GuardarDatos() {
    // The controller finds its sides at creation; they are taken as the button is pressed, in case this
    // saver woke first.
    const ControladorPartidoBase* partido = partido_.get();
    if (!ctrlJuego || !partido || !partido->Lado1() || !partido->Lado2()) return;
    const ControladorJuego& ajustes = *ctrlJuego;
    tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const bool guardado = prefs.WriteRecord([&](tg::RecordWriter& w) { Escribir(w, ajustes, *partido); });
    AvisoNoGuardado::Informar(*this, guardado);
}

/*
 * Applies the stored options when the scene starts and saves each change as it is made. Start
 * loads opciones_ from the preferences; the slider and the switches then enter through
 * CambiarVolumen and Alternar, which update opciones_, save the one key and call Aplicar. Mostrar
 * goes the other way, from opciones_ to the widgets.
 */
#include "CtrlOpciones.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Services.h"
#include "audio/AudioSystem.h"
#include "prefs/PreferencesStore.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/Slider.h"

namespace {
// Indexed by the Interruptor value, so the order must follow that enum.
constexpr const char* kClaves[CtrlOpciones::kInterruptores] = {
    OpcionesJuego::kSilencio, OpcionesJuego::kPantallaCompleta, OpcionesJuego::kGuiaTiro,
    OpcionesJuego::kModoDaltonico};
}  // namespace

void CtrlOpciones::Start() {
    tg::Services& services = tg::Services::Of(world());
    opciones_ = OpcionesJuego::Leer(services.prefs());
    world().GetSystem<tg::AudioSystem>().SetMasterVolume(opciones_.VolumenMezcla());
    // Without a stored choice the window keeps the mode it opened in.
    if (services.prefs().HasKey(OpcionesJuego::kPantallaCompleta) &&
        services.fullscreen() != opciones_.pantallaCompleta)
        services.SetFullscreen(opciones_.pantallaCompleta);
    Mostrar();
}

// Returns a reference so that Alternar can flip the option in place.
bool& CtrlOpciones::Valor(Interruptor cual) {
    switch (cual) {
        case kSilencio:
            return opciones_.silencio;
        case kPantallaCompleta:
            return opciones_.pantallaCompleta;
        case kGuiaTiro:
            return opciones_.guiaTiro;
        default:
            return opciones_.modoDaltonico;
    }
}

void CtrlOpciones::CambiarVolumen(float valor) {
    // NaN would pass through the clamp and has no valid rounding.
    if (mostrando_ || !std::isfinite(valor)) return;
    const int v = int(std::lround(std::clamp(valor, 0.f, 100.f)));
    // 72.6 and 73.2 both round to 73, so the second saves nothing.
    if (v == opciones_.volumenEfectos) return;
    opciones_.volumenEfectos = v;
    tg::Services::Of(world()).prefs().SetInt(OpcionesJuego::kVolumenEfectos, v);
    Aplicar();
}

void CtrlOpciones::Alternar(Interruptor cual) {
    // Checked first because cual indexes kClaves below.
    if (cual < 0 || cual >= kInterruptores) return;
    bool& v = Valor(cual);
    v = !v;
    tg::Services& services = tg::Services::Of(world());
    services.prefs().SetInt(kClaves[cual], v ? 1 : 0);
    if (cual == kPantallaCompleta) services.SetFullscreen(v);
    world().console().Log(std::string("Opcion ") + kClaves[cual] + ": " + (v ? "1" : "0"));
    Aplicar();
    Mostrar();
}

void CtrlOpciones::Aplicar() {
    world().GetSystem<tg::AudioSystem>().SetMasterVolume(opciones_.VolumenMezcla());
}

void CtrlOpciones::Mostrar() {
    if (tg::Slider* s = volumen.get()) {
        // Setting the slider may call CambiarVolumen; the flag makes that call return at once.
        mostrando_ = true;
        s->SetValue(float(opciones_.volumenEfectos));
        mostrando_ = false;
    }
    for (int i = 0; i < kInterruptores; ++i)
        if (tg::GameObject* m = marcas[size_t(i)].get()) m->SetActive(Valor(Interruptor(i)));
}

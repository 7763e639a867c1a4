/*
 * Reads the options from the preferences, falling back to the defaults that OpcionesJuego's own
 * member initialisers set.
 */
#include "OpcionesJuego.h"

#include "prefs/PreferencesStore.h"

namespace {

// A stored switch: 0 or 1, anything else (or nothing) is the default.
bool Interruptor(const tg::PreferencesStore& prefs, const char* clave, bool porDefecto) {
    const int v = prefs.GetInt(clave, porDefecto ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : porDefecto;
}

}  // namespace

OpcionesJuego OpcionesJuego::Leer(const tg::PreferencesStore& prefs) {
    OpcionesJuego o;
    const int volumen = prefs.GetInt(kVolumenEfectos, o.volumenEfectos);
    // An out-of-range volume is dropped, not clamped: a stored -5 reads as 100, not as silence.
    if (volumen >= 0 && volumen <= 100) o.volumenEfectos = volumen;
    o.silencio = Interruptor(prefs, kSilencio, o.silencio);
    o.pantallaCompleta = Interruptor(prefs, kPantallaCompleta, o.pantallaCompleta);
    o.guiaTiro = Interruptor(prefs, kGuiaTiro, o.guiaTiro);
    o.modoDaltonico = Interruptor(prefs, kModoDaltonico, o.modoDaltonico);
    return o;
}

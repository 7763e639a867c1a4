// The player's options, each kept in the preferences under its own key as an integer and applied as
// soon as it is chosen (frontend/CtrlOpciones). A stored value out of its range reads as the default,
// so a damaged store never turns the sound off or the screen full by itself.
//
//   "VolumenEfectos"    0 to 100, default 100: the volume of every effect
//   "Silencio"          0 or 1, default 0: no sound at all
//   "PantallaCompleta"  0 or 1, default 0: the window fills the screen
//   "GuiaTiro"          0 or 1, default 1: the aim guide is drawn while the player aims
//   "ModoDaltonico"     0 or 1, default 0: the sides carry marks besides their colours
#pragma once

namespace tg {
class PreferencesStore;
}

struct OpcionesJuego {
    static constexpr const char* kVolumenEfectos = "VolumenEfectos";
    static constexpr const char* kSilencio = "Silencio";
    static constexpr const char* kPantallaCompleta = "PantallaCompleta";
    static constexpr const char* kGuiaTiro = "GuiaTiro";
    static constexpr const char* kModoDaltonico = "ModoDaltonico";

    int volumenEfectos = 100;
    bool silencio = false;
    bool pantallaCompleta = false;
    bool guiaTiro = true;
    bool modoDaltonico = false;

    static OpcionesJuego Leer(const tg::PreferencesStore& prefs);
    // The volume the mixer plays effects at, [0, 1].
    float VolumenMezcla() const { return silencio ? 0.f : float(volumenEfectos) / 100.f; }
};

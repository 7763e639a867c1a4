// What a saver tells the player when the match could not be saved (the disk is full, the file is
// read-only or locked): a short notice on the match screen, in the interface language, for a few
// seconds. A save that reached the store writes the console line "Datos Guardados" and shows a
// shorter notice that the match was saved ("AvisoGuardado", label "AvisoGuardadoTexto"). Each notice is a
// label under the match screen's canvas ("CanvasPartido"), built hidden with the screen, whose localiser
// gives it the interface language's words (label "AvisoNoGuardadoTexto" of the panel "CanvasPartido" in the
// language files); its behaviour hides it again.
#pragma once

#include "runtime/Behaviour.h"

namespace tg {
class GameObject;
class World;
}  // namespace tg

class AvisoNoGuardado : public tg::Behaviour {
  public:
    AvisoNoGuardado();

    // Seconds the notice stays on screen.
    static constexpr double kSegundos = 3.0;
    // The notice's object name, and its Spanish words (the text before the localiser runs).
    static constexpr const char* kNombre = "AvisoNoGuardado";
    static constexpr const char* kTextoEspanol = "No se pudo guardar el partido";
    // The notice of a save that reached the file, its Spanish words and its seconds on screen.
    static constexpr const char* kNombreGuardado = "AvisoGuardado";
    static constexpr const char* kTextoGuardadoEspanol = "Partido guardado";
    static constexpr double kSegundosGuardado = 1.5;

    // The two hidden notices under the match screen's canvas.
    static void Construir(tg::World& w, tg::GameObject& canvas);

    // The end of every save, given what the store's WriteRecord returned: the console line "Datos
    // Guardados" and the saved notice when the record reached the file (a store that fell back to
    // memory for this run keeps nothing past it), otherwise the console line "Datos No Guardados" and the
    // notice on the match screen of `guardador`'s world.
    static void Informar(tg::Behaviour& guardador, bool guardado);

    void Ocultar();
};

// The small sign at the top of the match screen while the computer thinks its shot: up from the start
// of its turn's aim until its strike. Its words are the label "CartelPensandoTexto", which the match
// screen's localiser translates.
#pragma once

namespace tg {
class GameObject;
class World;
}  // namespace tg

namespace cartel_pensando {

constexpr const char* kNombre = "CartelPensando";
constexpr const char* kTexto = "CartelPensandoTexto";

// Builds the hidden sign under the match screen's canvas.
void Construir(tg::World& w, tg::GameObject& canvas);
// Shows or hides the sign of `w`'s match screen.
void Mostrar(tg::World& w, bool visible);

}  // namespace cartel_pensando

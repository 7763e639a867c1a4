// The cards of a new player's first-match hints on the match screen of the local and single-player
// scenes (match/ConsejosPartido decides which is up): each a short translated line beside the control it
// speaks of, taking no touch, and the skip button "SaltarConsejosBtn" in the top bar. The online scene
// builds none.
#pragma once

class ControladorPartidoBase;
struct PantallaPartido;
namespace tg {
class World;
}

void ConstruirConsejos(tg::World& w, const PantallaPartido& p, ControladorPartidoBase& c);

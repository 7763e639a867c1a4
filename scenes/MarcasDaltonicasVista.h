// The colour-blind marks of a match screen (match/MarcasDaltonicas): the behaviour that marks the balls,
// and beside each scoreboard name a small hidden ball icon with its side's mark, side 1's ring and
// side 2's band, as the menu's swatches show them.
#pragma once

class ControladorPartidoBase;
struct PantallaPartido;
namespace tg {
class World;
}

void ConstruirMarcasDaltonicas(tg::World& w, const PantallaPartido& p, ControladorPartidoBase& c);

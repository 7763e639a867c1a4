// Where a ball may lie on the table outside the placement phase's own zones: finding the nearest free
// spot for a ball or the football that must be put back on the pitch, and telling whether the football
// lies in a goal. The modes use these when a ball has to be moved by the game rather than by a
// player's finger (online, the client that decides sends the spot).
#pragma once

#include <functional>
#include <vector>

#include "runtime/Math.h"

namespace tg {
class GameObject;
class World;
}  // namespace tg

namespace colocacion {

// The football's centre is past a goal line: it lies inside one of the goals.
bool EnArco(const tg::GameObject& futbol);
// The spot on the pitch nearest to `deseado` (height 0) that no active player ball ("Bola") other than
// `ignorar` covers, with its centre at least `fueraDe` metres from the centre spot (0: anywhere), and
// clear of the cushions and the goal mouths. When the whole pitch is taken, `deseado` itself.
tg::Vec3 PuntoLibre(tg::World& world, tg::Vec3 deseado, float fueraDe = 0.f,
                    const tg::GameObject* ignorar = nullptr);
// A football that came to rest inside a goal goes back to the centre spot, or the nearest free spot
// when a ball covers it, stopped dead. True when it was moved. The player balls stay where they are.
bool SacarFutbolDelArco(tg::World& world, tg::GameObject* futbol);
// A ball sent back to be placed again waits at `punto` beside the pitch, held still: a trigger ball
// would fall through the cloth.
void Esperar(tg::GameObject& bola, tg::Vec3 punto);
// A ball whose saved spot would cover the football on the centre spot: the nearest free spot outside
// the centre circle instead. Returns `guardado` when it is clear.
tg::Vec3 ApartarDelCentro(tg::World& world, tg::Vec3 guardado, const tg::GameObject* ignorar = nullptr);
// Where the balls of a resumed match start, in the order of `guardados` (their saved spots on the
// pitch): a ball keeps its saved spot unless a ball before it in the list already lies there, or it
// would sit on the football on the centre spot; it then takes the nearest free spot (outside the
// centre circle in the second case). One device works them all out, so that no two tables push two
// balls saved on one spot apart each in its own way.
std::vector<tg::Vec3> PuntosDeReanudacion(const std::vector<tg::Vec3>& guardados);
// Every child of `mesa` (the balls of a resumed match) that covers the centre spot moves out of the
// circle; `movida` is told each ball moved and its new spot.
void ApartarBolasDelCentro(tg::World& world, tg::GameObject* mesa,
                           const std::function<void(tg::GameObject&, tg::Vec3)>& movida);

}  // namespace colocacion

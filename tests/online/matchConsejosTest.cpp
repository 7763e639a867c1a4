// The first-match hints belong to the offline modes: an online match of two new players shows none.
#include "../support/ConsejosEnPantalla.h"
#include "matchDosMundos.h"

namespace tg::test {
namespace {

TEST_F(DosMundos, AnOnlineMatchOfNewPlayersHasNoHints) {
    Conectar();
    Abrir();
    Pasos(0.1);
    for (ClienteOnline* k : {a.get(), b.get()}) EXPECT_FALSE(HayConsejos(k->w)) << "while placing";
    ColocarLasDeSiempre();
    Pasos(0.1);
    for (ClienteOnline* k : {a.get(), b.get()}) EXPECT_FALSE(HayConsejos(k->w)) << "while aiming";
}

}  // namespace
}  // namespace tg::test

// The saved-match record on its own: what the writer puts under a mode's keys the reader gives back, and
// a damaged record is brought within what a match can hold.
#include <gtest/gtest.h>

#include "prefs/PreferencesStore.h"
#include "settings/RegistroPartido.h"

namespace {

// Half-extents come from here, so the range test below compares with medioLargo and medioAncho
// instead of repeating numbers.
constexpr cargado::Mesa kMesa = cargado::MesaDe(8.f, 5.f, 0.16f);

class Registro : public ::testing::TestWithParam<const claves::ClavesRegistro*> {
  protected:
    tg::PreferencesStore prefs = tg::PreferencesStore::InMemory();
};

// The sides get different goals and ball counts (2 goals and 2 balls against 1 and 1), so mixing
// them up would show. Both scores stay below the 3 goals to win passed to LeerRegistro, which
// keeps its cap from altering them.
TEST_P(Registro, WhatIsWrittenIsReadBack) {
    RegistroPartido r;
    r.activo = 1;
    r.lados[0] = {2, {{-1.5f, 0.f}, {-2.f, 1.8f}}};
    r.lados[1] = {1, {{3.f, -1.f}}};
    ASSERT_TRUE(prefs.WriteRecord([&](tg::RecordWriter& w) { EscribirRegistro(w, *GetParam(), r); }));
    const RegistroPartido l = LeerRegistro(prefs, *GetParam(), 3, kMesa);
    EXPECT_EQ(l.activo, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l.lados[i].goles, r.lados[i].goles);
        ASSERT_EQ(l.lados[i].bolas.size(), r.lados[i].bolas.size());
        for (size_t j = 0; j < r.lados[i].bolas.size(); ++j)
            EXPECT_EQ(l.lados[i].bolas[j], r.lados[i].bolas[j]);
    }
}

TEST_P(Registro, ADamagedRecordIsBroughtIntoRange) {
    const claves::ClavesRegistro& k = *GetParam();
    // Only 0 and 1 name a side, so 7 falls back to 0.
    prefs.SetInt(k.activo, 7);
    prefs.SetInt(k.lados[0].goles, 2147483647);
    prefs.SetInt(k.lados[1].goles, -4);
    // Only ball 0 gets coordinates, yet the list must still be cut to kMaxBolasPorLado entries.
    // Side 2 has no count written and must read back empty.
    prefs.SetInt(k.lados[0].cuenta, 1000);
    prefs.SetFloat(claves::ClaveBola(k.lados[0].prefijo, 0, 'x'), 3.4e38f);
    prefs.SetFloat(claves::ClaveBola(k.lados[0].prefijo, 0, 'z'), -50.f);
    const RegistroPartido l = LeerRegistro(prefs, k, 3, kMesa);
    EXPECT_EQ(l.activo, 0) << "an unknown side to move is side 1";
    EXPECT_EQ(l.lados[0].goles, 2) << "capped one short of the goals to win";
    EXPECT_EQ(l.lados[1].goles, 0);
    EXPECT_EQ(l.lados[0].bolas.size(), size_t(kMaxBolasPorLado));
    EXPECT_EQ(l.lados[0].bolas[0], tg::Vec2(kMesa.medioLargo, -kMesa.medioAncho)) << "on the pitch";
    EXPECT_TRUE(l.lados[1].bolas.empty());
}

// Names are chosen by position, so the order of the two key sets must match the lambda.
INSTANTIATE_TEST_SUITE_P(Modos, Registro,
                         ::testing::Values(&claves::kRegistroLocal, &claves::kRegistroUnJugador),
                         [](const auto& info) { return info.index == 0 ? "local" : "solo"; });

}  // namespace

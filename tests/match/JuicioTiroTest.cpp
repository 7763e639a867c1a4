// The shot judgement as a rule on its own: every row of the outcome table and the combinations, with no
// world at all.
#include <gtest/gtest.h>

#include "match/JuicioTiro.h"

namespace {

using Turno = Veredicto::Turno;

// One row of the table: the facts of a shot and the verdict they must lead to. The name becomes
// the test's name, so it has to be unique.
struct Caso {
    const char* name;
    HechosTiro hechos;
    Veredicto esperado;
};

// Leaves the message language at its default, which is why the rows below expect the English text.
// The name is fixed to "Ana", matching kNoToca.
HechosTiro Hechos(bool golEnContra, bool falta, bool tocoBalon, int antes, int ahora, bool dobleTurno) {
    return HechosTiro{.golEnContra = golEnContra,
                      .falta = falta,
                      .tocoBalon = tocoBalon,
                      .golesAntes = antes,
                      .golesAhora = ahora,
                      .dobleTurno = dobleTurno,
                      .nombre = "Ana"};
}

Veredicto V(bool saqueAhora, const char* texto, bool falta, bool anular, bool saqueLuego, Turno turno,
            double espera) {
    // Designated initialisers must follow the order in which the members are declared, here and in
    // Hechos, so reordering either struct breaks these calls.
    return Veredicto{.saqueAhora = saqueAhora,
                     .textoFalta = texto,
                     .falta = falta,
                     .anularGol = anular,
                     .saqueLuego = saqueLuego,
                     .turno = turno,
                     .espera = espera};
}

constexpr const char* kNoToca = "Ana does not touch the ball";

// Needs no fixture state, since JuzgarTiro works from its argument alone.
class Juicio : public ::testing::TestWithParam<Caso> {};

// Compares field by field, so a failure says which part of the verdict is wrong.
TEST_P(Juicio, GivesTheVerdictOfTheOutcomeTable) {
    const Veredicto v = JuzgarTiro(GetParam().hechos);
    const Veredicto& e = GetParam().esperado;
    EXPECT_EQ(v.saqueAhora, e.saqueAhora);
    EXPECT_EQ(v.textoFalta, e.textoFalta);
    EXPECT_EQ(v.falta, e.falta);
    EXPECT_EQ(v.anularGol, e.anularGol);
    EXPECT_EQ(v.saqueLuego, e.saqueLuego);
    EXPECT_EQ(v.turno, e.turno);
    EXPECT_EQ(v.espera, e.espera);
}

// A goal is read from the two counts: 0 to 1 scores, 1 to 1 does not. An own goal leaves them
// equal and has its own flag. A shot without touch counts as a foul, but the text is given only
// when no other foul was raised. Thus 1 to 2 without touch is a foul that annuls the goal. A goal
// or a foul waits 2 s, while an own goal alone passes the turn with no wait. The double turn keeps
// the turn only when there is neither goal, own goal nor foul.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Juicio,
    ::testing::Values(
        // The rows of the table.
        Caso{"clean_pass", Hechos(false, false, true, 0, 0, false),
             V(false, "", false, false, false, Turno::Pasar, 0)},
        Caso{"clean_double_turn_kept", Hechos(false, false, true, 1, 1, true),
             V(false, "", false, false, false, Turno::Conservar, 0)},
        Caso{"goal", Hechos(false, false, true, 0, 1, false),
             V(false, "", false, false, true, Turno::Pasar, 2)},
        Caso{"goal_with_foul_is_annulled", Hechos(false, true, true, 0, 1, false),
             V(false, "", true, true, false, Turno::Pasar, 2)},
        Caso{"foul_without_goal", Hechos(false, true, true, 2, 2, true),
             V(false, "", true, false, false, Turno::Pasar, 2)},
        Caso{"no_touch_is_a_foul", Hechos(false, false, false, 0, 0, false),
             V(false, kNoToca, true, false, false, Turno::Pasar, 2)},
        Caso{"own_goal", Hechos(true, false, true, 0, 0, false),
             V(true, "", false, false, false, Turno::Pasar, 0)},
        Caso{"own_goal_with_foul", Hechos(true, true, true, 0, 0, false),
             V(true, "", true, false, false, Turno::Pasar, 2)},
        // The combinations.
        Caso{"own_goal_drops_a_pending_double_turn", Hechos(true, false, true, 0, 0, true),
             V(true, "", false, false, false, Turno::Pasar, 0)},
        Caso{"own_goal_with_no_touch", Hechos(true, false, false, 0, 0, false),
             V(true, kNoToca, true, false, false, Turno::Pasar, 2)},
        Caso{"double_turn_with_goal_scores_and_passes", Hechos(false, false, true, 0, 1, true),
             V(false, "", false, false, true, Turno::Pasar, 2)},
        Caso{"a_raised_foul_needs_no_touch_text", Hechos(false, true, false, 0, 0, false),
             V(false, "", true, false, false, Turno::Pasar, 2)},
        Caso{"goal_without_touch_is_annulled", Hechos(false, false, false, 1, 2, false),
             V(false, kNoToca, true, true, false, Turno::Pasar, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes nothing but the language between the two calls, so the difference in text can come from
// nowhere else.
TEST(JuicioIdioma, TheNoTouchTextFollowsTheMessageRule) {
    HechosTiro h = Hechos(false, false, false, 0, 0, false);
    h.idioma = IdiomaMensaje::Espanol;
    EXPECT_EQ(JuzgarTiro(h).textoFalta, "Ana no toca el balon");
    h.idioma = IdiomaMensaje::Portugues;
    EXPECT_EQ(JuzgarTiro(h).textoFalta, "Ana não toca na bola");
}

}  // namespace

// Saving a single-player match and resuming it from the same store.
#include <glm/geometric.hpp>

#include "PartidoSolo.h"
#include "settings/ClavesGuardado.h"
#include "solo/GuardarModoUnJugador.h"

namespace tg::test {
namespace {

// Each case builds a match with a set number of balls per side, saves it and lets that world go
// out of scope. A second world, opened with another seed, then loads from the store they share.
// The test checks the raw keys first, then the loaded balls and scores, and last that play starts
// with the right side.
struct Guardado {
    const char* name;
    int bolasHumano;  // balls the human keeps on the table
    int bolasBot;
    bool botAMover;
};

class GuardarSolo : public ::testing::TestWithParam<Guardado> {};

// Keeps the order of the children of BolasEnMesa, which the later index-by-index comparison relies
// on.
std::vector<Vec3> Posiciones(MundoSolo& m, const LadoUnJugador& lado) {
    std::vector<Vec3> out;
    for (GameObject* b : m.w.Find("BolasEnMesa")->children())
        if (b->activeSelf() && b->GetComponent<BolaUnJugador>()->playerCtrl.get() == &lado.gameObject())
            out.push_back(b->position());
    return out;
}

TEST_P(GuardarSolo, ResumeRestoresEachSidesOwnBallsScoresAndTheSideToMove) {
    const Guardado& g = GetParam();
    // Declared before both worlds because each is given a pointer to it.
    PreferencesStore store = PreferencesStore::InMemory();
    std::vector<Vec3> humano, bot;
    {
        MundoSolo m(5);
        m.almacen = &store;
        m.Abrir(4, 3);
        m.ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}, {-2.8f, 0, 0.6f}});
        ASSERT_TRUE(m.c().BolasPosicionadas);
        // Take balls off the table until each side has the count of the case.
        auto quitar = [&](const LadoUnJugador& lado, int quedan) {
            // Counts only this side's balls, as the owner test short-circuits before n++. With
            // four balls and quedan 2, n runs 0, 1, 2, 3 and the last two go. It can only remove,
            // so a case can't ask for more balls than were placed.
            int n = 0;
            for (GameObject* b : m.w.Find("BolasEnMesa")->children())
                if (b->GetComponent<BolaUnJugador>()->playerCtrl.get() == &lado.gameObject() &&
                    n++ >= quedan) {
                    // Posiciones skips inactive balls, so a removed one can't enter the expected
                    // positions.
                    b->SetActive(false);
                    m.w.Destroy(*b);
                }
        };
        quitar(m.humano(), g.bolasHumano);
        quitar(m.bot(), g.bolasBot);
        m.w.AdvanceSeconds(0.02);
        // Different scores for the two sides, so a swap on loading would show.
        m.humano().GolesActuales = 2;
        m.bot().GolesActuales = 1;
        if (g.botAMover) m.c().playerActivo = &m.bot().gameObject();
        // Read with no time advanced before the save, so these are the positions being saved.
        humano = Posiciones(m, m.humano());
        bot = Posiciones(m, m.bot());
        m.w.Find("ControladorPartido")->GetComponent<GuardarModoUnJugador>()->GuardarDatos();
        EXPECT_EQ(m.lineas().back(), "Datos Guardados");
    }
    // No case expects -1, so a missing key fails here.
    EXPECT_EQ(store.GetInt(claves::kBolasHumanoUnJugador, -1), g.bolasHumano);
    EXPECT_EQ(store.GetInt(claves::kBolasBotUnJugador, -1), g.bolasBot);
    EXPECT_EQ(store.GetInt(claves::kPlayerActivoUnJugador, -1), g.botAMover ? 1 : 0);
    EXPECT_EQ(store.GetString("NombrePlayer2ModoUnJugador", "none"), "none")
        << "the record has no second name";

    MundoSolo r(6);
    r.almacen = &store;
    r.Abrir(4, 3, true, /*cargar=*/true);
    r.ReglaFija();
    EXPECT_EQ(r.Bolas(r.humano()).size(), size_t(g.bolasHumano));
    EXPECT_EQ(r.Bolas(r.bot()).size(), size_t(g.bolasBot));
    const auto h2 = Posiciones(r, r.humano()), b2 = Posiciones(r, r.bot());
    // Equal sizes must hold before the loops index both lists.
    ASSERT_EQ(h2.size(), humano.size());
    ASSERT_EQ(b2.size(), bot.size());
    for (size_t i = 0; i < h2.size(); ++i)
        EXPECT_LT(glm::distance(h2[i], humano[i]), 0.01f) << "human ball " << i;
    for (size_t i = 0; i < b2.size(); ++i)
        EXPECT_LT(glm::distance(b2[i], bot[i]), 0.01f) << "computer ball " << i;
    EXPECT_EQ(r.humano().GolesActuales, 2);
    EXPECT_EQ(r.bot().GolesActuales, 1);
    EXPECT_FALSE(r.c().BolasPosicionadas);
    // Just past the 5 s wait; the flag was still false before it.
    r.w.AdvanceSeconds(5.1);
    EXPECT_TRUE(r.c().BolasPosicionadas) << "play starts 5 s after the scene";
    EXPECT_EQ(r.BotActivo(), g.botAMover);
    if (g.botAMover) {
        GameObject* elegida = r.bot().BolaSeleccionada.get();
        ASSERT_NE(elegida, nullptr);
        // Copied before time advances, to measure how far the chosen ball moves.
        const Vec3 antes = elegida->position();
        r.w.AdvanceSeconds(2.1);
        EXPECT_GT(glm::distance(elegida->position(), antes), 0.05f) << "the computer's shot follows";
    } else {
        EXPECT_TRUE(r.TiroListo());
    }
}

// The names become test name suffixes, so they use only letters and underscores.
INSTANTIATE_TEST_SUITE_P(Solo, GuardarSolo,
                         ::testing::Values(Guardado{"human_fewer_human_to_move", 2, 4, false},
                                           Guardado{"computer_fewer_computer_to_move", 4, 1, true},
                                           Guardado{"equal_counts_computer_to_move", 3, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tg::test

// Scene 2 as a whole: the objects the mode needs, the computer's layouts, placement and the start of play.
#include <glm/geometric.hpp>
#include <map>

#include "PartidoSolo.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "match/MedidasMesa.h"
#include "render/MeshRenderer.h"
#include "scenes/EscenaUnJugador.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// Opened without the persistent controller, the scene falls back on its own defaults. The 3 passed
// to Abrir does not set the count here: five balls a side are expected, and the names are the
// scene's own.
TEST_F(PartidoSolo, SceneOnItsOwnNamesTheSidesAndLaysTenPlainBalls) {
    Abrir(3, 3, /*conController=*/false);
    EXPECT_EQ(Bolas(humano()).size(), 5u);
    EXPECT_EQ(Bolas(bot()).size(), 5u);
    EXPECT_EQ(humano().NombrePlayer, "Player1");
    EXPECT_EQ(w.Find("Player1Text")->GetComponent<Text>()->text(), "Player1");
    EXPECT_EQ(w.Find("Player2Text")->GetComponent<Text>()->text(), "Jugador IA");
    EXPECT_TRUE(HumanoActivo());
    EXPECT_TRUE(Visible("Hud3D"));
    // The reference points ride on the football (hidden while balls are placed).
    for (GameObject* punto : {bot().PuntoFutbol.get(), bot().PuntoFutbol2.get()}) {
        ASSERT_NE(punto, nullptr);
        // Being descendants of the football is what makes both points move with it, so the
        // computer's aim needs no separate update when the football rolls.
        EXPECT_TRUE(punto->IsDescendantOf(*c().BolaFutbol));
    }
}

class BadgeEnIdioma : public PartidoSolo, public ::testing::WithParamInterface<int> {};

// The badge over the table speaks the interface language: the text its language's file gives, which is
// that language's own (English says "VS CPU", no other language does).
TEST_P(BadgeEnIdioma, SpeaksTheInterfaceLanguage) {
    const int idioma = GetParam();
    const IdiomaInterfaz& i = kIdiomasInterfaz[size_t(idioma)];
    // The language is stored before the scene opens, so the badge is already in that language when
    // its text is read below.
    prefs.SetString("Idioma", i.valor);
    Abrir();
    const std::string shown = w.Find("Hud3DTexto")->GetComponent<Text>()->text();
    const auto file =
        TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(), {}).Lista(idioma, "Hud3D", {"Hud3DTexto"});
    // One label was asked for, so exactly one text must come back; the check also guards the
    // file[0] reads that follow.
    ASSERT_EQ(file.size(), 1u) << i.codigo;
    EXPECT_EQ(shown, file[0]) << i.codigo;
    // Comparing two booleans tests both directions: English must show "VS CPU", and a language
    // that shows the English text in place of its own fails too.
    EXPECT_EQ(shown == "VS CPU", std::string(i.valor) == "Ingles") << i.codigo << ": " << shown;
    // Fixed texts for a few languages, because the comparison with the file alone would still pass
    // if the file itself held the wrong words. Languages not in this map skip the check.
    const std::map<std::string, std::string> known = {
        {"es", "CONTRA LA IA"}, {"en", "VS CPU"}, {"ar", "ضد الكمبيوتر"}, {"ja", "AIと対戦"}};
    if (auto k = known.find(i.codigo); k != known.end()) {
        EXPECT_EQ(shown, k->second);
    }
}

// The end of Range is exclusive, so the parameters run from 0 to kNumeroIdiomas - 1, the valid
// indices of kIdiomasInterfaz.
INSTANTIATE_TEST_SUITE_P(SinglePlayer, BadgeEnIdioma, ::testing::Range(0, kNumeroIdiomas),
                         [](const auto& info) {
                             return std::string(kIdiomasInterfaz[size_t(info.param)].codigo);
                         });

struct Colores {
    const char* name;
    // Compared with the human's index, which the test fixes at 0: 0 means equal colours, 1 means
    // different ones.
    int colorP2;
    bool cargar;
    // The expected result: whether the computer's balls carry the striped texture.
    bool rayadas;
};

class ColoresSolo : public PartidoSolo, public ::testing::WithParamInterface<Colores> {};

// With equal colour indices the computer's balls are striped, fresh or resumed; the cue keeps its scene
// look in a fresh match and takes the human's cue colour in a resumed one.
TEST_P(ColoresSolo, ComputerBallsStripedOnlyWithEqualColours) {
    const Colores& k = GetParam();
    // A resumed match needs a record to read, so a small one is written by hand before Abrir: two
    // balls a side, at x = -1.5 and -2.5 for the human and x = 1.5 and 2.5 for the computer.
    if (k.cargar) {
        prefs.SetInt("PlayerCtrlUnJugadorBolasList", 2);
        prefs.SetInt("PlayerBotBolasList", 2);
        for (int j = 0; j < 2; ++j) {
            prefs.SetFloat("Player1Bola" + std::to_string(j) + "x", -1.5f - float(j));
            prefs.SetFloat("PlayerBotBola" + std::to_string(j) + "x", 1.5f + float(j));
        }
    }
    Abrir(2, 3, true, k.cargar, [&](ControladorJuego& j) {
        j.ColorP1 = 0;
        j.ColorP2 = k.colorP2;
        // Index 0 is green and index 1 yellow. With ColorP1 at 0 the human's cue colour is green,
        // the value looked for at the end of the test.
        j.ColoresTacoList = {Material::Plastic({0, 1, 0, 1}), Material::Plastic({1, 1, 0, 1})};
    });
    ASSERT_EQ(Bolas(bot()).size(), 2u);
    ASSERT_EQ(Bolas(humano()).size(), 2u);
    for (GameObject* b : Bolas(bot()))
        EXPECT_EQ(b->GetComponentInChildren<MeshRenderer>(true)->material().mainTexture == "striped",
                  k.rayadas);
    for (GameObject* b : Bolas(humano()))
        EXPECT_NE(b->GetComponentInChildren<MeshRenderer>(true)->material().mainTexture, "striped");
    const Color taco = c().TacoRenderer->material().color;
    // Equality with k.cargar also makes a fresh match fail if its cue is green, although ColorP1
    // is 0 there as well.
    EXPECT_EQ(taco == Color(0, 1, 0, 1), k.cargar) << "the cue takes the human's cue colour only on resume";
}

INSTANTIATE_TEST_SUITE_P(Solo, ColoresSolo,
                         ::testing::Values(Colores{"fresh_equal", 0, false, true},
                                           Colores{"fresh_different", 1, false, false},
                                           Colores{"resumed_equal", 0, true, true},
                                           Colores{"resumed_different", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every layout point is a spot a ball may stand on, on the computer's half, clear of the others.
TEST(LayoutsBot, SevenValidPointsEachOnTheComputersHalf) {
    const float r = mesa::kRadioBola;
    for (int l = 0; l < 3; ++l) {
        const auto& pts = LayoutBot(l);
        ASSERT_GE(pts.size(), 7u) << "layout " << l;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec3 p = pts[i];
            SCOPED_TRACE("layout " + std::to_string(l) + " point " + std::to_string(i));
            // x = 0 is the halfway line. Asking for more than one radius keeps the whole ball, not
            // just its centre, on the computer's side; the next two checks do the same for the
            // table's edges.
            EXPECT_GT(p.x, r);
            EXPECT_LT(p.x, mesa::kLargo * 0.5f - r);
            EXPECT_LT(std::abs(p.z), mesa::kAncho * 0.5f - r);
            // Distance from the table's centre: the ball's edge must stay outside the centre
            // circle, hence the extra radius.
            EXPECT_GT(glm::length(Vec3(p.x, 0, p.z)), mesa::kRadioCirculo + r);
            EXPECT_EQ(p.y, 0.f);
            // Starting from the earlier points only, each pair is compared once. Centres more than
            // two radii apart mean the balls do not touch.
            for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::distance(p, pts[j]), 2.f * r);
        }
    }
}

TEST_F(PartidoSolo, SidesPlaceAlternatelyOnTheDrawnLayoutThenTheHumanShoots) {
    Abrir(3);
    ReglaFija();
    EXPECT_TRUE(Visible("BloqueoPantalla"));
    EsperarBloqueo();
    EXPECT_FALSE(Visible("BloqueoPantalla"));
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_TRUE(HumanoActivo()) << "the computer places last, the human shoots first";
    const int layout = bot().layoutElegido();
    // A negative value would mean that no layout was drawn, and it would be used as an index
    // below.
    ASSERT_GE(layout, 0);
    const auto bolas = Bolas(bot());
    ASSERT_EQ(bolas.size(), 3u);
    // Order matters: the computer's ball i must stand on point i of the drawn layout, within 5 cm.
    for (size_t i = 0; i < bolas.size(); ++i)
        EXPECT_LT(glm::distance(bolas[i]->position(), LayoutBot(layout)[i]), 0.05f) << "ball " << i;
    EXPECT_TRUE(Visible("PartidoComenzadoCartel"));
    EXPECT_TRUE(Visible("SliderPotencia"));
    EXPECT_FALSE(Visible("ButtonColocarBola"));
    // Balls must have stopped being kinematic once play starts, or the physics could not move them
    // when struck.
    for (GameObject* b : w.FindObjectsWithTag("Bola")) EXPECT_FALSE(b->GetComponent<Body>()->isKinematic());
}

TEST_F(PartidoSolo, ComputerPutsItsBallDownOneSecondIntoItsTurn) {
    Abrir(3);
    ASSERT_TRUE(Colocar({-1.5f, 0, 0}));
    ASSERT_TRUE(BotActivo());
    EXPECT_FALSE(Visible("ButtonColocarBola")) << "hidden while the computer places";
    // Taken before the turn passes, so that the last check looks at the ball placed in this turn
    // whatever is selected later.
    const auto antes = bot().BolaSeleccionada;
    // The two steps bracket the one-second delay: still the computer's turn at 0.9 s, over by 1.1
    // s.
    w.AdvanceSeconds(0.9);
    EXPECT_TRUE(BotActivo());
    w.AdvanceSeconds(0.2);
    EXPECT_TRUE(HumanoActivo());
    EXPECT_TRUE(antes->GetComponent<BolaUnJugador>()->Posicionada);
}

TEST_F(PartidoSolo, TheLayoutIsDrawnFromTheSeededSource) {
    std::vector<int> elegidos;
    // Seed 1 appears twice on purpose, for the repeatability check; the others are there to show
    // variety. Each seed gets a fresh world.
    for (uint64_t seed : {1u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        MundoSolo m(seed);
        m.Abrir(2);
        // The human's first placement hands the turn to the computer, which has drawn its layout
        // by the time it is read 0.1 s later.
        m.Colocar({-1.5f, 0, 0});
        m.w.AdvanceSeconds(0.1);
        elegidos.push_back(m.bot().layoutElegido());
    }
    EXPECT_EQ(elegidos[0], elegidos[1]) << "the same seed draws the same layout";
    for (int l : elegidos) EXPECT_TRUE(l >= 0 && l <= 2);
    // Counts how many draws equal the first. All seven being equal would mean the seed has no
    // effect, so at least one must differ.
    EXPECT_NE(std::count(elegidos.begin(), elegidos.end(), elegidos[0]), std::ptrdiff_t(elegidos.size()))
        << "different seeds reach different layouts";
}

TEST_F(PartidoSolo, ComputerAimsTwoSecondsWithTheSaveButtonThenStrikes) {
    Abrir(2);
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, 1.8f}});
    EXPECT_FALSE(Visible("CartelPensando")) << "not while the human plays";
    ASSERT_TRUE(Tirar({0.f, 0.f, 0.f}));
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo()) << "after the human's judged shot the computer plays";
    EXPECT_TRUE(Visible("BotonGuardar"));
    EXPECT_FALSE(Visible("SliderPotencia"));
    EXPECT_FALSE(Visible("GolpearBolaBtn"));
    EXPECT_FALSE(Visible("CambiarBolaBtn"));
    EXPECT_TRUE(Visible("CartelPensando")) << "the thinking sign is up while it aims";
    EXPECT_EQ(w.Find("CartelPensandoTexto")->GetComponent<Text>()->text(), "Pensando…");
    // The same ball is followed through both measurements, so its movement cannot be confused with
    // a change of selection.
    GameObject* elegida = bot().BolaSeleccionada.get();
    ASSERT_NE(elegida, nullptr);
    const Vec3 antes = elegida->position();
    // The strike is bracketed: no movement after 1.8 s, clear movement after 1.8 + 0.4 = 2.2 s.
    w.AdvanceSeconds(1.8);
    EXPECT_LT(glm::distance(elegida->position(), antes), 0.01f) << "still aiming";
    w.AdvanceSeconds(0.4);
    EXPECT_GT(glm::distance(elegida->position(), antes), 0.05f) << "struck 2 s after its turn began";
    EXPECT_FALSE(Visible("BotonGuardar"));
    EXPECT_FALSE(Visible("CartelPensando")) << "gone with the strike";
}

}  // namespace
}  // namespace tg::test

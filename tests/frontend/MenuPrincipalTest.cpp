// The main menu on the real scene 0: the game controller it creates, the match settings it edits, the
// coin toss, the resume buttons, coming back from a match, the outside links.
#include <filesystem>
#include <fstream>

#include "Menu.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "local/BolaEntrenamiento.h"
#include "local/ControladorPartidoEntrenamiento.h"
#include "prefs/Settings.h"
#include "render/MeshRenderer.h"
#include "settings/ClavesGuardado.h"
#include "ui/InputField.h"

namespace tg::test {
namespace {

// A stand-in for scene 2 while the single-player scene is not part of the game's content.
void EscenaDos(World& w) {
    // Does nothing where scene 2 is already registered, so tests can call it without replacing
    // existing content. It has to run after Abrir, which registers the game's content; called
    // earlier, the check would not yet see the game's own scenes.
    if (!w.HasScene(2))
        w.RegisterScene(2, "single-player stand-in", [](World& world) { world.CreateObject("Dos"); });
}

TEST_F(Menu, CreatesTheGameControllerFromItsTemplate) {
    Abrir();
    ASSERT_EQ(Controladores(), 1u);
    const ControladorJuego& c = juego();
    EXPECT_TRUE(c.gameObject().surviveSceneLoads());
    EXPECT_EQ(c.NombrePlayer1, "Player 1");
    EXPECT_EQ(c.NombrePlayer2, "Player 2");
    EXPECT_EQ(c.GolesParaGanar, 3);
    EXPECT_EQ(c.NumeroBolas, 5);
    EXPECT_GE(c.ColoresList.size(), 6u);
    EXPECT_EQ(c.ColoresTacoList.size(), c.ColoresList.size());
    EXPECT_GE(c.ColoresSprites.size(), c.ColoresList.size());
    // One picture per stadium of the match scenes, each showing that stadium.
    EXPECT_EQ(c.ImgEstadioList, (std::vector<std::string>{"stadium_0", "stadium_1", "stadium_2"}));
    EXPECT_NE(c.gameObject().GetComponent<AudioSource>(), nullptr) << "the click sound plays on it";
    // The three top panels of the menu are recorded; the main panel is the first.
    EXPECT_EQ(c.MenuPrincipalGO.get(), w.Find("MenuPrincipal"));
    EXPECT_FALSE(c.CargarPartida);
}

TEST_F(Menu, EveryColourHasItsOwnBallCueAndSwatch) {
    Abrir();
    const ControladorJuego& c = juego();
    // j starts at i + 1, so each pair is compared once: six colours give 15 comparisons. Cue
    // colours use the same indices and so rely on the two lists having equal length.
    for (size_t i = 0; i < c.ColoresList.size(); ++i)
        for (size_t j = i + 1; j < c.ColoresList.size(); ++j) {
            EXPECT_NE(c.ColoresList[i].color, c.ColoresList[j].color) << i << " " << j;
            EXPECT_NE(c.ColoresTacoList[i].color, c.ColoresTacoList[j].color) << i << " " << j;
        }
}

// One stepper case: press boton veces times from the default settings, then compare one field of
// the controller.
struct Paso {
    const char* boton;
    int veces;
    // A pointer to member, so one test body can read whichever setting the case names, as
    // juego().*p.campo.
    int ControladorJuego::*campo;
    int esperado;         // -1: the last colour
    const char* display;  // the text display, for the settings shown as digits
};

class Steppers : public Menu, public ::testing::WithParamInterface<Paso> {};

// The steppers hold their ends: no wrap-around, and the display shows the value held.
TEST_P(Steppers, HoldTheirEnds) {
    const Paso& p = GetParam();
    Abrir();
    Click("LocalBtn");
    for (int i = 0; i < p.veces; ++i) Click(p.boton);
    // The last colour is worked out here because the case table is built before a world, and so a
    // colour list, exists. With six colours -1 becomes 5.
    const int esperado = p.esperado < 0 ? int(juego().ColoresList.size()) - 1 : p.esperado;
    EXPECT_EQ(juego().*p.campo, esperado);
    if (p.display) {
        EXPECT_EQ(Texto(p.display), std::to_string(esperado));
    }
}

// Goals start at 3 and stay within 1 to 5; balls start at 5 and stay within 3 to 7. Six presses
// therefore overshoot either end: 3 goals rise to 5 after two presses and the other four change
// nothing. Colours start at 0 for player 1 and 1 for player 2, and the three stadiums end at index
// 2. The test name joins button and press count, so that pair must be unique in the table.
INSTANTIATE_TEST_SUITE_P(
    Menu, Steppers,
    ::testing::Values(
        Paso{"SumarGolesLocalBtn", 1, &ControladorJuego::GolesParaGanar, 4, "GolesParaGanarLocalUI"},
        Paso{"SumarGolesLocalBtn", 6, &ControladorJuego::GolesParaGanar, 5, "GolesParaGanarLocalUI"},
        Paso{"RestarGolesLocalBtn", 1, &ControladorJuego::GolesParaGanar, 2, "GolesParaGanarLocalUI"},
        Paso{"RestarGolesLocalBtn", 6, &ControladorJuego::GolesParaGanar, 1, "GolesParaGanarLocalUI"},
        Paso{"SumarBolasLocalBtn", 1, &ControladorJuego::NumeroBolas, 6, "NumeroBolasUI"},
        Paso{"SumarBolasLocalBtn", 6, &ControladorJuego::NumeroBolas, 7, "NumeroBolasUI"},
        Paso{"RestarBolasLocalBtn", 1, &ControladorJuego::NumeroBolas, 4, "NumeroBolasUI"},
        Paso{"RestarBolasLocalBtn", 6, &ControladorJuego::NumeroBolas, 3, "NumeroBolasUI"},
        Paso{"ColorSiguienteP1LocalBtn", 2, &ControladorJuego::ColorP1, 2, nullptr},
        Paso{"ColorSiguienteP1LocalBtn", 20, &ControladorJuego::ColorP1, -1, nullptr},
        Paso{"ColorAnteriorP1LocalBtn", 3, &ControladorJuego::ColorP1, 0, nullptr},
        Paso{"ColorSiguienteP2LocalBtn", 20, &ControladorJuego::ColorP2, -1, nullptr},
        Paso{"ColorAnteriorP2LocalBtn", 3, &ControladorJuego::ColorP2, 0, nullptr},
        Paso{"EstadioSiguienteLocalBtn", 1, &ControladorJuego::EstadioIndex, 1, nullptr},
        Paso{"EstadioSiguienteLocalBtn", 5, &ControladorJuego::EstadioIndex, 2, nullptr},
        Paso{"EstadioAnteriorLocalBtn", 2, &ControladorJuego::EstadioIndex, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.boton) + "x" + std::to_string(info.param.veces); });

TEST_F(Menu, SwatchesAndStadiumPictureFollowTheSettings) {
    Abrir();
    Click("LocalBtn");
    // Two presses take player 1 from colour 0 to 2, while player 2 is left at its starting colour
    // 1. Different expected values show that the swatches are not mixed up.
    Click("ColorSiguienteP1LocalBtn");
    Click("ColorSiguienteP1LocalBtn");
    Click("EstadioSiguienteLocalBtn");
    const ControladorJuego& c = juego();
    ASSERT_NE(Imagen("ColorBolasP1"), nullptr);
    EXPECT_EQ(Imagen("ColorBolasP1")->picture(), c.ColoresSprites[2]);
    EXPECT_EQ(Imagen("ColorBolasP1")->color(), c.ColoresList[2].color);
    EXPECT_EQ(Imagen("ColorBolasP2")->color(), c.ColoresList[1].color);
    EXPECT_EQ(Imagen("ImagenEstadio")->picture(), juego().ImgEstadioList[1]);
    // The menu holds its own copies of the indices, and they have to move together with the
    // controller's.
    EXPECT_EQ(menu().ColorP1Index, 2);
    EXPECT_EQ(menu().EstadioIndex, 1);
}

// With four colours, stepping forward from the last index leaves it there; back from 0 leaves 0.
TEST_F(Menu, ColourIndexStopsAtTheLastAndTheFirstEntry) {
    Abrir();
    // Only this list is shortened, so stopping at 3 shows that the bound comes from its current
    // size and not from a fixed number or the other colour lists.
    juego().ColoresList.resize(4);
    // Both copies of the index are set, since the menu and the controller each hold one and the
    // test bypasses the buttons that keep them equal.
    juego().ColorP1 = menu().ColorP1Index = 3;
    menu().ColorSiguienteP1();
    EXPECT_EQ(juego().ColorP1, 3);
    EXPECT_EQ(menu().ColorP1Index, 3);
    juego().ColorP2 = menu().ColorP2Index = 0;
    menu().ColorAnteriorP2();
    EXPECT_EQ(juego().ColorP2, 0);
    EXPECT_EQ(menu().ColorP2Index, 0);
}

// Both players may take the same colour; player 2's swatch is then striped, and so are player 2's balls
// in the match (and only player 2's).
TEST_F(Menu, SameColourForBothPlayersGivesPlayerTwoStripedBalls) {
    Abrir();
    Click("LocalBtn");
    Click("ColorSiguienteP1LocalBtn");  // 0 -> 1, player 2's colour
    EXPECT_EQ(juego().ColorP1, juego().ColorP2);
    ASSERT_TRUE(Visible("ColorBolasP2Banda")) << "player 2's swatch shows the band of a striped ball";
    EXPECT_EQ(Imagen("ColorBolasP2Banda")->color(), juego().ColoresList[1].color);
    EXPECT_EQ(Imagen("ColorBolasP1")->color(), juego().ColoresList[1].color);
    // 1 -> 2: the colours differ again, so the band must go while player 2's own colour stays.
    Click("ColorSiguienteP1LocalBtn");
    EXPECT_FALSE(Visible("ColorBolasP2Banda"));
    EXPECT_EQ(Imagen("ColorBolasP2")->color(), juego().ColoresList[1].color);
    // 2 -> 1: the match has to start with equal colours for the stripes to appear.
    Click("ColorAnteriorP1LocalBtn");
    Click("JugarLocalBtn");
    // The toss takes 8 seconds; the extra 0.1 leaves frames for the scene load to finish.
    w.AdvanceSeconds(8.1);
    ASSERT_EQ(w.sceneIndex(), 3);
    auto& c = *w.Find("ControladorPartido")->GetComponent<ControladorPartidoEntrenamiento>();
    // Indexed by player number, 1 or 2; slot 0 is unused.
    int rayadas[3] = {0, 0, 0}, total[3] = {0, 0, 0};
    for (GameObject* b : w.FindObjectsWithTag("Bola")) {
        // Ownership is decided by comparing controllers: a ball not held by player 1's counts as
        // player 2's.
        const int owner = b->GetComponent<BolaEntrenamiento>()->playerCtrl == c.player1.get() ? 1 : 2;
        const MeshRenderer* r = b->GetComponentInChildren<MeshRenderer>(true);
        ++total[owner];
        // With the colour the same for both players, the texture is what tells their balls apart.
        if (r->material().mainTexture == "striped") ++rayadas[owner];
        EXPECT_EQ(r->material().color, juego().ColoresList[1].color);
    }
    // The totals matter as much as the stripes: with no balls found, rayadas[2] == total[2] would
    // hold as 0 == 0. Five each is the default NumeroBolas.
    EXPECT_EQ(total[1], 5);
    EXPECT_EQ(rayadas[1], 0);
    EXPECT_EQ(rayadas[2], total[2]);
    EXPECT_EQ(total[2], 5);
}

TEST_F(Menu, NameFieldsWriteTheNamesAndAnEmptyFieldGivesTheDefault) {
    Abrir();
    Click("LocalBtn");
    // Typing appends to the field, yet the result is "Ana" and not "Player 1Ana", so the default
    // name is not part of the field's text.
    Type("NombreP1Local", "Ana");
    Type("NombreP2Local", "Beto");
    EXPECT_EQ(juego().NombrePlayer1, "Ana");
    EXPECT_EQ(juego().NombrePlayer2, "Beto");
    Type("NombreP2Local", "José Ñandú");  // appended to "Beto"
    EXPECT_EQ(juego().NombrePlayer2, "BetoJosé Ñandú");
    auto* campo = w.Find("NombreP1Local")->GetComponent<InputField>();
    // Set directly because typing would append. A name of spaces alone counts as empty and gives
    // back the default.
    campo->SetText("   ");
    EXPECT_EQ(juego().NombrePlayer1, "Player 1");
    // The single-player panel shows the same first name.
    juego().NombrePlayer1 = "Ana";
    // The name was just written to the controller and not to a field, so finding it in the other
    // panel shows that the panel reads the controller.
    Click("AtrasLocalBtn");
    Click("UnJugadorBtn");
    EXPECT_EQ(w.Find("NombreP1UnJugador")->GetComponent<InputField>()->text(), "Ana");
}

struct Toss {
    const char* boton;  // opens the set-up panel
    const char* jugar;  // starts the toss
    const char* panel;  // hidden by the toss
    // Chooses the expected second name, "Beto" or "Player IA", and the scene that follows, 3 or 2.
    bool local;
};

class CoinToss : public Menu, public ::testing::WithParamInterface<Toss> {};

// The toss names the two players (the computer is "Player IA"), hides the set-up panel, shows the coin,
// and loads the mode's scene 8 seconds later. Both outcomes come up over a few seeds.
TEST_P(CoinToss, NamesBothSidesAndStartsTheModeEightSecondsLater) {
    const Toss& t = GetParam();
    // Indexed by the winner, 1 or 2; slot 0 is unused.
    bool visto[3] = {false, false, false};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the scene loads and the toss, so each round's winner is repeatable. The
        // world is reused: the first round builds the content, and later rounds return to scene 0
        // from the mode's scene.
        w.random().Seed(seed);
        if (seed == 1) {
            Abrir();
            EscenaDos(w);
        } else {
            Cargar(0);
        }
        Click(t.boton);
        // Written again in each round because the controller survives scene loads. In
        // single-player, "Beto" is set on purpose to show that the labels use "Player IA" instead.
        juego().NombrePlayer1 = "Ana";
        juego().NombrePlayer2 = "Beto";
        Click(t.jugar);
        const int g = juego().PlayerGanador;
        // Must stop the test on failure, since g indexes visto on the next line.
        ASSERT_TRUE(g == 1 || g == 2) << g;
        visto[g] = true;
        const std::string segundo = t.local ? "Beto" : "Player IA";
        EXPECT_EQ(Texto("PlayerGanador"), g == 1 ? "Ana" : segundo);
        EXPECT_EQ(Texto("PlayerPerdedor"), g == 1 ? segundo : "Ana");
        EXPECT_TRUE(Visible("MonedaGO"));
        EXPECT_FALSE(Visible(t.panel));
        // Click has already advanced 0.02 s, so this reaches 7.82 s, just short of the 8; the
        // further 0.3 s passes it at 8.12.
        w.AdvanceSeconds(7.8);
        EXPECT_EQ(w.sceneIndex(), 0) << "the toss lasts 8 seconds";
        w.AdvanceSeconds(0.3);
        EXPECT_EQ(w.sceneIndex(), t.local ? 3 : 2);
        EXPECT_FALSE(juego().CargarPartida);
    }
    EXPECT_TRUE(visto[1] && visto[2]);
}

// Under the coin the seconds left count down from 8 to 1 in the interface language, and the mode's
// scene follows the last one.
TEST_P(CoinToss, CountsTheSecondsDownToTheMatch) {
    const Toss& t = GetParam();
    Abrir("Ingles");
    EscenaDos(w);
    Click(t.boton);
    Click(t.jugar);
    for (int s = 8; s >= 1; --s) {
        EXPECT_EQ(Texto("CuentaSorteo"), "The match starts in " + std::to_string(s) + " s…");
        EXPECT_EQ(w.sceneIndex(), 0);
        w.AdvanceSeconds(1.0);
    }
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(w.sceneIndex(), t.local ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, CoinToss,
    ::testing::Values(Toss{"LocalBtn", "JugarLocalBtn", "MenuModoLocal", true},
                      Toss{"UnJugadorBtn", "JugarUnJugadorBtn", "MenuModoUnJugador", false}),
    [](const auto& info) { return std::string(info.param.local ? "Local" : "UnJugador"); });

TEST_F(Menu, ResumeButtonsAreOfferedOnlyForASavedRecord) {
    Abrir();
    EXPECT_FALSE(Visible("CargarModoLocalBtn"));
    EXPECT_FALSE(Visible("CargarModoUnJugadorBtn"));
    // The key's presence makes the record, not its value. It is stored while the menu is open, so
    // the scene must be loaded again before the button can appear.
    prefs.SetInt(claves::kBolasP1Local, 0);  // a record, even with no ball left
    Cargar(0);
    EXPECT_TRUE(Visible("CargarModoLocalBtn"));
    EXPECT_FALSE(Visible("CargarModoUnJugadorBtn"));
    prefs.SetInt(claves::kBolasHumanoUnJugador, 3);
    Cargar(0);
    EXPECT_TRUE(Visible("CargarModoUnJugadorBtn"));
}

TEST_F(Menu, ResumeLocalReadsTheRecordAndTheMenuClearsTheFlagAfterwards) {
    // The values differ from the defaults (4 goals against 3, 3 balls against 5), so a resume that
    // ignored the record would show. They are stored before Abrir so that the first menu load
    // already offers the button.
    prefs.SetString(claves::kNombrePlayer1Local, "Ana");
    prefs.SetString(claves::kNombrePlayer2Local, "Beto");
    prefs.SetInt(claves::kGolesParaGanarLocal, 4);
    prefs.SetInt(claves::kNumeroBolasLocal, 3);
    prefs.SetInt(claves::kColorP1Local, 2);
    prefs.SetInt(claves::kColorP2Local, 2);
    prefs.SetInt(claves::kEstadioIndexLocal, 1);
    // These are the balls left on the table, separate from the 3 configured above: one for player
    // 1 and none for player 2, which gives the single "Bola" expected in the match.
    prefs.SetInt(claves::kBolasP1Local, 1);
    prefs.SetFloat(claves::ClaveBola(claves::kPrefijoBolaP1Local, 0, 'x'), -2.f);
    prefs.SetInt(claves::kBolasP2Local, 0);
    Abrir();
    Click("CargarModoLocalBtn");
    // A tenth of a second is far less than the 8 of a toss, so reaching scene 3 here means none
    // was run.
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(w.sceneIndex(), 3) << "no toss before a resumed match";
    EXPECT_TRUE(juego().CargarPartida);
    EXPECT_EQ(juego().NombrePlayer1, "Ana");
    EXPECT_EQ(juego().GolesParaGanar, 4);
    EXPECT_EQ(w.FindObjectsWithTag("Bola").size(), 1u);
    // Returning to the menu clears only the resume flag; the names read from the record stay in
    // the controller.
    Cargar(0);
    EXPECT_FALSE(juego().CargarPartida);
    EXPECT_EQ(juego().NombrePlayer2, "Beto");
}

TEST_F(Menu, ResumeSinglePlayerSetsTheFlagAndLoadsSceneTwo) {
    prefs.SetInt(claves::kBolasHumanoUnJugador, 2);
    prefs.SetInt(claves::kGolesParaGanarUnJugador, 2);
    Abrir();
    EscenaDos(w);
    // Set before resuming, so that a resume which overwrote or cleared the second name would be
    // noticed.
    juego().NombrePlayer2 = "Beto";
    Click("CargarModoUnJugadorBtn");
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(w.sceneIndex(), 2);
    EXPECT_TRUE(juego().CargarPartida);
    EXPECT_EQ(juego().GolesParaGanar, 2);
    EXPECT_EQ(juego().NombrePlayer2, "Beto") << "the single-player record has no second name";
}

// Back from a match: the same game controller with every setting, the resume flag cleared, and the
// set-up panel showing the settings in force.
TEST_F(Menu, ComingBackFromAMatchKeepsEverySetting) {
    Abrir();
    // The address is kept to prove that the same object comes back, not a new one with equal
    // values.
    ControladorJuego* antes = &juego();
    Click("LocalBtn");
    Type("NombreP1Local", "Ana");
    // This and the next three presses move settings off their defaults: goals 3 -> 4, balls 5 ->
    // 4, player 2's colour 1 -> 2, stadium 0 -> 1. A controller rebuilt from the template would
    // fail the checks below.
    Click("SumarGolesLocalBtn");
    Click("RestarBolasLocalBtn");
    Click("ColorSiguienteP2LocalBtn");
    Click("EstadioSiguienteLocalBtn");
    Click("JugarLocalBtn");
    w.AdvanceSeconds(8.1);
    ASSERT_EQ(w.sceneIndex(), 3);
    juego().CargarPartida = true;  // as a resumed match would leave it
    w.AdvanceSeconds(4.1);         // the match's screen blocker
    Click("PausaBtn");
    Click("SalirBtn");
    Click("ConfirmarSalirBtn");  // leaving asks first
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(w.sceneIndex(), 0);
    // Scene 0 creates a controller when there is none; coming back must not leave a second beside
    // the survivor.
    EXPECT_EQ(Controladores(), 1u);
    EXPECT_EQ(&juego(), antes);
    EXPECT_FALSE(juego().CargarPartida);
    EXPECT_EQ(juego().NombrePlayer1, "Ana");
    EXPECT_EQ(juego().GolesParaGanar, 4);
    EXPECT_EQ(juego().NumeroBolas, 4);
    EXPECT_EQ(juego().ColorP2, 2);
    EXPECT_EQ(juego().EstadioIndex, 1);
    // The menu was rebuilt with the scene, so its own indices must have been taken from the
    // controller. Left at their starting values, the next press would step from the wrong colour.
    EXPECT_EQ(menu().ColorP2Index, 2);
    EXPECT_EQ(menu().EstadioIndex, 1);
    Click("LocalBtn");
    EXPECT_EQ(Texto("GolesParaGanarLocalUI"), "4");
    EXPECT_EQ(Texto("NumeroBolasUI"), "4");
    EXPECT_EQ(Imagen("ImagenEstadio")->picture(), juego().ImgEstadioList[1]);
    EXPECT_EQ(w.Find("NombreP1Local")->GetComponent<InputField>()->text(), "Ana");
    // The stepper goes on from the kept value.
    Click("ColorSiguienteP2LocalBtn");
    EXPECT_EQ(juego().ColorP2, 3);
}

// Settings that a stored record brought in outside the menu's ranges are brought back into them.
TEST_F(Menu, SettingsOutsideTheListsAreKeptInRange) {
    Abrir();
    juego().ColorP1 = 42;
    juego().ColorP2 = -3;
    juego().EstadioIndex = 9;
    juego().GolesParaGanar = 12;
    juego().NumeroBolas = 0;
    // Loading the menu pulls the values in to the nearest end: 42 to the last colour, -3 to 0,
    // stadium 9 to 2, 12 goals to 5 and 0 balls to 3.
    Cargar(0);
    EXPECT_EQ(juego().ColorP1, int(juego().ColoresList.size()) - 1);
    EXPECT_EQ(juego().ColorP2, 0);
    EXPECT_EQ(juego().EstadioIndex, 2);
    EXPECT_EQ(juego().GolesParaGanar, 5);
    EXPECT_EQ(juego().NumeroBolas, 3);
    menu().ColorSiguienteP1();
    EXPECT_EQ(juego().ColorP1, int(juego().ColoresList.size()) - 1);
}

// The toss is one-way: pressing again while the coin spins starts nothing new.
TEST_F(Menu, ASecondTossWhileTheCoinSpinsChangesNothing) {
    Abrir();
    Click("LocalBtn");
    Click("JugarLocalBtn");
    const int ganador = juego().PlayerGanador;
    const std::string label = Texto("PlayerGanador");
    // Called directly because the toss has hidden the panel with the button. Several calls make it
    // likely that a new draw, if one happened, would change the winner at least once.
    for (int i = 0; i < 6; ++i) menu().ModoLocal();
    // The other mode would lead to scene 2, so ending in scene 3 shows that the first toss
    // decided.
    menu().ModoUnJugador();
    EXPECT_EQ(juego().PlayerGanador, ganador);
    EXPECT_EQ(Texto("PlayerGanador"), label);
    w.AdvanceSeconds(8.1);
    EXPECT_EQ(w.sceneIndex(), 3);
}

// A link button and the dotted settings key that holds its address.
struct Enlace {
    const char* boton;
    const char* clave;
};

class Links : public Menu, public ::testing::WithParamInterface<Enlace> {
  protected:
    void TearDown() override { std::filesystem::remove(archivo_); }
    // The process id keeps test processes running at the same time from sharing the file.
    std::filesystem::path archivo_ =
        std::filesystem::temp_directory_path() / ("tacogol-links-" + std::to_string(::getpid()) + ".json");
};

// Each link opens the address of its setting through the platform's opener, whatever that address is.
TEST_P(Links, OpenTheAddressOfTheirSetting) {
    const Enlace& e = GetParam();
    // Drops the "links." prefix, since the file nests the key inside a "links" object:
    // "links.privacy" becomes "privacy".
    const std::string k = std::string(e.clave).substr(std::string("links.").size());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(archivo_) << "{\"links\": {\"" << k << "\": \"https://example.org/tacogol/" << k << "\"}}";
    const Settings settings = Settings::FromFile(archivo_);
    // Must come before Abrir, which would otherwise install the settings without advertisements.
    // Only the address is handed over, so settings has to stay alive while the menu uses it.
    ConAjustes(settings);
    Abrir();
    std::string abierto;
    Services::Of(w).SetHeadless(false);
    // The opener records the address instead of leaving the test. It captures abierto by
    // reference, so the clicks must happen within this scope.
    Services::Of(w).SetLinkOpener([&abierto](std::string_view url) {
        abierto = url;
        return true;
    });
    // Some link buttons sit in a panel that is closed at first; RedesBtn opens it when the button
    // is not yet visible.
    if (!Visible(e.boton)) Click("RedesBtn");
    Click(e.boton);
    EXPECT_EQ(abierto, "https://example.org/tacogol/" + k);
    // Looking the address up by its full dotted key confirms that the menu and the settings agree
    // on it.
    EXPECT_EQ(abierto, settings.GetString(e.clave));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, Links,
    ::testing::Values(Enlace{"PrivacidadBtn", "links.privacy"}, Enlace{"WebBtn", "links.web"},
                      Enlace{"FacebookBtn", "links.facebook"}, Enlace{"InstagramBtn", "links.instagram"},
                      Enlace{"TwitterBtn", "links.twitter"}, Enlace{"YoutubeBtn", "links.youtube"},
                      Enlace{"TikTokBtn", "links.tiktok"}, Enlace{"SteamBtn", "links.steam"}),
    [](const auto& info) { return std::string(info.param.boton); });

// Counts how often clip was played since the record was last cleared.
size_t Veces(World& w, const char* clip) {
    size_t n = 0;
    for (const auto& p : w.GetSystem<AudioSystem>().played()) n += p.clip == clip;
    return n;
}

TEST_F(Menu, ButtonsClickAndTheTossPlaysTheCoin) {
    Abrir();
    // Drops sounds recorded while the menu opened, so the counts below come from the presses
    // alone.
    w.GetSystem<AudioSystem>().ClearPlayed();
    Click("LocalBtn");
    EXPECT_TRUE(Visible("MenuModoLocal"));
    EXPECT_FALSE(Visible("MenuPrincipal"));
    Click("SumarGolesLocalBtn");
    Click("AtrasLocalBtn");
    EXPECT_TRUE(Visible("MenuPrincipal"));
    // One for each press so far: LocalBtn, SumarGolesLocalBtn and AtrasLocalBtn.
    EXPECT_EQ(Veces(w, "Click"), 3u);
    Click("LocalBtn");
    Click("JugarLocalBtn");
    // The count runs on from 3: the two presses above make it 5. The toss button therefore clicks
    // as well as starting the coin's own sound.
    EXPECT_EQ(Veces(w, "Click"), 5u);
    EXPECT_EQ(Veces(w, "Moneda"), 1u);
}

// Each level button of the single-player panel sets the computer's level, the expert's included, and is
// the only one lit.
TEST_F(Menu, EachLevelButtonChoosesItsLevelAndLightsAlone) {
    Abrir();
    Click("UnJugadorBtn");
    const std::pair<const char*, NivelUnJugador> botones[] = {
        {"NivelExpertoUnJugadorBtn", NivelUnJugador::Experto},
        {"NivelFacilUnJugadorBtn", NivelUnJugador::Facil},
        {"NivelDificilUnJugadorBtn", NivelUnJugador::Dificil},
        {"NivelNormalUnJugadorBtn", NivelUnJugador::Normal}};
    for (const auto& [boton, nivel] : botones) {
        Click(boton);
        EXPECT_EQ(juego().Nivel, nivel) << boton;
        const Color lit = Imagen(boton)->color();
        for (const auto& [otro, n] : botones)
            if (otro != boton) {
                EXPECT_NE(Imagen(otro)->color(), lit) << boton << " and " << otro << " both lit";
            }
    }
}

}  // namespace
}  // namespace tg::test

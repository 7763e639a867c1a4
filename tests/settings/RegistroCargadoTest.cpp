// A saved match whose record was damaged or edited resumes as a match the game can play: scores up to
// one short of the goals to win, every ball on the pitch, names no longer than the menu's name fields,
// and the record can be saved again. Both offline modes, through their real scenes.
#include <climits>

#include "../match/PartidoLocal.h"
#include "../solo/PartidoSolo.h"
#include "local/GuardarModoLocal.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroCargado.h"
#include "settings/RegistroPartido.h"
#include "solo/GuardarModoUnJugador.h"

namespace tg::test {
namespace {

constexpr float kMedioLargo = 4.f - 0.16f;  // the pitch inside its cushions, for a ball's centre
constexpr float kMedioAncho = 2.5f - 0.16f;

// 200 two-byte letters, then what the menu's field would have kept of them.
const std::string kNombreLargo = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "\xc3\x81";  // Á
    return s;
}();
const std::string kNombreCortado = kNombreLargo.substr(0, 2 * cargado::kLargoMaximoNombre);

// A side's hostile part of a record: a score far beyond the goals to win and balls far off the table
// (and one where it belongs).
void Plantar(RecordWriter& w, const char* goles, int valorGoles, const char* cuenta, const char* prefijo) {
    w.SetInt(goles, valorGoles);
    const std::pair<float, float> sitios[] = {{3.4e38f, -3.4e38f}, {50.f, -50.f}, {-1.f, 0.5f}};
    w.SetInt(cuenta, 3);
    for (int i = 0; i < 3; ++i) {
        w.SetFloat(claves::ClaveBola(prefijo, i, 'x'), sitios[i].first);
        w.SetFloat(claves::ClaveBola(prefijo, i, 'z'), sitios[i].second);
    }
}

// Every ball of the scene is on the pitch at height 0 and, once play has run for a while, still there.
void BolasEnLaMesa(World& w, size_t esperadas) {
    const std::vector<GameObject*> bolas = w.FindObjectsWithTag("Bola");
    ASSERT_EQ(bolas.size(), esperadas);
    for (GameObject* b : bolas) {
        const Vec3 p = b->localPosition();
        EXPECT_LE(std::abs(p.x), kMedioLargo) << p.x;
        EXPECT_LE(std::abs(p.z), kMedioAncho) << p.z;
        EXPECT_EQ(p.y, 0.f);
    }
    w.AdvanceSeconds(7.0);  // play has started 5 s after the scene
    for (GameObject* b : w.FindObjectsWithTag("Bola")) EXPECT_GT(b->position().y, -0.5f) << "fell off";
}

TEST_F(PartidoLocal, DamagedRecordResumesWithinTheMatchAndSavesAgain) {
    Abrir(3, 3);
    prefs.WriteRecord([](RecordWriter& w) {
        w.SetString(claves::kNombrePlayer1Local, kNombreLargo);
        w.SetString(claves::kNombrePlayer2Local, "Beto");
        w.SetInt(claves::kGolesParaGanarLocal, 3);
        Plantar(w, claves::kGolesP1Local, INT_MAX, claves::kBolasP1Local, claves::kPrefijoBolaP1Local);
        Plantar(w, claves::kGolesP2Local, INT_MIN, claves::kBolasP2Local, claves::kPrefijoBolaP2Local);
    });
    juego->CargarModoLocal();
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(w.sceneIndex(), 3);
    EXPECT_EQ(juego->NombrePlayer1, kNombreCortado);
    EXPECT_EQ(p(1).GolesActuales, 2);
    EXPECT_EQ(p(2).GolesActuales, 0);
    BolasEnLaMesa(w, 6);

    Guardar();
    EXPECT_EQ(lineas().back(), "Datos Guardados");
    EXPECT_EQ(prefs.GetString(claves::kNombrePlayer1Local), kNombreCortado);
}

TEST(RegistroCargadoSolo, DamagedRecordResumesWithinTheMatchAndSavesAgain) {
    MundoSolo m;
    m.Abrir(3, 3);
    m.prefs.WriteRecord([](RecordWriter& w) {
        w.SetString(claves::kNombrePlayer1UnJugador, kNombreLargo);
        w.SetInt(claves::kGolesParaGanarUnJugador, 2);
        Plantar(w, claves::kGolesHumanoUnJugador, INT_MIN + 1, claves::kBolasHumanoUnJugador,
                claves::kPrefijoBolaHumanoUnJugador);
        Plantar(w, claves::kGolesBotUnJugador, INT_MAX - 1, claves::kBolasBotUnJugador,
                claves::kPrefijoBolaBotUnJugador);
    });
    m.juego->CargarModoUnjugador();
    m.w.AdvanceSeconds(0.1);
    ASSERT_EQ(m.w.sceneIndex(), 2);
    EXPECT_EQ(m.juego->NombrePlayer1, kNombreCortado);
    EXPECT_EQ(m.humano().GolesActuales, 0);
    EXPECT_EQ(m.bot().GolesActuales, 1);
    BolasEnLaMesa(m.w, 6);

    m.w.Find("ControladorPartido")->GetComponent<GuardarModoUnJugador>()->GuardarDatos();
    EXPECT_EQ(m.lineas().back(), "Datos Guardados");
}

// Saved scores against the goals to win: a resumed match is always one that is still being played, so
// a score saved at the target resumes one short of it. Then a judgement with no goal ends nothing, and
// the next goal ends the match at the target, never past it.
struct Marcador {
    const char* name;
    int golesParaGanar;
    int guardados[2];  // the scores in the record
    int reanudados[2];
};

const Marcador kMarcadores[] = {
    {"both_at_the_target", 3, {3, 3}, {2, 2}},
    {"one_at_a_target_of_one", 1, {1, 0}, {0, 0}},
    {"beyond_the_target", 2, {0, 9}, {0, 1}},
    {"below_the_target", 3, {2, 1}, {2, 1}},
};

// The record of a match with these scores and two balls a side, side 1 to move.
void GuardarMarcador(PreferencesStore& prefs, const claves::ClavesRegistro& k, const char* clavePara,
                     const Marcador& m) {
    RegistroPartido r;
    r.lados[0] = {m.guardados[0], {{-1.5f, 0.f}, {-2.f, -1.8f}}};
    r.lados[1] = {m.guardados[1], {{2.f, 1.8f}, {3.f, -1.8f}}};
    prefs.WriteRecord([&](RecordWriter& w) {
        w.SetInt(clavePara, m.golesParaGanar);
        EscribirRegistro(w, k, r);
    });
}

// Side 2 scores in the goal it attacks (goal 1, at -x) during its shot: the match ends there when that
// goal reaches the target.
void GolDelLado2(World& w, GameObject& futbol) {
    futbol.SetPosition({-4.3f, 0.f, 0.f});
    futbol.GetComponent<Body>()->Halt();
    w.AdvanceSeconds(0.1);
}

bool Termina(const Marcador& m) {
    return m.reanudados[1] + 1 >= m.golesParaGanar;
}

class MarcadorLocal : public PartidoLocal, public ::testing::WithParamInterface<Marcador> {};

TEST_P(MarcadorLocal, AResumedScoreIsBelowTheGoalsToWin) {
    const Marcador& m = GetParam();
    Abrir(3, 3);
    GuardarMarcador(prefs, claves::kRegistroLocal, claves::kGolesParaGanarLocal, m);
    juego->CargarModoLocal();
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(w.sceneIndex(), 3);
    EXPECT_EQ(p(1).GolesActuales, m.reanudados[0]);
    EXPECT_EQ(p(2).GolesActuales, m.reanudados[1]);
    w.AdvanceSeconds(5.1);
    ASSERT_TRUE(c().BolasPosicionadas);
    ASSERT_EQ(c().playerActivo.get(), &p(1));
    Tirar({-1.5f, 0.f, 0.f}, {-3.f, 0.f, 2.f}, 4.f);  // a feeble shot that misses the football
    w.AdvanceSeconds(6.1);
    EXPECT_FALSE(c().partidoTerminado()) << "a judgement with no goal ends nothing";
    w.AdvanceSeconds(2.1);
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    Tirar(p(2).BolaSeleccionada->position(), {3.5f, 0.f, 2.f}, 4.f);
    GolDelLado2(w, *c().BolaFutbol);
    EXPECT_EQ(c().partidoTerminado(), Termina(m));
    EXPECT_EQ(p(2).GolesActuales, m.reanudados[1] + 1);
    EXPECT_LE(p(2).GolesActuales, m.golesParaGanar);
}

INSTANTIATE_TEST_SUITE_P(Registro, MarcadorLocal, ::testing::ValuesIn(kMarcadores),
                         [](const auto& info) { return std::string(info.param.name); });

class MarcadorSolo : public ::testing::TestWithParam<Marcador> {};

TEST_P(MarcadorSolo, AResumedScoreIsBelowTheGoalsToWin) {
    const Marcador& g = GetParam();
    MundoSolo m;
    m.Abrir(3, 3);
    GuardarMarcador(m.prefs, claves::kRegistroUnJugador, claves::kGolesParaGanarUnJugador, g);
    m.juego->CargarModoUnjugador();
    m.w.AdvanceSeconds(0.1);
    ASSERT_EQ(m.w.sceneIndex(), 2);
    EXPECT_EQ(m.humano().GolesActuales, g.reanudados[0]);
    EXPECT_EQ(m.bot().GolesActuales, g.reanudados[1]);
    m.w.AdvanceSeconds(5.1);
    ASSERT_TRUE(m.TiroListo());
    ASSERT_TRUE(m.Tirar({-3.f, 0.f, 2.f}, 4.f));  // a feeble shot that misses the football
    m.w.AdvanceSeconds(6.1);
    EXPECT_FALSE(m.c().partidoTerminado()) << "a judgement with no goal ends nothing";
    m.w.AdvanceSeconds(2.0 + PlayerBot::kEsperaGolpe + 0.1);  // the computer's turn, and its strike
    ASSERT_TRUE(m.BotActivo());
    GolDelLado2(m.w, *m.c().BolaFutbol);
    EXPECT_EQ(m.c().partidoTerminado(), Termina(g));
    EXPECT_EQ(m.bot().GolesActuales, g.reanudados[1] + 1);
    EXPECT_LE(m.bot().GolesActuales, g.golesParaGanar);
}

INSTANTIATE_TEST_SUITE_P(Registro, MarcadorSolo, ::testing::ValuesIn(kMarcadores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tg::test

// The computer's levels on the real single-player scene, headless on virtual time: the level kept in the
// single-player record, the thinking levels' placement and shot (the expert's the best of what it
// tried, struck as it was simulated; the hard and normal levels' strayed a little from their choice;
// the same whatever the number of threads), and the easy level's aim.
#include <glm/geometric.hpp>

#include "NivelesSolo.h"
#include "TiroSimulado.h"
#include "match/MedidasMesa.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "settings/ClavesGuardado.h"
#include "solo/GuardarModoUnJugador.h"

namespace tg::test {
namespace {

void Nivel(MundoSolo& m, NivelUnJugador n, int bolas = 3) {
    m.Abrir(bolas, 3, true, false, [n](ControladorJuego& j) { j.Nivel = n; });
}

TEST(NivelSolo, ElRegistroGuardaElNivelYLoDesconocidoEsNormal) {
    for (NivelUnJugador n :
         {NivelUnJugador::Normal, NivelUnJugador::Dificil, NivelUnJugador::Facil, NivelUnJugador::Experto}) {
        MundoSolo m(3);
        Nivel(m, n);
        m.w.Find("ControladorPartido")->GetComponent<GuardarModoUnJugador>()->GuardarDatos();
        EXPECT_EQ(m.prefs.GetInt(claves::kNivelUnJugador, -9), int(n));
    }
    // Resuming reads the level back; a record without it, or with a value that names no level, is Normal.
    struct Caso {
        bool escrito;
        int valor;
        NivelUnJugador leido;
    };
    const Caso casos[] = {{false, 0, NivelUnJugador::Normal}, {true, 0, NivelUnJugador::Normal},
                          {true, 1, NivelUnJugador::Dificil}, {true, 2, NivelUnJugador::Facil},
                          {true, 3, NivelUnJugador::Experto}, {true, 4, NivelUnJugador::Normal},
                          {true, -1, NivelUnJugador::Normal}, {true, 1 << 30, NivelUnJugador::Normal}};
    for (const Caso& c : casos) {
        MundoSolo m(4);
        m.Abrir(3, 3, true, false, [](ControladorJuego& j) { j.Nivel = NivelUnJugador::Facil; });
        if (c.escrito)
            m.prefs.WriteRecord([&](RecordWriter& w) { w.SetInt(claves::kNivelUnJugador, c.valor); });
        m.juego->CargarModoUnjugador();
        EXPECT_EQ(m.juego->Nivel, c.leido) << "stored " << c.valor << (c.escrito ? "" : " (absent)");
    }
}

TEST(NivelSolo, UnPartidoReanudadoConElBotAMoverPiensaSuPrimerTiro) {
    MundoSolo m(8);
    m.Abrir(3, 3);
    m.prefs.WriteRecord([](RecordWriter& w) {
        w.SetInt(claves::kNivelUnJugador, int(NivelUnJugador::Dificil));
        w.SetInt(claves::kPlayerActivoUnJugador, 1);
        w.SetInt(claves::kBolasHumanoUnJugador, 1);
        w.SetFloat(std::string(claves::kPrefijoBolaHumanoUnJugador) + "0x", -2.f);
        w.SetInt(claves::kBolasBotUnJugador, 1);
        w.SetFloat(std::string(claves::kPrefijoBolaBotUnJugador) + "0x", 1.5f);
        w.SetFloat(std::string(claves::kPrefijoBolaBotUnJugador) + "0z", 0.6f);
    });
    m.juego->CargarModoUnjugador();
    m.w.AdvanceSeconds(7.2);  // play starts 5 s in with the computer, which strikes 2 s later
    EXPECT_EQ(m.bot().Nivel, NivelUnJugador::Dificil);
    EXPECT_GE(m.bot().eleccion().indice, 0);
}

TEST(NivelSolo, LaColocacionDificilCumpleLasReglas) {
    // The rule on the table's shapes, side by side.
    struct Caso {
        Vec3 p;
        int lado;
        bool valido;
        const char* por;
    };
    const std::vector<Vec3> otra{{2.5f, 0, 0.f}};
    const Caso casos[] = {
        {{2.5f, 0, 1.f}, 1, true, "free spot of its half"},
        {{-2.5f, 0, 1.f}, 1, false, "the other half"},
        {{-2.5f, 0, 1.f}, 0, true, "side 0's half"},
        {{0.1f, 0, 1.6f}, 1, false, "across the halfway line"},
        {{1.0f, 0, 0.2f}, 1, false, "the centre circle"},
        {{3.9f, 0, 0.f}, 1, false, "the goal end"},
        {{2.f, 0, 2.4f}, 1, false, "the touchline cushion"},
        {{2.5f, 0, 0.25f}, 1, false, "another ball"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ColocacionBot::SitioValido(c.p, c.lado, otra), c.valido) << c.por;

    // Seven balls in a row, either side: every spot valid, the first in front of the goal's middle.
    for (int lado : {0, 1}) {
        std::vector<Vec3> propias;
        for (int i = 0; i < 7; ++i) {
            const auto p = ColocacionBot::Elegir(lado, propias, {Vec3(0.f)});
            ASSERT_TRUE(p) << "ball " << i;
            EXPECT_TRUE(ColocacionBot::SitioValido(*p, lado, propias)) << "ball " << i;
            if (i == 0) {
                EXPECT_LT(std::fabs(p->z), 0.3f);
            }
            propias.push_back(*p);
        }
    }

    // On the real table, the hard computer's spots overlap none of the scene's no-placement zones (the
    // halves aside: the computer keeps to its own) and no other ball.
    MundoSolo m(21);
    Nivel(m, NivelUnJugador::Dificil, 5);
    m.EsperarBloqueo();
    for (const Vec3& at : std::vector<Vec3>(kSitiosHumano.begin(), kSitiosHumano.begin() + 5)) {
        ASSERT_TRUE(m.Colocar(at));
        m.w.AdvanceSeconds(1.1);
    }
    const float r = mesa::kRadioBola;
    for (GameObject* b : m.Bolas(m.bot())) {
        const Vec3 p = b->position();
        const std::string donde = "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
        EXPECT_GT(p.x - r, 0.f) << donde;
        for (GameObject* z : m.w.FindObjectsWithTag("CirculoCollider")) {
            if (z->name() == "Pl1ColliderPosicion" || z->name() == "Pl2ColliderPosicion") continue;
            const Vec3 c = z->position();
            if (auto* esfera = z->GetComponent<SphereCollider>()) {
                EXPECT_GT(glm::distance(Vec3(p.x, 0, p.z), Vec3(c.x, 0, c.z)), esfera->radius() + r)
                    << donde << " in " << z->name();
            } else if (auto* caja = z->GetComponent<BoxCollider>()) {
                const Vec3 h = caja->size() * 0.5f;
                const Vec3 q = glm::clamp(p, c - h, c + h);
                EXPECT_GT(glm::distance(Vec3(p.x, 0, p.z), Vec3(q.x, 0, q.z)), r)
                    << donde << " in " << z->name();
            }
        }
        for (GameObject* o : m.w.FindObjectsWithTag("Bola")) {
            if (o != b) {
                EXPECT_GT(glm::distance(o->position(), p), 2.f * r) << donde;
            }
        }
    }
    EXPECT_TRUE(m.c().BolasPosicionadas);
    // None of the three layouts: the spots are chosen.
    const auto bot = m.Bolas(m.bot());
    ASSERT_FALSE(bot.empty());
    for (int l = 0; l < 3; ++l) EXPECT_GT(glm::distance(bot[0]->position(), LayoutBot(l)[0]), 0.05f);
}

// Plays the human's first shot at the football and lets the computer's turn come.
void HastaTurnoDelBot(MundoSolo& m) {
    m.EsperarBloqueo();
    m.ColocarTodas({{-1.5f, 0, 0.f}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
    for (int i = 0; i < 100 && !m.TiroListo(); ++i) m.w.AdvanceSeconds(0.1);
    ASSERT_TRUE(m.Tirar(m.c().BolaFutbol->position(), 200.f));
    for (int i = 0; i < 200 && !m.BotActivo(); ++i) m.w.AdvanceSeconds(0.1);
    ASSERT_TRUE(m.BotActivo());
}

TEST(NivelSolo, ElExpertoJuegaLoMejorQueProboComoLoSimulo) {
    MundoSolo m(33);
    Nivel(m, NivelUnJugador::Experto);
    m.bot().Presupuesto = 24;
    m.bot().Hilos = 2;
    HastaTurnoDelBot(m);
    m.w.AdvanceSeconds(2.05);  // the strike keeps its 2 s
    const OpcionTiro& o = m.bot().eleccion();
    ASSERT_GE(o.indice, 0);

    // One pass over the same candidates on one thread chooses the same, and nothing it tried was better.
    const SimuladorTiro sim = Simulador(m.bot().semillaPensada());
    const ElectorTiro elector(sim, 24, m.bot().semillaPensada());
    std::vector<OpcionTiro> todas;
    const EstadoMesa& mesa = m.bot().mesaPensada();
    const OpcionTiro una = elector.ElegirEntre(mesa, elector.Candidatos(mesa), &todas);
    EXPECT_EQ(una.indice, o.indice);
    ASSERT_EQ(todas.size(), 24u);
    for (const OpcionTiro& t : todas) EXPECT_LE(o.clase, t.clase) << Describir(t.resultado);

    // The chosen ball was struck along the chosen line, and the football ends where the simulation said.
    GameObject* struck = m.bot().BolaSeleccionada.get();
    ASSERT_TRUE(struck);
    const Vec3 d = glm::normalize(Vec3(o.tiro.direccion.x, 0.f, o.tiro.direccion.z));
    const Vec3 cue = m.w.Find("Palo")->forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(cue.x, 0.f, cue.z)), d), 0.999f);
    m.w.AdvanceSeconds(5.5);
    const Vec3 f = m.c().BolaFutbol->position();
    EXPECT_LT(
        glm::distance(Vec3(f.x, 0.f, f.z), Vec3(o.resultado.futbolFinal.x, 0.f, o.resultado.futbolFinal.z)),
        0.3f)
        << Describir(o.resultado);
}

TEST(NivelSolo, LaMismaSemillaPiensaLoMismoConUnHiloODos) {
    auto jugar = [](int hilos) {
        MundoSolo m(44);
        Nivel(m, NivelUnJugador::Dificil);
        m.bot().Presupuesto = 16;
        m.bot().Hilos = hilos;
        HastaTurnoDelBot(m);
        m.w.AdvanceSeconds(2.05);
        return std::pair(m.bot().eleccion(), m.w.Find("Palo")->forward());
    };
    const auto [a, paloA] = jugar(1);
    const auto [b, paloB] = jugar(2);
    EXPECT_GE(a.indice, 0);
    EXPECT_EQ(a.indice, b.indice);
    EXPECT_EQ(a.tiro.direccion, b.tiro.direccion);
    EXPECT_EQ(a.resultado.futbolFinal, b.resultado.futbolFinal);
    EXPECT_EQ(paloA, paloB) << "the hand strays the same way";
}

// The hard and normal levels strike the shot they chose with a hand that strays, within their bounds,
// the aim about the ball and the force about the chosen one; the expert strikes it exactly.
TEST(NivelSolo, ElDificilYElNormalYerranUnPocoElTiroQueEligieron) {
    struct Caso {
        NivelUnJugador nivel;
        float desvio, pulso;
    };
    const Caso casos[] = {{NivelUnJugador::Normal, PlayerBot::kDesvioNormal, PlayerBot::kPulsoNormal},
                          {NivelUnJugador::Dificil, PlayerBot::kDesvioDificil, PlayerBot::kPulsoDificil},
                          {NivelUnJugador::Experto, 0.f, 0.f}};
    for (const Caso& c : casos) {
        float mayor = 0.f;  // the largest stray of the aim seen
        for (uint64_t seed : {61u, 62u, 63u}) {
            MundoSolo m(seed);
            Nivel(m, c.nivel);
            m.bot().Presupuesto = 16;
            HastaTurnoDelBot(m);
            m.w.AdvanceSeconds(2.05);
            const OpcionTiro& o = m.bot().eleccion();
            ASSERT_GE(o.indice, 0);
            const Vec3 elegida = glm::normalize(Vec3(o.tiro.direccion.x, 0.f, o.tiro.direccion.z));
            const Vec3 cue = m.w.Find("Palo")->forward();
            const float grados = glm::degrees(
                std::acos(std::min(1.f, glm::dot(elegida, glm::normalize(Vec3(cue.x, 0.f, cue.z))))));
            const std::string caso =
                "level " + std::to_string(int(c.nivel)) + ", seed " + std::to_string(seed);
            EXPECT_LE(grados, c.desvio + 0.3f) << caso;
            mayor = std::max(mayor, grados);
            const float fuerza = m.bot().FuerzaDelTiro();
            EXPECT_GE(fuerza, o.tiro.potencia * (1.f - c.pulso) - 0.01f) << caso;
            EXPECT_LE(fuerza, std::min(o.tiro.potencia * (1.f + c.pulso), mesa::kPotenciaMaxima) + 0.01f)
                << caso;
        }
        if (c.desvio > 0.f) {
            EXPECT_GT(mayor, 0.5f) << "level " << int(c.nivel) << ": the hand strays";
        }
    }
}

TEST(NivelSolo, ElFacilApuntaConMenosPulsoYElNormalNo) {
    for (NivelUnJugador n : {NivelUnJugador::Normal, NivelUnJugador::Facil}) {
        MundoSolo m(55);
        Nivel(m, n);
        m.ReglaFija();
        HastaTurnoDelBot(m);
        m.w.AdvanceSeconds(0.5);
        const Vec3 bola = m.bot().BolaSeleccionada->position();
        Vec3 hacia = m.w.Find("PuntoFutbol")->position() - bola;
        hacia.y = 0.f;
        const Vec3 cue = m.w.Find("Palo")->forward();
        const float grados = glm::degrees(std::acos(
            std::min(1.f, glm::dot(glm::normalize(hacia), glm::normalize(Vec3(cue.x, 0.f, cue.z))))));
        if (n == NivelUnJugador::Normal)
            EXPECT_LT(grados, 0.5f);
        else
            EXPECT_LE(grados, PlayerBot::kDesvioFacil + 0.5f);
    }
}

}  // namespace
}  // namespace tg::test

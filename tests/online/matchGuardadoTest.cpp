// Saving an online match on either client and resuming it: the host reads the online record and sends
// the scores and every ball's spot; each client makes its own side's balls there, and side 1 shoots.
#include <functional>

#include "match/MedidasMesa.h"
#include "matchDosMundos.h"
#include "online/GuardarModoOnline.h"
#include "physics/SphereCollider.h"
#include "settings/ClavesModoOnline.h"

namespace tg::test {
namespace {

class Guardado : public DosMundos {
  protected:
    PreferencesStore guardadas = PreferencesStore::InMemory();

    void Guardar(ClienteOnline& k) {
        k.w.Find("ControladorPartido")->GetComponent<GuardarModoOnline>()->GuardarDatos();
    }
    // A new room where the host resumes from `guardadas`, as its menu's resume button does.
    void Reanudar() {
        prefsAnfitrion = &guardadas;
        Conectar();
        a->juego->CargarPartida = true;
        a->juego->LeerAjustes(claves::kAjustesOnline);
        a->juego->PlayerGanador = guardadas.GetInt(claves::kPlayerGanadorOnline, 0);
        Abrir();
        Pasos(5.0);
    }
};

TEST_F(Guardado, TheRecordKeepsTheTossScoresAndEveryBallAndTheHostResumesIt) {
    Conectar();
    prefsAnfitrion = nullptr;
    a->prefs = &guardadas;
    Services::Of(a->w).SetPrefs(a->prefs);
    Abrir();
    ColocarTodas(kColocacion1, kColocacion2);
    a->lado(2).GolesActuales = b->lado(2).GolesActuales = 1;
    Guardar(*a);
    EXPECT_EQ(a->Cuenta("Datos Guardados"), 1u);
    EXPECT_EQ(guardadas.GetInt(claves::kPlayerGanadorOnline, 0), 1);
    EXPECT_EQ(guardadas.GetInt(claves::kGolesP2Online, 0), 1);
    EXPECT_EQ(guardadas.GetInt(claves::kBolasP1Online, 0), 3);
    EXPECT_EQ(guardadas.GetString(claves::kNombrePlayer1Online, ""), a->juego->NombrePlayer1);
    std::vector<Vec3> antes;
    for (GameObject* o : a->w.FindObjectsWithTag("Bola")) antes.push_back(o->position());

    Reanudar();
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "host" : "guest");
        EXPECT_TRUE(k->c().BolasPosicionadas) << "a resumed match skips placement";
        EXPECT_EQ(k->lado(2).GolesActuales, 1);
        EXPECT_EQ(k->Bolas(1).size(), 3u);
        EXPECT_EQ(k->Bolas(2).size(), 3u);
        EXPECT_EQ(k->ladoActivo(), 1) << "side 1 takes the first shot";
        for (GameObject* o : k->w.FindObjectsWithTag("Bola")) {
            float cerca = 1e9f;
            for (Vec3 p : antes) cerca = std::min(cerca, glm::distance(Vec3(p.x, 0.f, p.z), o->position()));
            EXPECT_LT(cerca, 0.05f) << "at a saved spot";
            EXPECT_FALSE(o->GetComponent<SphereCollider>()->isTrigger()) << "solid at once";
        }
    }
    EXPECT_EQ(a->Cuenta("Preparar Tiro"), 1u);
    ExpectAcuerdo("resumed");
    ExpectMismasPosiciones("resumed");
    Tirar({-1.5f, 0, 0}, {0, 0, 0}, 200);
    Pasos(9.0);
    ExpectAcuerdo("after the first resumed shot");
    ExpectMismasPosiciones("after the first resumed shot");
}

TEST_F(Guardado, ADamagedOrMissingRecordStillGivesAPlayableMatch) {
    guardadas.SetInt(claves::kPlayerGanadorOnline, 1);
    guardadas.SetInt(claves::kNumeroBolasOnline, 1 << 30);
    guardadas.SetInt(claves::kGolesParaGanarOnline, -4);
    guardadas.SetInt(claves::kGolesP1Online, 1 << 30);
    guardadas.SetFloat(claves::ClaveBola(claves::kPrefijoBolaP1Online, 0, 'x'), NAN);
    guardadas.SetFloat(claves::ClaveBola(claves::kPrefijoBolaP2Online, 1, 'z'), 1e30f);
    Reanudar();
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_FALSE(k->c().partidoTerminado());
        EXPECT_LT(k->lado(1).GolesActuales, k->c().GolesParaGanar);
        EXPECT_EQ(k->Bolas(1).size(), size_t(a->juego->NumeroBolas));
        for (GameObject* o : k->w.FindObjectsWithTag("Bola")) {
            // On the table or in a goal: balls restored onto each other (missing spots all read
            // 0.6, 0.6) push apart, but none leaves the table.
            EXPECT_LT(std::abs(o->position().x), 4.6f);
            EXPECT_LT(std::abs(o->position().z), 2.5f);
            EXPECT_GT(o->position().y, -0.5f);
        }
    }
}

// Records whose balls would start on top of one another: each client used to push them apart on its
// own table, and the host and the guest showed them swapped. The host decides every spot and sends it.
struct RegistroJunto {
    const char* nombre;
    int bolas;  // a side
    std::function<void(PreferencesStore&)> escribir;
    bool guardadasQuietas;  // the balls saved clear of the others stay where they were saved
};

void PrintTo(const RegistroJunto& r, std::ostream* os) {
    *os << r.nombre;
}

void GuardarBola(PreferencesStore& p, const char* prefijo, int k, float x, float z) {
    p.SetFloat(claves::ClaveBola(prefijo, k, 'x'), x);
    p.SetFloat(claves::ClaveBola(prefijo, k, 'z'), z);
}

const RegistroJunto kRegistrosJuntos[] = {
    // An ordinary record where each side lost a ball: both missing third balls read the same default.
    {"EachSideLostABall", 3,
     [](PreferencesStore& p) {
         GuardarBola(p, claves::kPrefijoBolaP1Online, 0, -1.5f, 0.f);
         GuardarBola(p, claves::kPrefijoBolaP1Online, 1, -2.f, -1.8f);
         GuardarBola(p, claves::kPrefijoBolaP2Online, 0, 1.5f, 0.8f);
         GuardarBola(p, claves::kPrefijoBolaP2Online, 1, 3.f, -1.8f);
     },
     true},
    {"EveryBallOnOneSpot", 3,
     [](PreferencesStore& p) {
         for (int k = 0; k < 3; ++k)
             for (const char* prefijo : {claves::kPrefijoBolaP1Online, claves::kPrefijoBolaP2Online})
                 GuardarBola(p, prefijo, k, -1.f, 1.f);
     },
     false},
    // Seven a side, none saved: fourteen balls on the default spot, and one side's first on the centre.
    {"AFullTable", 7, [](PreferencesStore& p) { GuardarBola(p, claves::kPrefijoBolaP2Online, 0, 0.f, 0.f); },
     false},
    // Coordinates of another kind read as missing.
    {"WrongKinds", 3,
     [](PreferencesStore& p) {
         for (int k = 0; k < 3; ++k)
             for (const char* prefijo : {claves::kPrefijoBolaP1Online, claves::kPrefijoBolaP2Online}) {
                 p.SetString(claves::ClaveBola(prefijo, k, 'x'), "1.5");
                 p.SetInt(claves::ClaveBola(prefijo, k, 'z'), 1);
             }
     },
     false},
};

class GuardadoJunto : public Guardado, public ::testing::WithParamInterface<RegistroJunto> {};

TEST_P(GuardadoJunto, BothClientsShowTheSameTableBeforeTheFirstShot) {
    const RegistroJunto& caso = GetParam();
    guardadas.SetInt(claves::kPlayerGanadorOnline, 1);
    guardadas.SetInt(claves::kNumeroBolasOnline, caso.bolas);
    guardadas.SetInt(claves::kGolesParaGanarOnline, 3);
    caso.escribir(guardadas);
    Reanudar();
    Pasos(2.0);  // long after the kick-off's whistle: anything pushed apart has come to rest
    ExpectAcuerdo("resumed");
    ExpectMismasPosiciones("resumed");
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "host" : "guest");
        ASSERT_EQ(k->Bolas(1).size(), size_t(caso.bolas));
        ASSERT_EQ(k->Bolas(2).size(), size_t(caso.bolas));
        const std::vector<GameObject*> bolas = k->w.FindObjectsWithTag("Bola");
        for (GameObject* o : bolas) {
            // Each ball rests where the host put it: nothing moved it on either table.
            EXPECT_LT(glm::distance(o->position(), o->GetComponent<Bola>()->PosInicial), 0.005f)
                << o->networkId() << " moved from its kick-off spot";
            EXPECT_GE(glm::distance(o->position(), k->c().BolaFutbol->position()), 2.f * mesa::kRadioBola)
                << o->networkId() << " on the football";
            for (GameObject* otra : bolas) {
                if (otra == o) continue;
                EXPECT_GE(glm::distance(o->position(), otra->position()), 2.f * mesa::kRadioBola)
                    << o->networkId() << " on " << otra->networkId();
            }
        }
        if (caso.guardadasQuietas) {
            for (Vec3 p :
                 {Vec3{-1.5f, 0, 0}, Vec3{-2.f, 0, -1.8f}, Vec3{1.5f, 0, 0.8f}, Vec3{3.f, 0, -1.8f}}) {
                float cerca = 1e9f;
                for (GameObject* o : bolas) cerca = std::min(cerca, glm::distance(o->position(), p));
                EXPECT_LT(cerca, 0.01f) << "a ball saved clear of the others at " << p.x << "," << p.z;
            }
        }
    }
    EXPECT_EQ(a->Cuenta("Preparar Tiro"), 1u) << "side 1 takes the first shot";
}

INSTANTIATE_TEST_SUITE_P(Registros, GuardadoJunto, ::testing::ValuesIn(kRegistrosJuntos),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace tg::test

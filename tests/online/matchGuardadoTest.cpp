// Saving an online match on either client and resuming it: the host reads the online record and sends
// the scores and every ball's spot; each client makes its own side's balls there, and side 1 shoots.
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

}  // namespace
}  // namespace tg::test

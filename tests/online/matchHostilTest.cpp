// What the other client sends is checked before it indexes anything: a hostile or broken peer's calls
// reach the handlers exactly as the service would deliver them, and change nothing they should not.
#include "matchDosMundos.h"
#include "online/EnlaceRed.h"
#include "online/IdentidadesRed.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

class Hostil : public DosMundos {
  protected:
    // Delivers a call to the guest as if the service had relayed it from the host, who plays side 1
    // (the side to move once the scene opens) and owns side 1's balls.
    void Llega(int32_t target, const std::string& method, std::vector<net::NetValue> args) {
        net::NetClient& c = b->red();
        c.objects().Dispatch(c.methods(), target, method, args, {.sender = 1, .host = 1});
    }
};

TEST_F(Hostil, OutOfRangeValuesFromThePeerNeitherCrashNorCorrupt) {
    Conectar();
    Abrir();
    const size_t bolas = b->w.FindObjectsWithTag("Bola").size();
    struct Caso {
        const char* metodo;
        std::vector<net::NetValue> args;
    };
    const std::vector<Caso> casos = {
        {"SetNumBolas", {int32_t(1000000)}},
        {"SetNumBolas", {int32_t(-3)}},
        {"SetDatosBolas", {int32_t(1000000), 1e30f, -1e30f, NAN, INFINITY}},
        {"SetEstadio", {int32_t(-1)}},
        {"SetEstadio", {int32_t(99)}},
        {"SetGolesParaGanar", {int32_t(-7)}},
        {"SetGolesParaGanar", {int32_t(1 << 30)}},
        {"SetGolesActuales", {int32_t(1 << 30), int32_t(-5)}},
        {"SetMaterials", {int32_t(1000), int32_t(-1000)}},
        {"Falta", {int32_t(99999)}},
        {"Falta", {red::kControladorPartido}},
        {"Falta2", {std::string(1 << 20, 'x')}},
        {"EstadoReposo", {int32_t(99999), net::NetVec3{1.f, 2.f, 3.f}}},
        {"EstadoReposo", {red::kBolaFutbol, net::NetVec3{NAN, 0.f, 0.f}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.metodo);
        Llega(red::kControladorPartido, k.metodo, k.args);
        Paso();
        EXPECT_EQ(b->w.FindObjectsWithTag("Bola").size(), bolas) << "no ball made or lost";
        EXPECT_GE(b->c().GolesParaGanar, 0);
        EXPECT_LE(b->c().GolesParaGanar, 5);
        EXPECT_LE(b->lado(1).GolesActuales, b->c().GolesParaGanar);
        EXPECT_GE(b->lado(2).GolesActuales, 0);
        EXPECT_LT(b->w.Find("SilbatoCartelTexto")
                      ? b->w.Find("SilbatoCartelTexto")->GetComponent<Text>()->text().size()
                      : 0u,
                  200u);
        const Vec3 f = b->c().BolaFutbol->position();
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
    }
    // A ball's calls with a side that is not one: the ball keeps its owner.
    GameObject* suya = b->Bolas(1).front();
    Llega(int32_t(suya->networkId()), "EstablecerPlayer", {red::kControladorPartido, true});
    Llega(int32_t(suya->networkId()), "EstablecerPosicion", {net::NetVec3{NAN, 0.f, 0.f}});
    EXPECT_EQ(suya->GetComponent<Bola>()->playerCtrl.get(), &b->lado(1));
    EXPECT_TRUE(std::isfinite(suya->GetComponent<Bola>()->PosInicial.x));
    // The match still plays on (the scores the peer set are the host's to set).
    Colocar(-1.5f, 0.f);
    EXPECT_EQ(a->ladoActivo(), 2);
    EXPECT_EQ(b->ladoActivo(), 2);
}

TEST_F(Hostil, CopiesOfObjectsOtherThanBallsOrBeyondAMatchAreRefused) {
    Conectar();
    Abrir();
    auto* enlace = b->w.Find("ControladorPartido")->GetComponent<EnlaceRed>();
    const size_t antes = b->w.FindObjectsWithTag("Bola").size();
    enlace->OnObjectCreated({.id = 1900, .owner = 1, .templateName = "GameController"});
    enlace->OnObjectCreated({.id = 1901, .owner = 1, .templateName = "Bola", .position = {1e9f, 0.f, 0.f}});
    enlace->OnObjectCreated({.id = 1902, .owner = 2, .templateName = "Bola"});  // in its own name
    for (int i = 0; i < 40; ++i)
        enlace->OnObjectCreated({.id = 1910 + i, .owner = 1, .templateName = "Bola"});
    EXPECT_EQ(b->w.FindObjectsWithTag("Bola").size(), size_t(EnlaceRed::kMaxBolasEnRed));
    EXPECT_GE(enlace->copiasRechazadas(), 3u + 40u - (EnlaceRed::kMaxBolasEnRed - antes));
}

}  // namespace
}  // namespace tg::test

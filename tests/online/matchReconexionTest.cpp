// A client whose line drops during the online match comes back into its seat: the client that stayed
// kept the match (its own shot judged as usual) and sends the match as it stands once its table is at
// rest; the one that came back rebuilds its table from it, a turn of its own that the drop cut short
// is played again, and the match goes on to the final whistle with both clients agreeing.
#include <set>

#include "matchDosMundos.h"
#include "online/EnlaceRed.h"
#include "online/LlamadasPartido.h"
#include "physics/Body.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

class Reconexion : public DosMundos {
  protected:
    void SetUp() override {
        Conectar();
        Abrir();
        ColocarLasDeSiempre();
    }
    void Cortar(ClienteOnline& k, bool corte) { k.transporte->inner().SetCut(corte); }

    // The side to move shoots at the rival's goal from close by, with the football in front of it.
    void TiroAGol() {
        const float hacia = Activo().ladoActivo() == 1 ? 1.f : -1.f;
        Llevar({2.2f * hacia, 0, 0});
        GameObject& f = *Activo().c().BolaFutbol;
        f.GetComponent<Body>()->Halt();
        f.SetPosition({3.0f * hacia, 0, 0});
        Tirar({2.2f * hacia, 0, 0}, {4.4f * hacia, 0, 0}, 150);
    }
    // Both clients hold the same match, every ball once, and neither shows a notice.
    void ExpectDeVuelta(const std::string& donde) {
        SCOPED_TRACE(donde);
        ExpectAcuerdo(donde);
        ExpectMismasPosiciones(donde);
        for (ClienteOnline* k : {a.get(), b.get()}) {
            std::multiset<uint32_t> ids;
            for (GameObject* o : k->w.objects())
                if (o && o->tag() == "Bola") ids.insert(o->networkId());
            EXPECT_EQ(ids.size(), 6u);
            for (uint32_t id : ids) EXPECT_EQ(ids.count(id), 1u) << "ball " << id << " twice";
            EXPECT_FALSE(k->w.Find("AvisoEspera"));
            EXPECT_FALSE(k->c().reconectando());
        }
    }
};

TEST_F(Reconexion, ThePassiveClientDropsDuringAShotAndComesBackToTheMatchAsItStands) {
    TiroAGol();  // side 1, on the host
    Pasos(0.3);
    Cortar(*b, true);  // the guest's line drops in the middle of the host's shot
    Pasos(1.0);
    EXPECT_EQ(a->w.Find("AvisoEsperaTexto")->GetComponent<Text>()->text(), "waiting for Beto…");
    EXPECT_TRUE(b->c().reconectando());
    EXPECT_EQ(b->c().enlace()->fase(), FaseRed::Fase::Reconectando);
    Pasos(9.0);  // the striker still judges: the goal, the kick-off and the pass reach only itself
    EXPECT_EQ(a->lado(1).GolesActuales, 1);
    EXPECT_EQ(a->ladoActivo(), 2);
    EXPECT_EQ(b->lado(1).GolesActuales, 0) << "the guest saw none of it";

    Cortar(*b, false);
    Pasos(net::NetClient::kRetrySeconds + 1.5);
    EXPECT_EQ(a->Cuenta("Estado del partido enviado"), 1u);
    EXPECT_EQ(b->Cuenta("Estado del partido recibido"), 1u);
    EXPECT_EQ(b->lado(1).GolesActuales, 1);
    ExpectDeVuelta("after coming back");
    EXPECT_EQ(b->c().enlace()->fase(), FaseRed::Fase::EnJuego);
    EXPECT_EQ(b->c().playerActivo, b->c().playerCtrlID) << "the guest's turn, with its shot ready";
    EXPECT_TRUE(b->w.Find("GolpearBolaBtn"));

    // Play goes on to the final whistle: 1-1, then the host's winning goal.
    TiroAGol();
    Pasos(9.0);
    ExpectAcuerdo("after the guest's goal");
    EXPECT_EQ(a->lado(2).GolesActuales, 1);
    TiroAGol();
    Pasos(3.0);
    ExpectAcuerdo("at full time");
    EXPECT_TRUE(a->c().partidoTerminado());
    EXPECT_TRUE(b->c().partidoTerminado());
    EXPECT_EQ(b->lado(1).GolesActuales, 2);
}

TEST_F(Reconexion, TheStrikersShotCutShortByTheDropIsStruckAgainFromWhereTheTableStands) {
    Tirar({-1.5f, 0, 0}, {0, 0, 0}, 250);  // the host's shot
    Pasos(0.3);
    Cortar(*a, true);  // the striker's own line drops: its judgement would reach nobody
    Pasos(7.0);
    EXPECT_EQ(a->Cuenta("Preparar Tiro"), 1u) << "no judgement of the cut shot on the striker";
    EXPECT_EQ(b->ladoActivo(), 1);
    Cortar(*a, false);
    Pasos(net::NetClient::kRetrySeconds + 1.5);
    ExpectDeVuelta("after coming back");
    EXPECT_EQ(a->ladoActivo(), 1) << "still the host's turn";
    EXPECT_EQ(a->Cuenta("Preparar Tiro"), 2u) << "its shot is prepared again";
    EXPECT_TRUE(a->w.Find("GolpearBolaBtn"));
    EXPECT_TRUE(b->red().room()->hostNumber == 1 && a->red().isHost()) << "the host is still the host";

    TiroAGol();
    Pasos(9.0);
    ExpectAcuerdo("after the shot struck again");
    ExpectMismasPosiciones("after the shot struck again");
    EXPECT_EQ(b->lado(1).GolesActuales, 1);
    EXPECT_EQ(b->ladoActivo(), 2);
}

// While the guest's line is down, the host's shot sends two of the guest's balls into the two goals:
// back in its seat, the guest finds both waiting to be put down again, places them one after the
// other, and play goes on with both clients agreeing.
TEST_F(Reconexion, TwoBallsHandedBackWhileTheOwnerWasAwayAreBothPlacedAgain) {
    Tirar({-1.5f, 0, 0}, {-1.5f, 0, 3.f}, 60);  // the host's shot, nowhere near the guest's balls
    Pasos(0.3);
    Cortar(*b, true);
    Pasos(0.3);
    for (auto [i, at] :
         {std::pair{size_t(0), Vec3{4.25f, 0, 0.2f}}, std::pair{size_t(1), Vec3{-4.25f, 0, 0.2f}}}) {
        GameObject& o = *a->Bolas(2).at(i);
        o.GetComponent<Body>()->Halt();
        o.SetPosition(at);
        Pasos(0.3);
    }
    ASSERT_EQ(a->Cuenta("Falta Al rival"), 2u);
    Pasos(9.0);  // the host judges its foul: the guest's turn to put both down again
    ASSERT_EQ(a->ladoActivo(), 2);
    Cortar(*b, false);
    Pasos(net::NetClient::kRetrySeconds + 1.5);
    ASSERT_EQ(b->Cuenta("Estado del partido recibido"), 1u);
    EXPECT_TRUE(b->lado(2).FaltaAFavor);
    EXPECT_EQ(b->lado(2).BolasList.size(), 2u) << "both wait to be put down";
    Colocar(2.5f, 1.f, 1.0);
    EXPECT_FALSE(b->c().BolasPosicionadas) << "the second still waits";
    Colocar(2.5f, -1.f, 3.0);
    ExpectDeVuelta("after both re-placements");
    EXPECT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    EXPECT_EQ(a->ladoActivo(), 2) << "the guest, having placed, strikes";
}

TEST_F(Reconexion, APlayerWhoLeavesTheMatchWhileItsLineIsDownDoesNotComeBack) {
    Cortar(*b, true);
    Pasos(0.5);
    b->c().AbandonarPartidaOnline();
    Cortar(*b, false);
    Pasos(net::NetClient::kRetrySeconds + 2.0);
    EXPECT_FALSE(b->red().reconnecting());
    EXPECT_FALSE(b->red().inRoom());
    EXPECT_EQ(b->Cuenta("De vuelta en la sala"), 0u);
    EXPECT_TRUE(a->w.Find("AvisoEspera")) << "the host still waits for the seat's time";
}

// During placement: the guest drops right after putting a ball down, before its turn passed (the
// call that would pass it never leaves); back in its seat it sends that ball's spot again and passes
// the turn, and placement goes on to the first shot.
TEST_F(DosMundos, ADropDuringPlacementLeavesNoBallOrTurnBehind) {
    Conectar();
    Abrir();
    Colocar(-1.5f, 0.f);  // the host's first ball; the guest's turn
    Colocar(1.5f, 0.8f, 0.3);
    b->transporte->inner().SetCut(true);
    Pasos(3.0);
    EXPECT_EQ(a->ladoActivo(), 2) << "the turn has not passed: its call could not leave";
    b->transporte->inner().SetCut(false);
    Pasos(net::NetClient::kRetrySeconds + 4.0);
    EXPECT_EQ(a->ladoActivo(), 1);
    ExpectAcuerdo("after coming back");
    GameObject* puesta = b->Bolas(2).at(0);
    EXPECT_LT(glm::distance(a->w.FindByNetworkId(puesta->networkId())->GetComponent<Bola>()->PosInicial,
                            puesta->GetComponent<Bola>()->PosInicial),
              0.01f)
        << "both hold the ball's kick-off spot";
    ColocarTodas({{-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}}, {{2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    ExpectAcuerdo("after placement");
    ExpectMismasPosiciones("after placement");
    EXPECT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    EXPECT_TRUE(a->w.Find("GolpearBolaBtn")) << "the host strikes first";
}

// The calls of the snapshot change nothing on a client that is not waiting for one (a hostile peer,
// or the stayer hearing its own), and a returning client checks every value it is sent.
TEST_F(Reconexion, ASnapshotIsAppliedOnlyByTheClientThatCameBackAndOnlyWithSaneValues) {
    const auto antes = a->lado(1).GolesActuales;
    b->c().Enviar(llamadas::kEstadoPartido, int32_t(2), true, true, true, true, int32_t(4), int32_t(4),
                  int32_t(0), int32_t(0), false, false, false, false, int32_t(3));
    b->c().Enviar(llamadas::kFinEstado, int32_t(0));
    Pasos(0.2);
    EXPECT_EQ(a->lado(1).GolesActuales, antes);
    EXPECT_EQ(a->ladoActivo(), 1);
    ExpectAcuerdo("an unasked snapshot");

    // A hostile stayer: the guest comes back during the host's shot, so the real snapshot waits for the
    // table to rest, and nonsense is sent by hand meanwhile.
    Tirar({-1.5f, 0, 0}, {0, 0, 0}, 250);
    Pasos(0.2);
    Cortar(*b, true);
    Pasos(0.5);
    Cortar(*b, false);
    for (int i = 0; i < 200 && !b->Cuenta("De vuelta en la sala"); ++i) Paso();
    ASSERT_EQ(b->Cuenta("De vuelta en la sala"), 1u);
    ASSERT_EQ(a->Cuenta("Estado del partido enviado"), 0u) << "not while the host's shot runs";
    EXPECT_EQ(b->c().enlace()->fase(), FaseRed::Fase::EsperandoEstado);
    const uint64_t noTomadas = b->red().stats().droppedCalls;
    const uint32_t bola = b->Bolas(1).at(0)->networkId();
    const net::NetVec3 cero{0, 0, 0};
    a->c().Enviar(llamadas::kEstadoBola, int32_t(999999), int32_t(1), cero, cero, true, true);
    a->c().Enviar(llamadas::kEstadoBola, int32_t(bola), int32_t(2), cero, cero, true, true);
    a->c().Enviar(llamadas::kEstadoBola, int32_t(bola), int32_t(1), net::NetVec3{0, NAN, 0}, cero, true,
                  true);
    a->c().Enviar(llamadas::kEstadoBola, int32_t(bola), int32_t(1), net::NetVec3{1e30f, -1e30f, 0}, cero,
                  true, true);
    a->c().Enviar(llamadas::kEstadoPartido, int32_t(7), true, true, true, true, int32_t(99), int32_t(-5),
                  int32_t(99), int32_t(0), false, false, false, false, int32_t(1000000));
    Pasos(0.3);
    EXPECT_EQ(b->Cuenta("EstadoBola rechazado"), 3u);
    const Vec3 lejos = b->w.FindByNetworkId(bola)->position();
    EXPECT_LE(std::abs(lejos.x), 10.f) << "a spot far off the table is brought back near it";
    EXPECT_GE(lejos.y, -10.f);
    EXPECT_LE(b->lado(1).GolesActuales, b->c().GolesParaGanar);
    EXPECT_GE(b->lado(2).GolesActuales, 0);
    EXPECT_LE(b->c().NumeroBolas, 7);
    EXPECT_TRUE(b->c().reconectando()) << "still waiting for the real snapshot";
    Pasos(10.0);
    EXPECT_EQ(a->Cuenta("Estado del partido enviado"), 1u);
    EXPECT_GT(b->red().stats().droppedCalls, noTomadas)
        << "the host's judgement, in the snapshot, not taken apart";
    EXPECT_EQ(b->c().enlace()->fase(), FaseRed::Fase::EnJuego);
    ExpectDeVuelta("after the real snapshot");
}

}  // namespace
}  // namespace tg::test

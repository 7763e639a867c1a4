// Whole matches to the final whistle between two worlds, on a clean line and on a poor one (150 ms of
// round trip, 30 ms of jitter, 2 % of body states lost, in game time on the in-memory network): both
// clients agree after every judgement, and the passive client's picture of a shot moves smoothly.
#include <map>

#include "matchDosMundos.h"
#include "physics/Body.h"

namespace tg::test {
namespace {

class PartidoEntero : public DosMundos, public ::testing::WithParamInterface<Degradacion> {
  protected:
    // The side to move puts its ball behind the football and scores in the rival's goal, while the
    // passive client's picture of every body is followed frame by frame.
    void Marcar() {
        ClienteOnline& k = Activo();
        const float sentido = k.c().playerActivo == k.c().player1 ? 1.f : -1.f;
        const Vec3 desde{sentido * 2.2f, 0, 0};
        Llevar(desde);
        GameObject& f = *k.c().BolaFutbol;
        f.GetComponent<Body>()->Halt();
        f.SetPosition({sentido * 3.f, 0, 0});
        Tirar(desde, {sentido * 4.4f, 0, 0}, 150);
        Seguir(9.5);
        ExpectAcuerdo("after a goal's judgement");
        ExpectMismasPosiciones("after a goal's judgement");
    }
    // Steps `s` seconds recording how far each body jumps between two frames on the passive client,
    // beyond the most it moves in one frame on the striker's: from half a second after the strike (the
    // test put the striker's ball and the football in place by hand, and the passive client catches up
    // with that) to half a second before the judgement, which puts every body at its rest spot.
    void Seguir(double s) {
        ClienteOnline& pasivo = Pasivo();
        ClienteOnline& activo = Activo();
        std::map<uint32_t, Vec3> antesP, antesA;
        std::map<uint32_t, float> saltoP, pasoA;
        auto cuerpos = [](ClienteOnline& k) {
            std::vector<GameObject*> v = k.w.FindObjectsWithTag("Bola");
            v.push_back(k.c().BolaFutbol.get());
            return v;
        };
        for (double x = 0; x < s; x += 0.02) {
            Paso();
            if (x < 0.5 || x > 5.5) {
                antesA.clear();
                antesP.clear();
                continue;
            }
            for (GameObject* o : cuerpos(activo)) {
                if (antesA.count(o->networkId()))
                    pasoA[o->networkId()] =
                        std::max(pasoA[o->networkId()], glm::distance(antesA[o->networkId()], o->position()));
                antesA[o->networkId()] = o->position();
            }
            for (GameObject* o : cuerpos(pasivo)) {
                if (antesP.count(o->networkId()))
                    recorrido += glm::distance(antesP[o->networkId()], o->position());
                if (antesP.count(o->networkId()))
                    saltoP[o->networkId()] = std::max(saltoP[o->networkId()],
                                                      glm::distance(antesP[o->networkId()], o->position()));
                antesP[o->networkId()] = o->position();
            }
        }
        for (auto [id, salto] : saltoP)
            if (pasoA.count(id)) peorSalto = std::max(peorSalto, salto - pasoA[id]);
    }
    float peorSalto = 0.f;
    float recorrido = 0.f;  // how far the bodies travelled on the passive client's screen
};

TEST_P(PartidoEntero, BothClientsAgreeToTheFinalWhistle) {
    Conectar(1, GetParam());
    Abrir();
    ColocarTodas(kColocacion1, kColocacion2, 2.8);
    ExpectAcuerdo("after placement");
    ASSERT_TRUE(a->c().BolasPosicionadas);
    Marcar();  // 1 - 0
    ASSERT_EQ(a->ladoActivo(), 2);
    Marcar();  // 1 - 1
    ASSERT_EQ(a->ladoActivo(), 1);
    Marcar();  // 2 - 1: the final whistle
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_TRUE(k->c().partidoTerminado());
        EXPECT_EQ(k->lado(1).GolesActuales, 2);
        EXPECT_EQ(k->lado(2).GolesActuales, 1);
        EXPECT_TRUE(k->w.Find("FinalPartidoCartel"));
    }
    EXPECT_LT(peorSalto, 0.16f) << "a body jumped on the passive client's screen";
    EXPECT_GT(recorrido, 1.5f) << "the passive client showed the shots moving";
}

INSTANTIATE_TEST_SUITE_P(Lineas, PartidoEntero,
                         ::testing::Values(Degradacion{}, Degradacion{.rtt = 0.1},
                                           Degradacion{.rtt = 0.15, .jitter = 0.03, .loss = 0.02}),
                         [](const auto& info) {
                             return info.param.rtt == 0.0    ? std::string("Limpia")
                                    : info.param.loss == 0.0 ? std::string("Rtt100")
                                                             : std::string("Pobre");
                         });

}  // namespace
}  // namespace tg::test

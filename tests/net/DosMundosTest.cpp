// Two game clients in one process over the in-memory room service: each world keeps its own game
// controller, they meet in a room, and a call sent while a scene loads reaches that scene's objects
// once they exist, in both worlds.
#include <gtest/gtest.h>

#include "DosMundos.h"
#include "game/ControladorJuego.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg::net::test {
namespace {

// Stands in for a networked behaviour of the game controller: it notes, for each call, which scene
// was there and whether its match controller existed yet.
class Testigo : public Behaviour {
  public:
    std::vector<std::string> vistos;
    void Marca(int n) {
        vistos.push_back(std::to_string(n) + "@" + std::to_string(world().sceneIndex()) +
                         (Find("ControladorPartido") ? "+ctrl" : ""));
    }
};

// Loads the scene the room asks for, as the game's lobby manager does.
class CargaEscenas : public NetListener {
  public:
    explicit CargaEscenas(World& w) : w_(w) {}
    void OnLoadScene(int scene) override { w_.LoadScene(scene); }

  private:
    World& w_;
};

constexpr int32_t kIdControlador = 1;

TEST(DosMundos, TwoClientsMeetAndHeldCallsWaitForTheScene) {
    DosMundos m;
    std::vector<std::unique_ptr<CargaEscenas>> cargas;
    std::vector<Testigo*> testigos;
    for (size_t i = 0; i < 2; ++i) {
        ControladorJuego* c = ControladorJuego::instancia(m.mundo(i));
        ASSERT_NE(c, nullptr) << "each world has its own game controller";
        EXPECT_EQ(&c->gameObject().world(), &m.mundo(i));
        Testigo& t = c->gameObject().AddComponent<Testigo>();
        testigos.push_back(&t);
        m.cliente(i).methods().Add("Testigo", "Marca", &Testigo::Marca);
        m.cliente(i).objects().Bind(kIdControlador, "Testigo", &t);
        cargas.push_back(std::make_unique<CargaEscenas>(m.mundo(i)));
        m.cliente(i).AddListener(cargas.back().get());
    }
    m.cliente(0).Connect({.version = "2", .nickname = "Ana"});
    m.cliente(1).Connect({.version = "2", .nickname = "Beto"});
    ASSERT_TRUE(m.Until([&] { return m.cliente(0).connected() && m.cliente(1).connected(); }));
    m.cliente(0).CreateRoom("Sala", RoomOptions{});
    ASSERT_TRUE(m.Until([&] { return m.cliente(0).inRoom(); }));
    m.cliente(1).JoinRoom("Sala");
    ASSERT_TRUE(m.Until([&] { return m.cliente(1).inRoom() && m.cliente(0).room()->members.size() == 2; }));
    EXPECT_TRUE(m.cliente(0).isHost());
    EXPECT_FALSE(m.cliente(1).isHost());

    // Sent in the same frame as the scene load: the server relays it after the load, so it arrives
    // while each world is loading and waits for the scene to be built.
    m.cliente(0).LoadScene(3);
    m.cliente(0).Call(kIdControlador, "Marca", {int32_t(1)});
    ASSERT_TRUE(m.Until([&] { return testigos[0]->vistos.size() == 1 && testigos[1]->vistos.size() == 1; }));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m.mundo(i).sceneIndex(), 3);
        EXPECT_EQ(testigos[i]->vistos, (std::vector<std::string>{"1@3+ctrl"})) << "world " << i;
        EXPECT_FALSE(m.cliente(i).sceneLoading());
        EXPECT_EQ(ControladorJuego::instancia(m.mundo(i)),
                  testigos[i]->gameObject().GetComponent<ControladorJuego>());
    }
    // Once the scene is there, calls go straight through.
    m.cliente(1).Call(kIdControlador, "Marca", {int32_t(2)});
    m.Step(0.1);
    EXPECT_EQ(testigos[0]->vistos, testigos[1]->vistos);
    EXPECT_EQ(testigos[0]->vistos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) m.cliente(i).RemoveListener(cargas[i].get());
}

}  // namespace
}  // namespace tg::net::test

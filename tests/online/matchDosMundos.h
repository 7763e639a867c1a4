// An online match between two worlds in one process over the in-memory room service, stepped together
// on virtual time: the host (member 1) and the guest (member 2) meet in a room, the coin toss's winner
// is set, the host loads scene 1 through the service and both build it. Helpers act through each
// client's own match screen, as its player's finger would, and compare what both clients hold.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/ControladorDePrueba.h"
#include "../support/LoopbackNetwork.h"
#include "NetSystem.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "game/ControladorJuego.h"
#include "matchRedDegradada.h"
#include "online/Bola.h"
#include "online/ControladorPartido.h"
#include "online/CuerposRed.h"
#include "online/PlayerCtrl.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

namespace tg::test {

struct ClienteOnline {
    World w;
    PreferencesStore propias = PreferencesStore::InMemory();
    PreferencesStore* prefs = &propias;
    ControladorJuego* juego = nullptr;
    std::unique_ptr<UiScriptHost> host;
    TransporteDegradado* transporte = nullptr;

    explicit ClienteOnline(uint64_t seed) : w(seed) {}
    net::NetClient& red() { return *w.GetSystem<net::NetSystem>().client(); }
    ControladorPartido& c() { return *w.Find("ControladorPartido")->GetComponent<ControladorPartido>(); }
    PlayerCtrl& lado(int i) { return i == 1 ? *c().player1 : *c().player2; }
    int ladoActivo() { return c().playerActivo == c().player1 ? 1 : c().playerActivo == c().player2 ? 2 : 0; }
    int miLado() { return c().playerCtrlID == c().player1 ? 1 : c().playerCtrlID == c().player2 ? 2 : 0; }
    const std::vector<std::string>& lineas() { return w.console().recorded(); }
    size_t Cuenta(const std::string& line) {
        return size_t(std::count(lineas().begin(), lineas().end(), line));
    }
    std::vector<GameObject*> Bolas(int side) {
        std::vector<GameObject*> out;
        for (GameObject* b : w.FindObjectsWithTag("Bola"))
            if (auto* bola = b->GetComponent<Bola>(); bola && bola->playerCtrl.get() == &lado(side))
                out.push_back(b);
        return out;
    }
};

// The spots most tests put the balls down on, one a side in turn: side 1 in the -x half, side 2 in +x.
inline const std::vector<Vec3> kColocacion1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
inline const std::vector<Vec3> kColocacion2{{1.5f, 0, 0.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

class DosMundos : public ::testing::Test {
  protected:
    std::unique_ptr<net::LoopbackNetwork> net;
    std::unique_ptr<ClienteOnline> a, b;  // a: the host, member 1; b: the guest, member 2
    double t = 0.0;
    PreferencesStore* prefsAnfitrion = nullptr;  // the host's store when set (a saved match to resume)

    // Two clients in a room; `ganador` is the toss winner's member number on both game controllers.
    void Conectar(int ganador = 1, Degradacion d = {}, const std::string& nombreA = "Ana",
                  const std::string& nombreB = "Beto") {
        net = std::make_unique<net::LoopbackNetwork>(server::ServerConfig{}, [](std::string_view) {});
        a = std::make_unique<ClienteOnline>(21);
        b = std::make_unique<ClienteOnline>(22);
        uint32_t seed = 5;
        for (ClienteOnline* k : {a.get(), b.get()}) {
            k->w.console().SetEcho(false);
            k->w.console().SetRecording(true);
            if (k == a.get() && prefsAnfitrion) k->prefs = prefsAnfitrion;
            Services::Of(k->w).SetPrefs(k->prefs);
            RegisterGameContent(k->w);
            k->juego = &CrearControladorJuego(k->w);
            k->juego->PlayerGanador = ganador;
            k->juego->NumeroBolas = 3;
            k->juego->GolesParaGanar = 2;
            auto tr = std::make_unique<TransporteDegradado>(*net, d, seed++);
            k->transporte = tr.get();
            net::NetClient* nc = new net::NetClient(
                std::move(tr), [](std::string_view) {}, [n = net.get()] { return n->now(); });
            k->w.GetSystem<net::NetSystem>().Attach(std::unique_ptr<net::NetClient>(nc));
            nc->Connect({.version = "2", .nickname = k == a.get() ? nombreA : nombreB});
        }
        // A slow line takes a few round trips for each step.
        auto hasta = [&](auto hecho) {
            for (int i = 0; i < 250 && !hecho(); ++i) Pasos(0.02);
        };
        Pasos(0.5);
        hasta([&] { return a->red().connected() && b->red().connected(); });
        a->red().CreateRoom("Sala", {});
        hasta([&] { return a->red().room() != nullptr; });
        Pasos(0.1);
        b->red().JoinRoom("Sala");
        hasta([&] { return b->red().room() && b->red().room()->members.size() == 2; });
        ASSERT_TRUE(b->red().room());
        ASSERT_EQ(b->red().room()->members.size(), 2u);
    }

    // The host loads scene 1 for both, and each builds it once the service says so.
    void Abrir() {
        a->red().LoadScene(1);
        for (int i = 0; i < 200 && !(a->red().sceneLoading() && b->red().sceneLoading()); ++i) Pasos(0.02);
        ASSERT_TRUE(a->red().sceneLoading() && b->red().sceneLoading());
        a->w.LoadSceneNow(1);
        b->w.LoadSceneNow(1);
        Pasos(0.2);
    }

    void Paso(double dt = 0.02) {
        net->Step(dt);
        a->w.Advance(dt);
        b->w.Advance(dt);
        t += dt;
    }
    void Pasos(double seconds) {
        for (double s = 0; s < seconds - 1e-9; s += 0.02) Paso(0.02);
    }

    ClienteOnline& Activo() { return a->c().Activo() ? *a : *b; }
    ClienteOnline& Pasivo() { return a->c().Activo() ? *b : *a; }
    UiScriptHost& Dedo(ClienteOnline& k) {
        if (!k.host) k.host = std::make_unique<UiScriptHost>(k.w);
        return *k.host;
    }
    void Ok(const ActionResult& r) { ASSERT_TRUE(r.ok) << r.error; }

    void EsperarBloqueo() {
        if (a->w.Find("BloqueoPantalla") || b->w.Find("BloqueoPantalla")) Pasos(4.0);
    }

    // The placing client drags its marked ball to (x, z) and confirms it; 2 s later the turn passes
    // (or play starts), which takes a round trip more.
    void Colocar(float x, float z, double espera = 2.6) {
        EsperarBloqueo();
        ClienteOnline& k = Activo();
        ASSERT_TRUE(k.c().playerActivo->BolaSeleccionada) << "no ball to place";
        Ok(Dedo(k).Aim({x, 0.f, z}));
        Pasos(0.06);
        Ok(Dedo(k).Click("ButtonColocarBola"));
        Pasos(espera);
    }
    void ColocarTodas(const std::vector<Vec3>& p1, const std::vector<Vec3>& p2, double espera = 2.6) {
        for (size_t i = 0; i < std::max(p1.size(), p2.size()); ++i) {
            if (i < p1.size()) Colocar(p1[i].x, p1[i].z, espera);
            if (i < p2.size()) Colocar(p2[i].x, p2[i].z, espera);
        }
    }

    // Both sides' balls at the spots most tests play from, placement over, side 1 to strike.
    void ColocarLasDeSiempre() {
        ColocarTodas(kColocacion1, kColocacion2);
        ASSERT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    }

    // The striking client selects its ball nearest `desde`, aims at `hacia`, sets the power and strikes.
    void Tirar(Vec3 desde, Vec3 hacia, float potencia = 300.f) {
        ClienteOnline& k = Activo();
        PlayerCtrl& p = *k.c().playerActivo;
        for (int guard = 0; guard < 10; ++guard) {
            if (p.BolaSeleccionada && glm::distance(p.BolaSeleccionada->position(), desde) < 0.2f) break;
            Ok(Dedo(k).Click("CambiarBolaBtn"));
            Paso();
        }
        ASSERT_LT(glm::distance(p.BolaSeleccionada->position(), desde), 0.2f)
            << "no ball of the shooter there";
        Ok(Dedo(k).Aim(hacia));
        Ok(Dedo(k).Slider("SliderPotencia", potencia));
        Ok(Dedo(k).Click("GolpearBolaBtn"));
        Paso();
    }

    // Puts the striker's selected ball at `at` on its own table before a shot (as if it had rolled
    // there); the other client sees it move with the shot's stream.
    void Llevar(Vec3 at) {
        ClienteOnline& k = Activo();
        PlayerCtrl& p = *k.c().playerActivo;
        p.BolaSeleccionada->SetPosition(at);
        p.PrepararTiro();
        Pasos(0.04);
    }

    // What both clients must agree on after the same handled calls.
    void ExpectAcuerdo(const std::string& donde) {
        SCOPED_TRACE(donde);
        EXPECT_EQ(a->ladoActivo(), b->ladoActivo());
        for (int i : {1, 2}) EXPECT_EQ(a->lado(i).GolesActuales, b->lado(i).GolesActuales) << "side " << i;
        EXPECT_EQ(a->c().BolasPosicionadas, b->c().BolasPosicionadas);
        EXPECT_EQ(a->c().Player1BolasPos, b->c().Player1BolasPos);
        EXPECT_EQ(a->c().Player2BolasPos, b->c().Player2BolasPos);
        EXPECT_EQ(a->c().partidoTerminado(), b->c().partidoTerminado());
    }
    // Every body at the same spot on both clients.
    void ExpectMismasPosiciones(const std::string& donde, float tolerancia = 0.01f) {
        SCOPED_TRACE(donde);
        std::vector<GameObject*> cuerpos = a->w.FindObjectsWithTag("Bola");
        if (GameObject* f = a->c().BolaFutbol.get()) cuerpos.push_back(f);
        size_t bolasB = b->w.FindObjectsWithTag("Bola").size();
        EXPECT_EQ(a->w.FindObjectsWithTag("Bola").size(), bolasB);
        for (GameObject* o : cuerpos) {
            GameObject* otro = b->w.FindByNetworkId(o->networkId());
            ASSERT_TRUE(otro) << "no copy of " << o->networkId();
            if (!o->activeInHierarchy() || !otro->activeInHierarchy()) continue;
            EXPECT_LT(glm::distance(o->position(), otro->position()), tolerancia)
                << "body " << o->networkId() << " at " << o->position().x << "," << o->position().z << " and "
                << otro->position().x << "," << otro->position().z;
        }
    }
};

}  // namespace tg::test

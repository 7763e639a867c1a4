// A short online match between two headless clients, each a world with its own ENet client, against
// the real room service on loopback, on real time (the game's 2-second windows rely on round trips
// being short in real time). One ball a side and one goal to win: once both members are in the room,
// the host loads the match, each side puts its ball down, side 1 scores and the final whistle blows on
// both clients.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ControladorDePrueba.h"
#include "EnetTransport.h"
#include "NetSystem.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "game/ControladorJuego.h"
#include "online/ControladorPartido.h"
#include "online/PlayerCtrl.h"
#include "physics/Body.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

namespace tg::test {

struct Cliente {
    World w;
    PreferencesStore prefs = PreferencesStore::InMemory();
    std::unique_ptr<UiScriptHost> dedo;
    explicit Cliente(uint64_t seed, uint16_t port, const std::string& nombre) : w(seed) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        Services::Of(w).SetPrefs(&prefs);
        RegisterGameContent(w);
        ControladorJuego& j = CrearControladorJuego(w);
        j.PlayerGanador = 1;
        j.NumeroBolas = 1;
        j.GolesParaGanar = 1;
        auto c =
            std::make_unique<net::NetClient>(std::make_unique<net::EnetTransport>(), [](std::string_view) {});
        c->Connect({.host = "127.0.0.1",
                    .port = port,
                    .version = "2",
                    .nickname = nombre,
                    .embeddedFallback = false});
        w.GetSystem<net::NetSystem>().Attach(std::move(c));
        dedo = std::make_unique<UiScriptHost>(w);
    }
    net::NetClient& red() { return *w.GetSystem<net::NetSystem>().client(); }
    ControladorPartido& c() { return *w.Find("ControladorPartido")->GetComponent<ControladorPartido>(); }
};

// Frames of 20 ms of game time, each taking at least 20 ms of real time, until `hecho` or `segundos`.
template <class F>
bool Jugar(Cliente& a, Cliente& b, double segundos, F hecho) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    auto siguiente = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < fin) {
        a.w.Advance(0.02);
        b.w.Advance(0.02);
        if (hecho()) return true;
        siguiente += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(siguiente);
    }
    return false;
}

// The host `a` and the guest `b`, both in one room, play it to the final whistle: 1-0 for side 1 on
// both clients, with the final board up.
inline void JugarHastaElPitazo(Cliente& a, Cliente& b) {
    a.red().LoadScene(1);
    ASSERT_TRUE(Jugar(a, b, 5, [&] { return a.red().sceneLoading() && b.red().sceneLoading(); }));
    a.w.LoadSceneNow(1);
    b.w.LoadSceneNow(1);
    ASSERT_TRUE(Jugar(a, b, 8, [&] {
        return !a.w.Find("BloqueoPantalla") && a.w.FindObjectsWithTag("Bola").size() == 2 &&
               b.w.FindObjectsWithTag("Bola").size() == 2;
    }));
    // Each side puts its ball down in its turn.
    for (Cliente* k : {&a, &b}) {
        const float x = k == &a ? -1.5f : 1.5f;
        ASSERT_TRUE(Jugar(a, b, 5, [&] { return k->c().Activo(); }));
        ASSERT_TRUE(k->dedo->Aim({x, 0.f, 0.6f}).ok);
        Jugar(a, b, 0.1, [] { return false; });
        ASSERT_TRUE(k->dedo->Click("ButtonColocarBola").ok);
    }
    ASSERT_TRUE(Jugar(a, b, 6, [&] { return a.c().Activo() && a.w.Find("GolpearBolaBtn"); }));
    EXPECT_TRUE(b.c().BolasPosicionadas);
    // Side 1 scores: its ball behind the football, struck toward goal 2.
    GameObject& bola = *a.c().playerActivo->BolaSeleccionada;
    bola.GetComponent<Body>()->Halt();
    bola.SetPosition({2.2f, 0.f, 0.f});
    a.c().BolaFutbol->SetPosition({3.f, 0.f, 0.f});
    a.c().playerActivo->PrepararTiro();
    ASSERT_TRUE(a.dedo->Aim({4.4f, 0.f, 0.f}).ok);
    ASSERT_TRUE(a.dedo->Slider("SliderPotencia", 150.f).ok);
    ASSERT_TRUE(a.dedo->Click("GolpearBolaBtn").ok);
    ASSERT_TRUE(Jugar(a, b, 6, [&] { return a.c().partidoTerminado() && b.c().partidoTerminado(); }));
    for (Cliente* k : {&a, &b}) {
        EXPECT_EQ(k->c().player1->GolesActuales, 1);
        EXPECT_EQ(k->c().player2->GolesActuales, 0);
        EXPECT_TRUE(k->w.Find("FinalPartidoCartel"));
    }
    // Both name the same winner: side 1, whoever plays it.
    EXPECT_EQ(a.c().player1->NombrePlayer, b.c().player1->NombrePlayer);
    EXPECT_EQ(a.c().player2->NombrePlayer, b.c().player2->NombrePlayer);
}

}  // namespace tg::test

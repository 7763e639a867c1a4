// Two clients of the game in one process, for tests of the online mode: two headless worlds with the
// game's whole content, each with its own network client (in its world's NetSystem) on one in-memory
// room service, moved together on virtual time. Fast, and the same test gives the same result every run.
//
//   DosMundos m;                       // both worlds are on the menu (scene 0)
//   m.cliente(0).Connect({.version = "2", .nickname = "Ana"});
//   m.cliente(1).Connect({.version = "2", .nickname = "Beto"});
//   m.Step(0.5);                       // 25 frames, each: the network, then world 0, then world 1
//   m.mundo(1).console().Contains("...");
//
// - The clients are in place before the game asks for one: game code takes the client it finds in
//   NetSystem::client(). Host and port of a Connect are ignored (there is one service).
// - Each client's clock is the network's virtual time, so the 5-second hold of calls for identities
//   not known yet passes on the same clock as the game.
// - Preferences are in memory, one store per world; advertisements fail to load, so no interstitial
//   covers a screen; each world records its console lines (console().recorded()), echo off.
// - Step(seconds) runs whole frames of 0.02 s; Frames(n) runs n of them.
#pragma once

#include <array>
#include <cmath>
#include <memory>

#include "../frontend/Menu.h"  // the menu tests' settings without advertisements, and their shaper
#include "../support/LoopbackNetwork.h"
#include "NetClient.h"
#include "NetSystem.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "runtime/GameClock.h"
#include "runtime/World.h"
#include "ui/UISystem.h"

namespace tg::net::test {

class DosMundos {
  public:
    // `escena`: the scene both worlds open with (-1: none, the test loads its own).
    explicit DosMundos(int escena = 0, uint64_t semilla = 7, server::ServerConfig config = {})
        : net_(config, [](std::string_view) {}) {
        for (size_t i = 0; i < lados_.size(); ++i) {
            Lado& l = lados_[i];
            l.world = std::make_unique<World>(semilla + i);
            World& w = *l.world;
            w.console().SetEcho(false);
            w.console().SetRecording(true);
            w.GetSystem<UISystem>().SetTextShaper(&tg::test::Shaper());
            Services::Of(w).SetPrefs(&l.prefs);
            Services::Of(w).SetSettings(&tg::test::SinAnuncios());
            auto client = std::make_unique<NetClient>(
                net_.CreateTransport(), [&w](std::string_view line) { w.console().Engine(line); },
                [this] { return net_.now(); });
            w.GetSystem<NetSystem>().Attach(std::move(client));
            RegisterGameContent(w);
            if (escena >= 0) w.LoadSceneNow(escena);
        }
    }

    World& mundo(size_t i) { return *lados_.at(i).world; }
    NetClient& cliente(size_t i) { return *mundo(i).GetSystem<NetSystem>().client(); }
    PreferencesStore& prefs(size_t i) { return lados_.at(i).prefs; }
    LoopbackNetwork& red() { return net_; }

    // One frame: the network moves what was sent, then each world runs a frame (polling its client).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            net_.Step(GameClock::kFixedStep);
            for (Lado& l : lados_) l.world->Advance(GameClock::kFixedStep);
        }
    }
    void Step(double seconds) { Frames(int(std::lround(seconds / GameClock::kFixedStep))); }

    // Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool Until(F done, double seconds = 5.0) {
        for (int i = 0; i < int(std::lround(seconds / GameClock::kFixedStep)); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

  private:
    struct Lado {
        std::unique_ptr<World> world;
        PreferencesStore prefs = PreferencesStore::InMemory();
    };

    LoopbackNetwork net_;  // outlives the worlds' clients (declared first, destroyed last)
    std::array<Lado, 2> lados_;
};

}  // namespace tg::net::test

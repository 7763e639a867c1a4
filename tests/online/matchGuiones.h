// Two players of the online mode in one process, each a world that opens the real menu (scene 0) and is
// driven by its own automation script file, exactly as the headless tacogol program runs one: a
// ScriptRunner polled before every frame. Both worlds reach one in-memory room service and are stepped
// together on virtual time, so the scripts that two real programs play against tacogol-server play
// here in a second and give the same match every run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/Menu.h"
#include "../support/LoopbackNetwork.h"
#include "app/ScriptRunner.h"
#include "matchRedDegradada.h"
#include "net/NetSystem.h"

namespace tg::test {

struct ProgramaEnProceso {
    World w;
    PreferencesStore* prefs;
    std::unique_ptr<UiScriptHost> dedo;
    std::unique_ptr<ScriptRunner> guion;
    std::ostringstream salida;  // what `dump` prints

    // `linea`: the line between this player and the service (none: a clean one).
    ProgramaEnProceso(net::LoopbackNetwork& red, uint64_t seed, PreferencesStore& p, const std::string& texto,
                      Degradacion linea = {})
        : w(seed), prefs(&p) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        w.GetSystem<UISystem>().SetTextShaper(&Shaper());
        Services::Of(w).SetPrefs(prefs);
        Services::Of(w).SetSettings(&SinAnuncios());
        std::unique_ptr<net::ClientTransport> transporte;
        if (linea.rtt > 0 || linea.loss > 0)
            transporte = std::make_unique<TransporteDegradado>(red, linea, uint32_t(seed));
        else
            transporte = red.CreateTransport();
        w.GetSystem<net::NetSystem>().Attach(std::make_unique<net::NetClient>(
            std::move(transporte), [this](std::string_view l) { w.console().Engine(l); },
            [&red] { return red.now(); }));
        RegisterGameContent(w);
        ParsedScript s = ParseScript(texto);
        EXPECT_TRUE(s.ok()) << s.error;
        dedo = std::make_unique<UiScriptHost>(w);
        guion = std::make_unique<ScriptRunner>(w, *dedo, std::move(s.commands), salida);
        w.LoadSceneNow(0);
    }

    std::vector<nlohmann::json> Dumps() const {
        std::vector<nlohmann::json> out;
        std::istringstream lines(salida.str());
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l[0] == '{') out.push_back(nlohmann::json::parse(l));
        return out;
    }
    net::NetClient& red() { return *w.GetSystem<net::NetSystem>().client(); }
};

// Runs the host's and the guest's scripts in lockstep, 20 ms frames, until both end (or `limite`
// seconds of game time). True when both finished without a failed command.
inline bool JugarGuiones(net::LoopbackNetwork& red, ProgramaEnProceso& a, ProgramaEnProceso& b,
                         double limite = 900.0) {
    for (double t = 0; t < limite; t += 0.02) {
        bool vivos = false;
        red.Step(0.02);
        for (ProgramaEnProceso* p : {&a, &b}) {
            if (p->guion->Poll() != ScriptRunner::State::Running) continue;
            vivos = true;
            p->w.Advance(0.02);
        }
        if (!vivos) break;
    }
    for (ProgramaEnProceso* p : {&a, &b}) {
        EXPECT_EQ(p->guion->state(), ScriptRunner::State::Finished) << p->guion->error();
    }
    return a.guion->state() == ScriptRunner::State::Finished &&
           b.guion->state() == ScriptRunner::State::Finished;
}

}  // namespace tg::test

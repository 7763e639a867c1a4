// The online match's moving bodies between two worlds over the in-memory room service: the bytes of
// body states the striker sends per shot and per second of a shot, and how far behind (seconds) and
// how far off (metres) the passive client's picture of the football is, at 0 and 100 ms of round trip.
#include <benchmark/benchmark.h>

#include <deque>

#include "../tests/online/matchRedDegradada.h"
#include "../tests/support/ControladorDePrueba.h"
#include "NetSystem.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "online/ControladorPartido.h"
#include "online/CuerposRed.h"
#include "online/PlayerCtrl.h"
#include "physics/Body.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

namespace {

using namespace tg;

// One player's side. red() needs the client already attached, and c() needs scene 1 loaded, since
// both dereference what they look up. dedo is declared last so that it is destroyed before the
// world it was built on.
struct Lado {
    World w;
    PreferencesStore prefs = PreferencesStore::InMemory();
    std::unique_ptr<UiScriptHost> dedo;
    explicit Lado(uint64_t s) : w(s) {}
    net::NetClient& red() { return *w.GetSystem<net::NetSystem>().client(); }
    ControladorPartido& c() { return *w.Find("ControladorPartido")->GetComponent<ControladorPartido>(); }
};

// Each iteration builds a new network and two worlds, plays up to a single shot and follows it.
// The setup is not paused out of the timing, so the useful results are the counters, not the time
// per iteration.
void BM_TiroOnline(benchmark::State& state) {
    const double rtt = double(state.range(0)) / 1000.0;
    double bytes = 0, segundos = 0, lag = 0, desvio = 0;
    int tiros = 0;
    for (auto _ : state) {
        // Declared before both sides so that it outlives their clients, whose transports and
        // clocks refer to it.
        net::LoopbackNetwork net(server::ServerConfig{}, [](std::string_view) {});
        Lado a(1), b(2);
        uint32_t seed = 3;
        for (Lado* k : {&a, &b}) {
            k->w.console().SetEcho(false);
            Services::Of(k->w).SetPrefs(&k->prefs);
            RegisterGameContent(k->w);
            ControladorJuego& j = test::CrearControladorJuego(k->w);
            j.PlayerGanador = 1;
            j.NumeroBolas = 3;
            // Both sides get the same round trip but different seeds, 3 and 4, fixed so that runs
            // repeat.
            auto tr = std::make_unique<test::TransporteDegradado>(net, test::Degradacion{.rtt = rtt}, seed++);
            auto c = std::make_unique<net::NetClient>(
                std::move(tr), [](std::string_view) {}, [&net] { return net.now(); });
            c->Connect({.version = "2", .nickname = k == &a ? "A" : "B"});
            k->w.GetSystem<net::NetSystem>().Attach(std::move(c));
            k->dedo = std::make_unique<UiScriptHost>(k->w);
        }
        // The network advances first, then both worlds by the same 0.02 s, so delays count in
        // simulated time and not in wall time.
        auto paso = [&] {
            net.Step(0.02);
            a.w.Advance(0.02);
            b.w.Advance(0.02);
        };
        auto pasos = [&](double s) {
            for (double x = 0; x < s; x += 0.02) paso();
        };
        // Each 0.5 s wait is five times the longer round trip of 100 ms, leaving time for one
        // request to be answered before the next relies on it.
        pasos(0.5);
        a.red().CreateRoom("Sala", {});
        pasos(0.5);
        b.red().JoinRoom("Sala");
        pasos(0.5);
        a.red().LoadScene(1);
        pasos(0.5);
        a.w.LoadSceneNow(1);
        b.w.LoadSceneNow(1);
        pasos(4.5);
        const float xs[3] = {1.5f, 2.f, 2.5f}, zs[3] = {0.f, -1.8f, 1.8f};
        // Six placements, three for each side. The side that is active places, and i / 2 gives
        // both sides of a pair the same spot mirrored in x: for i = 2 it is z = -1.8 with x = -2
        // for a or 2 for b.
        for (int i = 0; i < 6; ++i) {
            Lado& k = a.c().Activo() ? a : b;
            const float x = (&k == &a ? -1.f : 1.f) * xs[i / 2];
            (void)k.dedo->Aim({x, 0.f, zs[i / 2]});
            pasos(0.06);
            (void)k.dedo->Click("ButtonColocarBola");
            pasos(2.8);
        }
        // Side 1 strikes at the football; the football's path on both clients is followed.
        const uint64_t antes = a.c().gameObject().GetComponent<CuerposRed>()->bytesEnviados();
        (void)a.dedo->Aim({0.f, 0.f, 0.f});
        (void)a.dedo->Slider("SliderPotencia", 300.f);
        (void)a.dedo->Click("GolpearBolaBtn");
        std::deque<std::pair<double, Vec3>> historia;
        double t = 0, peorLag = 0, peorDesvio = 0;
        for (; t < 5.5; t += 0.02) {
            paso();
            const Vec3 pa = a.c().BolaFutbol->position(), pb = b.c().BolaFutbol->position();
            historia.emplace_back(t, pa);
            peorDesvio = std::max(peorDesvio, double(glm::distance(pa, pb)));
            // Lag: how long ago the striker's football was where the passive one is now.
            double mejor = 1e9, cuando = t;
            // Searches the striker's whole path so far for the point nearest to the passive ball.
            // If at t = 1.00 that point was recorded at 0.90, the lag is 0.10 s.
            for (const auto& [th, p] : historia)
                if (double d = glm::distance(p, pb); d < mejor) mejor = d, cuando = th;
            // Until the striker's ball is more than 5 cm from its first recorded position, the
            // points lie too close together for the nearest one to tell a time.
            if (glm::length(pa - historia.front().second) > 0.05f) peorLag = std::max(peorLag, t - cuando);
        }
        // The counter runs from the start of the match, so subtracting antes leaves out what was
        // sent while placing.
        bytes += double(a.c().gameObject().GetComponent<CuerposRed>()->bytesEnviados() - antes);
        segundos += t;
        lag += peorLag;
        desvio += peorDesvio;
        ++tiros;
    }
    // Lag and stray are the worst of each shot averaged over the shots, not the worst of all.
    state.counters["bytes_per_shot"] = bytes / tiros;
    state.counters["bytes_per_second"] = bytes / segundos;
    state.counters["passive_lag_s"] = lag / tiros;
    state.counters["passive_stray_m"] = desvio / tiros;
}
// The argument is the round trip in milliseconds, so 100 becomes 0.1 s in the function.
BENCHMARK(BM_TiroOnline)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

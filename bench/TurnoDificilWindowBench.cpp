// A frame-time trace of the hard computer's turn in a real window: a resumed single-player match at the
// hard level, the computer to move, drawn at the display's pace (each frame waits out its 1/60 s as a
// synchronised swap would). The computer starts thinking 5 s into the scene and strikes 2 s later; the
// trace prints every frame's own work (step, draw, swap) in that window of time, and a summary of the
// frames before the turn, while it thinks and after the strike. Thinking runs off the main thread, so
// the frames while it thinks should cost what the others do.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_turno_dificil_window [--todo] [--normal]
//   (--todo: every frame of the run; --normal: the same turn played by the Normal level, for comparison)
//   (taskset -c 0,1 for the two-core figure)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MundoEnVentana.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "prefs/RecordWriter.h"
#include "prefs/Settings.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "solo/PlayerBot.h"
#include "text/TextCache.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A match in play, three balls a side, the football off the centre, the computer to move.
void EscribirPartido(tg::PreferencesStore& prefs, NivelUnJugador nivel) {
    prefs.WriteRecord([nivel](tg::RecordWriter& w) {
        w.SetInt(claves::kNivelUnJugador, int(nivel));
        w.SetInt(claves::kNumeroBolasUnJugador, 3);
        w.SetInt(claves::kPlayerActivoUnJugador, 1);
        const float humano[3][2] = {{-2.4f, 0.6f}, {-1.f, -1.2f}, {-2.f, 1.6f}};
        const float bot[3][2] = {{1.f, 1.f}, {2.f, -1.f}, {2.8f, 0.3f}};
        w.SetInt(claves::kBolasHumanoUnJugador, 3);
        w.SetInt(claves::kBolasBotUnJugador, 3);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            w.SetFloat(std::string(claves::kPrefijoBolaHumanoUnJugador) + n + "x", humano[i][0]);
            w.SetFloat(std::string(claves::kPrefijoBolaHumanoUnJugador) + n + "z", humano[i][1]);
            w.SetFloat(std::string(claves::kPrefijoBolaBotUnJugador) + n + "x", bot[i][0]);
            w.SetFloat(std::string(claves::kPrefijoBolaBotUnJugador) + n + "z", bot[i][1]);
        }
    });
}

struct Tramo {
    const char* nombre;
    std::vector<double> ms;
};

void Resumir(const Tramo& t) {
    if (t.ms.empty()) return;
    std::vector<double> v = t.ms;
    std::sort(v.begin(), v.end());
    const auto pct = [&](double p) {
        return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
    };
    std::printf("%-22s frames %4zu   p50 %6.2f ms   p99 %6.2f ms   max %6.2f ms\n", t.nombre, v.size(),
                pct(0.5), pct(0.99), v.back());
}

}  // namespace

int main(int argc, char** argv) {
    bool todo = false;
    NivelUnJugador nivel = NivelUnJugador::Dificil;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--todo") == 0) todo = true;
        if (std::strcmp(argv[i], "--normal") == 0)
            nivel = NivelUnJugador::Normal;  // the same turn, no thinking
    }
    tg::Window window;
    if (!window.Open(tg::WindowOptions{.vsync = false})) {
        std::printf("no window (%s)\n", window.error().c_str());
        return 1;
    }
    tg::Renderer renderer;
    if (!renderer.Init(window, {})) {
        std::printf("no renderer\n");
        return 1;
    }
    tg::PreferencesStore prefs = tg::PreferencesStore::InMemory();
    EscribirPartido(prefs, nivel);
    MundoEnVentana enVentana(window, renderer, prefs, 7);
    tg::World& world = enVentana.world;
    world.console().SetRecording(true);
    world.LoadSceneNow(0);
    world.Advance(1.0 / 60.0);
    tg::GameObject* gc = world.FindWithTag("GameController");
    ControladorJuego* juego = gc ? gc->GetComponent<ControladorJuego>() : nullptr;
    if (!juego) {
        std::printf("no game controller\n");
        return 1;
    }
    juego->CargarModoUnjugador();  // reads the record, level included, and loads scene 2
    world.Advance(1.0 / 60.0);
    const double inicio = world.time();

    const double periodo = 1.0 / 60.0;
    Tramo antes{"before the turn"}, pensando{"while it thinks"}, despues{"after the strike"};
    double golpe = -1.0;
    bool pensado = false;
    auto siguiente = Clock::now();
    while (world.time() - inicio < 10.0) {
        const auto t0 = Clock::now();
        world.Advance(periodo);
        renderer.Render(world);
        renderer.FinishGpu();
        window.Swap();
        const double ms = Ms(t0, Clock::now());
        const double t = world.time() - inicio;
        const auto& lineas = world.console().recorded();
        if (!pensado && !lineas.empty() && lineas.back() == "Preparar Tiro") pensado = true;
        for (const std::string& l : lineas)
            if (golpe < 0 && l.rfind("Tiro pensado", 0) == 0) golpe = t;
        const bool enTurno = t >= 5.0 && golpe < 0;
        (golpe >= 0 ? despues : enTurno ? pensando : antes).ms.push_back(ms);
        if (todo || (t > 4.5 && t < 7.6))
            std::printf("frame t=%6.3f s  %6.2f ms%s\n", t, ms, enTurno ? "  thinking" : "");
        siguiente += std::chrono::microseconds(int64_t(periodo * 1e6));
        std::this_thread::sleep_until(siguiente);
    }
    std::printf("\nstrike at %.3f s of the scene (turn from 5.0 s)\n", golpe);
    if (tg::GameObject* bot = world.Find("PlayerBot"))
        if (auto* b = bot->GetComponent<PlayerBot>())
            std::printf("computer level %d, chose candidate %d\n", int(b->Nivel), b->eleccion().indice);
    for (const std::string& l : world.console().recorded()) std::printf("  console: %s\n", l.c_str());
    Resumir(antes);
    Resumir(pensando);
    Resumir(despues);
    return 0;
}

// The menu: building scene 0 (headless, everything but drawing) and switching the language of every
// translated panel at once, as the language buttons do.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameContent.h"
#include "app/Services.h"
#include "frontend/CtrlMenuPrincipal.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "text/TextShaper.h"
#include "ui/RecordingUiPainter.h"
#include "ui/UISystem.h"

namespace {

struct Menu {
    tg::PreferencesStore prefs = tg::PreferencesStore::InMemory();
    tg::World world{1};
    CtrlMenuPrincipal* menu = nullptr;
    Menu() {
        world.console().SetEcho(false);
        tg::Services::Of(world).SetPrefs(&prefs);
        RegisterGameContent(world);
        world.LoadSceneNow(0);
        world.Advance(0.02);
        menu = world.Find("CtrlMenuPrincipal")->GetComponent<CtrlMenuPrincipal>();
    }
};

void BM_MenuSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        Menu m;
        benchmark::DoNotOptimize(m.menu);
    }
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// A switch to a language not shown before and the next frame's interface pass: every visible label is
// measured and fitted anew (a fresh shaper each time, its fonts already open, as after the menu's
// first second). Rasterising and uploading the labels is not included: bench_menu_window measures the
// whole switch in a window.
void BM_MenuLanguageSwitch(benchmark::State& state) {
    Menu m;
    tg::UISystem& ui = m.world.GetSystem<tg::UISystem>();
    const char* idiomas[] = {"Arabe", "Japones", "Indu", "Español"};
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shaper = std::make_unique<tg::TextShaper>();
        while (shaper->PrepareFontsStep()) {
        }
        ui.SetTextShaper(shaper.get());
        state.ResumeTiming();
        m.menu->SetIdioma(idiomas[i++ % 4]);
        tg::RecordingUiPainter painter;
        ui.Paint(painter);
        benchmark::DoNotOptimize(painter);
        state.PauseTiming();
        ui.SetTextShaper(nullptr);
        shaper.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuLanguageSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The computer's thinking: candidate shots simulated per second (a fresh table, the strike, six seconds
// of physics and the judgement), one at a time and as a whole choice of a given budget.
#include <benchmark/benchmark.h>

#include "runtime/World.h"
#include "scenes/MesaParaSimular.h"
#include "solo/ElectorTiro.h"
#include "solo/SimuladorTiro.h"

namespace {

// A mid-match table: three balls a side and the football off the centre.
const EstadoMesa kMesa{{{{-2.4f, 0, 0.6f}, 0},
                        {{-1.f, 0, -1.2f}, 0},
                        {{-2.f, 0, 1.6f}, 0},
                        {{1.f, 0, 1.f}, 1},
                        {{2.f, 0, -1.f}, 1},
                        {{2.8f, 0, 0.3f}, 1}},
                       {0.4f, 0, 0.3f},
                       0};

// What each candidate pays before its first step: a world with the table and the balls in it.
void BM_ConstruirMesa(benchmark::State& state) {
    for (auto _ : state) {
        tg::World w(1);
        benchmark::DoNotOptimize(ConstruirMesaParaSimular(w).futbol);
    }
}
BENCHMARK(BM_ConstruirMesa)->Unit(benchmark::kMillisecond);

void BM_SimularTiro(benchmark::State& state) {
    const SimuladorTiro sim(&ConstruirMesaParaSimular, 1);
    const CandidatoTiro tiro{0, {2.8f, 0, -0.3f}, 350.f};
    for (auto _ : state) benchmark::DoNotOptimize(sim.Simular(kMesa, tiro));
    state.counters["tiros/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimularTiro)->Unit(benchmark::kMillisecond);
// Two searches at once, each on a world of its own (run under `taskset -c 0,1` for a two-core figure).
BENCHMARK(BM_SimularTiro)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ElegirTiro(benchmark::State& state) {
    const SimuladorTiro sim(&ConstruirMesaParaSimular, 1);
    const ElectorTiro elector(sim, int(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(elector.Elegir(kMesa));
    state.counters["tiros/s"] =
        benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ElegirTiro)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

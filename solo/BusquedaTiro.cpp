#include "BusquedaTiro.h"

#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The workers yield to the frames: they run at a lower priority than the main thread and the
// renderer's threads, so thinking takes the time the frames leave over.
constexpr int kCortesia = 10;  // nice value of a worker thread

void CederAlJuego() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kCortesia);
#endif
}

// The cores this process may run on (fewer than the machine's when it is pinned to some).
int Nucleos() {
#if defined(__linux__)
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return CPU_COUNT(&cpus);
#endif
    return int(std::thread::hardware_concurrency());
}

}  // namespace

BusquedaTiro::BusquedaTiro(ConstructorMesaSimulada construir, int presupuesto, int hilos, uint64_t semilla)
    : simulador_(std::move(construir), semilla),
      elector_(simulador_, presupuesto, semilla),
      hilos_(std::max(1, hilos)) {}

BusquedaTiro::~BusquedaTiro() {
    Parar();
}

int BusquedaTiro::HilosParaEstaMaquina() {
    return std::clamp(Nucleos() - 1, 1, 2);
}

void BusquedaTiro::Parar() {
    cancelar_ = true;
    for (std::thread& t : trabajadores_)
        if (t.joinable()) t.join();
    trabajadores_.clear();
    cancelar_ = false;
}

void BusquedaTiro::Empezar(const EstadoMesa& mesa) {
    Parar();
    mesa_ = mesa;
    candidatos_ = elector_.Candidatos(mesa_);
    empezada_ = true;
    const int n = std::min(hilos_, std::max(1, int(candidatos_.size())));
    mejores_.assign(size_t(n), OpcionTiro{});
    pendientes_ = n;
    // Candidates are dealt out in turn (worker k takes k, k + n, ...), so every worker gets its share of
    // the fixed aims at the front of the list and of the varied ones behind them.
    for (int k = 0; k < n; ++k)
        trabajadores_.emplace_back([this, k, n] {
            CederAlJuego();
            OpcionTiro mejor;
            for (size_t i = size_t(k); i < candidatos_.size() && !cancelar_; i += size_t(n))
                mejor = ElectorTiro::MejorDe(mejor, elector_.Evaluar(mesa_, candidatos_[i], int(i)));
            mejores_[size_t(k)] = std::move(mejor);
            pendientes_.fetch_sub(1, std::memory_order_release);
        });
}

bool BusquedaTiro::Lista() const {
    return empezada_ && pendientes_.load(std::memory_order_acquire) == 0;
}

OpcionTiro BusquedaTiro::Esperar() {
    for (std::thread& t : trabajadores_)
        if (t.joinable()) t.join();
    trabajadores_.clear();
    OpcionTiro mejor;
    for (const OpcionTiro& o : mejores_) mejor = ElectorTiro::MejorDe(mejor, o);
    return mejor;
}

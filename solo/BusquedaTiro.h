// The hard computer's thinking, off the main thread: the candidates a budget buys on a copy of the table
// are simulated and judged on worker threads (each candidate on a world of its own), while the match's
// frames go on. The budget is a number of candidates, never a time, and batches merge as one pass over
// the candidates would (ElectorTiro::MejorDe), so the choice is the same for a seed whatever the number
// of threads, the machine's speed, or whether the game runs in a window or headless.
//
// Ownership: the search owns its threads and everything they touch (the table state is copied in);
// destroying it mid-search stops the workers after their current candidate and joins them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "ElectorTiro.h"

class BusquedaTiro {
  public:
    // `hilos` worker threads (at least one) will share `presupuesto` candidates.
    BusquedaTiro(ConstructorMesaSimulada construir, int presupuesto, int hilos, uint64_t semilla);
    ~BusquedaTiro();
    BusquedaTiro(const BusquedaTiro&) = delete;
    BusquedaTiro& operator=(const BusquedaTiro&) = delete;

    // Starts thinking about this table (a search already running is stopped first).
    void Empezar(const EstadoMesa& mesa);
    bool Lista() const;
    // The choice, waiting for the workers if they are not done (a search never started: no candidate).
    OpcionTiro Esperar();
    // How many candidates the current search tries.
    int Candidatos() const { return int(candidatos_.size()); }

    // Worker threads for this machine: one core is left to the frames, and two workers are enough.
    static int HilosParaEstaMaquina();

  private:
    void Parar();

    SimuladorTiro simulador_;
    ElectorTiro elector_;
    int hilos_;
    EstadoMesa mesa_;
    std::vector<CandidatoTiro> candidatos_;
    std::vector<OpcionTiro> mejores_;  // one per worker, written only by that worker
    std::vector<std::thread> trabajadores_;
    std::atomic<int> pendientes_{0};
    std::atomic<bool> cancelar_{false};
    bool empezada_ = false;
};

// The computer's choice of a shot: a fixed number of candidate shots (never a wall-clock time, so the
// same table and seed always give the same choice, in a window or headless), each simulated and judged,
// and the best one kept. A shot the rule judges neither an own goal nor a foul always beats one it
// judges a foul, which always beats an own goal; within a class the score decides (a clean goal, the
// shooter's goal covered, the football near the rival's goal), and a tie keeps the earlier candidate.
#pragma once

#include <cstdint>
#include <vector>

#include "SimuladorTiro.h"

struct OpcionTiro {
    CandidatoTiro tiro;
    ResultadoTiro resultado;
    int clase = 0;  // 0 clean, 1 foul, 2 own goal
    double puntuacion = 0.0;
    int indice = -1;  // position among the candidates tried; -1: none (no ball of the shooter)
};

class ElectorTiro {
  public:
    ElectorTiro(const SimuladorTiro& simulador, int presupuesto, uint64_t semilla);

    // The candidates the budget buys on this table: aims at the football that would send it toward the
    // rival's goal and its posts, and straight at it, at several powers, spread over the shooter's
    // balls; the rest of the budget varies those aims, powers and side spin by the seed.
    std::vector<CandidatoTiro> Candidatos(const EstadoMesa& mesa) const;
    OpcionTiro Elegir(const EstadoMesa& mesa) const;
    // `todas`, when given, receives every candidate's judged outcome in the order tried.
    OpcionTiro ElegirEntre(const EstadoMesa& mesa, const std::vector<CandidatoTiro>& candidatos,
                           std::vector<OpcionTiro>* todas = nullptr) const;

    // One candidate simulated and judged; `indice` is its place among the candidates.
    OpcionTiro Evaluar(const EstadoMesa& mesa, const CandidatoTiro& tiro, int indice) const;

    static int Clase(const ResultadoTiro& r);
    static double Puntuar(const ResultadoTiro& r);
    // Whether `a` is a better choice than `b`.
    static bool Mejor(const OpcionTiro& a, const OpcionTiro& b);
    // The better of two choices, the earlier candidate on a tie (an option with no candidate loses), so
    // that candidates judged in separate batches choose as one pass over them would.
    static OpcionTiro MejorDe(OpcionTiro a, OpcionTiro b);

  private:
    const SimuladorTiro& simulador_;
    int presupuesto_;
    uint64_t semilla_;
};

/*
 * Counts frame times down from kSegundos, stopping at 0.
 */
#include "CuentaSorteo.h"

#include <algorithm>
#include <cmath>

void CuentaSorteo::OnEnable() {
    restante_ = kSegundos;
    Mostrar(Segundos());
}

void CuentaSorteo::Update(float dt) {
    restante_ = std::max(0.0, restante_ - dt);
    Mostrar(Segundos());
}

int CuentaSorteo::Segundos() const {
    // Rounds up: 7.2 left shows 8, and 0 left still shows 1.
    return std::max(1, int(std::ceil(restante_ - 1e-6)));
}

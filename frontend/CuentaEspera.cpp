/*
 * Sums frame times and shows the whole seconds reached.
 */
#include "CuentaEspera.h"

#include <cmath>

void CuentaEspera::OnEnable() {
    esperado_ = 0.0;
    Mostrar(Segundos());
}

void CuentaEspera::Update(float dt) {
    esperado_ += dt;
    Mostrar(Segundos());
}

int CuentaEspera::Segundos() const {
    // A sum of 2.9999999 already counts as 3.
    return int(std::floor(esperado_ + 1e-6));
}

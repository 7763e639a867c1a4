#include "CuentaEspera.h"

#include <cmath>

#include "TextoSegundos.h"
#include "ui/Text.h"

void CuentaEspera::OnEnable() {
    esperado_ = 0.0;
    Mostrar();
}

void CuentaEspera::Update(float dt) {
    esperado_ += dt;
    Mostrar();
}

int CuentaEspera::Segundos() const {
    return int(std::floor(esperado_ + 1e-6));
}

void CuentaEspera::Mostrar() {
    tg::Text* cuenta = Cuenta.get();
    if (!cuenta) return;
    const std::string texto = TextoSegundos(Formato ? Formato->text() : "{segundos}", Segundos());
    if (cuenta->text() != texto) cuenta->SetText(texto);
}

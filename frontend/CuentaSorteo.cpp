#include "CuentaSorteo.h"

#include <algorithm>
#include <cmath>

#include "TextoSegundos.h"
#include "ui/Text.h"

void CuentaSorteo::OnEnable() {
    restante_ = kSegundos;
    Mostrar();
}

void CuentaSorteo::Update(float dt) {
    restante_ = std::max(0.0, restante_ - dt);
    Mostrar();
}

int CuentaSorteo::Segundos() const {
    return std::max(1, int(std::ceil(restante_ - 1e-6)));
}

void CuentaSorteo::Mostrar() {
    tg::Text* cuenta = Cuenta.get();
    if (!cuenta) return;
    const std::string texto = TextoSegundos(Formato ? Formato->text() : "{segundos}", Segundos());
    if (cuenta->text() != texto) cuenta->SetText(texto);
}

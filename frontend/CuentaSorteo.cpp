#include "CuentaSorteo.h"

#include <algorithm>
#include <cmath>

#include "ui/Text.h"

namespace {
constexpr std::string_view kMarca = "{segundos}";
}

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
    std::string texto = Formato ? Formato->text() : std::string(kMarca);
    const std::string numero = std::to_string(Segundos());
    if (const size_t at = texto.find(kMarca); at != std::string::npos)
        texto.replace(at, kMarca.size(), numero);
    else
        texto += " " + numero;
    if (cuenta->text() != texto) cuenta->SetText(texto);
}

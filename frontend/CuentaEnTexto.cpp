/*
 * Puts the number into the template's words and writes the label only when the resulting text
 * differs, so a call every frame does not set the same text again.
 */
#include "CuentaEnTexto.h"

#include <string>
#include <string_view>

#include "ui/Text.h"

void CuentaEnTexto::Mostrar(int segundos) {
    tg::Text* cuenta = Cuenta.get();
    if (!cuenta) return;
    constexpr std::string_view kMarca = "{segundos}";
    std::string texto = Formato ? Formato->text() : std::string(kMarca);
    const std::string numero = std::to_string(segundos);
    if (const size_t at = texto.find(kMarca); at != std::string::npos)
        texto.replace(at, kMarca.size(), numero);
    else
        texto += " " + numero;
    if (cuenta->text() != texto) cuenta->SetText(texto);
}

// A number of seconds in the words of a translated template: "{segundos}" in it stands for the number
// (a template without the mark gets the number after it).
#pragma once

#include <string>
#include <string_view>

inline std::string TextoSegundos(std::string plantilla, int segundos) {
    constexpr std::string_view kMarca = "{segundos}";
    const std::string numero = std::to_string(segundos);
    if (const size_t at = plantilla.find(kMarca); at != std::string::npos)
        plantilla.replace(at, kMarca.size(), numero);
    else
        plantilla += " " + numero;
    return plantilla;
}

// The sixteen interface languages. The preference "Idioma" holds one of these exact values (the only one
// with an accent is "Español"); every selection compares the stored string with them in this order, and
// the comparison is exact and case-sensitive. Each language also has a short code, which names its text
// file under assets/lang/ (<code>.json) and its flag picture (flag_<code>).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tg {
class World;
}

struct IdiomaInterfaz {
    const char* valor;   // the value stored under "Idioma"
    const char* codigo;  // text file and flag
};

inline constexpr int kNumeroIdiomas = 16;

inline constexpr std::array<IdiomaInterfaz, kNumeroIdiomas> kIdiomasInterfaz{{
    {"Español", "es"},
    {"Ingles", "en"},
    {"Portugues", "pt"},
    {"Japones", "ja"},
    {"Chino", "zh"},
    {"Frances", "fr"},
    {"Italiano", "it"},
    {"Aleman", "de"},
    {"Ruso", "ru"},
    {"Arabe", "ar"},
    {"Indu", "hi"},
    {"Coreano", "ko"},
    {"Holandes", "nl"},
    {"Polaco", "pl"},
    {"Turco", "tr"},
    {"Persa", "fa"},
}};

// Index of the first language whose value equals `valor` exactly; -1 when none does.
int IndiceIdioma(std::string_view valor);

// Index of the language the panels show for the stored "Idioma": its index, or 0 (Spanish) for
// nothing stored and for any string that is not one of the sixteen.
int IdiomaDePaneles(tg::World& world);

// The --lang option's reading of a word: the index of the language whose stored value, code or own name
// (`nombres`, in the order above) it is, ASCII letters compared without regard to case; -1 for any
// other word.
int IdiomaDePalabra(std::string_view palabra, const std::array<std::string, kNumeroIdiomas>& nombres);
// The words IdiomaDePalabra takes, one language after another: "es/Español, en/Ingles/English, ...".
std::string PalabrasDeIdiomas(const std::array<std::string, kNumeroIdiomas>& nombres);

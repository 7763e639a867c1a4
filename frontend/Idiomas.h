// The sixteen interface languages. The preference "Idioma" holds one of these exact values (the only one
// with an accent is "Español"); every selection compares the stored string with them in this order, and
// the comparison is exact and case-sensitive. Each language also has a short code, which names its text
// file under assets/lang/ (<code>.json) and its flag picture (flag_<code>).
#pragma once

#include <array>
#include <functional>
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
// The language of the system's locale, for a first launch: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty (the order POSIX gives them) decides, by its language part ("pt" of
// "pt_BR.UTF-8", "ja" of "ja_JP"). The index of that language, or -1 when it is none of the sixteen
// ("C", "POSIX", a language the game does not have) or no variable is set.
using LeerVariable = std::function<const char*(const char*)>;
int IdiomaDeLocale(std::string_view locale);
int IdiomaDelSistema(const LeerVariable& leer);

// When no language is stored, stores the system's (IdiomaDelSistema of the process's environment) as
// if the player had chosen it, and returns its index; -1 when it stored nothing (a language was stored
// already, or the system's is none of the sixteen: the panels then show the default, Spanish). A stored
// language always wins.
int TomarIdiomaDelSistema(tg::World& world, const LeerVariable& leer = {});

/*
 * Turns stored values, option words and locale names into an index of kIdiomasInterfaz, -1 meaning
 * no match. Only IdiomaDePaneles replaces -1 with Spanish, and only TomarIdiomaDelSistema writes
 * the preference.
 */
#include "Idiomas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "app/Services.h"
#include "prefs/PreferencesStore.h"

int IndiceIdioma(std::string_view valor) {
    for (int i = 0; i < kNumeroIdiomas; ++i)
        if (valor == kIdiomasInterfaz[size_t(i)].valor) return i;
    return -1;
}

namespace {

// Folds A to Z alone; the bytes of other letters must be equal, so "ESPAÑOL" does not match
// "Español".
bool MismaPalabra(std::string_view a, std::string_view b) {
    auto baja = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return baja(x) == baja(y); });
}

}  // namespace

int IdiomaDePalabra(std::string_view palabra, const std::array<std::string, kNumeroIdiomas>& nombres) {
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const IdiomaInterfaz& idioma = kIdiomasInterfaz[size_t(i)];
        // An empty name is skipped, since an empty word would otherwise match it.
        if (MismaPalabra(palabra, idioma.valor) || MismaPalabra(palabra, idioma.codigo) ||
            (!nombres[size_t(i)].empty() && MismaPalabra(palabra, nombres[size_t(i)])))
            return i;
    }
    return -1;
}

std::string PalabrasDeIdiomas(const std::array<std::string, kNumeroIdiomas>& nombres) {
    std::string out;
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const IdiomaInterfaz& idioma = kIdiomasInterfaz[size_t(i)];
        if (i > 0) out += ", ";
        out += std::string(idioma.codigo) + "/" + idioma.valor;
        // A name that repeats the stored value is left out: "es/Español", not
        // "es/Español/Español".
        if (!nombres[size_t(i)].empty() && !MismaPalabra(nombres[size_t(i)], idioma.valor))
            out += "/" + nombres[size_t(i)];
    }
    return out;
}

int IdiomaDePaneles(tg::World& world) {
    const std::string guardado = tg::Services::Of(world).prefs().GetString("Idioma");
    const int i = IndiceIdioma(guardado);
    return i < 0 ? 0 : i;
}

int IdiomaDeLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; a bare "C" or "POSIX" names no language.
    const size_t fin = locale.find_first_of("_.@");
    // Without a separator `fin` is npos and the whole string is taken.
    const std::string_view parte = locale.substr(0, fin);
    // Drops "C" and "POSIX" by length; a three-letter code passes here but finds no equal in the
    // table.
    if (parte.size() < 2 || parte.size() > 3) return -1;
    std::string codigo;
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char c : parte) codigo += char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < kNumeroIdiomas; ++i)
        if (codigo == kIdiomasInterfaz[size_t(i)].codigo) return i;
    return -1;
}

int IdiomaDelSistema(const LeerVariable& leer) {
    // The first non-empty variable decides even when its language is unknown: LC_ALL=C with
    // LANG=fr_FR gives -1, not French.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* valor = leer(variable); valor && *valor) return IdiomaDeLocale(valor);
    return -1;
}

int TomarIdiomaDelSistema(tg::World& world, const LeerVariable& leer) {
    tg::PreferencesStore& prefs = tg::Services::Of(world).prefs();
    // Tests the key, not its value, so an unknown stored string is kept too.
    if (prefs.HasKey("Idioma")) return -1;
    const int i = IdiomaDelSistema(leer ? leer : LeerVariable([](const char* n) { return std::getenv(n); }));
    if (i < 0) return -1;
    prefs.SetString("Idioma", kIdiomasInterfaz[size_t(i)].valor);
    return i;
}

/*
 * A linear search turns a stored language name into a table index, and the panel lookup replaces a
 * failed search with index 0.
 */
#include "Idiomas.h"

#include <string>

#include "app/Services.h"
#include "prefs/PreferencesStore.h"

int IndiceIdioma(std::string_view valor) {
    for (int i = 0; i < kNumeroIdiomas; ++i)
        if (valor == kIdiomasInterfaz[size_t(i)].valor) return i;
    return -1;
}

int IdiomaDePaneles(tg::World& world) {
    const std::string guardado = tg::Services::Of(world).prefs().GetString("Idioma");
    const int i = IndiceIdioma(guardado);
    return i < 0 ? 0 : i;
}

/*
 * Chooses one of a message's three translations: Mensaje reads the stored language through
 * IdiomaDeMensajes on each call, and Elegir returns the matching text.
 */
#include "IdiomaMensajes.h"

#include "app/Services.h"
#include "prefs/PreferencesStore.h"

IdiomaMensaje IdiomaDeMensajes(tg::World& world) {
    const std::string idioma = tg::Services::Of(world).prefs().GetString("Idioma");
    // Compared byte by byte, so the ñ must be encoded here as in the stored value.
    if (idioma == "Español") return IdiomaMensaje::Espanol;
    if (idioma == "Portugues") return IdiomaMensaje::Portugues;
    return IdiomaMensaje::Ingles;
}

const char* Elegir(IdiomaMensaje idioma, const char* espanol, const char* portugues, const char* ingles) {
    switch (idioma) {
        case IdiomaMensaje::Espanol:
            return espanol;
        case IdiomaMensaje::Portugues:
            return portugues;
        case IdiomaMensaje::Ingles:
            break;
    }
    // A value outside the enum also ends here, in English.
    return ingles;
}

std::string Mensaje(tg::World& world, const char* espanol, const char* portugues, const char* ingles) {
    return Elegir(IdiomaDeMensajes(world), espanol, portugues, ingles);
}

// The language rule of the messages the match code builds (foul notices, ball-placement labels): they
// exist in Spanish, Portuguese and English only. "Idioma" is read each time a message is built, so a
// change in the menu applies to the next message; the comparison is exact and case-sensitive.
#pragma once

#include <string>

namespace tg {
class World;
}

enum class IdiomaMensaje { Espanol, Portugues, Ingles };

// Spanish when "Idioma" is "Español", Portuguese when it is "Portugues", English for anything else,
// nothing stored included.
IdiomaMensaje IdiomaDeMensajes(tg::World& world);

// The text of a three-language message in language `idioma`.
const char* Elegir(IdiomaMensaje idioma, const char* espanol, const char* portugues, const char* ingles);
// The text of a three-language message in the current language.
std::string Mensaje(tg::World& world, const char* espanol, const char* portugues, const char* ingles);

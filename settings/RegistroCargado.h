// Values of a saved match read back from the preferences store, brought within what a match can hold.
// A record is the game's own, but the file may have been damaged or edited: a score near the integer
// limit would overflow at the next goal, a ball far off the table would fall for ever, and a name of
// megabytes would stall the labels and make the record too large to save again.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Math.h"

namespace tg {
class PreferencesStore;
}

namespace cargado {

// The longest name the menu's name fields take, in codepoints.
inline constexpr int kLargoMaximoNombre = 14;

// Where a ball's centre may lie, in the frame of "BolasEnMesa" (centre spot at the origin).
struct Mesa {
    float medioLargo;  // |x| at most
    float medioAncho;  // |z| at most
};
// The pitch of a table `largo` by `ancho` for balls of radius `radio`, inside its cushions.
constexpr Mesa MesaDe(float largo, float ancho, float radio) {
    return {largo * 0.5f - radio, ancho * 0.5f - radio};
}

// A side's goals in a match that resumes, in every mode: 0 up to one short of the goals to win. A score
// at the target is a match already over, which would play on past its end or end with no goal.
int Goles(const tg::PreferencesStore& prefs, const char* clave, int golesParaGanar);
// Ball `indice` under `prefijo` at height 0, on the pitch (a coordinate that is missing reads 0).
tg::Vec3 PosicionBola(const tg::PreferencesStore& prefs, std::string_view prefijo, int indice,
                      const Mesa& mesa);
// A player's name, cut to kLargoMaximoNombre codepoints.
std::string Nombre(const tg::PreferencesStore& prefs, const char* clave, const char* porDefecto);

}  // namespace cargado

// Preference keys of the saved matches. Keys are compound Spanish words naming the field and the mode;
// per-ball keys are built by concatenation: prefix + ball index (plain decimal) + "x" or "z".
#pragma once

#include <string>
#include <string_view>

namespace claves {

// Local record.
inline constexpr const char* kEstadioIndexLocal = "EstadioIndexModoLocal";
inline constexpr const char* kNombrePlayer1Local = "NombrePlayer1ModoLocal";
inline constexpr const char* kNombrePlayer2Local = "NombrePlayer2ModoLocal";
inline constexpr const char* kGolesParaGanarLocal = "GolesParaGanarModoLocal";
inline constexpr const char* kNumeroBolasLocal = "NumeroBolasModoLocal";
inline constexpr const char* kColorP1Local = "ColorP1ModoLocal";
inline constexpr const char* kColorP2Local = "ColorP2ModoLocal";
inline constexpr const char* kPlayerActivoLocal = "PlayerActivoModoLocal";
inline constexpr const char* kGolesP1Local = "PlayerCtrl1ModoLocalGolesActuales";
inline constexpr const char* kBolasP1Local = "PlayerCtrl1ModoLocalBolasList";
inline constexpr const char* kPrefijoBolaP1Local = "Player1ModoLocalBola";
inline constexpr const char* kGolesP2Local = "PlayerCtrl2ModoLocalGolesActuales";
inline constexpr const char* kBolasP2Local = "PlayerCtrl2ModoLocalBolasList";
inline constexpr const char* kPrefijoBolaP2Local = "Player2ModoLocalBola";

// Single-player record.
inline constexpr const char* kEstadioIndexUnJugador = "EstadioIndexModoUnJugador";
inline constexpr const char* kNombrePlayer1UnJugador = "NombrePlayer1ModoUnJugador";
inline constexpr const char* kGolesParaGanarUnJugador = "GolesParaGanarModoUnJugador";
inline constexpr const char* kNumeroBolasUnJugador = "NumeroBolasModoUnJugador";
inline constexpr const char* kColorP1UnJugador = "ColorP1ModoUnJugador";
inline constexpr const char* kColorP2UnJugador = "ColorP2ModoUnJugador";
inline constexpr const char* kPlayerActivoUnJugador = "PlayerActivoModoUnJugador";
inline constexpr const char* kNivelUnJugador = "NivelModoUnJugador";  // the computer's level
inline constexpr const char* kGolesHumanoUnJugador = "PlayerCtrlUnJugadorGolesActuales";
inline constexpr const char* kBolasHumanoUnJugador = "PlayerCtrlUnJugadorBolasList";
inline constexpr const char* kPrefijoBolaHumanoUnJugador = "Player1Bola";
inline constexpr const char* kGolesBotUnJugador = "PlayerBotGolesActuales";
inline constexpr const char* kBolasBotUnJugador = "PlayerBotBolasList";
inline constexpr const char* kPrefijoBolaBotUnJugador = "PlayerBotBola";

// The settings rows of one record (a null key: the record has no such row).
struct ClavesAjustes {
    const char* estadioIndex;
    const char* nombrePlayer1;
    const char* nombrePlayer2;
    const char* golesParaGanar;
    const char* numeroBolas;
    const char* colorP1;
    const char* colorP2;
};
inline constexpr ClavesAjustes kAjustesLocal{kEstadioIndexLocal,   kNombrePlayer1Local, kNombrePlayer2Local,
                                             kGolesParaGanarLocal, kNumeroBolasLocal,   kColorP1Local,
                                             kColorP2Local};
inline constexpr ClavesAjustes kAjustesUnJugador{
    kEstadioIndexUnJugador, kNombrePlayer1UnJugador, nullptr,          kGolesParaGanarUnJugador,
    kNumeroBolasUnJugador,  kColorP1UnJugador,       kColorP2UnJugador};

// The key of one coordinate of ball `index` under `prefix`: "Player1ModoLocalBola" 0 "x".
inline std::string ClaveBola(std::string_view prefix, int index, char axis) {
    std::string k(prefix);
    k += std::to_string(index < 0 ? 0 : index);
    k += axis;
    return k;
}

}  // namespace claves

// Preference keys of the saved online match. Unlike the other two records it keeps the coin-toss
// winner and no side to move (a resumed online match starts with side 1); its ball counts are written
// but not read back: the host restores NumeroBolas balls per side, each coordinate 0.6 when missing.
#pragma once

#include "ClavesGuardado.h"

namespace claves {

inline constexpr const char* kPlayerGanadorOnline = "PlayerGanadorModoOnline";
inline constexpr const char* kEstadioIndexOnline = "EstadioIndexModoOnline";
inline constexpr const char* kNombrePlayer1Online = "NombrePlayer1ModoOnline";
inline constexpr const char* kNombrePlayer2Online = "NombrePlayer2ModoOnline";
inline constexpr const char* kGolesParaGanarOnline = "GolesParaGanarModoOnline";
inline constexpr const char* kNumeroBolasOnline = "NumeroBolasModoOnline";
inline constexpr const char* kColorP1Online = "ColorP1ModoOnline";
inline constexpr const char* kColorP2Online = "ColorP2ModoOnline";
inline constexpr const char* kGolesP1Online = "PlayerCtrl1ModoOnlineGolesActuales";
inline constexpr const char* kBolasP1Online = "PlayerCtrl1ModoOnlineBolasList";
inline constexpr const char* kPrefijoBolaP1Online = "Player1ModoOnlineBola";
inline constexpr const char* kGolesP2Online = "PlayerCtrl2ModoOnlineGolesActuales";
inline constexpr const char* kBolasP2Online = "PlayerCtrl2ModoOnlineBolasList";
inline constexpr const char* kPrefijoBolaP2Online = "Player2ModoOnlineBola";

inline constexpr ClavesAjustes kAjustesOnline{
    kEstadioIndexOnline, kNombrePlayer1Online, kNombrePlayer2Online, kGolesParaGanarOnline,
    kNumeroBolasOnline,  kColorP1Online,       kColorP2Online};

}  // namespace claves

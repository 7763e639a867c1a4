// The template of the persistent game-controller object (tag "GameController"), which the menu creates
// when none exists: the game controller with its initial match settings and its lists of colours and
// stadium pictures, the ad manager, the lobby manager, and the audio source the menu plays its click
// sound on. The lobby manager makes its room and member entries from the two entry templates, which the
// menu scene registers.
//
// Colours: entry k of the three colour lists is one colour. ColoresList[k] is the ball and flag
// material, ColoresTacoList[k] the cue material (the cue's wood stained in the colour) and
// ColoresSprites[k] the picture of the menu's swatch, which the menu tints with ColoresList[k]'s colour
// (a white ball picture, so one picture serves every colour).
#pragma once

namespace tg {
class World;
}

inline constexpr const char* kPlantillaControladorJuego = "ControladorJuegoGO";
inline constexpr const char* kPlantillaSalaSlotUI = "SalaSlotUI";
inline constexpr const char* kPlantillaJugadorSlotUI = "JugadorSlotUI";

void RegistrarPlantillaControladorJuego(tg::World& world);

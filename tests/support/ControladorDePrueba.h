// The game-controller object the menu leaves behind, as the match tests build it: tagged
// "GameController", with a ControladorJuego whose balls and cues come in two plain colours (red for
// player 1, blue for player 2). The rest of the settings keep their defaults.
#pragma once

#include "game/ControladorJuego.h"
#include "render/Material.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg::test {

inline ControladorJuego& CrearControladorJuego(World& w) {
    GameObject& gc = w.CreateObject("GameController");
    gc.SetTag("GameController");
    auto& juego = gc.AddComponent<ControladorJuego>();
    juego.ColoresList = {Material::Plastic({1, 0, 0, 1}), Material::Plastic({0, 0, 1, 1})};
    juego.ColoresTacoList = juego.ColoresList;
    return juego;
}

}  // namespace tg::test

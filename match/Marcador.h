// Small pieces of the match screen and the table that every offline mode uses in the same way: the goal
// markers under the scoreboard names, the knocks of the balls, stopping the table dead, and one line of
// the final board. They act only on the objects they are given.
#pragma once

#include <initializer_list>
#include <string>

#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace tg {
class AudioSource;
class GameObject;
class Text;
class World;
}  // namespace tg

namespace marcador {

// Shows or hides the object, when it still exists.
void Mostrar(const tg::ObjectRef& o, bool shown);
// Each of `objetos` shown or hidden.
void MostrarTodos(std::initializer_list<tg::ObjectRef> objetos, bool shown);
// The signs in the middle of the screen show one at a time: `cartel` is shown and every other of
// `carteles` hidden, so a newer sign replaces the one on screen. A null `cartel` hides them all.
void UnCartel(const tg::ObjectRef& cartel, std::initializer_list<tg::ObjectRef> carteles);
// Goal markers are the children of a scoreboard name label; the colour of marker i lives on the image
// of its first child. The first `lit` markers get `on`, the rest go transparent.
void ColorearMarcadores(tg::Text* label, int lit, tg::Color on);
// Switches on the first `n` markers of a label (the goals that the match is played to).
void ActivarMarcadores(tg::Text* label, int n);
// The knock of a ball meeting `other`: another ball or the football, the table's edge, or a goal post
// (anything else is silent). Nothing without a source.
void SonarChoque(tg::AudioSource* fuente, const tg::GameObject& other, const std::string& choqueBola,
                 const std::string& choqueBorde, const std::string& choquePalo);
// Every active ball tagged "Bola" and the football (when active) stop dead.
void DetenerMesa(tg::World& world, tg::GameObject* futbol);
// One side of the final board: the scene object `objeto` shows `nombre` in `color`, and the text of its
// first child shows `goles`.
void LineaFinal(tg::World& world, const char* objeto, const std::string& nombre, int goles, tg::Color color);

// The spin indicator from the horizontal spin `y`: the dotted line in the middle band, the left or the
// right arrow beyond -0.5 or 0.5; exactly -0.5 and 0.5 leave all three as they are.
void IndicadorEfecto(tg::GameObject* linea, tg::GameObject* izquierda, tg::GameObject* derecha, float y);
// One frame of the cue rotation buttons: right first, then left (both held cancel out). The cue stays
// level with its 90-degree roll.
void GirarPalo(tg::GameObject* palo, bool derecha, bool izquierda, float gradosPorSegundo, float dt);

}  // namespace marcador

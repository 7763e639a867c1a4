// The line under the whistle sign that tells who plays next after a foul: the fouling side's rival now
// has two shots. Its words come from a hidden template label that the match screen's localiser
// translates ("{rival}" stands for the rival's name); the console lines of the foul stay as they are.
#pragma once

namespace tg {
class GameObject;
class World;
}  // namespace tg

class ControladorPartidoBase;

namespace cartel_dos_tiros {

constexpr const char* kTexto = "SilbatoCartelDosTiros";           // the line shown under the sign
constexpr const char* kFormato = "SilbatoCartelDosTirosFormato";  // its translated template, never shown
constexpr const char* kFormatoEspanol = "{rival} tiene dos tiros";

// Builds the line and its hidden template under the whistle sign `silbato`.
void Construir(tg::World& w, tg::GameObject& silbato);
// Fills the line with the rival of the side to move (the side that fouled); empty when there is none.
void Mostrar(ControladorPartidoBase& c);

}  // namespace cartel_dos_tiros

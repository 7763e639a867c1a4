// A translated panel of a scene: its localiser (IdiomaManager) and the object names of its text widgets,
// in widget order, which are the keys of the panel's texts in every language file of assets/lang/.
#pragma once

#include <string>
#include <vector>

class IdiomaManager;
class TextosIdiomas;
namespace tg {
class GameObject;
class Text;
}  // namespace tg

struct Traducido {
    std::string panel;
    IdiomaManager* manager = nullptr;
    std::vector<std::string> widgets;

    // The label joins the panel's list under its object name.
    tg::Text& Add(tg::Text& t);
};

// A localiser on `panel`, whose texts are kept under the panel's object name.
Traducido Traducir(tg::GameObject& panel);
// Fills the sixteen lists of the panel from the language files; the widgets start with the Spanish text.
void Rellenar(const Traducido& t, const TextosIdiomas& textos);

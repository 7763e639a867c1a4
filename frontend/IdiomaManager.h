// The localiser of one interface panel: its text widgets and one list of strings per language, paired by
// position (entry i of a language list is the text of widget i). When its scene starts it shows the
// language stored under "Idioma" (Spanish when nothing, or nothing known, is stored); the menu calls the
// SetIdioma... methods to apply a new choice at once. Applying a language changes only the texts.
//
// The lists are scene content, read from assets/lang/ when the scene is built. A list shorter than the
// widget list is a content error: the widgets without an entry of their own get the Spanish entry, or
// keep their text when Spanish has none either; every other widget still gets its text.
#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Text;
}

class IdiomaManager : public tg::Behaviour {
  public:
    IdiomaManager();

    std::vector<tg::Ref<tg::Text>> TextUIList;
    std::vector<std::string> TextEspañol, TextIngles, TextPortugues, TextJapones, TextChino, TextFrances,
        TextItaliano, TextAleman, TextRuso, TextArabe, TextIndu, TextCoreano, TextHolandes, TextPolaco,
        TextTurco, TextPersa;

    void Start() override;

    void SetIdiomaEspañol();
    void SetIdiomaIngles();
    void SetIdiomaPortugues();
    void SetIdiomaJapones();
    void SetIdiomaChino();
    void SetIdiomaFrances();
    void SetIdiomaItaliano();
    void SetIdiomaAleman();
    void SetIdiomaRuso();
    void SetIdiomaArabe();
    void SetIdiomaIndu();
    void SetIdiomaCoreano();
    void SetIdiomaHolandes();
    void SetIdiomaPolaco();
    void SetIdiomaTurco();
    void SetIdiomaPersa();

    // The list of language `indice` in the order of kIdiomasInterfaz (Idiomas.h); nullptr outside 0..15.
    std::vector<std::string>* Lista(int indice);
    // The SetIdioma... method of language `indice`; Spanish's outside 0..15.
    using MetodoIdioma = void (IdiomaManager::*)();
    static MetodoIdioma Metodo(int indice);

  private:
    void Aplicar(const std::vector<std::string>& lista, const char* idioma);
};

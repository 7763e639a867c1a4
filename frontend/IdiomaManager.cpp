/*
 * Puts a panel's widgets into one of sixteen languages. An index picks a method from kMetodos, and
 * each SetIdioma... method hands its own list to Aplicar, which writes the widgets. The
 * constructor registers the same methods by name, and Start runs the one for the stored choice.
 * kMetodos, Lista and kIdiomasInterfaz must keep one order, or an index would pair a language with
 * another's texts.
 */
#include "IdiomaManager.h"

#include <array>

#include "Idiomas.h"
#include "ui/Text.h"

namespace {

// An entry left out would still compile and leave a null pointer at the end of the table.
constexpr std::array<IdiomaManager::MetodoIdioma, kNumeroIdiomas> kMetodos{
    &IdiomaManager::SetIdiomaEspañol,  &IdiomaManager::SetIdiomaIngles, &IdiomaManager::SetIdiomaPortugues,
    &IdiomaManager::SetIdiomaJapones,  &IdiomaManager::SetIdiomaChino,  &IdiomaManager::SetIdiomaFrances,
    &IdiomaManager::SetIdiomaItaliano, &IdiomaManager::SetIdiomaAleman, &IdiomaManager::SetIdiomaRuso,
    &IdiomaManager::SetIdiomaArabe,    &IdiomaManager::SetIdiomaIndu,   &IdiomaManager::SetIdiomaCoreano,
    &IdiomaManager::SetIdiomaHolandes, &IdiomaManager::SetIdiomaPolaco, &IdiomaManager::SetIdiomaTurco,
    &IdiomaManager::SetIdiomaPersa,
};

}  // namespace

IdiomaManager::IdiomaManager() {
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const MetodoIdioma m = kMetodos[size_t(i)];
        // `m` is captured by value because the local ends with each pass of the loop.
        Method(std::string("SetIdioma") + kIdiomasInterfaz[size_t(i)].valor, [this, m] { (this->*m)(); });
    }
}

void IdiomaManager::Start() {
    (this->*Metodo(IdiomaDePaneles(world())))();
}

// The fallback lets Start call the result without checking the stored index.
IdiomaManager::MetodoIdioma IdiomaManager::Metodo(int indice) {
    return indice >= 0 && indice < kNumeroIdiomas ? kMetodos[size_t(indice)] : kMetodos[0];
}

// Built on each call because the addresses belong to this instance; the caller gets the member
// list itself, not a copy.
std::vector<std::string>* IdiomaManager::Lista(int indice) {
    std::array<std::vector<std::string>*, kNumeroIdiomas> listas{
        &TextEspañol,  &TextIngles, &TextPortugues, &TextJapones, &TextChino, &TextFrances,
        &TextItaliano, &TextAleman, &TextRuso,      &TextArabe,   &TextIndu,  &TextCoreano,
        &TextHolandes, &TextPolaco, &TextTurco,     &TextPersa,
    };
    return indice >= 0 && indice < kNumeroIdiomas ? listas[size_t(indice)] : nullptr;
}

// With 5 widgets, 3 entries in `lista` and 4 in Spanish, widgets 0 to 2 get their own text, 3 gets
// Spanish, 4 stays as it was, and `faltan` ends at 2. Surplus entries are ignored.
void IdiomaManager::Aplicar(const std::vector<std::string>& lista, const char* idioma) {
    size_t faltan = 0;
    for (size_t i = 0; i < TextUIList.size(); ++i) {
        tg::Text* t = TextUIList[i].get();
        // An empty reference still uses up its position, so later widgets stay paired with their
        // entries.
        if (!t) continue;
        if (i < lista.size()) {
            t->SetText(lista[i]);
            continue;
        }
        ++faltan;
        if (i < TextEspañol.size()) t->SetText(TextEspañol[i]);
    }
    if (faltan > 0)
        Log("IdiomaManager " + gameObject().name() + ": faltan " + std::to_string(faltan) + " textos en " +
            idioma);
}

// Here and in the methods below, the name only reaches the log message about absent texts.
void IdiomaManager::SetIdiomaEspañol() {
    Aplicar(TextEspañol, "Español");
}
void IdiomaManager::SetIdiomaIngles() {
    Aplicar(TextIngles, "Ingles");
}
void IdiomaManager::SetIdiomaPortugues() {
    Aplicar(TextPortugues, "Portugues");
}
void IdiomaManager::SetIdiomaJapones() {
    Aplicar(TextJapones, "Japones");
}
void IdiomaManager::SetIdiomaChino() {
    Aplicar(TextChino, "Chino");
}
void IdiomaManager::SetIdiomaFrances() {
    Aplicar(TextFrances, "Frances");
}
void IdiomaManager::SetIdiomaItaliano() {
    Aplicar(TextItaliano, "Italiano");
}
void IdiomaManager::SetIdiomaAleman() {
    Aplicar(TextAleman, "Aleman");
}
void IdiomaManager::SetIdiomaRuso() {
    Aplicar(TextRuso, "Ruso");
}
void IdiomaManager::SetIdiomaArabe() {
    Aplicar(TextArabe, "Arabe");
}
void IdiomaManager::SetIdiomaIndu() {
    Aplicar(TextIndu, "Indu");
}
void IdiomaManager::SetIdiomaCoreano() {
    Aplicar(TextCoreano, "Coreano");
}
void IdiomaManager::SetIdiomaHolandes() {
    Aplicar(TextHolandes, "Holandes");
}
void IdiomaManager::SetIdiomaPolaco() {
    Aplicar(TextPolaco, "Polaco");
}
void IdiomaManager::SetIdiomaTurco() {
    Aplicar(TextTurco, "Turco");
}
void IdiomaManager::SetIdiomaPersa() {
    Aplicar(TextPersa, "Persa");
}

/*
 * Ties a panel's text widgets to the language files: Traducir attaches the localiser, Add
 * registers labels by object name, and Rellenar, called last, loads the lists in that order.
 */
#include "Traduccion.h"

#include "frontend/IdiomaManager.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "runtime/GameObject.h"
#include "ui/Text.h"

tg::Text& Traducido::Add(tg::Text& t) {
    manager->TextUIList.emplace_back(&t);
    widgets.push_back(t.gameObject().name());
    return t;
}

Traducido Traducir(tg::GameObject& panel) {
    return Traducido{panel.name(), &panel.AddComponent<IdiomaManager>(), {}};
}

void Rellenar(const Traducido& t, const TextosIdiomas& textos) {
    for (int i = 0; i < kNumeroIdiomas; ++i) *t.manager->Lista(i) = textos.Lista(i, t.panel, t.widgets);
    const std::vector<std::string>& es = t.manager->TextEspañol;
    // Widgets beyond the end of the Spanish list keep their text.
    for (size_t i = 0; i < t.manager->TextUIList.size() && i < es.size(); ++i)
        if (tg::Text* w = t.manager->TextUIList[i].get()) w->SetText(es[i]);
}

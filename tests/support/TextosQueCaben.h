// Every text a panel localiser holds, in every language: present, and fitting its label's box at a
// readable size (wrapped to the box for a label that wraps). Leaves the last language's texts shown.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/IdiomaManager.h"
#include "frontend/Idiomas.h"
#include "runtime/GameObject.h"
#include "text/TextShaper.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace tg::test {

inline void ComprobarQueCabenEnCadaIdioma(IdiomaManager& m, TextShaper& shaper, int tamanoMinimo) {
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const std::vector<std::string>& lista = *m.Lista(i);
        ASSERT_EQ(lista.size(), m.TextUIList.size()) << kIdiomasInterfaz[size_t(i)].codigo;
        for (size_t k = 0; k < lista.size(); ++k) {
            Text& t = *m.TextUIList[k];
            const std::string where =
                std::string(kIdiomasInterfaz[size_t(i)].codigo) + " " + t.gameObject().name();
            ASSERT_FALSE(lista[k].empty()) << where;
            if (!shaper.HasFonts()) continue;
            t.SetText(lista[k]);
            const UiRect box = t.gameObject().GetComponent<RectTransform>()->ScreenRect();
            TextStyle style;
            style.pixelSize = t.ResolvedPixelSize();
            style.weight = t.bold() ? FontWeight::Bold : FontWeight::Regular;
            style.wrapWidth = t.wrap() ? int(box.width) : 0;
            const TextMetrics mide = shaper.Measure(t.text(), style);
            EXPECT_LE(mide.width, box.width + 1.f) << where;
            EXPECT_LE(mide.height, box.height + 1.f) << where;
            EXPECT_GE(style.pixelSize, tamanoMinimo) << where << " is too small to read";
        }
    }
}

}  // namespace tg::test

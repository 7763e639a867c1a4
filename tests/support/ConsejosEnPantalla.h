// The first-match hint cards a screen shows now (match/ConsejosPartido), by object name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/ConsejosPartido.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg::test {

inline std::vector<std::string> ConsejosEnPantalla(World& w) {
    std::vector<std::string> out;
    for (GameObject* o : w.objects())
        for (int i = 0; i < ConsejosPartido::kNumeroConsejos; ++i)
            if (o->alive() && o->activeInHierarchy() &&
                o->name() == ConsejosPartido::Nombre(ConsejosPartido::Consejo(i)))
                out.push_back(o->name());
    return out;
}

// The one hint card on screen ("" for none); more than one at a time is a fault.
inline std::string ConsejoEnPantalla(World& w) {
    const auto v = ConsejosEnPantalla(w);
    EXPECT_LE(v.size(), 1u) << "one hint at a time";
    return v.empty() ? "" : v[0];
}

// Whether any object of the hints exists at all (their cards, the skip button).
inline bool HayConsejos(World& w) {
    for (GameObject* o : w.objects())
        if (o->alive() && (o->name().rfind("Consejo", 0) == 0 || o->name() == ConsejosPartido::kSaltar))
            return true;
    return false;
}

}  // namespace tg::test

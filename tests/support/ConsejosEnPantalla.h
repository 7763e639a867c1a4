// The first-match hint cards a screen shows now (match/ConsejosPartido), by object name.
#pragma once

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

// Whether any object of the hints exists at all (their cards, the skip button).
inline bool HayConsejos(World& w) {
    for (GameObject* o : w.objects())
        if (o->alive() && (o->name().rfind("Consejo", 0) == 0 || o->name() == ConsejosPartido::kSaltar))
            return true;
    return false;
}

}  // namespace tg::test

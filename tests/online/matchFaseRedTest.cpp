// The online match's phase on its link: every step from every phase, and which calls each phase takes
// (while it waits for the snapshot, only the snapshot's).
#include <gtest/gtest.h>

#include "online/FaseRed.h"
#include "online/LlamadasPartido.h"

namespace {

using Fase = FaseRed::Fase;
using Suceso = FaseRed::Suceso;

// The phase after `pasos` from the first one.
FaseRed Tras(std::initializer_list<Suceso> pasos) {
    FaseRed f;
    for (Suceso s : pasos) f.Pasar(s);
    return f;
}

TEST(FaseRed, EveryStepFromEveryPhase) {
    struct Caso {
        std::initializer_list<Suceso> hasta;  // how the phase is reached from the start
        Suceso suceso;
        Fase despues;
        bool cambia;
    };
    const Caso casos[] = {
        // In play: only a drop changes it.
        {{}, Suceso::LineaCaida, Fase::Reconectando, true},
        {{}, Suceso::DeVueltaEnSala, Fase::EnJuego, false},
        {{}, Suceso::EstadoAplicado, Fase::EnJuego, false},
        // Line down: back in the room it waits for the snapshot; a snapshot cannot come yet.
        {{Suceso::LineaCaida}, Suceso::LineaCaida, Fase::Reconectando, false},
        {{Suceso::LineaCaida}, Suceso::DeVueltaEnSala, Fase::EsperandoEstado, true},
        {{Suceso::LineaCaida}, Suceso::EstadoAplicado, Fase::Reconectando, false},
        // Waiting for the snapshot: applied, play goes on; a new drop starts over.
        {{Suceso::LineaCaida, Suceso::DeVueltaEnSala}, Suceso::EstadoAplicado, Fase::EnJuego, true},
        {{Suceso::LineaCaida, Suceso::DeVueltaEnSala}, Suceso::LineaCaida, Fase::Reconectando, true},
        {{Suceso::LineaCaida, Suceso::DeVueltaEnSala}, Suceso::DeVueltaEnSala, Fase::EsperandoEstado, false},
    };
    for (const Caso& c : casos) {
        FaseRed f = Tras(c.hasta);
        const Fase antes = f.fase();
        SCOPED_TRACE(std::string(FaseRed::Nombre(antes)) + " + step " + std::to_string(int(c.suceso)));
        EXPECT_EQ(f.Pasar(c.suceso), c.cambia);
        EXPECT_EQ(f.fase(), c.despues) << FaseRed::Nombre(f.fase());
    }
}

TEST(FaseRed, OnlyTheWaitForTheSnapshotTakesOnlyTheSnapshot) {
    const std::string_view delEstado[] = {llamadas::kEstadoPartido.name(), llamadas::kEstadoFutbol.name(),
                                          llamadas::kEstadoBola.name(), llamadas::kFinEstado.name()};
    const std::string_view otras[] = {llamadas::kPasarTurno.name(), llamadas::kEstadoReposo.name(),
                                      llamadas::kSetNumBolas.name(), "EstadoPartidoX", ""};
    for (const FaseRed& f :
         {Tras({}), Tras({Suceso::LineaCaida}), Tras({Suceso::LineaCaida, Suceso::DeVueltaEnSala})}) {
        SCOPED_TRACE(FaseRed::Nombre(f.fase()));
        const bool espera = f.fase() == Fase::EsperandoEstado;
        for (std::string_view l : delEstado) EXPECT_TRUE(f.Admite(l)) << l;
        for (std::string_view l : otras) EXPECT_EQ(f.Admite(l), !espera) << l;
    }
}

}  // namespace

/*
 * Keeps one phase, which Pasar moves on link events and Admite reads to filter calls by name.
 */
#include "FaseRed.h"

#include "LlamadasPartido.h"

bool FaseRed::Pasar(Suceso suceso) {
    Fase siguiente = fase_;
    switch (suceso) {
        case Suceso::LineaCaida:
            // A drop while waiting for the snapshot goes back to Reconectando, so the room must be
            // entered again before EstadoAplicado counts. A drop while already reconnecting
            // returns false.
            if (fase_ == Fase::EnJuego || fase_ == Fase::EsperandoEstado) siguiente = Fase::Reconectando;
            break;
        case Suceso::DeVueltaEnSala:
            if (fase_ == Fase::Reconectando) siguiente = Fase::EsperandoEstado;
            break;
        case Suceso::EstadoAplicado:
            if (fase_ == Fase::EsperandoEstado) siguiente = Fase::EnJuego;
            break;
    }
    const bool cambia = siguiente != fase_;
    fase_ = siguiente;
    return cambia;
}

bool FaseRed::Admite(std::string_view llamada) const {
    if (fase_ != Fase::EsperandoEstado) return true;
    // The names come from the call declarations themselves. A call added to the snapshot must be
    // listed here too, or it is refused during the wait.
    for (std::string_view delEstado : {llamadas::kEstadoPartido.name(), llamadas::kEstadoFutbol.name(),
                                       llamadas::kEstadoBola.name(), llamadas::kFinEstado.name()})
        if (llamada == delEstado) return true;
    return false;
}

const char* FaseRed::Nombre(Fase fase) {
    switch (fase) {
        case Fase::EnJuego:
            return "EnJuego";
        case Fase::Reconectando:
            return "Reconectando";
        case Fase::EsperandoEstado:
            return "EsperandoEstado";
    }
    return "?";
}

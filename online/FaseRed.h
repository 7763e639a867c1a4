// The online match's phase on its link to the room service, as far as the calls it takes go:
//
//   EnJuego ──the line drops──▶ Reconectando ──back in the room──▶ EsperandoEstado ──snapshot applied──▶
//   EnJuego
//                                     ▲                                   │
//                                     └──────────the line drops again─────┘
//
// While it waits for the match's snapshot from the client that stayed, the controller takes only the
// snapshot's calls (the calls before it are in the snapshot already); in every other phase it takes
// every call. A step that does not start from its phase changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

class FaseRed {
  public:
    enum class Fase : uint8_t { EnJuego, Reconectando, EsperandoEstado };
    enum class Suceso : uint8_t { LineaCaida, DeVueltaEnSala, EstadoAplicado };

    Fase fase() const { return fase_; }
    // The phase after `suceso`; false (and no change) when it does not start from this phase.
    bool Pasar(Suceso suceso);
    // Whether the match controller takes the call of that name now.
    bool Admite(std::string_view llamada) const;

    static const char* Nombre(Fase fase);

  private:
    Fase fase_ = Fase::EnJuego;
};

// The hints of a new player's first match, one at a time, each beside what it speaks of: while this
// screen places a ball, how to drag it into the lit zone and put it down; while the player aims here,
// how to turn the cue, set the power and the spin and strike; after the first shot is judged, what a
// foul, a double turn and a kick-off mean. The match is only read (ControladorPartidoBase's queries):
// a hint shows only while its moment lasts and comes back at the next one until it is done.
//
// Nothing shows under the set-up's blocker, the pause menu, a full-screen advertisement or the final
// board. A hint is done when it is tapped or a key is pressed while it is up, or when the player does what it
// explains (moves the ball, puts it down, turns the cue, moves the power bar or the spin, strikes). The
// cards take no touch: a press on one still reaches the table or the control beneath. The button
// "SaltarConsejosBtn" ends them all at once.
//
// The preference "ConsejosVistos" (an int) is 1 once every hint was done or they were skipped; any
// other value, a bad one included, is a new player's. A player who has seen them never gets them again,
// in a new match or a resumed one. Only the local and single-player scenes build them.
#pragma once

#include <array>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;
class LadoPartido;
namespace tg {
class PreferencesStore;
}

class ConsejosPartido : public tg::Behaviour {
  public:
    enum Consejo {
        kColocar,
        kBotonColocar,
        kApuntar,
        kPotencia,
        kEfecto,
        kGolpear,
        kFalta,
        kDobleTurno,
        kSaque,
        kNumeroConsejos
    };
    static constexpr const char* kClaveVistos = "ConsejosVistos";
    static constexpr const char* kSaltar = "SaltarConsejosBtn";
    // The object name of each hint's card ("ConsejoColocar", ...).
    static const char* Nombre(Consejo c);
    // The stored value says the hints were seen.
    static bool Vistos(const tg::PreferencesStore& prefs);

    tg::Ref<ControladorPartidoBase> Controlador;
    std::array<tg::ObjectRef, kNumeroConsejos> Carteles;
    tg::ObjectRef Saltar;  // the skip button; it sits in the top bar while a hint is up

    // It must hide the hints as the pause menu opens, under a paused match.
    ConsejosPartido();
    void Start() override;
    void Update(float dt) override;
    // The skip button: every hint done, and stored as seen.
    void SaltarConsejos();

    // The hint on screen (kNumeroConsejos: none).
    Consejo actual() const { return actual_; }
    bool hecho(Consejo c) const { return hechos_[size_t(c)]; }

  private:
    // The hint this moment of the match asks for.
    Consejo Elegir() const;
    bool PrimeroPendiente(std::initializer_list<Consejo> orden, Consejo& out) const;
    // Watches the match for what marks a hint done, whether or not it is up.
    void SeguirPartido();
    // While `c` is up: the player did what it explains.
    bool AccionHecha(Consejo c) const;
    // Remembers what the hint speaks of as it comes up, and places the cards that sit by a ball.
    void AlMostrar(Consejo c);
    void Mostrar(Consejo c);
    void Terminar();

    std::array<bool, kNumeroConsejos> hechos_{};
    Consejo actual_ = kNumeroConsejos;
    bool terminado_ = false;
    // The first judgement: seen, and which of its hints comes first.
    bool juzgado_ = false;
    std::array<Consejo, 3> ordenJuicio_{kFalta, kDobleTurno, kSaque};
    std::array<bool, 2> pendiente_{};
    std::array<int, 2> golesAlGolpear_{};
    // What the hint on screen speaks of, as it was when it came up.
    tg::ObjectRef bola_;
    const LadoPartido* lado_ = nullptr;
    tg::Vec3 puntoBola_{0.f};
    tg::Vec3 palo_{0.f};
    float potencia_ = 0.f;
    uint64_t toques_ = 0, teclas_ = 0;
    // The set-up's blocker, found once: no hint shows while it is up (the controller destroys it).
    tg::ObjectRef bloqueo_;
};

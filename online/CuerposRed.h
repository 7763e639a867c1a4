// The moving bodies of an online match between the two clients. During a shot the client whose side
// is to move simulates every ball and the football (the other side's balls too, which it does not
// own) and streams their states on the unreliable channel, a message every kIntervalo seconds of game
// time, each with the sender's game time (the message's clock). The other client shows the bodies kRetraso
// behind the newest state it could have, interpolated between the two states around that moment, so late or
// lost messages do not make a body jump. When the shot is judged the striker stops the table and sends every
// body's rest spot on the reliable call channel (EstadoReposo, before any call of the judgement), so both
// clients start the next turn from the same positions.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>

#include "net/NetTypes.h"
#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartido;

class CuerposRed : public tg::Behaviour {
  public:
    static constexpr double kIntervalo = 1.0 / 30.0;  // seconds between two streamed states
    static constexpr double kRetraso = 0.1;           // how far behind the passive client shows them

    CuerposRed();
    tg::Ref<ControladorPartido> CtrlPartido;

    void Awake() override;
    void Update(float dt) override;

    // The striker's shot begins and ends (the judgement).
    void EmpezarTiro();
    // The table stops and every body's rest spot goes out reliably.
    void EnviarReposo();
    bool transmitiendo() const { return transmitiendo_; }
    // The shot's stream stops without a rest spot (the line dropped).
    void Detener() { transmitiendo_ = false; }

    // The states the other client streamed, at `tiempo` on its clock.
    void Recibir(double tiempo, std::span<const tg::net::NetBodyState> bodies);
    // A rest spot arrived: the body is put there, stopped, and streamed states of this shot that arrive
    // late are no longer shown.
    void Reposo(tg::GameObject& body, tg::Vec3 posicion);

    // For measuring: bytes of body states sent, and messages.
    uint64_t bytesEnviados() const { return bytes_; }
    uint64_t mensajesEnviados() const { return mensajes_; }

  private:
    struct Foto {
        double tiempo;  // sender's game time
        std::unordered_map<int32_t, tg::net::NetBodyState> cuerpos;
    };
    void Transmitir(bool soloSeleccionada);
    void Mostrar();
    bool transmitiendo_ = false;
    double ultimoEnvio_ = -1.0;
    std::deque<Foto> fotos_;
    double desfase_ = 0.0;  // local time minus sender time, the lowest seen in this shot
    bool conDesfase_ = false;
    double quietoHasta_ = -1.0;
    uint64_t bytes_ = 0, mensajes_ = 0;
};

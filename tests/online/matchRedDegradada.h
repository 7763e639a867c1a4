// A client's end of the in-memory network with a poor line in between, on the network's virtual
// clock: every message waits half a round trip plus up to `jitter` seconds in each direction, and body
// states (the unreliable channel) are lost with probability `loss`. Reliable messages keep their order,
// as ENet's reliable channel does; body states may overtake each other, as datagrams do.
#pragma once

#include <deque>
#include <memory>
#include <random>

#include "../support/LoopbackNetwork.h"
#include "protocol/Protocol.h"

namespace tg::test {

struct Degradacion {
    double rtt = 0.0;
    double jitter = 0.0;
    double loss = 0.0;
};

class TransporteDegradado final : public net::ClientTransport {
  public:
    TransporteDegradado(net::LoopbackNetwork& network, Degradacion d, uint32_t seed)
        : network_(network), inner_(network.CreateTransport()), d_(d), rng_(seed) {}

    void Connect(const std::string& host, uint16_t port) override { inner_->Connect(host, port); }
    void Send(int channel, std::span<const uint8_t> bytes) override {
        Pendiente p{Cuando(channel, salida_), channel, {bytes.begin(), bytes.end()}};
        if (channel == net::kBodyChannel && Perdido()) return;
        salida_.push_back(std::move(p));
        Vaciar();
    }
    void Disconnect() override { inner_->Disconnect(); }
    bool Poll(net::TransportEvent& event) override {
        Vaciar();
        net::TransportEvent e;
        while (inner_->Poll(e)) {
            if (e.kind == net::TransportEvent::Kind::Received && e.channel == net::kBodyChannel && Perdido())
                continue;
            const int channel =
                e.kind == net::TransportEvent::Kind::Received ? e.channel : net::kReliableChannel;
            llegada_.push_back({Cuando(channel, llegada_), channel, {}, std::move(e)});
        }
        // The earliest due message first; reliable ones never pass each other (Cuando keeps them in order).
        for (auto it = llegada_.begin(); it != llegada_.end(); ++it)
            if (it->cuando <= network_.now()) {
                event = std::move(it->evento);
                llegada_.erase(it);
                return true;
            }
        return false;
    }
    net::LoopbackTransport& inner() { return *inner_; }

  private:
    struct Pendiente {
        double cuando;
        int channel;
        std::vector<uint8_t> bytes;
        net::TransportEvent evento{};
    };
    bool Perdido() { return std::uniform_real_distribution<double>(0, 1)(rng_) < d_.loss; }
    double Cuando(int channel, const std::deque<Pendiente>& cola) {
        double t = network_.now() + d_.rtt * 0.5 + std::uniform_real_distribution<double>(0, d_.jitter)(rng_);
        if (channel == net::kReliableChannel)
            for (const Pendiente& p : cola)
                if (p.channel == net::kReliableChannel) t = std::max(t, p.cuando);
        return t;
    }
    void Vaciar() {
        while (!salida_.empty() && salida_.front().cuando <= network_.now()) {
            inner_->Send(salida_.front().channel, salida_.front().bytes);
            salida_.pop_front();
        }
        // Body states due before a reliable message still waiting go out too.
        for (auto it = salida_.begin(); it != salida_.end();)
            if (it->channel == net::kBodyChannel && it->cuando <= network_.now()) {
                inner_->Send(it->channel, it->bytes);
                it = salida_.erase(it);
            } else {
                ++it;
            }
    }

    net::LoopbackNetwork& network_;
    std::unique_ptr<net::LoopbackTransport> inner_;
    Degradacion d_;
    std::mt19937 rng_;
    std::deque<Pendiente> salida_;
    std::deque<Pendiente> llegada_;
};

}  // namespace tg::test

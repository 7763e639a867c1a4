// ClientTransport on ENet: one UDP host with one peer and two channels, polled without blocking.
#pragma once

#include <memory>

#include "Transport.h"

namespace tg::net {

class EnetTransport final : public ClientTransport {
  public:
    EnetTransport();
    ~EnetTransport() override;

    void Connect(const std::string& host, uint16_t port) override;
    void Send(int channel, std::span<const uint8_t> bytes) override;
    void Disconnect() override;
    bool Poll(TransportEvent& event) override;
    bool CanHostEmbedded() const override { return true; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg::net

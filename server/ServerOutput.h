// Where the room logic sends its messages: the ENet host in tacogol-server and in the game's embedded
// server, or the in-memory network of the tests. Calls come from the thread that drives the server.
#pragma once

#include <cstdint>
#include <span>

namespace tg::server {

using PeerId = uint32_t;

class ServerOutput {
  public:
    virtual ~ServerOutput() = default;
    // Queues `bytes` (copied) for `peer` on a channel (Protocol.h: reliable or body channel).
    virtual void Send(PeerId peer, int channel, std::span<const uint8_t> bytes) = 0;
    // Closes the connection once what is queued for it has been sent.
    virtual void Disconnect(PeerId peer) = 0;
};

}  // namespace tg::server

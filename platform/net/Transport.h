// The client's side of a connection to the room service, as NetClient sees it: ENet over UDP
// (EnetTransport) or the in-memory network of the tests (LoopbackNetwork). Single-threaded: every call
// and every event belongs to the thread that polls it (the game's main thread).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tg::net {

struct TransportEvent {
    enum class Kind { Connected, ConnectFailed, Disconnected, Received };
    Kind kind = Kind::Received;
    int channel = 0;
    std::vector<uint8_t> bytes;  // Received only
};

class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    // Starts connecting; Connected or ConnectFailed follows from Poll.
    virtual void Connect(const std::string& host, uint16_t port) = 0;
    // Queues a message (copied) on a channel (Protocol.h). Dropped when not connected.
    virtual void Send(int channel, std::span<const uint8_t> bytes) = 0;
    // Leaves on purpose, now. No event follows.
    virtual void Disconnect() = 0;
    // The next event, or false when there is none.
    virtual bool Poll(TransportEvent& event) = 0;
    // True when an unanswered loopback address may be served by starting the room service in this
    // process (a real socket transport; the in-memory network has its own server).
    virtual bool CanHostEmbedded() const { return false; }
};

}  // namespace tg::net

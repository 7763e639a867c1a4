// A bare client of the room service for attack tests: one ENet host bound to a loopback address of
// its choice (127.0.0.2 and up stand for other machines), holding one or many connections, speaking the
// protocol's messages directly so a test can flood, stay silent or time a round trip.
#pragma once

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EnetLibrary.h"
#include "protocol/Protocol.h"

namespace tg::server::test {

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// VmRSS of a process, in MB.
inline double ResidentMb(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

class WireClient {
  public:
    struct Connection {
        ENetPeer* peer = nullptr;
        bool connected = false;
        bool closed = false;
        bool welcomed = false;
        bool inRoom = false;
        wire::Reason goodbye = wire::Reason::None;
        wire::Reason refusal = wire::Reason::None;  // of the last refusal
        std::vector<double> callTimes;  // when each relayed call came back, by the stamp it carried
        size_t calls = 0;
    };

    // `slots` connections at most, from `localAddress`.
    WireClient(const std::string& localAddress, size_t slots) {
        EnsureEnet();
        ENetAddress local{};
        enet_address_set_host(&local, localAddress.c_str());
        local.port = 0;
        host_ = enet_host_create(&local, slots, net::kChannelCount, 0, 0);
        if (host_) {
            host_->maximumPacketSize = 1 << 20;
            connections_.reserve(slots);
        }
    }
    ~WireClient() {
        if (!host_) return;
        for (Connection& c : connections_)
            if (c.peer && !c.closed) enet_peer_disconnect_now(c.peer, kLeaveCode);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    bool ok() const { return host_ != nullptr; }

    // Index of the new connection to 127.0.0.1:port.
    size_t Dial(uint16_t port) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        connections_.emplace_back();
        Connection& c = connections_.back();
        c.peer = enet_host_connect(host_, &address, net::kChannelCount, 0);
        if (c.peer) c.peer->data = reinterpret_cast<void*>(connections_.size());
        return connections_.size() - 1;
    }
    Connection& at(size_t i) { return connections_[i]; }
    size_t size() const { return connections_.size(); }

    void Hello(size_t i, const std::string& nickname = "N") {
        fbb_.Clear();
        Send(i, net::Seal(fbb_, wire::CreateHelloDirect(fbb_, "2", nickname.c_str(), "")));
    }
    void CreateRoom(size_t i, const std::string& name) {
        fbb_.Clear();
        Send(i, net::Seal(fbb_, wire::CreateCreateRoomDirect(fbb_, name.c_str())));
    }
    // A call to the room's scene object carrying its sequence (the sender's clock is kept here) and
    // about `padding` bytes of text, in arguments of the protocol's largest size.
    void Call(size_t i, double stamp, size_t padding) {
        stamps_.push_back(stamp);
        args_.assign({int32_t(stamps_.size() - 1)});
        for (size_t left = padding; left > 0 && args_.size() < net::kMaxArgs;) {
            const size_t n = std::min(left, net::kMaxStringArgBytes);
            args_.push_back(std::string(n, 'x'));
            left -= n;
        }
        fbb_.Clear();
        const net::ArgOffsets args = net::WriteArgs(fbb_, args_);
        Send(i,
             net::Seal(fbb_, wire::CreateCall(fbb_, 1, fbb_.CreateString("Flood"), args.types, args.values)));
    }
    void JoinRoom(size_t i, const std::string& name) {
        fbb_.Clear();
        Send(i, net::Seal(fbb_, wire::CreateJoinRoomDirect(fbb_, name.c_str())));
    }
    void Leave(size_t i) {
        Connection& c = connections_[i];
        if (c.peer && !c.closed) enet_peer_disconnect(c.peer, kLeaveCode);
    }
    // Sends what was queued without reading (nor acknowledging) anything.
    void Flush() { enet_host_flush(host_); }
    // Handles what arrived, waiting up to `timeoutMs` for the first event.
    void Poll(int timeoutMs = 0) {
        ENetEvent event;
        int result = enet_host_service(host_, &event, enet_uint32(timeoutMs));
        while (result > 0) {
            Handle(event);
            result = enet_host_check_events(host_, &event);
        }
        enet_host_flush(host_);
    }
    // Calls that arrive are timed from when `sender` (this client unless said) sent them.
    void TimeCallsOf(const WireClient& sender) { stampSource_ = &sender; }
    double StampOf(int32_t seq) const {
        return seq >= 0 && size_t(seq) < stamps_.size() ? stamps_[seq] : -1.0;
    }

  private:
    void Send(size_t i, std::span<const uint8_t> bytes) {
        Connection& c = connections_[i];
        if (!c.peer || c.closed) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(c.peer, net::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
    }
    void Handle(const ENetEvent& event) {
        const size_t index = size_t(reinterpret_cast<uintptr_t>(event.peer->data));
        if (index == 0 || index > connections_.size()) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            return;
        }
        Connection& c = connections_[index - 1];
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                c.connected = true;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                c.closed = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const wire::Envelope* e = net::DecodeEnvelope({event.packet->data, event.packet->dataLength});
                if (e) Read(c, *e);
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    void Read(Connection& c, const wire::Envelope& e) {
        switch (e.message_type()) {
            case wire::Message::Welcome:
                c.welcomed = true;
                break;
            case wire::Message::Goodbye:
                c.goodbye = e.message_as_Goodbye()->reason();
                break;
            case wire::Message::Refusal:
                c.refusal = e.message_as_Refusal()->reason();
                break;
            case wire::Message::RoomJoined:
                c.inRoom = true;
                break;
            case wire::Message::Call: {
                ++c.calls;
                const wire::Call* call = e.message_as_Call();
                if (net::ReadArgs(call->args_type(), call->args(), read_) == net::ArgsResult::Ok &&
                    !read_.empty())
                    if (const int32_t* seq = std::get_if<int32_t>(&read_[0]))
                        c.callTimes.push_back(WallSeconds() - stampSource_->StampOf(*seq));
                break;
            }
            default:
                break;
        }
    }

    ENetHost* host_ = nullptr;
    std::vector<Connection> connections_;
    flatbuffers::FlatBufferBuilder fbb_;
    std::vector<net::NetValue> args_;
    std::vector<net::NetValue> read_;
    std::vector<double> stamps_;
    const WireClient* stampSource_ = this;
};

}  // namespace tg::server::test

/*
 * Runs a client connection over one ENet host with a single peer and turns what ENet reports into
 * a queue of transport events. Connect only starts the handshake; its outcome, even an immediate
 * failure, arrives through Poll. Poll also drives the network, so it must be called regularly for
 * a connection to complete or data to arrive. Send drops its bytes until Poll has seen the connect
 * event.
 */
#include "EnetTransport.h"

#include <enet/enet.h>

#include <cstdio>
#include <deque>

#include "EnetLibrary.h"
#include "LoopbackAddress.h"
#include "protocol/Protocol.h"

namespace tg::net {

namespace {

// The service's room list can be larger than anything a client sends.
constexpr size_t kMaxPacketBytes = 1024 * 1024;

}  // namespace

struct EnetTransport::Impl {
    ~Impl() { Close(); }

    // Can run repeatedly, since each pointer is cleared once released. The peer lives inside the
    // host, so it is disconnected before the host is destroyed. Pending events are left for the
    // caller to keep or clear.
    void Close() {
        if (peer) {
            enet_peer_disconnect_now(peer, kLeaveCode);
            peer = nullptr;
        }
        if (host) {
            enet_host_flush(host);
            enet_host_destroy(host);
            host = nullptr;
        }
        connected = false;
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    std::deque<TransportEvent> pending;
};

EnetTransport::EnetTransport() : impl_(std::make_unique<Impl>()) {}
EnetTransport::~EnetTransport() = default;

void EnetTransport::Connect(const std::string& host, uint16_t port) {
    // Events of an earlier connection are dropped, so its Disconnected cannot be taken for the
    // outcome of this attempt.
    impl_->Close();
    impl_->pending.clear();
    ENetAddress address{};
    if (!EnsureEnet() || enet_address_set_host(&address, host.c_str()) != 0) {
        impl_->pending.push_back({TransportEvent::Kind::ConnectFailed});
        return;
    }
    address.port = port;
    impl_->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!impl_->host) {
        impl_->pending.push_back({TransportEvent::Kind::ConnectFailed});
        return;
    }
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->peer = enet_host_connect(impl_->host, &address, kChannelCount, 0);
    if (!impl_->peer) {
        impl_->Close();
        impl_->pending.push_back({TransportEvent::Kind::ConnectFailed});
        return;
    }
    // Nothing answering on this machine is known within a second; a distant server gets longer.
    if (IsLoopbackHost(host)) {
        // Times are in milliseconds and 0 keeps ENet's default limit: the bounds are 0.6 to 1.2 s
        // here, 3 to 6 s below.
        enet_peer_timeout(impl_->peer, 0, 600, 1200);
    } else {
        enet_peer_timeout(impl_->peer, 0, 3000, 6000);
    }
}

void EnetTransport::Send(int channel, std::span<const uint8_t> bytes) {
    if (!impl_->connected) return;
    const enet_uint32 flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // On success ENet owns the packet; on failure it is still ours.
    if (packet && enet_peer_send(impl_->peer, enet_uint8(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::Disconnect() {
    impl_->Close();
    impl_->pending.clear();
}

bool EnetTransport::Poll(TransportEvent& out) {
    if (impl_->host) {
        enet_host_flush(impl_->host);
        ENetEvent event;
        while (impl_->host && enet_host_service(impl_->host, &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    impl_->connected = true;
                    // Once connected, a lost server is noticed within 5 to 15 seconds.
                    enet_peer_timeout(impl_->peer, 0, 5000, 15000);
                    impl_->pending.push_back({TransportEvent::Kind::Connected});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    impl_->pending.push_back(
                        {TransportEvent::Kind::Received,
                         event.channelID,
                         {event.packet->data, event.packet->data + event.packet->dataLength}});
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: {
                    const bool wasConnected = impl_->connected;
                    // ENet has already reset this peer, so it is cleared to keep Close from
                    // disconnecting it again. Close then destroys the host, which is why the loop
                    // tests host before each service call. Packets received earlier stay queued
                    // ahead of this event.
                    impl_->peer = nullptr;
                    impl_->Close();
                    impl_->pending.push_back({wasConnected ? TransportEvent::Kind::Disconnected
                                                           : TransportEvent::Kind::ConnectFailed});
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
    }
    // Hands out one event per call, oldest first, even after the host is gone.
    if (impl_->pending.empty()) return false;
    out = std::move(impl_->pending.front());
    impl_->pending.pop_front();
    return true;
}

}  // namespace tg::net

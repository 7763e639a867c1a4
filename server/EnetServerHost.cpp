#include "EnetServerHost.h"

#include <enet/enet.h>

#include <chrono>
#include <unordered_map>

#include "EnetLibrary.h"
#include "protocol/Protocol.h"

namespace tg::server {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

// Replies from the service may be larger than what a client may send (the room list).
constexpr size_t kMaxPacketBytes = 256 * 1024;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

}  // namespace

struct EnetServerHost::Impl final : ServerOutput {
    Impl(const ServerConfig& config, RoomServer::LogFn log, RoomDirectory* directory)
        : server(config, *this, std::move(log), directory) {}
    ~Impl() override {
        if (host) enet_host_destroy(host);
    }

    void Send(PeerId id, int channel, std::span<const uint8_t> bytes) override {
        auto it = peers.find(id);
        if (it == peers.end()) return;
        const enet_uint32 flags = channel == net::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // On success ENet owns the packet; on failure it is still ours.
        if (packet && enet_peer_send(it->second, enet_uint8(channel), packet) != 0)
            enet_packet_destroy(packet);
    }

    void Disconnect(PeerId id) override {
        auto it = peers.find(id);
        if (it != peers.end()) enet_peer_disconnect_later(it->second, 0);
    }

    void Handle(const ENetEvent& event, double now) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId id = nextId++;
                event.peer->data = reinterpret_cast<void*>(uintptr_t(id));
                peers[id] = event.peer;
                server.Connected(id, AddressText(event.peer->address), now);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const PeerId id = PeerId(reinterpret_cast<uintptr_t>(event.peer->data));
                server.Received(id, event.channelID, {event.packet->data, event.packet->dataLength}, now);
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = PeerId(reinterpret_cast<uintptr_t>(event.peer->data));
                peers.erase(id);
                event.peer->data = nullptr;
                server.Disconnected(id, event.data != net::kLeaveCode, now);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    RoomServer server;
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextId = 1;
    double lastTick = 0.0;
};

EnetServerHost::EnetServerHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetServerHost::~EnetServerHost() = default;

std::unique_ptr<EnetServerHost> EnetServerHost::Create(const ServerConfig& config, RoomServer::LogFn log,
                                                       RoomDirectory* directory) {
    auto say = [&](const std::string& line) {
        if (log) {
            log(line);
        } else {
            std::fprintf(stderr, "[tacogol-server] %s\n", line.c_str());
        }
    };
    if (!net::EnsureEnet()) {
        say("cannot start ENet");
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, config.bind.c_str()) != 0) {
        say("cannot bind " + config.bind + ": not an address");
        return nullptr;
    }
    address.port = config.port;
    // A few slots beyond the limit, so a client over it is told the server is full.
    const size_t slots = config.maxPeers + 16;
    auto impl = std::make_unique<Impl>(config, log, directory);
    impl->host = enet_host_create(&address, slots, net::kChannelCount, 0, 0);
    if (!impl->host) {
        say("cannot bind " + config.bind + ":" + std::to_string(config.port) + " (in use?)");
        return nullptr;
    }
    impl->host->maximumPacketSize = kMaxPacketBytes;
    // Room for bursts (many connections at once, a busy second): what the kernel drops for want of
    // buffer costs each peer a retransmission timeout.
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    return std::unique_ptr<EnetServerHost>(new EnetServerHost(std::move(impl)));
}

void EnetServerHost::Service(int timeoutMs) {
    ENetEvent event;
    int result = enet_host_service(impl_->host, &event, enet_uint32(timeoutMs));
    while (result > 0) {
        impl_->Handle(event, SteadySeconds());
        result = enet_host_check_events(impl_->host, &event);
    }
    // Ticking walks every connection: a hundred times a second is often enough for timeouts and the
    // room list, however busy the host is.
    const double now = SteadySeconds();
    if (now - impl_->lastTick >= 0.01) {
        impl_->lastTick = now;
        impl_->server.Tick(now);
    }
    enet_host_flush(impl_->host);
}

void EnetServerHost::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) Service(5);
    for (auto& [id, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(impl_->host);
}

uint16_t EnetServerHost::port() const {
    return impl_->host->address.port;
}

RoomServer& EnetServerHost::server() {
    return impl_->server;
}

}  // namespace tg::server

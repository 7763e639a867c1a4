#include "EnetServerHost.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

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

// What ENet holds for one peer slot: the bytes of its packets not yet freed (sent and acknowledged, or
// dropped with the peer). Each packet points to its slot's count and takes itself off when ENet frees it.
struct Backlog {
    size_t bytes = 0;
};

void PacketFreed(ENetPacket* packet) {
    static_cast<Backlog*>(packet->userData)->bytes -= packet->dataLength;
}

}  // namespace

struct EnetServerHost::Impl final : ServerOutput {
    Impl(const ServerConfig& config, RoomServer::LogFn log, RoomDirectory* directory)
        : server(config, *this, std::move(log), directory), maxBacklog(config.maxPeerBacklogBytes) {}
    ~Impl() override {
        // Destroying the host frees every packet, which still counts itself off its slot's backlog.
        if (host) enet_host_destroy(host);
    }

    Backlog& BacklogOf(ENetPeer* peer) { return backlogs[size_t(peer - host->peers)]; }

    void Send(PeerId id, int channel, std::span<const uint8_t> bytes) override {
        auto it = peers.find(id);
        if (it == peers.end()) return;
        Backlog& backlog = BacklogOf(it->second);
        if (backlog.bytes + bytes.size() > maxBacklog) {
            // It does not read what it is sent: closed once this round is over.
            if (std::find(overloaded.begin(), overloaded.end(), id) == overloaded.end())
                overloaded.push_back(id);
            return;
        }
        const enet_uint32 flags = channel == net::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (!packet) return;
        packet->userData = &backlog;
        packet->freeCallback = PacketFreed;
        backlog.bytes += packet->dataLength;
        // On success ENet owns the packet; on failure it is still ours.
        if (enet_peer_send(it->second, enet_uint8(channel), packet) != 0) enet_packet_destroy(packet);
    }

    // Closes the connections whose backlog went over the bound, as lost.
    void CloseOverloaded(double now) {
        // Closing one tells its room, which may overload another: that one goes in the next round.
        std::vector<PeerId> closing;
        closing.swap(overloaded);
        for (PeerId id : closing) {
            auto it = peers.find(id);
            if (it == peers.end()) continue;
            ENetPeer* peer = it->second;
            peers.erase(it);
            peer->data = nullptr;
            enet_peer_disconnect_now(peer, 0);
            server.Disconnected(id, true, now);
        }
    }

    void Disconnect(PeerId id) override {
        auto it = peers.find(id);
        // The later form lets packets already queued go out first, such as the goodbye the room
        // logic sends just before this call.
        if (it != peers.end()) enet_peer_disconnect_later(it->second, 0);
    }

    void Handle(const ENetEvent& event, double now) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId id = nextId++;
                BacklogOf(event.peer).bytes = 0;  // what the slot's last peer held was freed with it
                event.peer->data = reinterpret_cast<void*>(uintptr_t(id));
                peers[id] = event.peer;
                server.Connected(id, AddressText(event.peer->address), now);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const PeerId id = PeerId(reinterpret_cast<uintptr_t>(event.peer->data));
                if (id == 0) {
                    enet_packet_destroy(event.packet);
                    break;
                }
                server.Received(id, event.channelID, {event.packet->data, event.packet->dataLength}, now);
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = PeerId(reinterpret_cast<uintptr_t>(event.peer->data));
                if (id == 0) break;  // closed here already
                peers.erase(id);
                event.peer->data = nullptr;
                server.Disconnected(id, event.data != kLeaveCode, now);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    RoomServer server;
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, ENetPeer*> peers;
    std::vector<Backlog> backlogs;  // by ENet's peer slot
    size_t maxBacklog;
    std::vector<PeerId> overloaded;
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
    if (!EnsureEnet()) {
        say("cannot start ENet");
        return nullptr;
    }
    ENetAddress address{};
    if (config.bind.find(':') != std::string::npos) {
        say("cannot bind " + config.bind + ": IPv6 addresses are not supported (ENet speaks IPv4 only)");
        return nullptr;
    }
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
    impl->backlogs.resize(impl->host->peerCount);
    // ENet itself keeps one address from holding more slots than its share (half-open connections that
    // never reach the room logic included), one beyond it so the next connection is told why.
    impl->host->duplicatePeers = config.maxPeersPerAddress + 1;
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
    impl_->CloseOverloaded(SteadySeconds());
    // Ticking walks every connection: a hundred times a second is often enough for timeouts and the
    // room list, however busy the host is.
    const double now = SteadySeconds();
    if (now - impl_->lastTick >= 0.01) {
        impl_->lastTick = now;
        impl_->server.Tick(now);
        impl_->CloseOverloaded(now);
    }
    enet_host_flush(impl_->host);
}

void EnetServerHost::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) Service(5);
    // The immediate form raises no disconnect event, so the map stays unchanged while it is being
    // walked.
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

// What the programs of bench/directory share to drive many players from one process: ENet client hosts
// with room for thousands of peers, connections to a node on loopback, reliable sends, the node a
// RoomElsewhere names, and percentiles.
#pragma once

#include <enet/enet.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "EnetLibrary.h"
#include "protocol/Protocol.h"

namespace tg::bench {

// An ENet host of up to 4095 peers (its limit) with large socket buffers.
inline ENetHost* OpenClientHost() {
    ENetHost* host = enet_host_create(nullptr, 4095, net::kChannelCount, 0, 0);
    host->maximumPacketSize = 1 << 20;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    return host;
}

// Leaves every peer still connected, then ends the host.
template <class Players>
void CloseClientHost(ENetHost* host, const Players& players) {
    for (const auto* p : players)
        if (p->peer) enet_peer_disconnect_now(p->peer, net::kLeaveCode);
    enet_host_flush(host);
    enet_host_destroy(host);
}

// A new peer of `host` connecting to the node on loopback port `port`; null when the host has none left.
inline ENetPeer* ConnectLoopback(ENetHost* host, uint16_t port) {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    return enet_host_connect(host, &address, net::kChannelCount, 0);
}

inline void SendReliable(ENetPeer* peer, std::span<const uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, net::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
}

// The node a RoomElsewhere address names ("127.0.0.1:PORT"), -1 when none.
inline int NodeOfAddress(const std::string& address, const std::vector<uint16_t>& ports) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) return -1;
    const int port = std::atoi(address.c_str() + colon + 1);
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i] == port) return int(i);
    return -1;
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

}  // namespace tg::bench

// Settings of one room service: where it listens, how much it holds, and the bounds it puts on each
// member. The defaults are those of tacogol-server with no options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tg::server {

struct ServerConfig {
    std::string bind = "127.0.0.1";
    uint16_t port = 47820;  // the game's default "server.port" setting
    size_t maxRooms = 1000;
    size_t maxPeers = 2048;
    // Connections held at once from one remote address, so one machine cannot fill the service.
    size_t maxPeersPerAddress = 16;
    // The game version clients must connect with; others are refused with a reason.
    std::string gameVersion = "2";
    // Calls kept per room for members who join later, and the bytes they may fill in one room and in
    // the whole service. A call beyond any of these is relayed but not kept (the room then refuses
    // joiners, who would miss it).
    size_t maxBufferedCalls = 4096;
    size_t maxRoomBufferBytes = 1024 * 1024;
    size_t maxServerBufferBytes = 64 * 1024 * 1024;
    // Bytes the transport may hold for one connection, sent but not yet acknowledged or not yet sent: a
    // member that does not read what it is sent is closed, as lost, beyond this.
    size_t maxPeerBacklogBytes = 4 * 1024 * 1024;
    // Networked objects alive at once in one room, and identities handed to each member.
    size_t maxObjectsPerRoom = 512;
    int32_t objectIdsPerMember = 100;
    // Reliable messages per second a member may send, and the burst above that rate.
    double reliableRate = 200.0;
    double reliableBurst = 400.0;
    // Body-state messages per second, and their burst.
    double bodyRate = 120.0;
    double bodyBurst = 240.0;
    // Invite codes a member may try per second, and the burst above that rate.
    double codeRate = 1.0;
    double codeBurst = 5.0;
    // Quick match queueings and leavings a member may send per second, and their burst.
    double queueRate = 1.0;
    double queueBurst = 5.0;
    // How long a quick match's room waits for its guest from another node, and how long a guest waits
    // for the other node's room, before each goes back to the head of the queue.
    double quickMatchGuestWait = 8.0;
    double quickMatchRoomWait = 5.0;
    // A connection that has not said hello after helloTimeout, or has sent nothing for idleTimeout
    // seconds, is closed.
    double helloTimeout = 5.0;
    double idleTimeout = 30.0;
    // How long a session token brings back the same user after its connection ends.
    double sessionKeep = 600.0;
    // How long the seat of a member whose connection was lost during a match (a scene was loaded) is
    // held for it: its number, its objects, and the room closed to anyone else. 0: freed at once.
    double rejoinGrace = 60.0;
};

}  // namespace tg::server

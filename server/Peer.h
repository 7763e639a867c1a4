// One connection to the room service, as the room logic sees it.
#pragma once

#include <cstdint>
#include <string>

#include "RateLimiter.h"
#include "ServerOutput.h"

namespace tg::server {

struct Room;

struct Peer {
    PeerId id = 0;
    std::string address;  // for log lines
    std::string host;     // the address without its port: connections are counted by it
    double connectedAt = 0.0;
    double lastHeard = 0.0;
    bool welcomed = false;  // said hello with the right version
    bool closing = false;   // refused or timed out; waiting for the transport to close it
    bool timedOut = false;  // closed for silence: its connection counts as lost
    std::string userId;
    std::string nickname;
    std::string sessionToken;  // secret: never published, never logged
    bool inLobby = false;
    Room* room = nullptr;
    // Its new room waits for the directory's answer on the name; the member is in no room until then.
    bool creatingRoom = false;
    int32_t number = 0;  // member number in `room`
    int32_t firstObjectId = 0;
    int32_t objectIdCount = 0;
    RateLimiter reliable;
    RateLimiter bodies;
    // Invite codes tried: a few a second, so codes cannot be guessed by the thousand.
    RateLimiter codes;
    // Quick match queueing and leaving: a few a second, so one peer cannot churn the shared queue.
    RateLimiter queues;
};

}  // namespace tg::server

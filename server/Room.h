// A room of the service: its options, its members by number, its scene, its live networked objects
// and the log that a member who joins later is given (object creations and calls, in the server's
// order).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "ServerOutput.h"

namespace tg::server {

struct Room {
    struct Member {
        int32_t number;
        PeerId peer;  // 0 while the seat is held
        // A seat held for a member whose connection was lost during a match: who may take it back,
        // until when, and what it had (its nickname and its block of object identities).
        bool held = false;
        double heldUntil = 0.0;
        std::string userId;
        std::string nickname;
        int32_t firstObjectId = 0;
        int32_t objectIdCount = 0;
        // Asked to play the ended match again (server/Rematch.h).
        bool wantsRematch = false;
    };
    // One message of the replay log, already encoded as it was relayed.
    struct Entry {
        bool isCall;
        int32_t object;  // the created object, or the call's target
        std::vector<uint8_t> bytes;
    };
    struct Object {
        int32_t owner;  // member number of the creator
    };

    std::string name;
    // The invite code that joins this room, hidden or not; unique across the service while it lives.
    std::string code;
    // The match the host set up, for the lobby's list (0: not told). What a host tells, at the room's
    // making or later, is kept within the game's ranges: goals to win kMinGoals..kMaxGoals, balls a
    // side kMinBalls..kMaxBalls.
    static constexpr uint8_t kMinGoals = 1, kMaxGoals = 5, kMinBalls = 3, kMaxBalls = 7;
    static uint8_t GoalsInRange(uint8_t v) { return std::clamp(v, kMinGoals, kMaxGoals); }
    static uint8_t BallsInRange(uint8_t v) { return std::clamp(v, kMinBalls, kMaxBalls); }
    uint8_t goals = 0;
    uint8_t balls = 0;
    std::string hostNickname;  // kept as the host or its nickname changes
    bool open = true;
    bool visible = true;
    bool publishUserIds = true;
    uint8_t maxMembers = 2;
    std::vector<Member> members;  // in joining order, so numbers ascend; held seats included
    int32_t nextNumber = 1;       // member numbers are never reused within a room
    int32_t hostNumber = 0;
    int32_t scene = -1;
    std::unordered_map<int32_t, Object> objects;
    std::deque<Entry> log;
    size_t bufferedCalls = 0;
    size_t bufferedBytes = 0;  // of the calls in `log`
    // A call could not be kept: a member joining now would miss it, so joiners are refused.
    bool bufferOverflowed = false;
    // Made by the quick match for two players; while its match has not started (no scene), the one
    // left when the other goes is sent back to the queue.
    bool quickMatch = false;
    // A quick match's room whose guest comes from another node: only that user may join, until then.
    std::string awaitedGuest;

    bool HasHeldSeat() const {
        for (const Member& m : members)
            if (m.held) return true;
        return false;
    }
    size_t LiveMembers() const {
        size_t n = 0;
        for (const Member& m : members) n += !m.held;
        return n;
    }
};

}  // namespace tg::server

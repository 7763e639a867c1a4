// This node's part of the quick match: the players queued here in the order they asked, the pairings
// whose room is being opened here, the guests waiting for another node's room, and the rooms waiting
// for a guest from another node. Plain bookkeeping: the room service decides what each state means.
// With a shared queue (RoomDirectory::SharesQuickMatch) the order of the queue is the directory's,
// and this node only remembers who of its players are in it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RoomDirectory.h"
#include "ServerOutput.h"

namespace tg::server {

class QuickMatchQueue {
  public:
    struct Entry {
        PeerId peer = 0;
        std::string userId;
        uint64_t order = 0;  // place in the queue: the lower, the earlier
    };
    // A pairing whose room is opened on this node (its host's).
    struct Game {
        RoomDirectory::QuickMatchPairing pairing;
        PeerId host = 0;
        PeerId guest = 0;  // 0: on another node, or gone
    };
    // A guest of this node waiting for the room another node opens for its pairing.
    struct Awaiting {
        Entry guest;
        RoomDirectory::QuickMatchPairing pairing;
        double until = 0.0;
    };
    // A room of this node waiting for its guest from another node.
    struct AwaitedRoom {
        std::string room;
        PeerId host = 0;
        uint64_t hostOrder = 0;
        double until = 0.0;
    };

    // Queues `peer` (order 0: the next place at the back); false when it is in the queue already.
    bool Add(PeerId peer, std::string userId, uint64_t order);
    bool Queued(PeerId peer) const;
    // In the queue, in a pairing whose room is being opened, or waiting for another node's room.
    bool Waiting(PeerId peer) const;
    size_t size() const { return queue_.size(); }
    // The two who have waited longest, out of the queue, the earlier first.
    std::optional<std::pair<Entry, Entry>> TakeFirstTwo();
    // Takes a queued user of this node out of the queue.
    std::optional<Entry> TakeQueued(std::string_view userId);
    // Takes `peer` out of the queue and out of a wait for another node's room: true when it was in
    // either. A pairing that counted on it as its guest here no longer does.
    bool Forget(PeerId peer);

    uint64_t NextLocalPair() { return ++localPairs_; }
    void Begin(Game game);
    std::optional<Game> TakeGame(uint64_t pair);

    void AwaitRoom(Awaiting awaiting);
    std::optional<Awaiting> TakeAwaiting(uint64_t pair);
    std::vector<Awaiting> TakeExpiredAwaiting(double now);

    void AwaitGuest(AwaitedRoom room);
    // The room's guest came: the room no longer waits.
    void GuestCame(std::string_view room);
    std::vector<AwaitedRoom> TakeExpiredRooms(double now);

  private:
    std::map<std::pair<uint64_t, PeerId>, Entry> queue_;  // by order
    uint64_t nextOrder_ = 1;
    uint64_t localPairs_ = 0;
    std::map<uint64_t, Game> games_;         // by pairing
    std::map<uint64_t, Awaiting> awaiting_;  // by pairing
    std::vector<AwaitedRoom> awaitedRooms_;
};

}  // namespace tg::server

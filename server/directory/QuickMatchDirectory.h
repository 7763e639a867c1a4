// The quick match's queue that every node of the service shares, kept in the directory's Redis.
//
// Keys (under the directory's prefix): "qm:queue", a sorted set of the queued users by their place;
// "qm:user:<id>", the node a queued user waits on; "qm:order" and "qm:pairs", the counters of places
// and pairings; "qm:inbox:<node>", a list of the news for one node. Queueing, leaving and pairing are
// Lua scripts, so each is atomic: the pairing takes the two who waited longest out of the queue in the
// same step as it tells their nodes, so no player is paired twice. A queued user whose node's
// heartbeat has expired (the node died) is taken out of the queue by the next pairing and paired with
// nobody. The host's node opens the room and tells the guest's node where it is ("R"), or that it will
// not open (an empty room); a guest whose room never comes, or a room whose guest never comes, goes
// back to the head of the queue (the room service keeps those waits). While Redis is lost nobody new is
// queued; when it is back, this node's queued users are written again at their places.
//
// Driven from the directory's worker thread, on the Directory's own connection.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "RoomDirectory.h"

namespace tg::directory {

class Directory;

class QuickMatchDirectory {
  public:
    explicit QuickMatchDirectory(Directory& directory) : directory_(directory) {}

    // `order` 0: the next place at the back of the queue; another keeps that place.
    void Queue(const std::string& userId, uint64_t order);
    void Leave(const std::string& userId);
    void Answer(const server::RoomDirectory::QuickMatchPairing& pairing, const std::string& room);
    // Pairs the queue when it grew or now and then, and reads this node's news; returns what came.
    std::vector<server::RoomDirectory::QuickMatchNews> Tick(double now);

    // One line of a node's inbox as news for that node; false for a line it cannot read.
    static bool ReadNews(std::string_view line, std::string_view nodeId,
                         server::RoomDirectory::QuickMatchNews& news);

  private:
    std::string Key(std::string_view kind) const;
    void RunQueue(const std::string& userId, uint64_t order);
    Directory& directory_;
    bool pairDue_ = false;
    double nextPairing_ = 0.0;
    // This node's users in the queue by their places, written again when Redis is back after it was
    // lost (a restarted Redis has forgotten them).
    std::map<std::string, uint64_t> queued_;
    bool reachable_ = false;
};

}  // namespace tg::directory

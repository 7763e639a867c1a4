/*
 * Moves quick match players between ordered collections as their pairing advances. A queued entry
 * leaves through TakeFirstTwo or TakeQueued, and the caller then files the pairing with Begin or
 * AwaitRoom and later takes it back by its pair number. The Take methods remove what they return,
 * so a result is handed out once. There is no clock here: deadlines pass only when the caller asks
 * for the expired entries with its own time.
 */
#include "QuickMatchQueue.h"

#include <algorithm>

namespace tg::server {

namespace {

// The value kept under `key`, taken out of the map; none when there is none.
template <class Map>
std::optional<typename Map::mapped_type> TakeOut(Map& map, uint64_t key) {
    // The value is moved out before the erase, which destroys the node holding it.
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    typename Map::mapped_type value = std::move(it->second);
    map.erase(it);
    return value;
}

}  // namespace

bool QuickMatchQueue::Add(PeerId peer, std::string userId, uint64_t order) {
    if (Queued(peer)) return false;
    if (order == 0) order = nextOrder_++;
    // A given order pushes the counter past it, so later local places fall behind: after order 7
    // the next is 8, and a late order 3 leaves it at 8.
    nextOrder_ = std::max(nextOrder_, order + 1);
    queue_.emplace(std::pair(order, peer), Entry{peer, std::move(userId), order});
    return true;
}

// Scans the whole queue, because the map is keyed by order first and the peer alone cannot be
// looked up.
bool QuickMatchQueue::Queued(PeerId peer) const {
    for (const auto& [key, entry] : queue_)
        if (entry.peer == peer) return true;
    return false;
}

// Hosts in awaitedRooms_ do not count as waiting here.
bool QuickMatchQueue::Waiting(PeerId peer) const {
    if (Queued(peer)) return true;
    for (const auto& [pair, a] : awaiting_)
        if (a.guest.peer == peer) return true;
    for (const auto& [pair, game] : games_)
        if (game.host == peer || game.guest == peer) return true;
    return false;
}

// With fewer than two queued, nothing is taken. Equal orders are settled by the lower peer id, the
// second half of the key.
std::optional<std::pair<QuickMatchQueue::Entry, QuickMatchQueue::Entry>> QuickMatchQueue::TakeFirstTwo() {
    if (queue_.size() < 2) return std::nullopt;
    Entry first = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    Entry second = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    return std::pair(std::move(first), std::move(second));
}

std::optional<QuickMatchQueue::Entry> QuickMatchQueue::TakeQueued(std::string_view userId) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->second.userId != userId) continue;
        Entry entry = std::move(it->second);
        queue_.erase(it);
        return entry;
    }
    return std::nullopt;
}

// The result compares sizes, so clearing a game's guest does not by itself make it true.
bool QuickMatchQueue::Forget(PeerId peer) {
    const size_t before = queue_.size() + awaiting_.size();
    std::erase_if(queue_, [&](const auto& e) { return e.second.peer == peer; });
    std::erase_if(awaiting_, [&](const auto& a) { return a.second.guest.peer == peer; });
    for (auto& [pair, game] : games_)
        if (game.guest == peer) game.guest = 0;
    return queue_.size() + awaiting_.size() != before;
}

// Replaces any game already kept under the same pair number.
void QuickMatchQueue::Begin(Game game) {
    const uint64_t pair = game.pairing.pair;
    games_[pair] = std::move(game);
}

std::optional<QuickMatchQueue::Game> QuickMatchQueue::TakeGame(uint64_t pair) {
    return TakeOut(games_, pair);
}

void QuickMatchQueue::AwaitRoom(Awaiting awaiting) {
    const uint64_t pair = awaiting.pairing.pair;
    awaiting_[pair] = std::move(awaiting);
}

std::optional<QuickMatchQueue::Awaiting> QuickMatchQueue::TakeAwaiting(uint64_t pair) {
    return TakeOut(awaiting_, pair);
}

std::vector<QuickMatchQueue::Awaiting> QuickMatchQueue::TakeExpiredAwaiting(double now) {
    std::vector<Awaiting> expired;
    for (auto it = awaiting_.begin(); it != awaiting_.end();) {
        // A deadline equal to now has expired.
        if (it->second.until > now) {
            ++it;
            continue;
        }
        expired.push_back(std::move(it->second));
        it = awaiting_.erase(it);
    }
    return expired;
}

void QuickMatchQueue::AwaitGuest(AwaitedRoom room) {
    awaitedRooms_.push_back(std::move(room));
}

void QuickMatchQueue::GuestCame(std::string_view room) {
    std::erase_if(awaitedRooms_, [&](const AwaitedRoom& r) { return r.room == room; });
}

// The second pass still finds the entries moved out by the first, since moving a room leaves its
// numeric deadline unchanged. Both passes must keep the same test.
std::vector<QuickMatchQueue::AwaitedRoom> QuickMatchQueue::TakeExpiredRooms(double now) {
    std::vector<AwaitedRoom> expired;
    for (AwaitedRoom& r : awaitedRooms_)
        if (r.until <= now) expired.push_back(std::move(r));
    std::erase_if(awaitedRooms_, [&](const AwaitedRoom& r) { return r.until <= now; });
    return expired;
}

}  // namespace tg::server

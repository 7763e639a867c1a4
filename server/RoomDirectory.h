// What the room service needs from a directory that several nodes of the service share: names
// reserved across every node, this node's rooms published as they change, the other nodes' rooms
// for the lobby, and session tokens that every node can check. A service without one serves alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg::server {

struct Room;

class RoomDirectory {
  public:
    // CodeTaken: the name is free but another room of any node holds the invite code.
    enum class Claim { Reserved, Taken, Unavailable, CodeTaken };
    // A room another node runs, as the lobby lists it.
    struct Listing {
        std::string name;
        int members = 0;
        int maxMembers = 2;
        bool open = true;
        bool visible = true;
        std::string hostNickname;
        int goals = 0;
        int balls = 0;
    };
    // Where a room another node runs is found: its name there and HOST:PORT of that node.
    struct Place {
        std::string name;
        std::string address;
    };
    struct Identity {
        std::string userId;
        std::string nickname;
    };

    virtual ~RoomDirectory() = default;

    // The answer to one reservation, handed back by TakeAnswers.
    struct Answer {
        uint64_t ticket = 0;
        Claim claim = Claim::Unavailable;
    };

    // Asks for the room's name and invite code on every node (and to publish the room) without waiting for
    // the answer: the returned ticket comes back from a later TakeAnswers with Reserved, Taken when any node
    // holds the name, or Unavailable when the directory cannot be reached.
    virtual uint64_t Reserve(const Room& room) = 0;
    // The answers that arrived since the last call, in the order the reservations were made.
    virtual std::vector<Answer> TakeAnswers() = 0;
    // Publishes changed flags or member counts of one of this node's rooms.
    virtual void Publish(const Room& room) = 0;
    // Frees the name of a room this node closed.
    virtual void Release(std::string_view name) = 0;
    // Heartbeat and the other nodes' news. Called on every tick of the service; never waits for the
    // directory's store.
    virtual void Tick() = 0;
    // Moves whenever the list of rooms of any node changed.
    virtual uint64_t changes() const = 0;
    // Visits the visible rooms of the other nodes in name order, until `visit` returns false. The lobby
    // shows only the first few hundred names of every node's rooms, so it never copies the rest.
    virtual void VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const = 0;
    // HOST:PORT of the node that runs a room this node does not run; nullopt when no node does.
    virtual std::optional<std::string> Elsewhere(std::string_view name) const = 0;
    // The room of another node whose invite code this is; nullopt when no other node runs one.
    virtual std::optional<Place> ElsewhereByCode(std::string_view code) const {
        (void)code;
        return std::nullopt;
    }
    // ---- the quick match's queue, shared by every node. A directory that does not share one leaves the
    // queue to the node alone.

    // Two queued users paired by the shared queue: the earlier one hosts, on its node. `order` is each
    // one's place in the queue, kept to put it back at the head when the pairing cannot go on.
    struct QuickMatchPairing {
        uint64_t pair = 0;
        std::string hostUser;
        uint64_t hostOrder = 0;
        std::string hostAddress;  // HOST:PORT of the host's node
        bool hostHere = false;
        std::string guestUser;
        uint64_t guestOrder = 0;
        std::string guestNode;
        bool guestHere = false;
    };
    // What the queue tells this node: a pairing of one of its users, or (to the guest's node) that the
    // pairing's room is open on the host's node (`room`) or never will be (`room` empty).
    struct QuickMatchNews {
        QuickMatchPairing pairing;
        bool roomAnswer = false;
        std::string room;
    };
    virtual bool SharesQuickMatch() const { return false; }
    // False while the shared queue cannot be reached: nobody new is queued (the node says why).
    virtual bool QuickMatchReachable() const { return true; }
    // Queues a user of this node: `order` 0 takes the next place at the back, another keeps that place.
    virtual void QueueQuickMatch(std::string_view userId, uint64_t order) {
        (void)userId;
        (void)order;
    }
    virtual void LeaveQuickMatch(std::string_view userId) { (void)userId; }
    // From the host's node to the guest's: the pairing's room, or empty when it will not open.
    virtual void AnswerQuickMatch(const QuickMatchPairing& pairing, std::string_view room) {
        (void)pairing;
        (void)room;
    }
    // The news that arrived since the last call.
    virtual std::vector<QuickMatchNews> TakeQuickMatchNews() { return {}; }

    // Starts this node's user identities, so that they differ from every other node's.
    virtual std::string UserPrefix() const = 0;
    // A session token any node of the directory accepts; empty when it cannot be made.
    virtual std::string SignSession(const Identity& identity) const = 0;
    // The identity of a token signed by any node of the directory, unless forged, changed or expired.
    virtual std::optional<Identity> CheckSession(std::string_view token) const = 0;
};

}  // namespace tg::server

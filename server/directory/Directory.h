// One node's place in the room directory that several nodes of the room service share through Redis.
//
// Keys (all under the configured prefix): "node:<id>" holds the node's advertised address and expires
// unless the node's heartbeat renews it; "nodes" is the set of node identities; "noderooms:<id>" the
// names of that node's rooms; "room:<name>" a hash of the room (node, address, flags, member counts,
// invite code, host's nickname, goals and balls), whose existence is the name's reservation;
// "code:<code>" the name of the room that holds the invite code, taken in the same script as the name. Every
// change goes through a Lua script, so it is atomic, and is published on the channel "lobby" with the room's
// whole state; every node keeps the list of all rooms from those notices. Each node sweeps: the rooms and
// names of a node whose heartbeat key has expired are freed by whichever node sees it first.
//
// Redis lost: the node's rooms run on, new rooms are refused (Claim::Unavailable), changes are kept
// here, and when Redis answers again the node registers anew, publishes its rooms as they are and
// reads the others' back. Driven from one thread (the room service's); every Redis call is bounded by
// the configured timeout. `now` is in seconds on a steady clock that follows real time (not a test's
// virtual clock): the heartbeat races an expiry that Redis counts in real time.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryConfig.h"
#include "DirectoryRoom.h"

namespace tg::directory {

class RedisConnection;
struct RedisReply;
struct RedisScript;

class Directory {
  public:
    using LogFn = std::function<void(std::string_view)>;
    enum class Claim { Reserved, Taken, Unavailable, CodeTaken };

    // The reason given to a player whose room cannot be created while Redis is unreachable.
    static constexpr std::string_view kUnavailableReason =
        "the room directory is unreachable: new rooms are refused until it is back";

    // Tries Redis at once; a node whose Redis is down starts all the same and joins when it answers.
    // Null only when the advertised address is not HOST:PORT.
    static std::unique_ptr<Directory> Create(DirectoryConfig config, LogFn log, double now);
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Reserves the room's name and invite code across all nodes and publishes the room; Taken when any
    // node (this one included) holds the name, CodeTaken when another room holds the code.
    Claim ReserveRoom(const DirectoryRoom& room, double now);
    // Publishes changed flags or member counts of one of this node's rooms.
    void UpdateRoom(const DirectoryRoom& room);
    // Frees the name of one of this node's rooms and takes it off every list.
    void ReleaseRoom(std::string_view name);
    // Heartbeat, sweep, reading the others' notices, and reconnecting. Call it often (every poll of the
    // service). It waits only for Redis's answers (each bounded by the timeout); reaching a lost Redis
    // again happens on a thread of its own and never holds the caller.
    void Tick(double now);

    bool available() const { return connected_; }
    const std::string& nodeId() const { return nodeId_; }
    // Where this node's keys live and what it tells clients, for the other parts of the node that keep
    // their state in the same Redis (the quick match's queue).
    const std::string& prefix() const { return config_.prefix; }
    const std::string& advertise() const { return config_.advertise; }
    // Runs a script of such a part on this node's connection: nullopt while Redis cannot be reached or
    // refused it (a lost connection is noted as any command's loss is, and found again by Tick).
    std::optional<RedisReply> RunScript(const RedisScript& script, std::span<const std::string> keys,
                                        std::span<const std::string> args);
    // Every node's rooms, by name.
    const std::map<std::string, DirectoryRoom, std::less<>>& rooms() const { return lobby_; }
    const DirectoryRoom* FindRoom(std::string_view name) const;
    // Grows by one whenever the list of rooms changed; the service pushes its lobby when it moves.
    uint64_t changes() const { return changes_; }

  private:
    Directory(DirectoryConfig config, LogFn log);

    std::string Key(std::string_view kind, std::string_view id) const;
    std::string Notice(const DirectoryRoom& room) const;
    void ApplyNotice(std::string_view notice);
    void Log(const std::string& line);
    bool Check(const std::optional<RedisReply>& reply);
    void Lost(const std::string& why);
    // The two connections of a node (commands, and the subscribed notices), opened and subscribed away
    // from the service's thread, since a Redis that does not answer makes them wait for the timeout.
    struct Links {
        std::unique_ptr<RedisConnection> commands;
        std::unique_ptr<RedisConnection> notices;
        std::string error;
    };
    static Links OpenLinks(const DirectoryConfig& config, const std::string& channel);
    void StartConnecting(double now);
    // Loads the scripts, registers the node, publishes its rooms and reads the others'.
    void FinishConnecting(Links links, double now);
    // Renews the heartbeat; false when Redis failed. When Redis had forgotten the node and `republish`
    // holds, publishes its rooms again.
    bool Heartbeat(bool republish);
    // Publishes every room of this node as it is now; false when Redis failed.
    bool PublishAll();
    // Frees names Redis still holds for rooms this node closed while Redis was unreachable.
    bool ForgetClosed();
    bool ReadLobby();
    void PollNotices(int timeoutMs);
    // The claim script's answer for one room: 1 held by this node, 0 held by another, -1 node unknown.
    std::optional<int64_t> RunClaim(const DirectoryRoom& room);
    std::vector<std::string> ClaimCommand(const DirectoryRoom& room) const;
    std::vector<std::string> ReleaseCommand(std::string_view name) const;
    void Listed(const DirectoryRoom& room);
    void Unlisted(std::string_view name);

    DirectoryConfig config_;
    LogFn log_;
    std::string nodeId_;
    std::string channel_;
    std::unique_ptr<RedisConnection> commands_;
    std::unique_ptr<RedisConnection> notices_;
    bool connected_ = false;
    bool everConnected_ = false;
    bool outageLogged_ = false;
    bool resyncPending_ = false;
    std::future<Links> connecting_;
    double nextRetry_ = 0.0;
    double nextHeartbeat_ = 0.0;
    double nextSweep_ = 0.0;
    std::map<std::string, DirectoryRoom, std::less<>> own_;
    std::map<std::string, DirectoryRoom, std::less<>> lobby_;
    uint64_t changes_ = 0;
};

}  // namespace tg::directory

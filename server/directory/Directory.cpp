/*
 * Shares one lobby between several server nodes through Redis. Names and invite codes are claimed
 * by Lua scripts, so checking the holder and writing the entry are one atomic step, and the same
 * scripts publish the change that other nodes apply to their own list. own_ holds this node's
 * rooms and is what Redis is brought back to after an outage; lobby_ is the list merged from
 * claims, notices and snapshots, and changes_ grows when it changes. After Create, Tick has to be
 * called regularly: it reconnects, renews the heartbeat, sweeps dead nodes and reads notices.
 * Commands and notices use separate connections.
 */
#include "Directory.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

#include "Base64Url.h"
#include "RedisConnection.h"
#include "RedisScript.h"

namespace tg::directory {

namespace {

// KEYS: room, the node's room set, the node's heartbeat, the room's code. ARGV: node, address, open,
// visible, members, max, name, channel, notice, code, host, goals, balls. Takes or renews the name and
// the code for this node unless another holds it (0: the name, 2: the code, held by another room).
const RedisScript kClaim(R"(
if redis.call('EXISTS', KEYS[3]) == 0 then return -1 end
local owner = redis.call('HGET', KEYS[1], 'node')
if owner and owner ~= ARGV[1] then return 0 end
if ARGV[10] ~= '' then
  local holder = redis.call('GET', KEYS[4])
  if holder and holder ~= ARGV[7] then return 2 end
  redis.call('SET', KEYS[4], ARGV[7])
end
redis.call('HSET', KEYS[1], 'node', ARGV[1], 'addr', ARGV[2], 'open', ARGV[3], 'visible', ARGV[4],
           'members', ARGV[5], 'max', ARGV[6], 'code', ARGV[10], 'host', ARGV[11], 'goals', ARGV[12],
           'balls', ARGV[13])
redis.call('SADD', KEYS[2], ARGV[7])
redis.call('PUBLISH', ARGV[8], ARGV[9])
return 1
)");

// KEYS: room, the node's room set. ARGV: node, name, channel, notice, prefix. The room's code goes with
// its name.
const RedisScript kRelease(R"(
redis.call('SREM', KEYS[2], ARGV[2])
if redis.call('HGET', KEYS[1], 'node') == ARGV[1] then
  local code = redis.call('HGET', KEYS[1], 'code')
  if code and code ~= '' and redis.call('GET', ARGV[5] .. 'code:' .. code) == ARGV[2] then
    redis.call('DEL', ARGV[5] .. 'code:' .. code)
  end
  redis.call('DEL', KEYS[1])
  redis.call('PUBLISH', ARGV[3], ARGV[4])
  return 1
end
return 0
)");

// KEYS: the node's heartbeat, the node set. ARGV: address, expiry in ms, node. 1 when Redis still knew
// the node.
const RedisScript kHeartbeat(R"(
local known = redis.call('EXISTS', KEYS[1])
redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2])
redis.call('SADD', KEYS[2], ARGV[3])
return known
)");

// ARGV: prefix, channel. Frees the rooms and names of every node whose heartbeat has expired.
const RedisScript kSweep(R"(
local p, removed = ARGV[1], 0
for _, id in ipairs(redis.call('SMEMBERS', p .. 'nodes')) do
  if redis.call('EXISTS', p .. 'node:' .. id) == 0 then
    for _, name in ipairs(redis.call('SMEMBERS', p .. 'noderooms:' .. id)) do
      local key = p .. 'room:' .. name
      if redis.call('HGET', key, 'node') == id then
        local code = redis.call('HGET', key, 'code')
        if code and code ~= '' and redis.call('GET', p .. 'code:' .. code) == name then
          redis.call('DEL', p .. 'code:' .. code)
        end
        redis.call('DEL', key)
        redis.call('PUBLISH', ARGV[2], '- ' .. id .. ' ' .. name)
        removed = removed + 1
      end
    end
    redis.call('DEL', p .. 'noderooms:' .. id)
    redis.call('SREM', p .. 'nodes', id)
  end
end
return removed
)");

// ARGV: prefix. Every room of a live node: name, node, address, open, visible, members, max, code,
// host, goals, balls.
const RedisScript kSnapshot(R"(
local p, out = ARGV[1], {}
for _, id in ipairs(redis.call('SMEMBERS', p .. 'nodes')) do
  if redis.call('EXISTS', p .. 'node:' .. id) == 1 then
    for _, name in ipairs(redis.call('SMEMBERS', p .. 'noderooms:' .. id)) do
      local f = redis.call('HMGET', p .. 'room:' .. name, 'node', 'addr', 'open', 'visible', 'members', 'max',
                           'code', 'host', 'goals', 'balls')
      if f[1] == id then
        table.insert(out, name)
        for i = 1, 10 do table.insert(out, f[i] or '') end
      end
    end
  end
end
return out
)");

// Has to equal what kSnapshot appends per room, the name plus its ten HMGET fields: ReadLobby
// steps through the flat reply by this number, and a mismatch would shift every later room.
constexpr int kSnapshotFields = 11;

// Builds 32 hex digits from four random 32-bit words, lowest digit first: a word of 0x1A gives
// "a1000000". The id is new for each Directory, so a restarted server does not own its
// predecessor's rooms; those go by release or by kSweep. It holds no space, as a field of a notice
// must not.
std::string NewNodeId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        const uint32_t word = entropy();
        for (int k = 0; k < 8; ++k) id += kHex[(word >> (k * 4)) & 0xF];
    }
    return id;
}

// A member count read from Redis, brought into the range a room list can carry (0 to 255); anything
// that is not a number is 0.
int32_t ToCount(std::string_view text) {
    // Stays 0 when from_chars finds no number or one too large for 32 bits. Otherwise the leading
    // digits count: "12x" gives 12, "300" becomes 255 and "-5" becomes 0.
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::clamp<int32_t>(value, 0, 255);
}

// Splits off the next space-separated field of `rest`.
std::string_view Field(std::string_view& rest) {
    // Without a space the whole text is the field and `rest` becomes empty, so reading past the
    // end yields empty fields instead of failing. "- n1 my room" gives "-", then "n1", and leaves
    // "my room".
    const size_t space = rest.find(' ');
    std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

}  // namespace

// Connects nothing; Create does that. The node id stays the same across reconnections, which lets
// kClaim renew this node's rooms instead of refusing them as another's.
Directory::Directory(DirectoryConfig config, LogFn log)
    : config_(std::move(config)), log_(std::move(log)), nodeId_(NewNodeId()) {
    channel_ = config_.prefix + "lobby";
}

Directory::~Directory() {
    // Leaving on purpose: the names are freed at once instead of at the heartbeat's expiry.
    if (!connected_) return;
    std::vector<std::vector<std::string>> releases;
    for (const auto& [name, room] : own_) releases.push_back(ReleaseCommand(name));
    // When the connection fails here, the remaining names wait until the heartbeat expires and
    // another node's kSweep frees them.
    if (!commands_->Pipeline(releases)) return;
    // The room set goes only after the releases: it is how kSweep finds a node's rooms, so
    // deleting it first could leave names that no sweep would free.
    commands_->Command({"DEL", Key("node:", nodeId_), Key("noderooms:", nodeId_)});
    commands_->Command({"SREM", config_.prefix + "nodes", nodeId_});
}

// Null only for a malformed advertised address. When Redis cannot be reached the directory is
// still returned, and Tick keeps trying. `now` has to come from the clock later given to Tick.
std::unique_ptr<Directory> Directory::Create(DirectoryConfig config, LogFn log, double now) {
    if (!ValidAdvertise(config.advertise)) {
        if (log) log("directory: the advertised address must be HOST:PORT");
        return nullptr;
    }
    std::unique_ptr<Directory> directory(new Directory(std::move(config), std::move(log)));
    // Set before the first attempt, so that a failure is not followed by another attempt at the
    // very next Tick.
    directory->nextRetry_ = now + directory->config_.retryEvery;
    // Runs on the calling thread, unlike later attempts: the caller waits until the connection is
    // made or has failed.
    directory->FinishConnecting(OpenLinks(directory->config_, directory->channel_), now);
    return directory;
}

// With the prefix "p:", kind "room:" and id "A" the key is "p:room:A". kRelease, kSweep and
// kSnapshot put some of the same keys together in Lua, so a change of naming has to be made there
// too.
std::string Directory::Key(std::string_view kind, std::string_view id) const {
    std::string key = config_.prefix;
    key += kind;
    key += id;
    return key;
}

// Field order has to match ApplyNotice. An open, visible room "My room" with 1 of 2 members, no
// code, 5 goals, 1 ball and no nickname gives "+c 1 1 1 2 NODE ADDRESS - 5 1 h My room". Only the
// name, being last, may hold spaces.
std::string Directory::Notice(const DirectoryRoom& room) const {
    // "+c": a room with its invite code, host and match. The host's nickname may hold spaces: it travels
    // encoded, after a letter so it is never empty.
    return "+c " + std::string(room.open ? "1" : "0") + " " + (room.visible ? "1" : "0") + " " +
           std::to_string(room.members) + " " + std::to_string(room.maxMembers) + " " + nodeId_ + " " +
           config_.advertise + " " + (room.code.empty() ? "-" : room.code) + " " +
           std::to_string(room.goals) + " " + std::to_string(room.balls) + " h" +
           EncodeBase64Url(room.hostNickname) + " " + room.name;
}

void Directory::Log(const std::string& line) {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "[tacogol-server] %s\n", line.c_str());
    }
}

// Answers from the local list without asking Redis, for rooms of any node. The pointer holds until
// the room is unlisted or ReadLobby replaces the list.
const DirectoryRoom* Directory::FindRoom(std::string_view name) const {
    auto it = lobby_.find(name);
    return it == lobby_.end() ? nullptr : &it->second;
}

// Adds or replaces a room, counting a change only when something differs: a renewed claim with the
// same values leaves changes_ alone, so whoever compares that counter sees no false change.
void Directory::Listed(const DirectoryRoom& room) {
    auto [it, added] = lobby_.try_emplace(room.name, room);
    if (!added) {
        if (it->second == room) return;
        it->second = room;
    }
    ++changes_;
}

void Directory::Unlisted(std::string_view name) {
    auto it = lobby_.find(name);
    if (it == lobby_.end()) return;
    lobby_.erase(it);
    ++changes_;
}

// "+c OPEN VISIBLE MEMBERS MAX NODE ADDRESS CODE GOALS BALLS HOST NAME", or a node's of before invite
// codes "+ OPEN VISIBLE MEMBERS MAX NODE ADDRESS NAME", or "- NODE NAME"; the name is last, so it may
// hold spaces. This node's own notices come back too; its own list of its rooms is already
// current (and newer than an echo), so they are skipped.
void Directory::ApplyNotice(std::string_view notice) {
    std::string_view rest = notice;
    const std::string_view kind = Field(rest);
    if (kind == "+" || kind == "+c") {
        DirectoryRoom room;
        room.open = Field(rest) == "1";
        room.visible = Field(rest) == "1";
        room.members = ToCount(Field(rest));
        room.maxMembers = ToCount(Field(rest));
        room.node = Field(rest);
        room.address = Field(rest);
        if (kind == "+c") {
            room.code = Field(rest);
            if (room.code == "-") room.code.clear();
            room.goals = ToCount(Field(rest));
            room.balls = ToCount(Field(rest));
            const std::string_view host = Field(rest);
            // A "+c" notice without the "h" field is dropped whole, since its fields cannot be
            // lined up. A nickname that does not decode only leaves the nickname empty.
            if (host.empty() || host[0] != 'h') return;
            room.hostNickname = DecodeBase64Url(host.substr(1)).value_or("");
        }
        room.name = rest;
        // Missing fields were read as empty, so a truncated notice ends here instead of listing a
        // room without a name or node.
        if (room.name.empty() || room.node.empty() || room.node == nodeId_) return;
        Listed(room);
    } else if (kind == "-") {
        const std::string_view node = Field(rest);
        if (node == nodeId_) return;
        auto it = lobby_.find(rest);
        // Only the listed holder can take a room off the list. If node A's removal of "X" is read
        // after node B's claim of "X", B's entry stays.
        if (it != lobby_.end() && it->second.node == node) Unlisted(rest);
    }
}

// Tells two failures apart: no reply means the connection is gone and ends it through Lost, while
// an error reply is logged and the connection kept. After false, commands_ may be null, so callers
// return unless they look at connected_ first.
bool Directory::Check(const std::optional<RedisReply>& reply) {
    if (!reply) {
        Lost(commands_ ? commands_->error() : "no connection");
        return false;
    }
    if (reply->isError()) {
        Log("directory: Redis refused a command: " + reply->text);
        return false;
    }
    return true;
}

// Drops both connections but keeps own_ and lobby_, so the rooms stay listed here and can be
// published again. A second call during the same outage does nothing, so callers need not know
// whether Check has already made it.
void Directory::Lost(const std::string& why) {
    if (!connected_) return;
    connected_ = false;
    commands_.reset();
    notices_.reset();
    // Keeps FinishConnecting from logging each failed retry of this outage.
    outageLogged_ = true;
    Log("directory: lost Redis at " + config_.host + ":" + std::to_string(config_.port) + " (" + why +
        "); running rooms go on, new rooms are refused until it is back");
}

// Uses nothing but its arguments, so it can run on another thread. A null `commands` in the result
// means failure, with the reason in `error`.
Directory::Links Directory::OpenLinks(const DirectoryConfig& config, const std::string& channel) {
    Links links;
    links.commands =
        RedisConnection::Connect(config.host, config.port, config.timeout, config.password, links.error);
    if (links.commands) {
        links.notices =
            RedisConnection::Connect(config.host, config.port, config.timeout, config.password, links.error);
    }
    if (links.notices) {
        // Subscribed before the list is read, so no notice falls between the two.
        const std::string subscribe[] = {"SUBSCRIBE", channel};
        std::vector<RedisReply> confirmation;
        // Waits for Redis to confirm, at most the configured timeout: 0.5 seconds becomes 500 ms.
        // Only then is the subscription known to be in force.
        if (!links.notices->Send(subscribe) ||
            !links.notices->Poll(static_cast<int>(config.timeout * 1000), confirmation) ||
            confirmation.empty()) {
            links.error = links.notices->broken() ? links.notices->error() : "no answer to the subscription";
            links.notices.reset();
        }
    }
    // Both connections or neither: commands without notices would leave the lobby going stale
    // unnoticed.
    if (!links.notices) links.commands.reset();
    return links;
}

// Opens the connections in the background so the server's thread does not wait for Redis. The next
// attempt is timed from the start of this one.
void Directory::StartConnecting(double now) {
    nextRetry_ = now + config_.retryEvery;
    // std::async copies the settings and the channel, so the thread shares no state with this
    // object. Destroying the future waits for the attempt to end, which can delay the destructor.
    connecting_ = std::async(std::launch::async, OpenLinks, config_, channel_);
}

// Takes the result of OpenLinks on the thread that drives the directory, then brings Redis and the
// local list into agreement before normal work resumes.
void Directory::FinishConnecting(Links links, double now) {
    if (!links.commands) {
        if (!outageLogged_) {
            outageLogged_ = true;
            Log("directory: cannot reach Redis at " + config_.host + ":" + std::to_string(config_.port) +
                " (" + links.error + "); new rooms are refused until it answers");
        }
        return;
    }
    commands_ = std::move(links.commands);
    notices_ = std::move(links.notices);
    // Set before the steps below, because Lost does nothing while it is false and a failure among
    // them would leave the connections in place.
    connected_ = true;
    // Loaded on every connection, since a restarted Redis has lost its script cache.
    for (const RedisScript* script : {&kClaim, &kRelease, &kHeartbeat, &kSweep, &kSnapshot}) {
        if (!Check(commands_->Command({"SCRIPT", "LOAD", script->source}))) {
            Lost("the directory's scripts cannot be loaded");
            return;
        }
    }
    // The order matters. kClaim answers -1 without a heartbeat, so that comes first; then own
    // rooms are claimed, those closed during the outage are released, and the lobby is read last
    // so it shows the result. The heartbeat need not republish, as PublishAll follows.
    if (!Heartbeat(false) || !PublishAll() || !ForgetClosed() || !ReadLobby()) {
        if (connected_) Lost("the directory could not be read");
        return;
    }
    nextHeartbeat_ = now + config_.heartbeatEvery;
    // Makes the next Tick sweep at once, for nodes that died while this one was away.
    nextSweep_ = now;
    outageLogged_ = false;
    // A command of the lost connection may still be carried out after this (a Redis that froze, then
    // read it): one heartbeat later this node's rooms are written and checked once more.
    resyncPending_ = everConnected_;
    Log(std::string(everConnected_ ? "directory: Redis is back at " : "directory: joined Redis at ") +
        config_.host + ":" + std::to_string(config_.port) + " as node " + nodeId_ + " (clients sent to " +
        config_.advertise + "); " + std::to_string(own_.size()) + " rooms of this node published, " +
        std::to_string(lobby_.size()) + " listed");
    everConnected_ = true;
}

// Renews the key whose expiry marks this node as dead; an expiry of 15 seconds is sent as "15000".
// It has to be longer than heartbeatEvery, or other nodes would sweep this node's rooms between
// two renewals.
bool Directory::Heartbeat(bool republish) {
    const std::string keys[] = {Key("node:", nodeId_), config_.prefix + "nodes"};
    const std::string args[] = {
        config_.advertise, std::to_string(static_cast<int64_t>(config_.heartbeatExpiry * 1000)), nodeId_};
    auto reply = commands_->Run(kHeartbeat, kHeartbeat.Command(keys, args));
    if (!Check(reply)) return false;
    // 0 means the key had expired or Redis lost its data, so the rooms may have been swept as
    // well.
    if (reply->integer == 0 && republish && !own_.empty()) {
        Log("directory: Redis had forgotten this node; its " + std::to_string(own_.size()) +
            " rooms are published again");
        return PublishAll();
    }
    return true;
}

// Keys and arguments follow the KEYS and ARGV order of kClaim. A room without a code still passes
// a code key, which the script leaves alone because ARGV[10] is empty.
std::vector<std::string> Directory::ClaimCommand(const DirectoryRoom& room) const {
    const std::string keys[] = {Key("room:", room.name), Key("noderooms:", nodeId_), Key("node:", nodeId_),
                                Key("code:", room.code)};
    const std::string args[] = {nodeId_,
                                config_.advertise,
                                room.open ? "1" : "0",
                                room.visible ? "1" : "0",
                                std::to_string(room.members),
                                std::to_string(room.maxMembers),
                                room.name,
                                channel_,
                                Notice(room),
                                room.code,
                                room.hostNickname,
                                std::to_string(room.goals),
                                std::to_string(room.balls)};
    return kClaim.Command(keys, args);
}

// The script deletes the room only while this node is its holder; for a name another node has
// taken since, it just removes the name from this node's set.
std::vector<std::string> Directory::ReleaseCommand(std::string_view name) const {
    const std::string n(name);
    const std::string keys[] = {Key("room:", n), Key("noderooms:", nodeId_)};
    const std::string args[] = {nodeId_, n, channel_, "- " + nodeId_ + " " + n, config_.prefix};
    return kRelease.Command(keys, args);
}

// Claims a new name or renews a held one: 1 granted, 0 name taken, 2 code taken, -1 no heartbeat
// of this node. Nullopt when Redis gave no answer or an error.
std::optional<int64_t> Directory::RunClaim(const DirectoryRoom& room) {
    auto reply = commands_->Run(kClaim, ClaimCommand(room));
    if (!Check(reply)) return std::nullopt;
    return reply->integer;
}

// Claims every room of own_ in one round trip. False only when the pipeline itself fails; a
// refused room is logged and stays in own_, so the next call tries it again.
bool Directory::PublishAll() {
    if (own_.empty()) return true;
    std::vector<std::vector<std::string>> commands;
    commands.reserve(own_.size());
    for (const auto& [name, room] : own_) commands.push_back(ClaimCommand(room));
    auto replies = commands_->Pipeline(commands);
    if (!replies) {
        Lost(commands_->error());
        return false;
    }
    // Replies come in the order of the commands, and own_ is not changed between the two loops, so
    // the counter pairs each room with its own answer.
    size_t i = 0;
    for (const auto& [name, room] : own_) {
        const RedisReply& reply = (*replies)[i++];
        if (reply.kind == RedisReply::Kind::Integer && reply.integer == 1) {
            Listed(room);
        } else {
            Log("directory: room \"" + name + "\" is held by another node now; it runs on here, unlisted");
            // Removes only an entry that still names this node; the new holder's entry stays
            // listed.
            if (auto it = lobby_.find(name); it != lobby_.end() && it->second.node == nodeId_) Unlisted(name);
        }
    }
    return true;
}

// Releases names that Redis still has for this node but own_ no longer does, such as rooms closed
// during an outage. With "A" and "B" in Redis and only "A" in own_, "B" is released.
bool Directory::ForgetClosed() {
    auto reply = commands_->Command({"SMEMBERS", Key("noderooms:", nodeId_)});
    if (!Check(reply)) return false;
    for (const RedisReply& name : reply->elements) {
        if (own_.contains(name.text)) continue;
        if (!Check(commands_->Run(kRelease, ReleaseCommand(name.text)))) return false;
    }
    return true;
}

// Replaces the whole list, which also drops rooms whose removal notice was missed while
// disconnected. However many rooms differ, changes_ grows by one.
bool Directory::ReadLobby() {
    const std::string args[] = {config_.prefix};
    auto reply = commands_->Run(kSnapshot, kSnapshot.Command({}, args));
    if (!Check(reply)) return false;
    std::map<std::string, DirectoryRoom, std::less<>> fresh;
    const auto& f = reply->elements;
    // Room k starts at element 11 * k, and an incomplete group at the end is ignored. The indexes
    // follow the order of kSnapshot, not that of the struct: the node is f[i + 1].
    for (size_t i = 0; i + kSnapshotFields <= f.size(); i += kSnapshotFields) {
        DirectoryRoom room{.name = f[i].text,
                           .open = f[i + 3].text == "1",
                           .visible = f[i + 4].text == "1",
                           .members = ToCount(f[i + 5].text),
                           .maxMembers = ToCount(f[i + 6].text),
                           .code = f[i + 7].text,
                           .hostNickname = f[i + 8].text,
                           .goals = ToCount(f[i + 9].text),
                           .balls = ToCount(f[i + 10].text),
                           .node = f[i + 1].text,
                           .address = f[i + 2].text};
        fresh.emplace(room.name, std::move(room));
    }
    if (fresh != lobby_) {
        lobby_ = std::move(fresh);
        ++changes_;
    }
    return true;
}

// Applies the notices that have arrived; 0 does not wait. When the connection fails, what was read
// with it is dropped, and ReadLobby makes up for it on reconnecting.
void Directory::PollNotices(int timeoutMs) {
    std::vector<RedisReply> replies;
    if (!notices_->Poll(timeoutMs, replies)) {
        Lost(notices_->error().empty() ? "the notice channel closed" : notices_->error());
        return;
    }
    for (const RedisReply& r : replies) {
        // A published message arrives as three elements: "message", the channel and the text.
        // Other pushes, such as a subscription's confirmation, are passed over.
        if (r.kind == RedisReply::Kind::Array && r.elements.size() == 3 && r.elements[0].text == "message") {
            ApplyNotice(r.elements[2].text);
        }
    }
}

// Asks Redis and waits for the answer. Only Reserved makes the room this node's; CodeTaken is kept
// apart from Taken so the caller can tell which of the two to change.
Directory::Claim Directory::ReserveRoom(const DirectoryRoom& request, double now) {
    if (!connected_) return Claim::Unavailable;
    // Checked here because kClaim would take a second claim by the same node for a renewal and
    // grant it.
    if (own_.contains(request.name)) return Claim::Taken;
    DirectoryRoom room = request;
    room.node = nodeId_;
    room.address = config_.advertise;
    auto result = RunClaim(room);
    if (result && *result == -1) {
        // Redis had forgotten this node (expired, or restarted): register again and try once more.
        if (!Heartbeat(true)) return Claim::Unavailable;
        nextHeartbeat_ = now + config_.heartbeatEvery;
        result = RunClaim(room);
    }
    if (!result || *result == -1) return Claim::Unavailable;
    if (*result == 0) return Claim::Taken;
    if (*result == 2) return Claim::CodeTaken;
    own_[room.name] = room;
    Listed(room);
    return Claim::Reserved;
}

// Ignores rooms this node has not reserved, and sends nothing when no value changed.
void Directory::UpdateRoom(const DirectoryRoom& request) {
    auto it = own_.find(request.name);
    if (it == own_.end()) return;
    DirectoryRoom room = request;
    room.node = nodeId_;
    room.address = config_.advertise;
    if (it->second == room) return;
    // Stored before Redis is asked, so an update cut off by a lost connection is still published
    // by the next PublishAll.
    it->second = room;
    if (!connected_) {
        // Kept here and published when Redis is back.
        Listed(room);
        return;
    }
    auto result = RunClaim(room);
    if (result && *result == 1) Listed(room);
}

void Directory::ReleaseRoom(std::string_view name) {
    auto it = own_.find(name);
    if (it == own_.end()) return;
    // Forgotten here first, even without a connection, so that a reconnection does not publish the
    // closed room again.
    own_.erase(it);
    if (auto listed = lobby_.find(name); listed != lobby_.end() && listed->second.node == nodeId_) {
        Unlisted(name);
    }
    if (!connected_) return;  // freed when Redis is back (ForgetClosed)
    Check(commands_->Run(kRelease, ReleaseCommand(name)));
}

// Runs a caller's script on the command connection, with nullopt for no connection, a connection
// lost on the way and an error reply alike. Keys are used as given, without the prefix.
std::optional<RedisReply> Directory::RunScript(const RedisScript& script, std::span<const std::string> keys,
                                               std::span<const std::string> args) {
    if (!connected_) return std::nullopt;
    auto reply = commands_->Run(script, script.Command(keys, args));
    if (!Check(reply)) return std::nullopt;
    return reply;
}

void Directory::Tick(double now) {
    if (!connected_) {
        if (connecting_.valid()) {
            // A wait of zero only asks whether the attempt is done. get() then empties the future,
            // which lets a later Tick start another attempt if this one failed.
            if (connecting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                FinishConnecting(connecting_.get(), now);
            }
        } else if (now >= nextRetry_) {
            StartConnecting(now);
        }
        return;
    }
    // Before the sweep on purpose: after a long stall this node renews its own expired key first,
    // and so does not sweep itself as dead.
    if (now >= nextHeartbeat_) {
        nextHeartbeat_ = now + config_.heartbeatEvery;
        if (!Heartbeat(true)) return;
        if (resyncPending_) {
            resyncPending_ = false;
            if (!PublishAll() || !ForgetClosed()) return;
        }
    }
    // Each node sweeps. Scripts run one at a time in Redis, so a second sweep finds nothing left,
    // and the removals reach lobby_ as notices, here as on the other nodes.
    if (now >= nextSweep_) {
        nextSweep_ = now + config_.sweepEvery;
        const std::string args[] = {config_.prefix, channel_};
        if (!Check(commands_->Run(kSweep, kSweep.Command({}, args)))) return;
    }
    PollNotices(0);
}

}  // namespace tg::directory

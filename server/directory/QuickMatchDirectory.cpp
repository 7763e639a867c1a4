#include "QuickMatchDirectory.h"

#include <charconv>

#include "Directory.h"
#include "RedisReply.h"
#include "RedisScript.h"

namespace tg::directory {

namespace {

// KEYS: queue, the user's key, the places' counter. ARGV: user, node, place (0: the next one). Puts the
// user in the queue at that place, waiting on that node; returns the place.
const RedisScript kQueue(R"(
local order = tonumber(ARGV[3])
if order == 0 then order = redis.call('INCR', KEYS[3]) end
redis.call('SET', KEYS[2], ARGV[2], 'EX', 3600)
redis.call('ZADD', KEYS[1], order, ARGV[1])
return order
)");

// KEYS: queue, the user's key. ARGV: user, node. Takes the user out of the queue.
const RedisScript kLeave(R"(
redis.call('ZREM', KEYS[1], ARGV[1])
if redis.call('GET', KEYS[2]) == ARGV[2] then redis.call('DEL', KEYS[2]) end
return 1
)");

// ARGV: prefix, the most pairs to make. Walks the queue from its head: a user who left or whose node's
// heartbeat expired is taken out; every two who are waiting are paired, the earlier the host, both
// taken out, and the pairing is put in the inbox of each one's node. Returns the pairs made.
const RedisScript kPair(R"(
local p, limit = ARGV[1], tonumber(ARGV[2])
local q = p .. 'qm:queue'
local made, waiting, alive = 0, nil, {}
local function live(node)
  if alive[node] == nil then alive[node] = redis.call('EXISTS', p .. 'node:' .. node) == 1 end
  return alive[node]
end
local function tell(node, msg)
  local inbox = p .. 'qm:inbox:' .. node
  redis.call('RPUSH', inbox, msg)
  redis.call('PEXPIRE', inbox, 60000)
end
while made < limit do
  local batch = redis.call('ZRANGE', q, waiting and 1 or 0, (waiting and 1 or 0) + 63, 'WITHSCORES')
  if #batch == 0 then break end
  for i = 1, #batch, 2 do
    local user, order = batch[i], batch[i + 1]
    local node = redis.call('GET', p .. 'qm:user:' .. user)
    if not node or not live(node) then
      redis.call('ZREM', q, user)
      if node then redis.call('DEL', p .. 'qm:user:' .. user) end
    elseif not waiting then
      waiting = {user, order, node}
    else
      local h = waiting
      redis.call('ZREM', q, h[1], user)
      redis.call('DEL', p .. 'qm:user:' .. h[1], p .. 'qm:user:' .. user)
      local id = redis.call('INCR', p .. 'qm:pairs')
      local addr = redis.call('GET', p .. 'node:' .. h[3]) or ''
      local msg = 'P ' .. id .. ' ' .. h[1] .. ' ' .. h[2] .. ' ' .. h[3] .. ' ' .. addr .. ' ' .. user .. ' ' ..
                  order .. ' ' .. node
      tell(h[3], msg)
      if node ~= h[3] then tell(node, msg) end
      made, waiting = made + 1, nil
      if made >= limit then break end
    end
  end
end
return made
)");

// KEYS: the node's inbox. Takes the news that waits in it, oldest first.
const RedisScript kTake(R"(
local m = redis.call('LRANGE', KEYS[1], 0, 255)
if #m > 0 then redis.call('LTRIM', KEYS[1], #m, -1) end
return m
)");

// KEYS: the guest's node's inbox. ARGV: the news.
const RedisScript kTell(R"(
redis.call('RPUSH', KEYS[1], ARGV[1])
redis.call('PEXPIRE', KEYS[1], 60000)
return 1
)");

// The queue is paired this often even when no one of this node queued (another node's player may be
// waiting for a partner whose pairing failed).
constexpr double kPairEvery = 0.25;
constexpr int kPairsPerRun = 64;

std::string_view Field(std::string_view& rest) {
    const size_t space = rest.find(' ');
    std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

bool Number(std::string_view text, uint64_t& value) {
    // A place comes back from Lua as the score's text, which may be "12" or "12.0".
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) text = text.substr(0, dot);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string QuickMatchDirectory::Key(std::string_view kind) const {
    return directory_.prefix() + std::string(kind);
}

void QuickMatchDirectory::Queue(const std::string& userId, uint64_t order) {
    queued_[userId] = order;
    RunQueue(userId, order);
}

void QuickMatchDirectory::RunQueue(const std::string& userId, uint64_t order) {
    const std::string keys[] = {Key("qm:queue"), Key("qm:user:") + userId, Key("qm:order")};
    const std::string args[] = {userId, directory_.nodeId(), std::to_string(order)};
    directory_.RunScript(kQueue, keys, args);
    pairDue_ = true;
}

void QuickMatchDirectory::Leave(const std::string& userId) {
    queued_.erase(userId);
    const std::string keys[] = {Key("qm:queue"), Key("qm:user:") + userId};
    const std::string args[] = {userId, directory_.nodeId()};
    directory_.RunScript(kLeave, keys, args);
}

void QuickMatchDirectory::Answer(const server::RoomDirectory::QuickMatchPairing& pairing,
                                 const std::string& room) {
    const std::string keys[] = {Key("qm:inbox:") + pairing.guestNode};
    const std::string args[] = {"R " + std::to_string(pairing.pair) + " " + room};
    directory_.RunScript(kTell, keys, args);
}

std::vector<server::RoomDirectory::QuickMatchNews> QuickMatchDirectory::Tick(double now) {
    std::vector<server::RoomDirectory::QuickMatchNews> news;
    const bool back = directory_.available() && !reachable_;
    reachable_ = directory_.available();
    if (!reachable_) return news;
    if (back)
        for (const auto& [user, order] : queued_) RunQueue(user, order);
    if (pairDue_ || now >= nextPairing_) {
        pairDue_ = false;
        nextPairing_ = now + kPairEvery;
        const std::string args[] = {directory_.prefix(), std::to_string(kPairsPerRun)};
        directory_.RunScript(kPair, {}, args);
    }
    const std::string keys[] = {Key("qm:inbox:") + directory_.nodeId()};
    auto reply = directory_.RunScript(kTake, keys, {});
    if (!reply) return news;
    for (const RedisReply& line : reply->elements) {
        server::RoomDirectory::QuickMatchNews one;
        if (!ReadNews(line.text, directory_.nodeId(), one)) continue;
        // Paired: out of the queue in Redis, so not written again.
        if (one.pairing.hostHere) queued_.erase(one.pairing.hostUser);
        if (one.pairing.guestHere) queued_.erase(one.pairing.guestUser);
        news.push_back(std::move(one));
    }
    return news;
}

// "P PAIR HOST HOSTPLACE HOSTNODE HOSTADDRESS GUEST GUESTPLACE GUESTNODE": a pairing; "R PAIR ROOM": the
// pairing's room on the host's node, the name last (it may hold spaces), none when it will not open.
bool QuickMatchDirectory::ReadNews(std::string_view line, std::string_view nodeId,
                                   server::RoomDirectory::QuickMatchNews& news) {
    std::string_view rest = line;
    const std::string_view kind = Field(rest);
    server::RoomDirectory::QuickMatchPairing& p = news.pairing;
    if (!Number(Field(rest), p.pair)) return false;
    if (kind == "R") {
        news.roomAnswer = true;
        news.room = rest;
        return true;
    }
    if (kind != "P") return false;
    p.hostUser = Field(rest);
    if (!Number(Field(rest), p.hostOrder)) return false;
    const std::string_view hostNode = Field(rest);
    p.hostAddress = Field(rest);
    p.guestUser = Field(rest);
    if (!Number(Field(rest), p.guestOrder)) return false;
    p.guestNode = Field(rest);
    if (p.hostUser.empty() || p.guestUser.empty() || p.guestNode.empty() || !rest.empty()) return false;
    p.hostHere = hostNode == nodeId;
    p.guestHere = p.guestNode == nodeId;
    return p.hostHere || p.guestHere;
}

}  // namespace tg::directory

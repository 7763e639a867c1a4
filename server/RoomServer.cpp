/*
 * Runs the rooms of one node: connections come in, become users, enter rooms of at most two, and
 * have their calls and body states relayed and partly kept for replay. The transport's events
 * enter through Connected, Received and Disconnected, and Tick does the timed work and finishes
 * what the directory answered. A message goes from Received through Dispatch to one handler, which
 * changes the room and sends the result to its members. Replies are built in the one shared
 * builder fbb_, and the code takes no lock, so calls must come one at a time. Peers point to their
 * room while rooms list members by connection id; both sides, the code index and the byte totals
 * must change together, which Consistent checks.
 */
#include "RoomServer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <random>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Rematch.h"
#include "protocol/InviteCode.h"
#include "protocol/Utf8.h"

namespace tg::server {

using net::View;

namespace {

// Room names in log lines: printable ASCII as is, everything else as \xNN, so a name cannot forge a
// log line.
std::string Quoted(std::string_view text) {
    // The quote and the backslash are escaped as well, so the closing quote in a log line is the
    // real end of the name: a'b comes out as 'a\x27b'.
    std::string out = "'";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Exactly one escape: backslash, x, two hex digits and the terminating zero make five
            // bytes. The loop variable is unsigned, so a byte such as 0xC3 prints as C3 and is not
            // widened as a negative number.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out + "'";
}

// Four 32-bit words give 32 hex digits. Within a word the low half-byte comes first, so 0x12345678
// is written 87654321; the order does not matter, as a token is only ever compared whole.
std::string NewSessionToken() {
    std::random_device device;
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        uint32_t word = device();
        for (int k = 0; k < 4; ++k) {
            token += kHex[(word >> (k * 8)) & 0xF];
            token += kHex[(word >> (k * 8 + 4)) & 0xF];
        }
    }
    return token;  // 128 bits of the system's entropy
}

// A room list longer than this shows its first rooms by name only.
constexpr size_t kMaxListedRooms = 500;

// Objects that belong to a scene have ids from 1 up to just below kFirstObjectId. Ids handed to
// members start at kFirstObjectId, so the two ranges never meet and the id alone tells them apart.
bool IsSceneId(int32_t id) {
    return id > 0 && id < net::kFirstObjectId;
}

// Automatic names tried when other nodes hold the first ones.
constexpr int kNameAttempts = 64;

// The remote machine of a transport's "HOST:PORT" address: connections are counted by it. An address
// with no port is its own host.
std::string HostOf(std::string_view address) {
    // The last colon is the one that counts, so "[::1]:80" gives "[::1]". A tail that is empty or
    // not all digits is no port: "host:" and "host:7x" come back whole.
    const size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == address.size()) return std::string(address);
    for (size_t i = colon + 1; i < address.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(address[i]))) return std::string(address);
    return std::string(address.substr(0, colon));
}

// Memory freed by closed rooms goes back to the system once this much has been freed, at most once a
// second: the allocator keeps what a process freed for its own later use otherwise.
constexpr size_t kTrimAfterBytes = 1024 * 1024;
constexpr double kTrimEvery = 1.0;

// How often silent connections and expired seats are looked for. Their limits are seconds long, and
// walking every connection and every room on each tick cost a node of thousands of peers more than
// the rest of its ticking.
constexpr double kSweepEvery = 0.1;

}  // namespace

// A null directory means the node serves alone: rooms then open at once and no name is reserved
// elsewhere. Object ids start above the scene's range and from there are handed out in blocks by
// EnterRoom.
RoomServer::RoomServer(ServerConfig config, ServerOutput& output, LogFn log, RoomDirectory* directory)
    : config_(std::move(config)),
      output_(output),
      log_(std::move(log)),
      directory_(directory),
      nextObjectId_(net::kFirstObjectId) {}

RoomServer::~RoomServer() = default;

void RoomServer::Log(std::string_view line) {
    if (log_) {
        log_(line);
    } else {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "[tacogol-server] %.*s\n", int(line.size()), line.data());
    }
}

// Sends whatever fbb_ holds now, so a sealed message must be there. The bytes stay valid until the
// next Clear, which lets SendRoomList build once and send the same bytes to several peers.
void RoomServer::SendBuilt(PeerId peer, int channel) {
    output_.Send(peer, channel, {fbb_.GetBufferPointer(), fbb_.GetSize()});
}

// Connection id 0 marks a held seat, which has nobody to send to. The bytes usually lie in fbb_,
// so nothing may clear the builder until this returns.
void RoomServer::SendToRoom(const Room& room, std::span<const uint8_t> bytes, int channel, PeerId except) {
    for (const Room::Member& m : room.members) {
        if (m.peer && m.peer != except) output_.Send(m.peer, channel, bytes);
    }
}

// Clears fbb_ for its own message, so a handler must call this before it starts to build another
// one or after it has sent it.
void RoomServer::Refuse(Peer& peer, wire::Op op, wire::Reason reason) {
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateRefusal(fbb_, op, reason));
    SendBuilt(peer.id);
    Log("refused " + std::string(wire::EnumNameOp(op)) + " for connection " + std::to_string(peer.id) +
        (peer.userId.empty() ? "" : " (user " + peer.userId + ")") + ": " + wire::EnumNameReason(reason));
}

// Says goodbye first and then asks the transport to disconnect. The peer stays in peers_ until
// Disconnected runs; meanwhile `closing` makes Received drop its messages and FindPeer hide it,
// and a second Close does nothing.
void RoomServer::Close(Peer& peer, wire::Reason reason) {
    if (peer.closing) return;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateGoodbye(fbb_, reason));
    SendBuilt(peer.id);
    peer.closing = true;
    output_.Disconnect(peer.id);
}

// A host with no entry has no connections, because Disconnected erases an entry that falls to
// zero.
bool RoomServer::AddressAdmits(const std::string& host) const {
    auto it = peersPerHost_.find(host);
    return it == peersPerHost_.end() || it->second < config_.maxPeersPerAddress;
}

// A refused connection gets no Peer and is not counted for its host. `address` may carry a port,
// but the limit per address is applied to the host part, so several connections from one machine
// add up.
bool RoomServer::Connected(PeerId id, std::string_view address, double now) {
    std::string host = HostOf(address);
    const bool addressFull = !AddressAdmits(host);
    if (peers_.size() >= config_.maxPeers || peers_.count(id) || addressFull) {
        ++stats_.refusedConnections;
        if (addressFull) ++stats_.addressFull;
        fbb_.Clear();
        net::Seal(fbb_, wire::CreateGoodbye(fbb_, wire::Reason::ServerFull));
        SendBuilt(id);
        output_.Disconnect(id);
        Log("refused Connect for connection " + std::to_string(id) + " from " + std::string(address) +
            (addressFull ? ": ServerFull (too many connections from its address)" : ": ServerFull"));
        return false;
    }
    ++stats_.connections;
    // The count is raised only after every refusal, and Disconnected lowers it once for the same
    // peer. The host serves as the key here before it is moved into the peer below.
    ++peersPerHost_[host];
    Peer& peer = peers_[id];
    peer.id = id;
    peer.address = address;
    peer.host = std::move(host);
    peer.connectedAt = now;
    peer.lastHeard = now;
    peer.reliable = RateLimiter(config_.reliableRate, config_.reliableBurst, now);
    peer.bodies = RateLimiter(config_.bodyRate, config_.bodyBurst, now);
    peer.codes = RateLimiter(config_.codeRate, config_.codeBurst, now);
    peer.queues = RateLimiter(config_.queueRate, config_.queueBurst, now);
    return true;
}

// Undoes all that a connection holds: its seat, its place in the queue, its claim on rooms being
// reserved and its share of the host's count. An unknown id is ignored, which covers refused
// connections and one that OnHello has already replaced. The peer is erased last, since the steps
// before read it through a reference.
void RoomServer::Disconnected(PeerId id, bool lost, double now) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    // A connection this server closed for silence counts as lost whatever the transport reports,
    // so that its seat in a match can still be held.
    lost = lost || peer.timedOut;
    if (peer.room) {
        // A match in progress waits for a member whose line dropped, if anyone is left to wait.
        const Room& room = *peer.room;
        // The peer that drops is still counted here, so more than one live member means somebody
        // stays behind. With two players in a loaded scene, 2 > 1 holds the seat; when the other
        // seat is held already, 1 > 1 fails and the room goes.
        if (lost && room.scene >= 0 && config_.rejoinGrace > 0.0 && room.LiveMembers() > 1)
            HoldSeat(peer, now);
        else
            LeaveRoom(peer, lost, false);
    }
    if (peer.inLobby) peer.inLobby = false;
    // Out of the quick match's queue: nobody is paired with a player who is gone.
    LeaveQueue(peer);
    // A room it asked for is released when the directory's answer comes.
    for (auto& [ticket, pending] : pendingRooms_)
        if (pending.creator == id) pending.creator = 0;
    if (auto host = peersPerHost_.find(peer.host); host != peersPerHost_.end() && --host->second == 0)
        peersPerHost_.erase(host);
    // The session is filed under its token only now, when the connection ends, and stays for
    // sessionKeep. The map is capped at twice maxPeers: with 100 peers, a user who leaves while
    // 200 sessions are kept gets no entry of its own.
    if (peer.welcomed && sessions_.size() < config_.maxPeers * 2) {
        sessions_[peer.sessionToken] = Session{peer.userId, peer.nickname, now + config_.sessionKeep};
    }
    Log("connection " + std::to_string(id) + " closed" +
        (peer.userId.empty() ? "" : " (user " + peer.userId + ")") + (lost ? ": lost" : ""));
    peers_.erase(it);
}

// The rate limit comes before size and decoding, so a flood costs neither; a message dropped for
// its size or content has spent its token all the same. Bodies have a bucket of their own, so
// frequent body states do not use up the allowance for the other messages.
void RoomServer::Received(PeerId id, int channel, std::span<const uint8_t> bytes, double now) {
    auto it = peers_.find(id);
    if (it == peers_.end() || it->second.closing) return;
    Peer& peer = it->second;
    // Kept for code reached from a handler that is not given the time, such as the deadlines set
    // in StartQuickMatch and OpenQuickMatchRoom.
    now_ = now;
    RateLimiter& bucket = channel == net::kBodyChannel ? peer.bodies : peer.reliable;
    if (!bucket.Take(now)) {
        ++stats_.flooded;
        return;
    }
    if (bytes.size() > net::kMaxMessageBytes) {
        ++stats_.oversized;
        return;
    }
    const wire::Envelope* envelope = net::DecodeEnvelope(bytes);
    if (!envelope) {
        ++stats_.badMessages;
        return;
    }
    // Only a message that decodes counts as a sign of life; a peer that sends nothing but
    // unreadable bytes still runs into the idle timeout.
    peer.lastHeard = now;
    Dispatch(peer, *envelope, now);
}

// Hello and Ping are the two kinds accepted before the welcome. Ping needs no handler because
// Received has already noted the time it was heard; anything else before the welcome is counted as
// bad and dropped.
void RoomServer::Dispatch(Peer& peer, const wire::Envelope& envelope, double now) {
    using M = wire::Message;
    const M kind = envelope.message_type();
    if (kind == M::Hello) return OnHello(peer, *envelope.message_as_Hello(), now);
    if (kind == M::Ping) return;
    if (!peer.welcomed) {
        ++stats_.badMessages;
        return;
    }
    switch (kind) {
        case M::SetNickname:
            return OnSetNickname(peer, *envelope.message_as_SetNickname());
        case M::JoinLobby:
            return OnJoinLobby(peer);
        case M::LeaveLobby:
            return OnLeaveLobby(peer);
        case M::CreateRoom:
            return OnCreateRoom(peer, *envelope.message_as_CreateRoom());
        case M::JoinRoom:
            return OnJoinRoom(peer, *envelope.message_as_JoinRoom());
        case M::JoinRoomByCode:
            return OnJoinRoomByCode(peer, *envelope.message_as_JoinRoomByCode(), now);
        case M::LeaveRoom:
            // LeaveRoom dereferences the peer's room, so the check has to happen here.
            if (!peer.room) {
                ++stats_.notInRoom;
                return;
            }
            return LeaveRoom(peer, false, true);
        case M::SetRoomFlags:
            return OnSetRoomFlags(peer, *envelope.message_as_SetRoomFlags());
        case M::LoadScene:
            return OnLoadScene(peer, *envelope.message_as_LoadScene());
        case M::CreateObject:
            return OnCreateObject(peer, *envelope.message_as_CreateObject());
        case M::DestroyObject:
            return OnDestroyObject(peer, *envelope.message_as_DestroyObject());
        case M::Call:
            return OnCall(peer, *envelope.message_as_Call());
        case M::BodyStates:
            return OnBodyStates(peer, *envelope.message_as_BodyStates());
        case M::QueueQuickMatch:
            return OnQueueQuickMatch(peer, now);
        case M::LeaveQuickMatch:
            return OnLeaveQuickMatch(peer, now);
        case M::RequestRematch:
            return OnRequestRematch(peer);
        case M::SetRoomOptions:
            return OnSetRoomOptions(peer, *envelope.message_as_SetRoomOptions());
        default:
            // A message only the service sends.
            ++stats_.badMessages;
            return;
    }
}

// Turns a connection into a user, once. The order matters: version, then a stale connection of the
// same user, then the session, then a new token, and the Welcome last, because it carries the id
// and token settled before it.
void RoomServer::OnHello(Peer& peer, const wire::Hello& hello, double now) {
    if (peer.welcomed) {
        ++stats_.badMessages;
        return;
    }
    const std::string_view version = View(hello.version());
    if (version.size() > net::kMaxVersionBytes || version != config_.gameVersion) {
        ++stats_.refusedConnections;
        Refuse(peer, wire::Op::Connect, wire::Reason::VersionMismatch);
        Close(peer, wire::Reason::VersionMismatch);
        return;
    }
    std::string_view nickname = View(hello.nickname());
    // A bad nickname does not end the hello. It is treated as empty, so a returning user keeps the
    // old one and a new user has none, and the refusal follows after the Welcome.
    bool nicknameRefused = !net::IsBoundedUtf8(nickname, net::kMaxNicknameBytes);
    if (nicknameRefused) nickname = {};

    // A known, unexpired token of a user who is not connected now brings that user back.
    const std::string_view token = View(hello.session_token());
    // The user of a connection still open here, in a match, says hello again: its line died and this
    // end has not noticed yet. The old connection is taken as lost (the match holds its seat), so the
    // user comes back into it. Outside a match a second connection with the token is a new user.
    if (!token.empty()) {
        // The stale id is only noted in the loop and handled after it, because Disconnected erases
        // from peers_ and would upset the iteration.
        PeerId stale = 0;
        for (const auto& [id, other] : peers_)
            if (id != peer.id && other.welcomed && other.sessionToken == token && other.room &&
                other.room->scene >= 0)
                stale = id;
        if (stale) {
            Log("connection " + std::to_string(stale) + " replaced by connection " + std::to_string(peer.id));
            output_.Disconnect(stale);
            // Run at once instead of waiting for the transport: it holds the seat and files the
            // session that RestoreSession looks for next. If the transport reports the same
            // connection later, its id is no longer known and nothing happens twice.
            Disconnected(stale, true, now);
        }
    }
    if (!RestoreSession(peer, token, nickname, now)) {
        // The counter is this node's own; the directory's prefix in front keeps user 7 here apart
        // from user 7 of another node.
        peer.userId = (directory_ ? directory_->UserPrefix() : "") + std::to_string(nextUserId_++);
        peer.nickname = nickname;
    }
    // A new token on every welcome: the one that brought the user back is spent.
    peer.sessionToken = NewSession(peer);
    peer.welcomed = true;
    fbb_.Clear();
    net::Seal(fbb_,
              wire::CreateWelcome(fbb_, fbb_.CreateString(peer.userId), fbb_.CreateString(peer.sessionToken),
                                  fbb_.CreateString(peer.nickname)));
    SendBuilt(peer.id);
    Log("connection " + std::to_string(peer.id) + " from " + peer.address + ": user " + peer.userId);
    if (nicknameRefused) Refuse(peer, wire::Op::SetNickname, wire::Reason::NicknameInvalid);
}

void RoomServer::OnSetNickname(Peer& peer, const wire::SetNickname& message) {
    const std::string_view nickname = View(message.nickname());
    if (!net::IsBoundedUtf8(nickname, net::kMaxNicknameBytes)) {
        ++stats_.oversized;
        Refuse(peer, wire::Op::SetNickname, wire::Reason::NicknameInvalid);
        return;
    }
    peer.nickname = nickname;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateNicknameSet(fbb_, fbb_.CreateString(peer.nickname)));
    SendBuilt(peer.id);
    // The host's nickname is copied into the room for the lobby, so NoteHost has to refresh that
    // copy before Publish sends it to the other nodes.
    if (peer.room && peer.number == peer.room->hostNumber) {
        // The lobby lists the host by its nickname.
        NoteHost(*peer.room);
        lobbyDirty_ = true;
        if (directory_) directory_->Publish(*peer.room);
    }
}

// The flag outlives entering a room: a peer in both gets no lists while it plays, and LeaveRoom
// sends it a fresh one when it comes out.
void RoomServer::OnJoinLobby(Peer& peer) {
    peer.inLobby = true;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateLobbyJoined(fbb_));
    SendBuilt(peer.id);
    if (!peer.room) {
        const PeerId one[] = {peer.id};
        SendRoomList(one);
    }
}

void RoomServer::OnLeaveLobby(Peer& peer) {
    peer.inLobby = false;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateLobbyLeft(fbb_));
    SendBuilt(peer.id);
}

// Fills in the user's id and nickname when the token is good, and otherwise leaves the peer
// untouched so that OnHello makes a new user. This node's own sessions are tried first, then
// tokens signed by any node. A non-empty nickname from the hello wins over the remembered one.
bool RoomServer::RestoreSession(Peer& peer, std::string_view token, std::string_view nickname, double now) {
    if (token.empty() || token.size() > net::kMaxTokenBytes) return false;
    if (auto session = sessions_.find(std::string(token)); session != sessions_.end()) {
        // Taken out of the map before it is judged, so a token brings a user back at most once
        // from here, and an expired one is gone after the first try.
        const Session kept = std::move(session->second);
        sessions_.erase(session);
        // With a directory the kept token is a signed one, which would otherwise still be good.
        if (kept.expires < now || !SpendSignedToken(token, now)) return false;
        peer.userId = kept.userId;
        peer.nickname = nickname.empty() ? kept.nickname : std::string(nickname);
        return true;
    }
    // A token signed by any node of the directory brings back a user sent here from another node.
    if (!directory_) return false;
    const std::optional<RoomDirectory::Identity> signedIn = directory_->CheckSession(token);
    // The token is spent last: when the check fails or the user is still connected here, it stays
    // unspent and can be used later.
    if (!signedIn || UserConnected(signedIn->userId) || !SpendSignedToken(token, now)) return false;
    peer.userId = signedIn->userId;
    peer.nickname = nickname.empty() ? signedIn->nickname : std::string(nickname);
    return true;
}

// Returns false when a token was used before or can no longer be recorded. The key is a hash, so
// two tokens that collide cost the second user the session, while a spent token is still
// recognised. At the cap, 6400 entries for 100 peers, signed tokens are turned down until Tick has
// dropped old entries.
bool RoomServer::SpendSignedToken(std::string_view token, double now) {
    if (!directory_) return true;
    // A token is good for sessionKeep after it was signed, so it is expired once that has passed again.
    const uint64_t key = std::hash<std::string_view>{}(token);
    if (spentTokens_.count(key) || spentTokens_.size() >= config_.maxPeers * 64) return false;
    spentTokens_.emplace(key, now + config_.sessionKeep);
    return true;
}

bool RoomServer::UserConnected(std::string_view userId) const {
    for (const auto& [id, peer] : peers_) {
        if (peer.welcomed && peer.userId == userId) return true;
    }
    return false;
}

// Must run after the user's id and nickname are set, as both go into the signature. If the
// directory cannot sign, a random token is given instead, which only this node can recognise.
std::string RoomServer::NewSession(const Peer& peer) const {
    if (directory_) {
        std::string token = directory_->SignSession({peer.userId, peer.nickname});
        if (!token.empty()) return token;
    }
    return NewSessionToken();
}

// Rooms still waiting for the directory count too. Without them two requests for one name could
// both pass before either room is in rooms_, and the second would have no place there.
bool RoomServer::NameInUse(std::string_view name) const {
    if (rooms_.count(name)) return true;
    for (const auto& [ticket, pending] : pendingRooms_)
        if (pending.room->name == name) return true;
    return false;
}

bool RoomServer::CodeInUse(std::string_view code) const {
    if (roomsByCode_.count(std::string(code))) return true;
    for (const auto& [ticket, pending] : pendingRooms_)
        if (pending.room->code == code) return true;
    return false;
}

// Draws until a code is free among this node's open and pending rooms. A clash with another node
// cannot be seen here; it comes back as CodeTaken and leads to another draw.
std::string RoomServer::UniqueRoomCode() {
    for (;;) {
        std::string code = net::InviteCodeFrom(codeRandom_());
        if (!CodeInUse(code)) return code;
    }
}

// The counter moves on with each try: if a player has named a room "Sala 3", the loop passes over
// 3 and returns "Sala 4" when that one is free.
std::string RoomServer::UniqueRoomName() {
    for (;;) {
        std::string name = "Sala " + std::to_string(nextRoomName_++);
        if (!NameInUse(name)) return name;
    }
}

// Checks everything that can be decided here, fills in a Room and then either opens it at once or
// parks it until the directory has answered. An empty name passes the NameInUse check, because no
// room is kept under one: it is replaced by an automatic name further down.
void RoomServer::OnCreateRoom(Peer& peer, const wire::CreateRoom& message) {
    std::string_view name = View(message.name());
    if (peer.room || peer.creatingRoom)
        return Refuse(peer, wire::Op::CreateRoom, wire::Reason::AlreadyInRoom);
    if (!net::IsBoundedUtf8(name, net::kMaxRoomNameBytes)) {
        ++stats_.oversized;
        return Refuse(peer, wire::Op::CreateRoom, wire::Reason::NameInvalid);
    }
    if (NameInUse(name)) return Refuse(peer, wire::Op::CreateRoom, wire::Reason::NameTaken);
    // Pending rooms count towards the limit because each of them may open later without another
    // check.
    if (rooms_.size() + pendingRooms_.size() >= config_.maxRooms)
        return Refuse(peer, wire::Op::CreateRoom, wire::Reason::TooManyRooms);
    // Only after the refusals, so a player whose request is turned down keeps the place in the
    // queue.
    LeaveQueue(peer);
    auto room = std::make_unique<Room>();
    room->name = name.empty() ? UniqueRoomName() : std::string(name);
    room->open = message.open();
    room->visible = message.visible();
    room->publishUserIds = message.publish_user_ids();
    // A request for 0 members becomes 1 and a request for 5 becomes 2.
    room->maxMembers = std::clamp<uint8_t>(message.max_members(), 1, 2);  // the game's rooms are for two
    // The match the host tells, kept within the game's ranges as a later change is (0: not told).
    room->goals = message.goals() == 0 ? 0 : Room::GoalsInRange(message.goals());
    room->balls = message.balls() == 0 ? 0 : Room::BallsInRange(message.balls());
    room->code = UniqueRoomCode();
    if (!directory_) return OpenRoom(peer, std::move(room));
    // The name must be this node's on every node first; the answer comes on a later tick.
    peer.creatingRoom = true;
    const uint64_t ticket = directory_->Reserve(*room);
    // The reservation reads the room, so it comes before the move. The last two values say whether
    // the name was automatic, and so may be exchanged, and that this is the first attempt.
    pendingRooms_.emplace(ticket, PendingRoom{peer.id, std::move(room), name.empty(), 1});
}

// The reference is taken before the pointer moves into rooms_, and the Room itself stays where it
// is, so the code index and the peers can point to it. EnterRoom may remove the room again when
// object ids have run out, so a caller must look the name up before using it further.
void RoomServer::OpenRoom(Peer& peer, std::unique_ptr<Room> room) {
    Room& r = *room;
    rooms_.emplace(r.name, std::move(room));
    roomsByCode_[r.code] = &r;
    Log("room " + Quoted(r.name) + " created by user " + peer.userId);
    EnterRoom(peer, r);
}

void RoomServer::TakeDirectoryAnswers() {
    for (const RoomDirectory::Answer& answer : directory_->TakeAnswers()) {
        auto it = pendingRooms_.find(answer.ticket);
        if (it == pendingRooms_.end()) continue;
        // Moved out and erased before it is handled, because a retry inserts into the same map
        // under a new ticket. It also keeps the room's own old name and code from counting as in
        // use when new ones are picked.
        PendingRoom pending = std::move(it->second);
        pendingRooms_.erase(it);
        AnswerReservation(std::move(pending), answer.claim);
    }
}

// Finishes a create begun in OnCreateRoom: it opens the room, refuses it, or asks again under
// another name or code. The creator is looked up again, since it may have gone in the meantime;
// Disconnected sets the creator to 0 for that case. Quick match rooms carry a pairing number and
// take their own path.
void RoomServer::AnswerReservation(PendingRoom pending, RoomDirectory::Claim claim) {
    if (pending.quickPair) return AnswerQuickMatchRoom(std::move(pending), claim);
    auto it = pending.creator ? peers_.find(pending.creator) : peers_.end();
    if (it == peers_.end() || it->second.closing || !it->second.creatingRoom) {
        // Its creator left while the directory answered: the name goes back.
        if (claim == RoomDirectory::Claim::Reserved) directory_->Release(pending.room->name);
        return;
    }
    Peer& peer = it->second;
    switch (claim) {
        case RoomDirectory::Claim::Reserved:
            peer.creatingRoom = false;
            return OpenRoom(peer, std::move(pending.room));
        case RoomDirectory::Claim::Unavailable:
            peer.creatingRoom = false;
            return Refuse(peer, wire::Op::CreateRoom, wire::Reason::DirectoryUnavailable);
        case RoomDirectory::Claim::CodeTaken:
            // Another node's room holds the invite code: the same name with a new code.
            if (pending.attempt == kNameAttempts) break;
            pending.room->code = UniqueRoomCode();
            ++pending.attempt;
            pendingRooms_.emplace(directory_->Reserve(*pending.room), std::move(pending));
            return;
        case RoomDirectory::Claim::Taken:
            break;
    }
    // Attempts start at 1, so with a limit of 64 the sixty-fourth answer ends the search. A name
    // the player typed is never exchanged: the first Taken refuses it.
    if (!pending.automaticName || pending.attempt == kNameAttempts) {
        peer.creatingRoom = false;
        return Refuse(peer, wire::Op::CreateRoom, wire::Reason::NameTaken);
    }
    // Another node holds the automatic name: the next one is asked for.
    pending.room->name = UniqueRoomName();
    ++pending.attempt;
    const uint64_t ticket = directory_->Reserve(*pending.room);
    pendingRooms_.emplace(ticket, std::move(pending));
}

// A local room wins; only then is the directory asked, and the client is sent to the other node's
// address. A name over the byte limit is not looked up in either place and ends as NoSuchRoom.
void RoomServer::OnJoinRoom(Peer& peer, const wire::JoinRoom& message) {
    const std::string_view name = View(message.name());
    if (peer.room || peer.creatingRoom) return Refuse(peer, wire::Op::JoinRoom, wire::Reason::AlreadyInRoom);
    // A player who joins a room is no longer looking for a quick match.
    LeaveQueue(peer);
    auto it = name.size() > net::kMaxRoomNameBytes ? rooms_.end() : rooms_.find(name);
    if (it == rooms_.end() && directory_ && name.size() <= net::kMaxRoomNameBytes) {
        // Another node runs it: the client goes there with its signed token.
        if (auto address = directory_->Elsewhere(name)) return SendRoomElsewhere(peer, name, *address, {});
    }
    if (it == rooms_.end()) return Refuse(peer, wire::Op::JoinRoom, wire::Reason::NoSuchRoom);
    JoinHere(peer, *it->second);
}

// The code is empty when the player came by name. All strings are written before the table,
// because flatbuffers does not allow a string to be started inside an open table.
void RoomServer::SendRoomElsewhere(Peer& peer, std::string_view name, std::string_view address,
                                   std::string_view code) {
    fbb_.Clear();
    const auto nameOffset = fbb_.CreateString(name.data(), name.size());
    const auto addressOffset = fbb_.CreateString(address.data(), address.size());
    const auto codeOffset = fbb_.CreateString(code.data(), code.size());
    net::Seal(fbb_, wire::CreateRoomElsewhere(fbb_, nameOffset, addressOffset, codeOffset));
    SendBuilt(peer.id);
    Log("room " + Quoted(name) + " for user " + peer.userId + " is on the node at " + std::string(address));
}

void RoomServer::OnJoinRoomByCode(Peer& peer, const wire::JoinRoomByCode& message, double now) {
    // Guessing codes costs the guesser time: a few tries a second, the rest dropped unanswered.
    if (!peer.codes.Take(now)) {
        ++stats_.codeFlooded;
        return;
    }
    if (peer.room || peer.creatingRoom)
        return Refuse(peer, wire::Op::JoinRoomByCode, wire::Reason::AlreadyInRoom);
    LeaveQueue(peer);
    // Rooms are indexed by the normalised form, so what the player typed is brought to it first.
    // Text that is no code at all ends in the same NoSuchCode answer as a code no room has.
    const std::optional<std::string> code = net::NormalizeInviteCode(View(message.code()));
    if (code) {
        if (auto it = roomsByCode_.find(*code); it != roomsByCode_.end()) return JoinHere(peer, *it->second);
        if (directory_)
            if (auto place = directory_->ElsewhereByCode(*code))
                return SendRoomElsewhere(peer, place->name, place->address, *code);
    }
    ++stats_.badCodes;
    Refuse(peer, wire::Op::JoinRoomByCode, wire::Reason::NoSuchCode);
}

// ------------------------------------------------------------------ quick match

Peer* RoomServer::FindPeer(PeerId id) {
    auto it = id ? peers_.find(id) : peers_.end();
    return it == peers_.end() || it->second.closing ? nullptr : &it->second;
}

// Can be called for a peer that is not queued: it then returns false and the shared queue is not
// bothered. OnLeaveQuickMatch uses the result to decide whether there is anything to confirm.
bool RoomServer::LeaveQueue(Peer& peer) {
    if (!quickMatch_.Forget(peer.id)) return false;
    if (SharedQueue()) directory_->LeaveQuickMatch(peer.userId);
    return true;
}

void RoomServer::SendQuickMatchQueued(Peer& peer, bool again) {
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateQuickMatchQueued(fbb_, again));
    SendBuilt(peer.id);
}

void RoomServer::SendQuickMatchLeft(Peer& peer, wire::Reason reason) {
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateQuickMatchLeft(fbb_, reason));
    SendBuilt(peer.id);
}

void RoomServer::SendQuickMatchFound(Peer& peer, std::string_view room, bool host) {
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateQuickMatchFound(fbb_, fbb_.CreateString(room.data(), room.size()), host));
    SendBuilt(peer.id);
}

// Puts the player in this node's queue and, where there is a shared one, in that too. Alone, the
// node pairs at once; with a shared queue the pairing arrives later through TakeQuickMatchNews,
// which finds the player in the local queue again by user id.
void RoomServer::OnQueueQuickMatch(Peer& peer, double now) {
    // Every queueing costs the shared queue work: a few a second, the rest dropped unanswered.
    if (!peer.queues.Take(now)) {
        ++stats_.queueFlooded;
        return;
    }
    if (peer.room || peer.creatingRoom)
        return Refuse(peer, wire::Op::QueueQuickMatch, wire::Reason::AlreadyInRoom);
    if (quickMatch_.Waiting(peer.id)) return SendQuickMatchQueued(peer, false);  // asked twice
    // A queue nobody can reach would keep the player waiting for nothing.
    if (SharedQueue() && !directory_->QuickMatchReachable())
        return Refuse(peer, wire::Op::QueueQuickMatch, wire::Reason::DirectoryUnavailable);
    // Order 0 asks for a new place at the back; Requeue passes the old number to get a former
    // place again.
    quickMatch_.Add(peer.id, peer.userId, 0);
    if (SharedQueue()) directory_->QueueQuickMatch(peer.userId, 0);
    SendQuickMatchQueued(peer, false);
    Log("user " + peer.userId + " waits for a quick match");
    if (!SharedQueue()) PairQueued();
}

void RoomServer::OnLeaveQuickMatch(Peer& peer, double now) {
    if (!peer.queues.Take(now)) {
        ++stats_.queueFlooded;
        return;
    }
    // Paired already, or never queued: nothing to leave (the pairing's room tells the client).
    if (LeaveQueue(peer)) SendQuickMatchLeft(peer, wire::Reason::None);
}

// Pairs the first two until fewer than two wait. Both are local, so both flags are set.
// StartQuickMatch may put one of them back, and Requeue then calls this function again from inside
// the loop, so nothing about the queue may be remembered between turns.
void RoomServer::PairQueued() {
    while (auto two = quickMatch_.TakeFirstTwo()) {
        RoomDirectory::QuickMatchPairing pairing;
        pairing.pair = quickMatch_.NextLocalPair();
        pairing.hostUser = two->first.userId;
        pairing.hostOrder = two->first.order;
        pairing.hostHere = true;
        pairing.guestUser = two->second.userId;
        pairing.guestOrder = two->second.order;
        pairing.guestHere = true;
        // The pairing has copied the names and orders above, so the entries can be given away
        // here.
        StartQuickMatch(pairing, std::move(two->first), std::move(two->second));
    }
}

// Takes the two out of the waiting state and gets a room under way, on the host's node only. An
// empty entry means that this user had already left the queue when the pairing arrived. A guest on
// another node cannot be checked here; it is told the outcome through the directory.
void RoomServer::StartQuickMatch(const RoomDirectory::QuickMatchPairing& pairing,
                                 std::optional<QuickMatchQueue::Entry> host,
                                 std::optional<QuickMatchQueue::Entry> guest) {
    Peer* h = host ? FindPeer(host->peer) : nullptr;
    Peer* g = guest ? FindPeer(guest->peer) : nullptr;
    if (!pairing.hostHere) {
        // The host's node opens the room; the guest waits here for it, out of the queue meanwhile.
        if (g) quickMatch_.AwaitRoom({std::move(*guest), pairing, now_ + config_.quickMatchRoomWait});
        return;
    }
    QuickMatchQueue::Game game{pairing, h ? h->id : 0, g ? g->id : 0};
    // The host must be here and free. The guest is required now only if it is of this node, and it
    // is looked at again when the room is ready, since a reservation takes time.
    if (!h || h->room || h->creatingRoom || (pairing.guestHere && !g)) {
        // One of the two left the queue while they were paired: the other is not.
        if (h && !h->room && !h->creatingRoom) Requeue(*h, pairing.hostOrder);
        return CancelQuickMatch(game);
    }
    // The host is told why and does not go back to the queue. CancelQuickMatch then looks after
    // the guest, who keeps its place.
    if (rooms_.size() + pendingRooms_.size() >= config_.maxRooms) {
        SendQuickMatchLeft(*h, wire::Reason::TooManyRooms);
        return CancelQuickMatch(game);
    }
    // A room for the two alone: out of the lobby's list, and full once the guest is in.
    auto room = std::make_unique<Room>();
    // Named after the pairing, which the shared queue numbers across every node, so that nodes do not
    // race for one automatic name under load.
    room->name = "Rápida " + std::to_string(pairing.pair);
    if (NameInUse(room->name)) room->name = UniqueRoomName();
    room->visible = false;
    room->maxMembers = 2;
    room->code = UniqueRoomCode();
    // Recorded before the reservation, because the answer carries nothing but the pairing's number
    // and TakeGame needs the rest.
    quickMatch_.Begin(game);
    if (!directory_) return OpenQuickMatchRoom(*h, std::move(room), pairing.pair);
    h->creatingRoom = true;
    const uint64_t ticket = directory_->Reserve(*room);
    // The pairing's number is what sends the answer to AnswerQuickMatchRoom. There 0 stands for an
    // ordinary room, so pairings must be numbered from above 0.
    pendingRooms_.emplace(ticket, PendingRoom{h->id, std::move(room), true, 1, pairing.pair});
}

// Runs at once without a directory, or after the name was reserved. It checks the local guest
// again, opens the room with the host in it, and then brings in the guest or tells the guest's
// node. The creating flag is cleared first, as a peer must not be creating a room and be in one.
void RoomServer::OpenQuickMatchRoom(Peer& host, std::unique_ptr<Room> room, uint64_t pair) {
    host.creatingRoom = false;
    const std::optional<QuickMatchQueue::Game> game = quickMatch_.TakeGame(pair);
    if (!game) return;
    const RoomDirectory::QuickMatchPairing& pairing = game->pairing;
    Peer* guest = pairing.guestHere ? FindPeer(game->guest) : nullptr;
    if (pairing.guestHere && (!guest || guest->room || guest->creatingRoom)) {
        // The guest of this node left while the room was being made.
        if (directory_) directory_->Release(room->name);
        return Requeue(host, pairing.hostOrder);
    }
    // Copied because the room is moved into OpenRoom, while the name is still needed for the
    // messages and the lookup after it.
    const std::string name = room->name;
    room->quickMatch = true;
    if (!pairing.guestHere) {
        // Reserves the second place for this one user and starts a deadline. JoinHere ends the
        // wait when the guest arrives, and ExpireQuickMatchWaits sends the host back to the queue
        // when it does not.
        room->awaitedGuest = pairing.guestUser;
        quickMatch_.AwaitGuest({name, host.id, pairing.hostOrder, now_ + config_.quickMatchGuestWait});
    }
    Log("quick match: users " + pairing.hostUser + " and " + pairing.guestUser + " paired in room " +
        Quoted(name));
    ++stats_.quickMatches;
    SendQuickMatchFound(host, name, true);
    OpenRoom(host, std::move(room));
    // Looked up again because OpenRoom may have removed the room when the host could not enter it.
    // The guest hears of the room only after this, so it is never sent to one that is not open.
    auto opened = rooms_.find(name);
    if (opened == rooms_.end()) return CancelQuickMatch(*game);
    if (!guest) return directory_->AnswerQuickMatch(pairing, name);
    SendQuickMatchFound(*guest, name, false);
    JoinHere(*guest, *opened->second);
}

// The quick match's side of AnswerReservation. Its names are always automatic, so a Taken answer
// is never the player's problem: a new name and code are tried up to the same limit of attempts.
void RoomServer::AnswerQuickMatchRoom(PendingRoom pending, RoomDirectory::Claim claim) {
    Peer* host = FindPeer(pending.creator);
    if (!host || !host->creatingRoom) {
        // The host left while the directory answered: the name goes back, and the guest to the queue.
        if (claim == RoomDirectory::Claim::Reserved) directory_->Release(pending.room->name);
        if (auto game = quickMatch_.TakeGame(pending.quickPair)) CancelQuickMatch(*game);
        return;
    }
    if (claim == RoomDirectory::Claim::Reserved)
        return OpenQuickMatchRoom(*host, std::move(pending.room), pending.quickPair);
    if (claim != RoomDirectory::Claim::Unavailable && pending.attempt < kNameAttempts) {
        // Another node holds the name or the code: the next ones are asked for.
        if (claim == RoomDirectory::Claim::Taken) pending.room->name = UniqueRoomName();
        pending.room->code = UniqueRoomCode();
        ++pending.attempt;
        const uint64_t ticket = directory_->Reserve(*pending.room);
        pendingRooms_.emplace(ticket, std::move(pending));
        return;
    }
    // Reached when the directory is out of reach or the attempts are used up. The host is told and
    // leaves the quick match; the guest goes back to its place.
    host->creatingRoom = false;
    SendQuickMatchLeft(*host, wire::Reason::DirectoryUnavailable);
    if (auto game = quickMatch_.TakeGame(pending.quickPair)) CancelQuickMatch(*game);
}

// Settles the guest alone; the caller must already have dealt with the host. A guest of another
// node is answered with an empty room name, which makes that node put it back in the queue.
void RoomServer::CancelQuickMatch(const QuickMatchQueue::Game& game) {
    const RoomDirectory::QuickMatchPairing& pairing = game.pairing;
    if (!pairing.guestHere) {
        if (directory_) directory_->AnswerQuickMatch(pairing, {});
        return;
    }
    Peer* guest = FindPeer(game.guest);
    if (guest && !guest->room && !guest->creatingRoom) Requeue(*guest, pairing.guestOrder);
}

// Gives a player back the place it had, so a pairing that fell through costs no waiting time.
// Without a shared queue this may pair the player again before it returns, so callers check Queued
// before saying that it waits.
void RoomServer::Requeue(Peer& peer, uint64_t order) {
    if (!quickMatch_.Add(peer.id, peer.userId, order)) return;
    Log("user " + peer.userId + " back at its place in the quick match's queue");
    if (!SharedQueue()) return PairQueued();
    directory_->QueueQuickMatch(peer.userId, order);
}

// Handles two kinds of news: a pairing that concerns a user of this node, and the host's node
// answering about the room a local guest waits for.
void RoomServer::TakeQuickMatchNews() {
    for (RoomDirectory::QuickMatchNews& news : directory_->TakeQuickMatchNews()) {
        const RoomDirectory::QuickMatchPairing& pairing = news.pairing;
        if (!news.roomAnswer) {
            std::optional<QuickMatchQueue::Entry> host, guest;
            // Removes the user from the local queue. An empty result means the user left while the
            // shared queue was pairing, and StartQuickMatch deals with that.
            if (pairing.hostHere) host = quickMatch_.TakeQueued(pairing.hostUser);
            if (pairing.guestHere) guest = quickMatch_.TakeQueued(pairing.guestUser);
            StartQuickMatch(pairing, std::move(host), std::move(guest));
            continue;
        }
        // The guest of this node hears of its room on the host's node.
        std::optional<QuickMatchQueue::Awaiting> awaiting = quickMatch_.TakeAwaiting(pairing.pair);
        // An answer whose wait has expired or is unknown finds nothing here and is dropped, so a
        // guest already back in the queue is not sent to a late room.
        Peer* guest = awaiting ? FindPeer(awaiting->guest.peer) : nullptr;
        if (!guest || guest->room || guest->creatingRoom) continue;
        // The name comes from another node, so it is checked before it reaches the client. An
        // empty one means that the room will not open.
        if (news.room.empty() || !net::IsBoundedUtf8(news.room, net::kMaxRoomNameBytes)) {
            Requeue(*guest, awaiting->pairing.guestOrder);
            continue;
        }
        SendQuickMatchFound(*guest, news.room, false);
        SendRoomElsewhere(*guest, news.room, awaiting->pairing.hostAddress, {});
    }
}

// Takes the player left alone out of a quick match room whose match had not begun. That empties
// the room and removes it, so the nested LeaveRoom finds no further rival and the calls end there.
void RoomServer::RivalLeft(Peer& peer) {
    Log("quick match: the rival of user " + peer.userId + " left before the match");
    LeaveRoom(peer, false, true);
    // It waited already: the head of the queue.
    Requeue(peer, 1);
    // In a queue of this node alone, Requeue may have paired the player already; it has then been
    // told of the new match and must not hear afterwards that it waits.
    if (quickMatch_.Queued(peer.id)) SendQuickMatchQueued(peer, true);
}

void RoomServer::ExpireQuickMatchWaits(double now) {
    // A guest whose room never came (its host's node died, or the host left) goes back to its place.
    for (QuickMatchQueue::Awaiting& awaiting : quickMatch_.TakeExpiredAwaiting(now))
        if (Peer* guest = FindPeer(awaiting.guest.peer); guest && !guest->room && !guest->creatingRoom)
            Requeue(*guest, awaiting.pairing.guestOrder);
    // A room whose guest never came (it left, or its node died): the host leaves it for the queue.
    for (const QuickMatchQueue::AwaitedRoom& awaited : quickMatch_.TakeExpiredRooms(now)) {
        auto it = rooms_.find(awaited.room);
        // The room may have closed, or its guest may have come, in which case JoinHere cleared the
        // name. Both leave nothing to expire.
        if (it == rooms_.end() || it->second->awaitedGuest.empty()) continue;
        it->second->awaitedGuest.clear();
        Peer* host = FindPeer(awaited.host);
        if (!host || host->room != it->second.get() || it->second->members.size() != 1) continue;
        Log("quick match: the guest of room " + Quoted(awaited.room) + " never came");
        // The host is alone in the room, so this removes it, and `it` must not be used from here
        // on.
        LeaveRoom(*host, false, true);
        Requeue(*host, awaited.hostOrder);
        if (quickMatch_.Queued(host->id)) SendQuickMatchQueued(*host, true);
    }
}

// The order of the checks decides who gets in. A returning user is matched to the held seat first,
// because that same seat counts as a member and would make the checks below answer RoomClosed.
void RoomServer::JoinHere(Peer& peer, Room& room) {
    for (Room::Member& m : room.members)
        if (m.held && m.userId == peer.userId) return RejoinRoom(peer, room, m);
    // A quick match's room waits for its guest from another node, and for nobody else.
    if (!room.awaitedGuest.empty()) {
        if (peer.userId != room.awaitedGuest)
            return Refuse(peer, wire::Op::JoinRoom, wire::Reason::RoomClosed);
        room.awaitedGuest.clear();
        quickMatch_.GuestCame(room.name);
    }
    // A held seat keeps the room closed to anyone else.
    if (!room.open || room.HasHeldSeat()) return Refuse(peer, wire::Op::JoinRoom, wire::Reason::RoomClosed);
    if (room.members.size() >= room.maxMembers)
        return Refuse(peer, wire::Op::JoinRoom, wire::Reason::RoomFull);
    // A newcomer is brought up to date by replaying the log. Once a call could not be kept the
    // replay would have a gap, and at the limit the next call would make one, so nobody new is let
    // in.
    if (room.bufferOverflowed || room.bufferedCalls >= config_.maxBufferedCalls) {
        ++stats_.bufferFullRefusals;
        return Refuse(peer, wire::Op::JoinRoom, wire::Reason::RoomBufferFull);
    }
    EnterRoom(peer, room);
}

// Gives the peer a number and a block of object ids, tells those present, and then sends the
// newcomer the room, the scene and the log. Used by the first member and by later ones; whoever
// enters an empty room becomes its host.
void RoomServer::EnterRoom(Peer& peer, Room& room) {
    if (nextObjectId_ + config_.objectIdsPerMember > INT32_MAX) {
        // Two billion identities handed out since this server started.
        Refuse(peer, wire::Op::JoinRoom, wire::Reason::ServerFull);
        // A room that was just opened for this peer would otherwise stay behind without members.
        if (room.members.empty()) RemoveRoom(room);
        return;
    }
    // In a room, a player waits in the quick match's queue no more.
    LeaveQueue(peer);
    // Numbers go up within a room and are not used again, so the list of members stays sorted by
    // number. MemberGone relies on this to find the lowest.
    Room::Member self{room.nextNumber++, peer.id};
    peer.room = &room;
    peer.number = self.number;
    peer.firstObjectId = static_cast<int32_t>(nextObjectId_);
    peer.objectIdCount = config_.objectIdsPerMember;
    // Blocks follow one another over the whole server: with 1000 ids per member, the first gets F
    // to F+999 and the next starts at F+1000, F being kFirstObjectId. An id is therefore unique
    // across rooms, which objectRooms_ needs.
    nextObjectId_ += config_.objectIdsPerMember;
    if (room.members.empty()) room.hostNumber = self.number;

    // Tell the others first, then give the newcomer the room and its replay.
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateMemberJoined(
                        fbb_, wire::CreateMember(fbb_, self.number, fbb_.CreateString(peer.nickname),
                                                 fbb_.CreateString(room.publishUserIds ? peer.userId : ""))));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
    rematch::Cancel(room);
    // Added only after MemberJoined went out, so the newcomer does not get that message about
    // itself.
    room.members.push_back(self);
    NoteHost(room);

    SendRoomJoined(peer, room, false);
    if (room.scene >= 0) {
        fbb_.Clear();
        net::Seal(fbb_, wire::CreateSceneLoad(fbb_, room.scene));
        SendBuilt(peer.id);
    }
    // Replayed in the order it happened, so an object's creation comes before the calls made to
    // it.
    for (const Room::Entry& e : room.log) output_.Send(peer.id, net::kReliableChannel, e.bytes);
    if (room.members.size() == 1) {
        Log("room " + Quoted(room.name) + ": user " + peer.userId + " is host");
    } else {
        Log("room " + Quoted(room.name) + ": user " + peer.userId + " joined as member " +
            std::to_string(self.number));
    }
    lobbyDirty_ = true;
    if (directory_) directory_->Publish(room);
}

// The peer must be in a room. `lost` tells the others whether it dropped or chose to go;
// `tellPeer` is false when the connection itself is gone. The peer's fields are cleared before
// anything is sent, so the room and the peer agree again.
void RoomServer::LeaveRoom(Peer& peer, bool lost, bool tellPeer) {
    Room& room = *peer.room;
    const int32_t number = peer.number;
    std::erase_if(room.members, [&](const Room::Member& m) { return m.peer == peer.id; });
    peer.room = nullptr;
    peer.number = 0;
    if (tellPeer) {
        fbb_.Clear();
        net::Seal(fbb_, wire::CreateRoomLeft(fbb_));
        SendBuilt(peer.id);
    }
    lobbyDirty_ = true;
    Peer* rival = nullptr;  // the one a quick match's rival left before their match
    // After RemoveRoom the reference `room` is dead, so the lines below this branch use only the
    // peer and the rival.
    if (room.LiveMembers() == 0) {
        RemoveRoom(room);  // a seat held for nobody left to play with goes with it
    } else {
        MemberGone(room, number, lost);
        Log("room " + Quoted(room.name) + ": member " + std::to_string(number) + (lost ? " lost" : " left"));
        if (room.quickMatch && room.scene < 0 && room.members.size() == 1)
            rival = FindPeer(room.members.front().peer);
    }
    if (tellPeer && peer.inLobby) {
        const PeerId one[] = {peer.id};
        SendRoomList(one);
    }
    // Left to the end because it runs LeaveRoom for the other player and destroys the room.
    if (rival) RivalLeft(*rival);
}

// Call it after the member has been taken out of the list, or it could be chosen as host again. As
// members are in order of number, the first who is present is the lowest: if host 1 leaves and 2
// stays, 2 becomes host, and a later 3 does not change that.
void RoomServer::MemberGone(Room& room, int32_t number, bool lost) {
    // The host's flag passes to the lowest number of a member who is there.
    if (room.hostNumber == number)
        for (const Room::Member& m : room.members)
            if (!m.held) {
                room.hostNumber = m.number;
                break;
            }
    NoteHost(room);
    rematch::Cancel(room);
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateMemberLeft(fbb_, number, lost, room.hostNumber));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
    if (directory_) directory_->Publish(room);
}

// Describes the room to one peer, with that peer's own number and range of object ids. It serves
// both a new entry and a return to a held seat; `rejoined` tells the client which.
void RoomServer::SendRoomJoined(const Peer& peer, const Room& room, bool rejoined) {
    fbb_.Clear();
    std::vector<flatbuffers::Offset<wire::Member>> members;
    for (const Room::Member& m : room.members) members.push_back(MemberEntry(room, m, peer.id));
    net::Seal(fbb_, wire::CreateRoomJoined(fbb_, fbb_.CreateString(room.name), room.open, room.visible,
                                           room.publishUserIds, room.maxMembers, peer.number, room.hostNumber,
                                           fbb_.CreateVector(members), room.scene, peer.firstObjectId,
                                           peer.objectIdCount, rejoined, fbb_.CreateString(room.code)));
    SendBuilt(peer.id);
}

// A held seat has no connection, so its name and id come from the copies HoldSeat made. A user
// sees its own id even when the room does not publish them. The offset belongs to the message
// being built in fbb_ and is void after the next Clear.
flatbuffers::Offset<wire::Member> RoomServer::MemberEntry(const Room& room, const Room::Member& m,
                                                          PeerId self) {
    const Peer* p = m.held ? nullptr : &peers_.at(m.peer);
    const std::string& nickname = p ? p->nickname : m.nickname;
    const std::string& userId = p ? p->userId : m.userId;
    const bool showId = room.publishUserIds || m.peer == self;
    return wire::CreateMember(fbb_, m.number, fbb_.CreateString(nickname),
                              fbb_.CreateString(showId ? userId : ""));
}

// Keeps the member in the list without a connection, with all that is needed to sit down again:
// user id, nickname and range of object ids. The number stays, so the host's flag does not move
// while the seat is held, and the objects stay as well. The others get MemberLeft with its last
// flag set, meaning the seat is held.
void RoomServer::HoldSeat(Peer& peer, double now) {
    Room& room = *peer.room;
    for (Room::Member& m : room.members) {
        if (m.peer != peer.id) continue;
        m.peer = 0;
        m.held = true;
        m.heldUntil = now + config_.rejoinGrace;
        m.userId = peer.userId;
        m.nickname = peer.nickname;
        m.firstObjectId = peer.firstObjectId;
        m.objectIdCount = peer.objectIdCount;
    }
    const int32_t number = peer.number;
    peer.room = nullptr;
    peer.number = 0;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateMemberLeft(fbb_, number, true, room.hostNumber, true));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
    Log("room " + Quoted(room.name) + ": member " + std::to_string(number) + " lost, seat held for " +
        std::to_string(int(config_.rejoinGrace)) + " s");
    lobbyDirty_ = true;
    if (directory_) directory_->Publish(room);
}

// Puts a returning user on its old seat with its old number. The range of ids is restored too, so
// that OnCreateObject goes on accepting ids from it. A seat is held only once a scene is loaded,
// and OnLoadScene refuses negative scenes, so the SceneLoad sent here names a real one.
void RoomServer::RejoinRoom(Peer& peer, Room& room, Room::Member& seat) {
    seat.held = false;
    seat.peer = peer.id;
    peer.room = &room;
    peer.number = seat.number;
    peer.firstObjectId = seat.firstObjectId;
    peer.objectIdCount = seat.objectIdCount;
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateMemberBack(fbb_, seat.number));
    // The seat is live again at this point, so the returning peer has to be left out by hand.
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()}, net::kReliableChannel, peer.id);

    SendRoomJoined(peer, room, true);
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateSceneLoad(fbb_, room.scene));
    SendBuilt(peer.id);
    // The objects alive now, without the calls: the member applied those it saw, and the match's own
    // account of what it missed comes from the members who stayed.
    for (const Room::Entry& e : room.log)
        if (!e.isCall) output_.Send(peer.id, net::kReliableChannel, e.bytes);
    // Marks the end of the replay, so the client can tell the objects of the past from what
    // happens after.
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateRejoinDone(fbb_));
    SendBuilt(peer.id);
    Log("room " + Quoted(room.name) + ": user " + peer.userId + " came back as member " +
        std::to_string(seat.number));
    lobbyDirty_ = true;
    if (directory_) directory_->Publish(room);
}

// Rooms are collected first and changed afterwards, because RemoveRoom erases from rooms_ and
// would break the loop over it.
void RoomServer::FreeExpiredSeats(double now) {
    std::vector<Room*> expired;
    for (auto& [name, room] : rooms_)
        for (const Room::Member& m : room->members)
            if (m.held && m.heldUntil <= now) {
                expired.push_back(room.get());
                break;
            }
    for (Room* room : expired) {
        std::vector<int32_t> freed;
        for (const Room::Member& m : room->members)
            if (m.held && m.heldUntil <= now) freed.push_back(m.number);
        // The numbers are copied before this erases the seats. All expired seats go before
        // MemberGone is called, so that the others are told about a list that is already final.
        std::erase_if(room->members, [&](const Room::Member& m) { return m.held && m.heldUntil <= now; });
        lobbyDirty_ = true;
        for (int32_t number : freed)
            Log("room " + Quoted(room->name) + ": seat of member " + std::to_string(number) + " freed");
        if (room->LiveMembers() == 0) {
            RemoveRoom(*room);
            continue;
        }
        for (int32_t number : freed) MemberGone(*room, number, true);
    }
}

// No peer may still point to the room when this is called; it destroys it. The objects, bytes and
// code are taken off the shared tables first, and rooms_ comes last because the name and code are
// read from the room itself.
void RoomServer::RemoveRoom(Room& room) {
    for (const auto& [id, object] : room.objects) objectRooms_.erase(id);
    freedSinceTrim_ += RoomBytes(room);
    bufferedBytes_ -= room.bufferedBytes;
    Log("room " + Quoted(room.name) + " removed");
    lobbyDirty_ = true;
    if (directory_) directory_->Release(room.name);
    roomsByCode_.erase(room.code);
    rooms_.erase(room.name);
}

void RoomServer::SendRoomList(std::span<const PeerId> peers) {
    if (peers.empty()) return;
    fbb_.Clear();
    // The first kMaxListedRooms names of this node's visible rooms as they are now and, with a
    // directory, of the other nodes' as it last heard them: both come in name order and are merged,
    // so a busy lobby costs the rooms shown, not every room of every node.
    std::vector<RoomDirectory::Listing> listed;
    auto own = rooms_.begin();
    auto full = [&] { return listed.size() == kMaxListedRooms; };
    // This node's rooms that sort before `name` (all of them when null); a hidden one is not listed.
    auto ownBefore = [&](const std::string* name) {
        // The cursor only moves forward and stops at a name equal to `name`, so the caller can see
        // that this node has the same room. With A and C here and B, C, D elsewhere: B brings out
        // A then B, C is skipped, and D brings out this node's C before D.
        for (; own != rooms_.end() && !full() && (!name || own->first < *name); ++own) {
            const Room& room = *own->second;
            if (room.visible)
                listed.push_back({own->first, int(room.members.size()), room.maxMembers, room.open,
                                  room.visible, room.hostNickname, room.goals, room.balls});
        }
    };
    if (directory_) {
        directory_->VisitOtherRooms([&](const RoomDirectory::Listing& other) {
            ownBefore(&other.name);
            // A name this node runs is shown as it is here, not as another node last told of it.
            const bool here = own != rooms_.end() && own->first == other.name;
            if (!full() && other.visible && !here) listed.push_back(other);
            return !full();
        });
    }
    // This node's rooms that sort after the last name visited, or all of them without a directory.
    ownBefore(nullptr);
    std::vector<flatbuffers::Offset<wire::RoomInfo>> list;
    for (const RoomDirectory::Listing& r : listed) {
        const auto name = fbb_.CreateString(r.name);
        const auto host = fbb_.CreateString(r.hostNickname);
        // The counts travel as single bytes, and another node's figures are not known to fit: 300
        // is sent as 255 instead of wrapping round to 44.
        list.push_back(wire::CreateRoomInfo(fbb_, name, uint8_t(std::clamp(r.members, 0, 255)),
                                            uint8_t(std::clamp(r.maxMembers, 0, 255)), r.open, r.visible,
                                            host, uint8_t(std::clamp(r.goals, 0, 255)),
                                            uint8_t(std::clamp(r.balls, 0, 255))));
    }
    net::Seal(fbb_, wire::CreateRoomList(fbb_, fbb_.CreateVector(list)));
    for (PeerId p : peers) SendBuilt(p);
}

// Refreshes the room's copy of the host's nickname. It has to follow each change of host, members
// or nickname and come before Publish, since the lobby reads the copy and not the peer.
void RoomServer::NoteHost(Room& room) {
    for (const Room::Member& m : room.members) {
        if (m.number != room.hostNumber) continue;
        auto p = m.held ? peers_.end() : peers_.find(m.peer);
        room.hostNickname = p == peers_.end() ? m.nickname : p->second.nickname;
    }
}

// A null result means that the peer has already been sent its refusal, so the handler just
// returns.
Room* RoomServer::HostedRoom(Peer& peer, wire::Op op) {
    if (!peer.room) {
        ++stats_.notInRoom;
        Refuse(peer, op, wire::Reason::NotInRoom);
        return nullptr;
    }
    if (peer.number != peer.room->hostNumber) {
        ++stats_.hostOnly;
        Refuse(peer, op, wire::Reason::NotHost);
        return nullptr;
    }
    return peer.room;
}

void RoomServer::OnSetRoomFlags(Peer& peer, const wire::SetRoomFlags& message) {
    Room* hosted = HostedRoom(peer, wire::Op::SetRoomFlags);
    if (!hosted) return;
    Room& room = *hosted;
    // Each flag is optional: one that is not in the message keeps its value. The broadcast carries
    // both and goes to the host as well.
    if (message.open()) room.open = *message.open();
    if (message.visible()) room.visible = *message.visible();
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateRoomFlags(fbb_, room.open, room.visible));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
    lobbyDirty_ = true;
    if (directory_) directory_->Publish(room);
}

void RoomServer::OnSetRoomOptions(Peer& peer, const wire::SetRoomOptions& message) {
    Room* hosted = HostedRoom(peer, wire::Op::SetRoomOptions);
    if (!hosted) return;
    Room& room = *hosted;
    const uint8_t goals = Room::GoalsInRange(message.goals());
    const uint8_t balls = Room::BallsInRange(message.balls());
    // Compared after clamping, so a request that ends at the same values does not push the lobby
    // again.
    if (goals == room.goals && balls == room.balls) return;
    room.goals = goals;
    room.balls = balls;
    lobbyDirty_ = true;
    if (directory_) directory_->Publish(room);
}

void RoomServer::OnLoadScene(Peer& peer, const wire::LoadScene& message) {
    Room* hosted = HostedRoom(peer, wire::Op::LoadScene);
    if (!hosted) return;
    Room& room = *hosted;
    // A negative scene means that none is loaded yet, and seat holding and the quick match depend
    // on that, so a client may not set it.
    if (message.scene() < 0) {
        ++stats_.badMessages;
        return;
    }
    room.scene = message.scene();
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateSceneLoad(fbb_, room.scene));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
}

// Registers an object under an id the client picked from its own block, then relays its creation
// and logs it. The message goes to the creator too.
void RoomServer::OnCreateObject(Peer& peer, const wire::CreateObject& message) {
    if (!peer.room) {
        ++stats_.notInRoom;
        return;
    }
    Room& room = *peer.room;
    const int32_t id = message.id();
    const std::string_view templ = View(message.template_name());
    if (templ.empty() || !net::IsBoundedUtf8(templ, net::kMaxTemplateBytes)) {
        ++stats_.oversized;
        return;
    }
    // Subtracting after the first comparison cannot overflow, while adding the count to a first id
    // near the top of the range could. With first id 5000 and 1000 ids, 5999 gives 999 and passes,
    // 6000 gives 1000 and fails.
    const bool mine = id >= peer.firstObjectId && id - peer.firstObjectId < peer.objectIdCount;
    if (!mine || room.objects.count(id) || room.objects.size() >= config_.maxObjectsPerRoom) {
        ++stats_.badObjects;
        return;
    }
    room.objects[id] = Room::Object{peer.number};
    objectRooms_[id] = &room;
    fbb_.Clear();
    const wire::Vec3 position = message.position() ? *message.position() : wire::Vec3();
    const wire::Quat rotation = message.rotation() ? *message.rotation() : wire::Quat(0, 0, 0, 1);
    net::Seal(fbb_, wire::CreateCreateObject(fbb_, id, fbb_.CreateString(templ.data(), templ.size()),
                                             &position, &rotation, peer.number));
    std::span<const uint8_t> bytes{fbb_.GetBufferPointer(), fbb_.GetSize()};
    SendToRoom(room, bytes);
    // The log needs a copy, because fbb_ is reused. Creations are not counted in bufferedBytes;
    // the limit on objects per room bounds them.
    room.log.push_back(Room::Entry{false, id, {bytes.begin(), bytes.end()}});
}

void RoomServer::OnDestroyObject(Peer& peer, const wire::DestroyObject& message) {
    if (!peer.room) {
        ++stats_.notInRoom;
        return;
    }
    Room& room = *peer.room;
    const int32_t id = message.id();
    auto it = room.objects.find(id);
    // Sorts the miss for the statistics only: an id alive in another room is counted apart from
    // one that no longer exists. The request is dropped either way.
    if (it == room.objects.end()) {
        auto other = objectRooms_.find(id);
        if (other != objectRooms_.end() && other->second != &room) {
            ++stats_.otherRoom;
        } else {
            ++stats_.ignoredDestroys;  // already gone: both members may ask for the same object
        }
        return;
    }
    if (it->second.owner != peer.number) {
        ++stats_.ignoredDestroys;  // only the owner's destroy counts; the other's is not hostile
        return;
    }
    room.objects.erase(it);
    objectRooms_.erase(id);
    // The object's creation and every call to it leave the replay log.
    std::erase_if(room.log, [&](const Room::Entry& e) {
        if (e.object != id) return false;
        if (e.isCall) {
            --room.bufferedCalls;
            // Must give back the same amount that BufferCall charged for the entry, or the totals
            // drift. Creations were not charged, so only calls are returned.
            ForgetBufferedBytes(room, sizeof(Room::Entry) + e.bytes.size());
        }
        return true;
    });
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateDestroyObject(fbb_, id));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
}

// A request counts only in a room where a match can be replayed. The rematch starts as soon as Ask
// returns true; until then the others are told who is asking.
void RoomServer::OnRequestRematch(Peer& peer) {
    if (!peer.room || !rematch::Playable(*peer.room)) {
        ++stats_.refusedRematches;
        Refuse(peer, wire::Op::RequestRematch, peer.room ? wire::Reason::NoMatch : wire::Reason::NotInRoom);
        return;
    }
    Room& room = *peer.room;
    Log("room " + Quoted(room.name) + ": member " + std::to_string(peer.number) + " asks for a rematch");
    if (rematch::Ask(room, peer.number)) return StartRematch(room);
    // The others learn that the rematch waits for them.
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateRematchAsked(fbb_, peer.number));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()}, 0, peer.id);
}

// Puts the room back to how it was before any object existed, with the same members and the same
// ranges of ids, which can be used afresh. RematchStart goes out before the scene, so clients
// learn why it loads again.
void RoomServer::StartRematch(Room& room) {
    rematch::Cancel(room);
    // Nothing of the ended match stays: its objects, and the calls kept for later joiners.
    for (const auto& [id, object] : room.objects) objectRooms_.erase(id);
    room.objects.clear();
    ForgetBufferedBytes(room, room.bufferedBytes);
    room.log.clear();
    room.bufferedCalls = 0;
    // The log is empty and complete again, so the room can take a newcomer by replay once more.
    room.bufferOverflowed = false;
    Log("room " + Quoted(room.name) + ": rematch");
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateRematchStart(fbb_));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateSceneLoad(fbb_, room.scene));
    SendToRoom(room, {fbb_.GetBufferPointer(), fbb_.GetSize()});
}

// The peer must be in a room. Scene ids are accepted by range alone, since the server keeps no
// list of what a scene contains; other ids must be alive in this very room. A miss is counted by
// whether another room has the object.
bool RoomServer::IsRoomTarget(const Peer& peer, int32_t id) {
    if (IsSceneId(id) || peer.room->objects.count(id)) return true;
    auto other = objectRooms_.find(id);
    if (other != objectRooms_.end()) {
        ++stats_.otherRoom;
    } else {
        ++stats_.unknownTarget;
    }
    return false;
}

void RoomServer::OnCall(Peer& peer, const wire::Call& message) {
    if (!peer.room) {
        ++stats_.notInRoom;
        return;
    }
    Room& room = *peer.room;
    const std::string_view method = View(message.method());
    if (method.empty() || !net::IsBoundedUtf8(method, net::kMaxMethodBytes)) {
        ++stats_.oversized;
        return;
    }
    // The arguments are read into args_, checked, and then written out again below; the client's
    // bytes are not passed on. What members receive has therefore been through these checks and
    // carries the sender's number as the server knows it.
    switch (net::ReadArgs(message.args_type(), message.args(), args_)) {
        case net::ArgsResult::Ok:
            break;
        case net::ArgsResult::WrongType:
            ++stats_.wrongTypes;
            return;
        case net::ArgsResult::Oversized:
        case net::ArgsResult::BadText:
            ++stats_.oversized;
            return;
    }
    if (!IsRoomTarget(peer, message.target())) return;

    fbb_.Clear();
    const net::ArgOffsets args = net::WriteArgs(fbb_, args_);
    net::Seal(fbb_, wire::CreateCall(fbb_, message.target(), fbb_.CreateString(method.data(), method.size()),
                                     args.types, args.values, peer.number));
    std::span<const uint8_t> bytes{fbb_.GetBufferPointer(), fbb_.GetSize()};
    // The caller receives its own call back as well, so all members see the calls in one order.
    // BufferCall must use the bytes before fbb_ is cleared.
    SendToRoom(room, bytes);
    ++stats_.relayedCalls;
    BufferCall(room, bytes, message.target());
}

void RoomServer::BufferCall(Room& room, std::span<const uint8_t> bytes, int32_t target) {
    // What one kept call costs: its bytes and its entry in the log.
    const size_t cost = sizeof(Room::Entry) + bytes.size();
    // All three limits must hold: calls in the room, bytes in the room, bytes in the whole server.
    // With 900 of 1000 bytes used, a call costing 120 is not kept. It has been relayed by then, so
    // only later joiners would miss it.
    if (room.bufferedCalls < config_.maxBufferedCalls &&
        room.bufferedBytes + cost <= config_.maxRoomBufferBytes &&
        bufferedBytes_ + cost <= config_.maxServerBufferBytes) {
        room.log.push_back(Room::Entry{true, target, {bytes.begin(), bytes.end()}});
        ++room.bufferedCalls;
        room.bufferedBytes += cost;
        bufferedBytes_ += cost;
        return;
    }
    ++stats_.unbufferedCalls;
    if (!room.bufferOverflowed) {
        room.bufferOverflowed = true;
        Log("room " + Quoted(room.name) + ": call buffer full, joiners refused from now on");
    }
}

// Lowers the room's total and the server's together. `bytes` is passed by value, so StartRematch
// can hand in the room's own total and bring it to zero.
void RoomServer::ForgetBufferedBytes(Room& room, size_t bytes) {
    room.bufferedBytes -= bytes;
    bufferedBytes_ -= bytes;
}

// Traced: 1.5 MiB freed before second 10 gives a trim at 10 and sets trimAgain_; at 11, with
// nothing more freed, it trims once more and clears the flag; at 12 it returns early.
void RoomServer::ReturnFreedMemory(double now) {
    if (now - lastTrim_ < kTrimEvery) return;
    // Once more a little later: the connections of a room's members often close after the room, and
    // what the transport held for them is freed then.
    const bool due = freedSinceTrim_ >= kTrimAfterBytes;
    if (!due && !trimAgain_) return;
    trimAgain_ = due;
    freedSinceTrim_ = 0;
    lastTrim_ = now;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Relays positions to the other members only, over the body channel. They are not logged for
// joiners, unlike calls.
void RoomServer::OnBodyStates(Peer& peer, const wire::BodyStates& message) {
    if (!peer.room) {
        ++stats_.notInRoom;
        return;
    }
    const auto* bodies = message.bodies();
    if (!bodies || bodies->size() > net::kMaxBodies) {
        ++stats_.oversized;
        return;
    }
    for (const wire::BodyState* body : *bodies) {
        // One foreign or unknown id drops the whole batch, so members never get part of an update.
        if (!IsRoomTarget(peer, body->id())) return;
    }
    fbb_.Clear();
    net::Seal(fbb_, wire::CreateBodyStates(
                        fbb_, message.sequence(),
                        fbb_.CreateVectorOfStructs(reinterpret_cast<const wire::BodyState*>(bodies->Data()),
                                                   bodies->size()),
                        peer.number, message.time()));
    SendToRoom(*peer.room, {fbb_.GetBufferPointer(), fbb_.GetSize()}, net::kBodyChannel, peer.id);
    ++stats_.relayedBodies;
}

// The caller must run this regularly: reservations, pairings, timeouts, lobby lists and expiry all
// move here. The directory is served first, so that rooms it confirms or changes it reports can
// appear in the list sent in the same tick.
void RoomServer::Tick(double now) {
    now_ = now;
    if (directory_) {
        directory_->Tick();
        TakeDirectoryAnswers();
        TakeQuickMatchNews();
        // Another node's room came, went or changed: the lobby is pushed again.
        if (directory_->changes() != directoryChanges_) {
            directoryChanges_ = directory_->changes();
            lobbyDirty_ = true;
        }
    }
    const bool sweep = now - lastSweep_ >= kSweepEvery;
    if (sweep) lastSweep_ = now;
    std::vector<PeerId> silent;
    std::vector<PeerId> lobby;
    // Walking all peers is worth it only when silent ones are looked for or a list is due.
    if (sweep || lobbyDirty_) {
        for (auto& [id, peer] : peers_) {
            if (peer.closing) continue;
            const bool noHello = !peer.welcomed && now - peer.connectedAt > config_.helloTimeout;
            if (sweep && (noHello || now - peer.lastHeard > config_.idleTimeout)) {
                silent.push_back(id);
            } else if (lobbyDirty_ && peer.inLobby && !peer.room) {
                lobby.push_back(id);
            }
        }
    }
    for (PeerId id : silent) {
        ++stats_.timedOut;
        Log("connection " + std::to_string(id) + " timed out");
        // Set before Close so that Disconnected treats the end as a lost line and may hold the
        // seat.
        peers_.at(id).timedOut = true;
        Close(peers_.at(id), wire::Reason::Timeout);
    }
    if (sweep) {
        FreeExpiredSeats(now);
        ExpireQuickMatchWaits(now);
    }
    if (lobbyDirty_) {
        std::sort(lobby.begin(), lobby.end());  // the same order every run
        SendRoomList(lobby);
        lobbyDirty_ = false;
    }
    // Only tidies up: RestoreSession checks the expiry itself, so an entry that waits here up to
    // ten seconds too long brings nobody back.
    if (now - lastSessionSweep_ > 10.0) {
        lastSessionSweep_ = now;
        std::erase_if(sessions_, [&](const auto& s) { return s.second.expires < now; });
        std::erase_if(spentTokens_, [&](const auto& s) { return s.second < now; });
    }
    ReturnFreedMemory(now);
}

const Room* RoomServer::FindRoom(std::string_view name) const {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : it->second.get();
}

// Checks the rules the other methods must keep, by counting again from scratch and changing
// nothing. It is worth extending when a new index or total is added.
bool RoomServer::Consistent() const {
    if (peers_.size() > config_.maxPeers || rooms_.size() > config_.maxRooms) return false;
    size_t members = 0;
    size_t buffered = 0;
    for (const auto& [name, room] : rooms_) {
        if (room->name != name || room->members.empty() || room->members.size() > room->maxMembers)
            return false;
        if (room->bufferedCalls > config_.maxBufferedCalls ||
            room->bufferedBytes > config_.maxRoomBufferBytes ||
            room->objects.size() > config_.maxObjectsPerRoom) {
            return false;
        }
        buffered += room->bufferedBytes;
        bool hostFound = false;
        int32_t last = 0;
        if (room->LiveMembers() == 0) return false;
        for (const Room::Member& m : room->members) {
            // Starting from 0, this proves that numbers are positive, distinct and in order, which
            // the choice of a new host depends on.
            if (m.number <= last) return false;
            if (m.held) {
                if (m.peer != 0 || m.userId.empty()) return false;
            } else {
                auto p = peers_.find(m.peer);
                if (p == peers_.end() || p->second.room != room.get() || p->second.number != m.number)
                    return false;
            }
            last = m.number;
            hostFound = hostFound || m.number == room->hostNumber;
        }
        if (!hostFound || last >= room->nextNumber) return false;
        members += room->LiveMembers();
    }
    if (buffered != bufferedBytes_ || bufferedBytes_ > config_.maxServerBufferBytes) return false;
    // Equal sizes, and each code leading to a room that has that code and is found by its name,
    // make the two indexes match one to one.
    if (roomsByCode_.size() != rooms_.size()) return false;
    for (const auto& [code, room] : roomsByCode_)
        if (room->code != code || FindRoom(room->name) != room) return false;
    if (rooms_.size() + pendingRooms_.size() > config_.maxRooms) return false;
    size_t inRooms = 0;
    std::unordered_map<std::string, size_t> perHost;
    for (const auto& [id, peer] : peers_) {
        inRooms += peer.room != nullptr;
        if (peer.creatingRoom && peer.room) return false;
        if (++perHost[peer.host] > config_.maxPeersPerAddress) return false;
    }
    // Each live member was matched to a peer above. Equal counts add the other direction: no peer
    // points to a room that does not list it.
    return inRooms == members;
}

// An estimate of what freeing the room returns, using capacities because that is what was
// allocated. It only feeds the decision to trim, so it need not be exact, and it is separate from
// the bufferedBytes accounting.
size_t RoomServer::RoomBytes(const Room& room) const {
    size_t bytes = sizeof(Room) + room.name.capacity() + room.members.capacity() * sizeof(Room::Member) +
                   room.objects.size() * (sizeof(Room::Object) + 32) +
                   room.objects.bucket_count() * sizeof(void*);
    for (const Room::Entry& e : room.log) bytes += sizeof(Room::Entry) + e.bytes.capacity();
    return bytes;
}

}  // namespace tg::server

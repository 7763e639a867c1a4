/*
 * Keeps a game client's session with the room service: connection, lobby, rooms, quick match, and
 * the objects, calls and body states of a match. Requests mostly just send a message; the client's
 * state follows when the answer comes in through Poll, which drains the transport, sends each
 * message through OnMessage and Dispatch to its handler, and then serves rejoining, held entries
 * and the ping. state_ runs from Disconnected over Connecting and Handshaking to Connected, while
 * rejoining_ and movingTo_ change what the same event means on the way. Results reach the game
 * through its listeners. The game must call SceneReady after a scene load, or the room's calls
 * stay held.
 */
#include "NetClient.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "LoopbackAddress.h"
#include "protocol/InviteCode.h"
#include "protocol/Protocol.h"
#include "protocol/Utf8.h"

namespace tg::net {

namespace {

// A connection with nothing to say sends a ping this often, well inside the service's idle timeout.
constexpr double kPingInterval = 5.0;
// The live objects a rejoin may list (a room holds no more than the service's bound).
constexpr size_t kMaxLiveObjects = 1024;

// The service's reasons and the client's have the same numbers.
static_assert(uint8_t(NetReason::ServerShutdown) == uint8_t(wire::Reason::ServerShutdown));
static_assert(uint8_t(NetReason::DirectoryUnavailable) == uint8_t(wire::Reason::DirectoryUnavailable));
// Keeps the client's own reasons above the service's range, so that a number from the wire cannot
// be read as ConnectFailed.
static_assert(uint8_t(wire::Reason::MAX) < uint8_t(NetReason::ConnectFailed));
static_assert(uint8_t(NetReason::RoomBufferFull) == uint8_t(wire::Reason::RoomBufferFull));
// OnRefusal casts the operation straight from the wire, so the operations' numbers must agree as
// well.
static_assert(uint8_t(NetOp::JoinRoomByCode) == uint8_t(wire::Op::JoinRoomByCode));
static_assert(uint8_t(NetOp::QueueQuickMatch) == uint8_t(wire::Op::QueueQuickMatch));
static_assert(uint8_t(NetReason::NoSuchCode) == uint8_t(wire::Reason::NoSuchCode));
static_assert(uint8_t(NetOp::RequestRematch) == uint8_t(wire::Op::RequestRematch));
static_assert(uint8_t(NetOp::SetRoomOptions) == uint8_t(wire::Op::SetRoomOptions));
static_assert(uint8_t(NetReason::NoMatch) == uint8_t(wire::Reason::NoMatch));

// A number above MAX becomes None. In a Goodbye that has the same effect as no reason, and the end
// is then reported as ConnectionLost.
NetReason FromWire(wire::Reason r) {
    return r <= wire::Reason::MAX ? static_cast<NetReason>(r) : NetReason::None;
}

double SteadySeconds() {
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set, and the waits here use only
    // differences between two readings.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SortByNumber(std::vector<NetMember>& members) {
    std::sort(members.begin(), members.end(),
              [](const NetMember& a, const NetMember& b) { return a.number < b.number; });
}

NetMember MemberOf(const wire::Member& m) {
    return NetMember{m.number(), std::string(View(m.nickname())), std::string(View(m.user_id()))};
}

// The room's members as a RoomJoined lists them, in number order.
std::vector<NetMember> MembersOf(const wire::RoomJoined& joined) {
    std::vector<NetMember> members;
    // FlatBuffers gives null for a vector the message leaves out; the room then starts with an
    // empty member list.
    if (const auto* list = joined.members()) {
        for (const wire::Member* m : *list) members.push_back(MemberOf(*m));
    }
    SortByNumber(members);
    return members;
}

// Why a call that reached a known identity did not run, for its one log line.
std::string NotRunBecause(NetObjectTable::Result result, const CallInfo& call) {
    // The text completes Deliver's line "call <method> ...". Delivered and UnknownTarget are dealt
    // with there before this is called.
    switch (result) {
        case NetObjectTable::Result::NoMethod:
            return "dropped: object " + std::to_string(call.target) + " has no such method";
        case NetObjectTable::Result::WrongTypes:
            return "dropped: its values do not match the method's argument types";
        case NetObjectTable::Result::NotNow:
            return "dropped: object " + std::to_string(call.target) + " does not take it now";
        case NetObjectTable::Result::NotAllowed:
            return "from member " + std::to_string(call.sender) + " refused: the member may not make it";
        default:
            return "dropped";
    }
}

NetObjectInfo ObjectOf(const wire::CreateObject& c) {
    // The net:: is needed: inside this unnamed namespace a plain FromWire finds the overload for
    // reasons and hides the ones for vectors and rotations.
    return NetObjectInfo{c.id(), c.owner(), std::string(View(c.template_name())), net::FromWire(c.position()),
                         net::FromWire(c.rotation())};
}

}  // namespace

std::string_view ReasonText(NetReason reason) {
    // There is no default case, so a compiler can warn when a new reason has no text here. The
    // views point at literals and stay valid.
    switch (reason) {
        case NetReason::None:
            return "none";
        case NetReason::VersionMismatch:
            return "the server runs another game version";
        case NetReason::ServerFull:
            return "the server is full";
        case NetReason::NotConnected:
            return "not connected";
        case NetReason::NameTaken:
            return "a room of that name exists";
        case NetReason::NameInvalid:
            return "the room name is too long or not valid text";
        case NetReason::NoSuchRoom:
            return "there is no such room";
        case NetReason::RoomFull:
            return "the room is full";
        case NetReason::RoomClosed:
            return "the room is closed";
        case NetReason::RoomBufferFull:
            return "the room holds too many calls to join";
        case NetReason::TooManyRooms:
            return "the server holds too many rooms";
        case NetReason::AlreadyInRoom:
            return "already in a room";
        case NetReason::NotInRoom:
            return "not in a room";
        case NetReason::NotHost:
            return "only the room's host may do that";
        case NetReason::NicknameInvalid:
            return "the nickname is too long or not valid text";
        case NetReason::Timeout:
            return "the connection was silent too long";
        case NetReason::ServerShutdown:
            return "the server shut down";
        case NetReason::DirectoryUnavailable:
            return "the room directory is unreachable: no new rooms until it is back";
        case NetReason::NoSuchCode:
            return "no room has that invite code";
        case NetReason::NoMatch:
            return "no rematch: the room holds no match of its members";
        case NetReason::ConnectFailed:
            return "no server answered";
        case NetReason::ConnectionLost:
            return "the connection to the server was lost";
        case NetReason::LeftOnPurpose:
            return "disconnected";
    }
    return "unknown";
}

// One create, destroy or call of the room that may have to wait its turn. kind and since come
// first because the handlers build it as Held{kind, Now()}; which of the other fields are filled
// depends on kind.
struct NetClient::Held {
    enum class Kind { Call, Create, Destroy } kind;
    double since = 0.0;
    CallInfo info;
    std::string method;
    std::vector<NetValue> args;
    NetObjectInfo object;  // Create; Destroy uses object.id
};

NetClient::NetClient(std::unique_ptr<ClientTransport> transport, LogFn log, ClockFn clock)
    : transport_(std::move(transport)), log_(std::move(log)), clock_(std::move(clock)) {}

NetClient::~NetClient() {
    // Closes the transport without telling the listeners, which may already be gone by now.
    if (state_ != State::Disconnected) transport_->Disconnect();
}

void NetClient::Log(std::string_view line) {
    if (log_) {
        log_(line);
    } else {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "[tacogol] net: %.*s\n", int(line.size()), line.data());
    }
}

double NetClient::Now() const {
    return clock_ ? clock_() : SteadySeconds();
}

void NetClient::AddListener(NetListener* listener) {
    // Adding a listener twice has no effect, so it hears each event once. The list holds plain
    // pointers: a listener has to remove itself before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void NetClient::RemoveListener(NetListener* listener) {
    std::erase(listeners_, listener);
}

template <class F>
void NetClient::Notify(F&& f) {
    // Copied: a listener may add or remove listeners while it is notified.
    const std::vector<NetListener*> listeners = listeners_;
    for (NetListener* l : listeners) {
        // Looks in the current list before each call. If the first listener removes the second,
        // the second is skipped even though the copy still holds it; a listener added meanwhile
        // waits for the next event.
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
    }
}

void NetClient::SendReliable(std::span<const uint8_t> bytes) {
    transport_->Send(kReliableChannel, bytes);
    // The ping interval counts from here, so ordinary traffic puts off the next ping.
    lastSent_ = Now();
}

// ---- connection

void NetClient::Connect(const ConnectSettings& settings) {
    // Between two rejoin attempts state_ is Disconnected too, so rejoining_ has to be checked as
    // well or a new connection would cut into the return to the room.
    if (state_ != State::Disconnected || rejoining_) return;
    settings_ = settings;
    nickname_ = settings.nickname;
    movingTo_.clear();
    triedEmbedded_ = false;
    // Leftovers of the last connection must go: an old goodbye would be given as the reason for
    // this connection's end, and an old refusal would silence its failure.
    goodbye_ = NetReason::None;
    refusedConnect_ = false;
    state_ = State::Connecting;
    transport_->Connect(settings_.host, settings_.port);
}

void NetClient::Disconnect() {
    // A rejoin waiting for its next attempt still has to be called off, although state_ is already
    // Disconnected.
    if (state_ == State::Disconnected && !rejoining_) return;
    const bool wasConnected = state_ == State::Connected;
    // The caller asked for this end, so no listener is notified. A late Disconnected event finds
    // state_ Disconnected and no rejoin, and does nothing.
    transport_->Disconnect();
    state_ = State::Disconnected;
    rejoining_ = false;
    movingTo_.clear();
    ClearRoom();
    inLobby_ = false;
    quickMatch_ = false;
    quickMatchRoom_.clear();
    if (wasConnected) Log("disconnected");
}

void NetClient::MoveTo(std::string_view room, std::string_view address) {
    // HOST:PORT, the host possibly in brackets.
    const size_t colon = address.rfind(':');
    // The split is at the last colon, as an IPv6 host has colons of its own: "[::1]:7000" gives
    // "[::1]" and then "::1", with port 7000. With no colon the host stays empty and is refused
    // below.
    std::string host(address.substr(0, colon == std::string_view::npos ? 0 : colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    if (colon != std::string_view::npos) {
        const std::string_view digits = address.substr(colon + 1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The rest must be a number to its last character: "7000x" stops early and "99999999999"
        // overflows, and both turn into port 0, which is refused.
        if (error != std::errc() || end != digits.data() + digits.size()) port = 0;
    }
    // Nothing has been changed yet, so a bad address costs only the join; the client stays
    // connected where it is.
    if (host.empty() || port <= 0 || port > 65535 || !IsBoundedUtf8(room, kMaxRoomNameBytes)) {
        ++stats_.badMessages;
        Notify([](NetListener& l) { l.OnJoinRoomFailed(NetReason::NoSuchRoom); });
        return;
    }
    Log("the room is on another node; moving to " + host + ":" + std::to_string(port));
    // From here until the room is joined or refused, this name marks a move. OnWelcome uses it to
    // ask for the room, and failures go to MoveFailed. inLobby_ is left as it is so that the lobby
    // can be entered again over there.
    movingTo_ = room;
    settings_.host = host;
    settings_.port = uint16_t(port);
    // The room is on that node, so a server started here could not stand in for it, even when the
    // address is a loopback one.
    settings_.embeddedFallback = false;
    goodbye_ = NetReason::None;
    refusedConnect_ = false;
    state_ = State::Connecting;
    // Same nickname and session token: the other node knows this user from the signed token.
    transport_->Connect(settings_.host, settings_.port);
}

void NetClient::MoveFailed(NetReason reason) {
    movingTo_.clear();
    state_ = State::Disconnected;
    inLobby_ = false;
    roomList_.clear();
    Log("moving to " + settings_.host + ":" + std::to_string(settings_.port) +
        " failed: " + std::string(ReasonText(reason)));
    // Two events, as two things ended: the join failed, and the connection given up for the move
    // is gone too.
    Notify([&](NetListener& l) { l.OnJoinRoomFailed(reason); });
    Notify([](NetListener& l) { l.OnDisconnected(NetReason::ConnectionLost); });
}

void NetClient::ConnectFailed(NetReason reason) {
    // A failed attempt during a rejoin stays silent. With state_ back at Disconnected,
    // ContinueRejoin starts another one until the time runs out.
    if (rejoining_) {
        state_ = State::Disconnected;  // tried again later
        return;
    }
    if (!movingTo_.empty()) return MoveFailed(reason);
    state_ = State::Disconnected;
    Log("connection to " + settings_.host + ":" + std::to_string(settings_.port) +
        " failed: " + std::string(ReasonText(reason)));
    Notify([&](NetListener& l) { l.OnConnectFailed(reason); });
}

void NetClient::ConnectionEnded(NetReason reason) {
    state_ = State::Disconnected;
    quickMatch_ = false;
    quickMatchRoom_.clear();
    // Read before ClearRoom empties room_. The client's state is settled before the listeners are
    // told, and they hear of leaving the room before they hear of the disconnect.
    const bool wasInRoom = room_.has_value();
    ClearRoom();
    inLobby_ = false;
    Log("connection ended: " + std::string(ReasonText(reason)));
    if (wasInRoom) Notify([](NetListener& l) { l.OnLeftRoom(); });
    Notify([&](NetListener& l) { l.OnDisconnected(reason); });
}

bool NetClient::CanRejoin(NetReason reason) const {
    // A scene below zero counts as no match to come back to. A version mismatch would only be met
    // again at the next hello.
    return room_ && room_->scene >= 0 && reason != NetReason::ServerShutdown &&
           reason != NetReason::VersionMismatch;
}

void NetClient::StartRejoin() {
    // room_, held_ and ownObjects_ are kept on purpose, so OnRoomJoined can take up the same seat
    // without the scene being loaded again.
    rejoining_ = true;
    rejoinCollecting_ = false;
    rejoinUntil_ = Now() + kRejoinSeconds;
    // Due at once: ContinueRejoin runs later in the same Poll and makes the first attempt there.
    nextAttempt_ = Now();
    state_ = State::Disconnected;
    triedEmbedded_ = true;  // the room is on the server that was there
    bodySequences_.clear();
    // Calls sent on the lost connection may never come back, so they are no longer waited for.
    ownCallsInFlight_ = 0;
    Log("connection lost during a match; coming back into the room");
    Notify([](NetListener& l) { l.OnReconnecting(); });
}

void NetClient::ContinueRejoin() {
    if (!rejoining_) return;
    // The deadline is checked before the state, so it also cuts off an attempt under way and a
    // return that is connected but has not yet had its RejoinDone.
    if (Now() > rejoinUntil_) return GiveUpRejoin(NetReason::ConnectionLost);
    if (state_ != State::Disconnected || Now() < nextAttempt_) return;
    // Counted from the start of the attempt: one that fails at once is followed after
    // kRetrySeconds, one that takes longer than that is followed directly.
    nextAttempt_ = Now() + kRetrySeconds;
    goodbye_ = NetReason::None;
    refusedConnect_ = false;
    state_ = State::Connecting;
    transport_->Connect(settings_.host, settings_.port);
}

void NetClient::GiveUpRejoin(NetReason reason) {
    // Cleared first, so that what follows is handled as a plain end of the connection.
    rejoining_ = false;
    rejoinCollecting_ = false;
    rejoinObjects_.clear();
    transport_->Disconnect();
    Log("could not come back into the room: " + std::string(ReasonText(reason)));
    // Listeners get OnLeftRoom and then ConnectionLost whatever the cause was; the precise reason
    // goes to the log only.
    ConnectionEnded(NetReason::ConnectionLost);
}

void NetClient::SetNickname(std::string_view nickname) {
    if (!CanSend()) {
        nickname_ = nickname;  // said with the next hello
        return;
    }
    // The nickname changes when the service accepts it (NicknameSet).
    flatbuffers::FlatBufferBuilder fbb;
    // FlatBuffers cannot write a string while a table is open. As an argument the string is
    // finished before the table begins, as in the other requests here.
    SendReliable(Seal(fbb, wire::CreateSetNickname(fbb, fbb.CreateString(nickname.data(), nickname.size()))));
}

// ---- lobby and rooms

void NetClient::JoinLobby() {
    // inLobby_ is not set here but in OnLobbyJoined, so the client does not count itself in before
    // the service has answered.
    if (!CanSend()) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateJoinLobby(fbb)));
}

void NetClient::LeaveLobby() {
    if (!CanSend()) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateLeaveLobby(fbb)));
}

void NetClient::CreateRoom(std::string_view name, const RoomOptions& options) {
    if (!CanSend()) {
        // This failure is reported inside the call, while a refusal by the service arrives later
        // through Poll. Callers have to be ready for both.
        Notify([](NetListener& l) { l.OnCreateRoomFailed(NetReason::NotConnected); });
        return;
    }
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateCreateRoom(fbb, fbb.CreateString(name.data(), name.size()),
                                                  options.visible, options.open, options.publishUserIds,
                                                  options.maxMembers, options.goals, options.balls)));
}

void NetClient::RequestRematch() {
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateRequestRematch(fbb)));
}

void NetClient::JoinRoomByCode(std::string_view code) {
    if (!CanSend()) {
        Notify([](NetListener& l) { l.OnJoinRoomFailed(NetReason::NotConnected); });
        return;
    }
    // Only the latest request counts. Forgetting the name here, and the code in JoinRoom, keeps
    // AskedFor from matching an answer to an older one.
    askedToJoin_.clear();
    // Input that is no valid code is still sent, cut to four times a code's length, so the service
    // gives the answer and the message stays small.
    askedCode_ = NormalizeInviteCode(code).value_or(std::string(code.substr(0, kInviteCodeLength * 4)));
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateJoinRoomByCode(fbb, fbb.CreateString(askedCode_))));
}

// Matches a RoomElsewhere with what this client last asked for. OnRoomElsewhere moves to another
// server on the strength of it, so a match has to be exact.
bool NetClient::AskedFor(const wire::RoomElsewhere& elsewhere) const {
    const std::string_view code = View(elsewhere.code());
    // An answer that carries a code is judged by the code alone and does not fall through to the
    // name checks.
    if (!code.empty()) return code == askedCode_;
    // The room of this client's quick match, on another node.
    if (!quickMatchRoom_.empty() && !quickMatchDropped_ && View(elsewhere.name()) == quickMatchRoom_)
        return true;
    // The empty check matters: with no request open, an answer without a name would otherwise
    // match.
    return !askedToJoin_.empty() && View(elsewhere.name()) == askedToJoin_;
}

RoomInfo NetClient::ReadRoomInfo(const wire::RoomInfo& r) {
    std::string_view host = View(r.host_nickname());
    // A bad host nickname is blanked and the room stays in the list, while OnRoomList skips a room
    // whose own name is bad.
    if (!IsBoundedUtf8(host, kMaxNicknameBytes)) host = {};
    return RoomInfo{std::string(View(r.name())), r.members(), r.max_members(), r.open(), r.visible(),
                    std::string(host),           r.goals(),   r.balls()};
}

void NetClient::JoinRoom(std::string_view name) {
    if (!CanSend()) {
        Notify([](NetListener& l) { l.OnJoinRoomFailed(NetReason::NotConnected); });
        return;
    }
    askedToJoin_ = name;
    askedCode_.clear();
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateJoinRoom(fbb, fbb.CreateString(name.data(), name.size()))));
}

void NetClient::LeaveRoom() {
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateLeaveRoom(fbb)));
}

void NetClient::QueueQuickMatch() {
    if (!CanSend()) {
        Notify([](NetListener& l) { l.OnQuickMatchLeft(NetReason::NotConnected); });
        return;
    }
    // movingTo_ covers the time after arriving on another node, when room_ is still empty but the
    // client is already on its way into a room.
    if (room_ || !movingTo_.empty()) {
        Notify([](NetListener& l) { l.OnQuickMatchLeft(NetReason::AlreadyInRoom); });
        return;
    }
    // Set before the answer comes, so that OnQuickMatchQueued can tell a live request from one
    // withdrawn since.
    quickMatch_ = true;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateQueueQuickMatch(fbb)));
}

void NetClient::LeaveQuickMatch() {
    if (!quickMatch_) return;
    // Cleared before the service knows. If its QuickMatchFound crosses the leave on the way,
    // OnQuickMatchFound sees false here and marks the pairing as dropped.
    quickMatch_ = false;
    if (!CanSend()) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateLeaveQuickMatch(fbb)));
}

void NetClient::SetRoomFlags(std::optional<bool> open, std::optional<bool> visible) {
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    wire::SetRoomFlagsBuilder b(fbb);
    // A flag passed as nullopt is not written into the message. room_ keeps its old values until
    // OnRoomFlags brings the service's.
    if (open) b.add_open(*open);
    if (visible) b.add_visible(*visible);
    SendReliable(Seal(fbb, b.Finish()));
}

void NetClient::SetRoomOptions(uint8_t goals, uint8_t balls) {
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateSetRoomOptions(fbb, goals, balls)));
}

void NetClient::LoadScene(int scene) {
    // Only a request: loading_ and the room's scene change when the service's SceneLoad arrives.
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreateLoadScene(fbb, scene)));
}

void NetClient::SceneReady() {
    // Does nothing when no load is under way, so an extra call cannot move the time that held
    // calls wait from.
    if (!loading_) return;
    loading_ = false;
    // Must be set before the flush, which measures the waiting time of held calls from it.
    loadEndedAt_ = Now();
    FlushHeld();
}

void NetClient::ClearRoom() {
    // Drops what belongs to one room and nothing else. Callers reset rejoining_, movingTo_ and the
    // quick match themselves and tell the listeners, since they differ in that.
    room_.reset();
    rejoinCollecting_ = false;
    rejoinObjects_.clear();
    ownCallsInFlight_ = 0;
    held_.clear();
    ownObjects_.clear();
    bodySequences_.clear();
    loading_ = false;
    // An empty block of identities: Instantiate finds 0 >= 0 and refuses until a RoomJoined hands
    // out a new block.
    nextObjectId_ = endObjectId_ = firstObjectId_ = 0;
}

// ---- objects, calls, bodies

int32_t NetClient::Instantiate(std::string_view templateName, const NetVec3& position,
                               const NetQuat& rotation) {
    // Returns 0 when no object was announced. On success the caller makes its own local object
    // under the returned identity, as OnObjectCreated is not raised for it.
    if (!CanSend() || !room_) return 0;
    if (templateName.empty() || !IsBoundedUtf8(templateName, kMaxTemplateBytes)) {
        Log("object template name refused: empty, too long or not valid text");
        return 0;
    }
    // The end is exclusive. With a first identity of 1000 and a count of 500, 1000 to 1499 can be
    // given out and the next request fails. Destroying an object does not free its identity; a
    // rematch frees the whole block.
    if (nextObjectId_ >= endObjectId_) {
        Log("no network identity left for a new object in this room");
        return 0;
    }
    const int32_t id = nextObjectId_++;
    // Lets OnCreateObject recognise the service's message about this object and not make it a
    // second time.
    ownObjects_.insert(id);
    flatbuffers::FlatBufferBuilder fbb;
    const wire::Vec3 p = ToWire(position);
    const wire::Quat r = ToWire(rotation);
    SendReliable(Seal(fbb, wire::CreateCreateObject(
                               fbb, id, fbb.CreateString(templateName.data(), templateName.size()), &p, &r)));
    return id;
}

void NetClient::Destroy(int32_t id) {
    if (!CanSend() || !room_) return;
    flatbuffers::FlatBufferBuilder fbb;
    // The object is not touched yet. It goes when the service's DestroyObject is delivered, in
    // order with the calls around it.
    SendReliable(Seal(fbb, wire::CreateDestroyObject(fbb, id)));
}

bool NetClient::Call(int32_t target, std::string_view method, std::vector<NetValue> args) {
    // True means the call was handed to the transport, not that it ran anywhere. This client does
    // not run it here either; a copy that comes back from the service goes through OnCall like the
    // others.
    if (!CanSend() || !room_) return false;
    bool fits = !method.empty() && IsBoundedUtf8(method, kMaxMethodBytes) && args.size() <= kMaxArgs;
    for (const NetValue& v : args) {
        // Strings are the arguments checked one by one here; the size of the whole message is
        // checked once it is built.
        if (auto* s = std::get_if<std::string>(&v)) fits = fits && IsBoundedUtf8(*s, kMaxStringArgBytes);
    }
    if (!fits) {
        // The name may be what broke the bounds, so the log line takes only its first bytes.
        Log("call " + std::string(method.substr(0, kMaxMethodBytes)) +
            " not sent: beyond the protocol's bounds");
        return false;
    }
    flatbuffers::FlatBufferBuilder fbb;
    const ArgOffsets offsets = WriteArgs(fbb, args);
    auto bytes = Seal(fbb, wire::CreateCall(fbb, target, fbb.CreateString(method.data(), method.size()),
                                            offsets.types, offsets.values));
    // Arguments that fit one by one can still be too much together, and that shows only in the
    // finished message.
    if (bytes.size() > kMaxMessageBytes) {
        Log("call " + std::string(method) + " not sent: larger than a message may be");
        return false;
    }
    SendReliable(bytes);
    ++ownCallsInFlight_;
    return true;
}

void NetClient::SendBodyStates(std::span<const NetBodyState> bodies, double time) {
    if (!CanSend() || !room_) return;
    // isfinite is needed beside the range: NaN is neither below zero nor above the maximum and
    // would pass both comparisons.
    if (!std::isfinite(time) || time < 0.0 || time > kMaxBodyClock) {
        Log("body states not sent: their clock is not a time");
        return;
    }
    flatbuffers::FlatBufferBuilder fbb;
    std::vector<wire::BodyState> states;
    states.reserve(std::min(bodies.size(), kMaxBodies));
    // Bodies beyond kMaxBodies are left out without a word, so the order of the span decides which
    // ones are sent.
    for (const NetBodyState& b : bodies.first(std::min(bodies.size(), kMaxBodies))) {
        states.emplace_back(b.id, ToWire(b.position), ToWire(b.rotation), ToWire(b.velocity),
                            ToWire(b.angularVelocity));
    }
    // Goes out on its own channel and not through SendReliable. The sequence number rises with
    // each send, which lets receivers throw away states that arrive late.
    transport_->Send(
        kBodyChannel,
        Seal(fbb, wire::CreateBodyStates(fbb, ++bodySequence_, fbb.CreateVectorOfStructs(states), 0, time)));
    lastSent_ = Now();
}

// ---- the frame

void NetClient::Poll() {
    // Events come first, so a loss seen in this call can start its first rejoin attempt in the
    // same call.
    TransportEvent event;
    while (transport_->Poll(event)) OnTransport(event);
    ContinueRejoin();
    FlushHeld();
    SendPingIfQuiet();
}

void NetClient::SendPingIfQuiet() {
    // lastSent_ also moves with body states, so a client that sends those steadily does not ping.
    if (!CanSend() || Now() - lastSent_ < kPingInterval) return;
    flatbuffers::FlatBufferBuilder fbb;
    SendReliable(Seal(fbb, wire::CreatePing(fbb)));
}

void NetClient::OnTransport(TransportEvent& event) {
    switch (event.kind) {
        case TransportEvent::Kind::Connected: {
            // An event that belongs to an attempt already given up must not start a handshake.
            if (state_ != State::Connecting) return;
            state_ = State::Handshaking;
            flatbuffers::FlatBufferBuilder fbb;
            // The token is the one the last Welcome gave, so a client that moves or rejoins is
            // known again as the same user.
            SendReliable(
                Seal(fbb, wire::CreateHello(fbb, fbb.CreateString(settings_.version),
                                            fbb.CreateString(nickname_), fbb.CreateString(sessionToken_))));
            return;
        }
        case TransportEvent::Kind::ConnectFailed: {
            if (state_ != State::Connecting) return;
            if (settings_.embeddedFallback && !triedEmbedded_ && startEmbedded_ &&
                transport_->CanHostEmbedded() && IsLoopbackHost(settings_.host)) {
                // Nothing answers on this machine: serve here. If another process bound the port in
                // the meantime, its server is the one to join.
                triedEmbedded_ = true;
                const std::string bind = settings_.host.starts_with("127.") ? settings_.host : "127.0.0.1";
                embedded_ = startEmbedded_(bind, settings_.port, settings_.version);
                Log(embedded_
                        ? "no server answered; serving on " + bind + ":" + std::to_string(settings_.port)
                        : "no server answered and the port is taken; connecting again");
                // state_ stays Connecting, so the second try is handled like the first.
                // triedEmbedded_ is set by now, and another failure goes on to ConnectFailed.
                transport_->Connect(settings_.host, settings_.port);
                return;
            }
            return ConnectFailed(NetReason::ConnectFailed);
        }
        case TransportEvent::Kind::Disconnected: {
            // A Goodbye that came before the end explains it; without one the connection counts as
            // lost.
            const NetReason reason = goodbye_ != NetReason::None ? goodbye_ : NetReason::ConnectionLost;
            goodbye_ = NetReason::None;
            if (rejoining_) {
                // A shutdown ends the whole rejoin. With other reasons only this attempt is over,
                // and ContinueRejoin makes the next.
                if (reason == NetReason::ServerShutdown) return GiveUpRejoin(reason);
                state_ = State::Disconnected;  // this attempt ended; the next one follows
                return;
            }
            if (state_ == State::Connected) {
                // A loss during a match is not yet an end for the listeners: they hear
                // OnReconnecting and keep their scene.
                if (CanRejoin(reason)) return StartRejoin();
                return ConnectionEnded(reason);
            }
            // The client was never let in, so this is a failed connect and not a disconnect. After
            // a refusal OnRefusal has already reported it.
            if (state_ == State::Handshaking) {
                state_ = State::Disconnected;
                if (!refusedConnect_)
                    ConnectFailed(reason == NetReason::ConnectionLost ? NetReason::ConnectFailed : reason);
            }
            return;
        }
        case TransportEvent::Kind::Received:
            return OnMessage(event.channel, event.bytes);
    }
}

void NetClient::OnMessage(int /*channel*/, std::span<const uint8_t> bytes) {
    // FlatBuffers reads in place, so the envelope is good only as long as these bytes are.
    // Handlers copy whatever they keep.
    const wire::Envelope* envelope = DecodeEnvelope(bytes);
    if (!envelope || state_ == State::Disconnected || state_ == State::Connecting) {
        ++stats_.badMessages;
        return;
    }
    Dispatch(*envelope);
}

// ---- the service's messages, one handler each

void NetClient::Dispatch(const wire::Envelope& envelope) {
    using M = wire::Message;
    // The switches below open up in stages: first what may come from the hello on, then what needs
    // a connected client, then what needs a room. A message ahead of its stage is counted as bad
    // and dropped.
    const M kind = envelope.message_type();
    // From the hello on.
    switch (kind) {
        case M::Welcome:
            return OnWelcome(*envelope.message_as_Welcome());
        case M::Refusal:
            return OnRefusal(*envelope.message_as_Refusal());
        case M::Goodbye:
            return OnGoodbye(*envelope.message_as_Goodbye());
        default:
            break;
    }
    if (state_ != State::Connected) {
        ++stats_.badMessages;
        return;
    }
    switch (kind) {
        case M::NicknameSet:
            return OnNicknameSet(*envelope.message_as_NicknameSet());
        case M::LobbyJoined:
            return OnLobbyJoined();
        case M::LobbyLeft:
            return OnLobbyLeft();
        case M::RoomList:
            return OnRoomList(*envelope.message_as_RoomList());
        case M::RoomElsewhere:
            return OnRoomElsewhere(*envelope.message_as_RoomElsewhere());
        case M::RoomJoined:
            return OnRoomJoined(*envelope.message_as_RoomJoined());
        case M::QuickMatchQueued:
            return OnQuickMatchQueued(*envelope.message_as_QuickMatchQueued());
        case M::QuickMatchLeft:
            return OnQuickMatchLeft(*envelope.message_as_QuickMatchLeft());
        case M::QuickMatchFound:
            return OnQuickMatchFound(*envelope.message_as_QuickMatchFound());
        default:
            break;
    }
    // Past this point room_ is set, and the handlers below use it without checking.
    if (!room_) {
        ++stats_.badMessages;
        return;
    }
    switch (kind) {
        case M::RoomLeft:
            return OnRoomLeft();
        case M::MemberJoined:
            return OnMemberJoined(*envelope.message_as_MemberJoined());
        case M::MemberLeft:
            return OnMemberLeft(*envelope.message_as_MemberLeft());
        case M::MemberBack:
            return OnMemberBack(*envelope.message_as_MemberBack());
        case M::RejoinDone:
            return OnRejoinDone();
        case M::RoomFlags:
            return OnRoomFlags(*envelope.message_as_RoomFlags());
        case M::SceneLoad:
            return OnSceneLoad(*envelope.message_as_SceneLoad());
        case M::RematchStart:
            return OnRematchStart();
        case M::RematchAsked:
            return OnRematchAsked(*envelope.message_as_RematchAsked());
        case M::CreateObject:
            return OnCreateObject(*envelope.message_as_CreateObject());
        case M::DestroyObject:
            return OnDestroyObject(*envelope.message_as_DestroyObject());
        case M::Call:
            return OnCall(*envelope.message_as_Call());
        case M::BodyStates:
            return OnBodyStates(*envelope.message_as_BodyStates());
        default:
            // A message only a client sends.
            ++stats_.badMessages;
            return;
    }
}

void NetClient::OnWelcome(const wire::Welcome& w) {
    // A second Welcome on a running connection must not replace the user and token.
    if (state_ != State::Handshaking) {
        ++stats_.badMessages;
        return;
    }
    state_ = State::Connected;
    userId_ = View(w.user_id());
    sessionToken_ = View(w.session_token());
    nickname_ = View(w.nickname());
    Log("connected as user " + userId_);
    // The listeners are not told OnConnected on this path: to them the match is only interrupted,
    // and OnRejoined ends that.
    if (rejoining_ && room_) {
        // Back on the service: the room next (with the lobby first if the player was in it).
        flatbuffers::FlatBufferBuilder fbb;
        if (inLobby_) SendReliable(Seal(fbb, wire::CreateJoinLobby(fbb)));
        // The builder still holds the lobby message if one was sent; it has to be cleared before
        // it can build another.
        fbb.Clear();
        SendReliable(Seal(fbb, wire::CreateJoinRoom(fbb, fbb.CreateString(room_->name))));
        return;
    }
    if (!movingTo_.empty()) {
        // Arrived on the room's node: back in its lobby if the player was in one, then the room.
        flatbuffers::FlatBufferBuilder fbb;
        if (inLobby_) SendReliable(Seal(fbb, wire::CreateJoinLobby(fbb)));
        fbb.Clear();
        SendReliable(Seal(fbb, wire::CreateJoinRoom(fbb, fbb.CreateString(movingTo_))));
        return;
    }
    Notify([](NetListener& l) { l.OnConnected(); });
}

void NetClient::OnRefusal(const wire::Refusal& r) {
    const NetReason reason = FromWire(r.reason());
    // An operation this client does not know is read as Connect. Once connected it matches none of
    // the cases below, and listeners get only OnRefused.
    const NetOp op = r.op() <= wire::Op::MAX ? static_cast<NetOp>(r.op()) : NetOp::Connect;
    Log(std::string("refused ") + wire::EnumNameOp(r.op()) + ": " + std::string(ReasonText(reason)));
    // A refused hello may be tried again, for instance when the server is full for the moment.
    // Setting state_ to Disconnected lets ContinueRejoin do so, while a version mismatch ends the
    // rejoin.
    if (rejoining_ && op == NetOp::Connect && state_ == State::Handshaking) {
        refusedConnect_ = true;
        transport_->Disconnect();
        state_ = State::Disconnected;
        if (reason == NetReason::VersionMismatch) GiveUpRejoin(reason);
        return;
    }
    if (rejoining_ && op == NetOp::JoinRoom) return GiveUpRejoin(reason);  // the seat is gone
    // The general event comes first, then the one for the operation, so a listener that handles
    // both sees a refusal twice.
    Notify([&](NetListener& l) { l.OnRefused(op, reason); });
    if (op == NetOp::Connect && state_ == State::Handshaking) {
        // Tells a Disconnected event that may still follow that this failure has been reported.
        refusedConnect_ = true;
        transport_->Disconnect();
        if (!movingTo_.empty()) return MoveFailed(reason);
        state_ = State::Disconnected;
        Notify([&](NetListener& l) { l.OnConnectFailed(reason); });
    } else if (op == NetOp::CreateRoom) {
        Notify([&](NetListener& l) { l.OnCreateRoomFailed(reason); });
    } else if (op == NetOp::JoinRoom || op == NetOp::JoinRoomByCode) {
        // After a move the client stays connected to the new node; only the join is over.
        movingTo_.clear();
        Notify([&](NetListener& l) { l.OnJoinRoomFailed(reason); });
    } else if (op == NetOp::QueueQuickMatch) {
        quickMatch_ = false;
        Notify([&](NetListener& l) { l.OnQuickMatchLeft(reason); });
    }
}

void NetClient::OnGoodbye(const wire::Goodbye& g) {
    // Only remembered. The connection's end arrives as a separate event, and OnTransport takes the
    // reason from here.
    goodbye_ = FromWire(g.reason());
}

void NetClient::OnNicknameSet(const wire::NicknameSet& n) {
    nickname_ = View(n.nickname());
}

void NetClient::OnLobbyJoined() {
    // During a move or a rejoin the listeners were not told that the lobby was left, so they are
    // not told of joining it again.
    if ((!movingTo_.empty() || rejoining_) && inLobby_) return;  // the same lobby as before
    inLobby_ = true;
    Notify([](NetListener& l) { l.OnJoinedLobby(); });
}

void NetClient::OnLobbyLeft() {
    inLobby_ = false;
    roomList_.clear();
    Notify([](NetListener& l) { l.OnLeftLobby(); });
}

void NetClient::OnRoomList(const wire::RoomList& list) {
    // Each list replaces the previous one as a whole; a room that is missing from it is gone.
    roomList_.clear();
    if (const auto* rooms = list.rooms()) {
        for (const wire::RoomInfo* r : *rooms) {
            const std::string_view name = View(r->name());
            if (!IsBoundedUtf8(name, kMaxRoomNameBytes)) continue;
            roomList_.push_back(ReadRoomInfo(*r));
        }
    }
    Notify([&](NetListener& l) { l.OnRoomListUpdate(roomList_); });
}

void NetClient::OnRoomElsewhere(const wire::RoomElsewhere& e) {
    // Only the room this client asked to join sends it elsewhere: a move nobody asked for, or to
    // another room, is ignored.
    if (room_ || !movingTo_.empty() || !AskedFor(e)) {
        ++stats_.badMessages;
        return;
    }
    // Cleared so that one request can lead to one move: a repeat of the same answer no longer
    // matches.
    askedToJoin_.clear();
    askedCode_.clear();
    MoveTo(View(e.name()), View(e.address()));
}

void NetClient::OnQuickMatchQueued(const wire::QuickMatchQueued& queued) {
    if (room_) {
        ++stats_.badMessages;
        return;
    }
    // The answer to a queueing the player has withdrawn since is old news; being put back after a
    // pairing that could not go on is not.
    if (!queued.again() && !quickMatch_) return;
    quickMatch_ = true;
    Notify([](NetListener& l) { l.OnQuickMatchQueued(); });
}

void NetClient::OnQuickMatchLeft(const wire::QuickMatchLeft& left) {
    quickMatch_ = false;
    const NetReason reason = FromWire(left.reason());
    Notify([&](NetListener& l) { l.OnQuickMatchLeft(reason); });
}

void NetClient::OnQuickMatchFound(const wire::QuickMatchFound& found) {
    const std::string_view name = View(found.room());
    if (room_ || name.empty() || !IsBoundedUtf8(name, kMaxRoomNameBytes)) {
        ++stats_.badMessages;
        return;
    }
    // A pairing the service made before it read this client's leave: the room is left at once.
    quickMatchDropped_ = !quickMatch_;
    quickMatch_ = false;
    quickMatchRoom_ = name;
    if (quickMatchDropped_) return;
    Log(std::string("quick match found; ") + (found.host() ? "hosting" : "joining") + " its room");
    Notify([&](NetListener& l) { l.OnQuickMatchFound(found.host()); });
}

void NetClient::OnRoomJoined(const wire::RoomJoined& j) {
    // The service must confirm that the old seat was kept. Otherwise the code below takes this as
    // a new room and drops everything held from the old one.
    if (rejoining_ && room_ && j.rejoined()) {
        // The same room, number and objects: the scene stays, what is held stays.
        room_->open = j.open();
        room_->visible = j.visible();
        room_->publishUserIds = j.publish_user_ids();
        room_->maxMembers = j.max_members();
        room_->myNumber = j.my_number();
        room_->hostNumber = j.host_number();
        room_->members = MembersOf(j);
        // Identities already used must not be given out twice. With 1000 as the first and 1007 as
        // the next, the next stays 1007; a block that starts higher moves it up to its start.
        nextObjectId_ = std::max(nextObjectId_, j.first_object_id());
        firstObjectId_ = j.first_object_id();
        // A negative count gives an empty block instead of an end below the start.
        endObjectId_ = j.first_object_id() + std::max(0, j.object_id_count());
        // From now until RejoinDone, CreateObject messages list what is alive and are collected,
        // not delivered. rejoining_ stays true, so the rejoin deadline still applies.
        rejoinCollecting_ = true;
        rejoinObjects_.clear();
        Log("back in the room as member " + std::to_string(room_->myNumber));
        return;
    }
    rejoining_ = false;
    movingTo_.clear();
    ClearRoom();
    RoomState room;
    room.name = View(j.name());
    // A code that does not normalize is kept as empty and not shown as it came.
    room.code = NormalizeInviteCode(View(j.code())).value_or("");
    room.open = j.open();
    room.visible = j.visible();
    room.publishUserIds = j.publish_user_ids();
    room.maxMembers = j.max_members();
    room.myNumber = j.my_number();
    room.hostNumber = j.host_number();
    room.members = MembersOf(j);
    room_ = std::move(room);
    nextObjectId_ = firstObjectId_ = j.first_object_id();
    endObjectId_ = j.first_object_id() + std::max(0, j.object_id_count());
    // Worked out before the two fields are reset. The name is compared so that a different room,
    // joined on purpose since, is not left by mistake.
    const bool dropped = quickMatchDropped_ && room_->name == quickMatchRoom_;
    quickMatchRoom_.clear();
    quickMatchDropped_ = false;
    quickMatch_ = false;
    if (dropped) {
        // The player had left the queue: out of the pairing's room before anyone sees it.
        Log("left the quick match's room: the player had left the queue");
        return LeaveRoom();
    }
    Log("joined room as member " + std::to_string(room_->myNumber));
    Notify([](NetListener& l) { l.OnJoinedRoom(); });
}

void NetClient::OnRoomLeft() {
    ClearRoom();
    Notify([](NetListener& l) { l.OnLeftRoom(); });
}

void NetClient::OnMemberJoined(const wire::MemberJoined& joined) {
    const wire::Member* m = joined.member();
    if (!m) {
        ++stats_.badMessages;
        return;
    }
    NetMember member = MemberOf(*m);
    room_->members.push_back(member);
    SortByNumber(room_->members);
    Notify([&](NetListener& l) { l.OnMemberEntered(member); });
}

void NetClient::OnMemberLeft(const wire::MemberLeft& m) {
    // The seat of a lost member is being kept: the member stays in the list marked as away, and
    // the host does not change.
    if (m.held()) {
        NetMember* away = nullptr;
        for (NetMember& x : room_->members)
            if (x.number == m.number()) away = &x;
        if (!away) {
            ++stats_.badMessages;
            return;
        }
        away->away = true;
        // A copy, because away points into the member list and a listener may cause that list to
        // change or vanish.
        const NetMember member = *away;
        Notify([&](NetListener& l) { l.OnMemberAway(member); });
        return;
    }
    NetMember gone;
    if (const NetMember* found = room_->FindMember(m.number())) gone = *found;
    // A number that is not in the list is still reported, with the other fields left at their
    // defaults.
    gone.number = m.number();
    std::erase_if(room_->members, [&](const NetMember& x) { return x.number == m.number(); });
    const bool hostChanged = room_->hostNumber != m.host_number();
    room_->hostNumber = m.host_number();
    Notify([&](NetListener& l) { l.OnMemberLeft(gone, m.lost()); });
    // room_ is checked again because a listener may have disconnected in OnMemberLeft, which
    // clears it.
    if (hostChanged && room_) {
        const int32_t host = room_->hostNumber;
        Notify([&](NetListener& l) { l.OnHostChanged(host); });
    }
}

void NetClient::OnMemberBack(const wire::MemberBack& b) {
    const int32_t number = b.number();
    NetMember* back = nullptr;
    for (NetMember& x : room_->members)
        if (x.number == number && x.away) back = &x;
    if (!back) {
        ++stats_.badMessages;
        return;
    }
    back->away = false;
    const NetMember member = *back;
    Notify([&](NetListener& l) { l.OnMemberBack(member); });
}

void NetClient::OnRejoinDone() {
    if (!rejoinCollecting_) {
        ++stats_.badMessages;
        return;
    }
    rejoinCollecting_ = false;
    // The rejoin is over only now. A loss after this starts a new one with the full time again.
    rejoining_ = false;
    const std::vector<NetObjectInfo> live = std::move(rejoinObjects_);
    // A moved-from vector is valid but its content is not specified, so it is emptied for the next
    // rejoin.
    rejoinObjects_.clear();
    Notify([&](NetListener& l) { l.OnRejoined(live); });
}

void NetClient::OnRoomFlags(const wire::RoomFlags& f) {
    room_->open = f.open();
    room_->visible = f.visible();
    Notify([&](NetListener& l) { l.OnRoomFlagsChanged(f.open(), f.visible()); });
}

void NetClient::OnSceneLoad(const wire::SceneLoad& s) {
    const int scene = s.scene();
    // Loading the same scene again would throw away the match the client came back to. A different
    // scene means the room has moved on, and it is loaded.
    if (rejoinCollecting_ && scene == room_->scene) return;  // the scene this client has
    room_->scene = scene;
    // Holds back creates, destroys and calls until SceneReady, as the objects they name belong to
    // the new scene.
    loading_ = true;
    bodySequences_.clear();
    Notify([&](NetListener& l) { l.OnLoadScene(scene); });
}

void NetClient::OnRematchStart() {
    // The service dropped every object of the ended match: the identities of this member's block are
    // free again, and what is held for the old scene is of no use to the new one.
    ownObjects_.clear();
    held_.clear();
    // With a block that starts at 1000, the first object of the new match gets 1000 again.
    nextObjectId_ = firstObjectId_;
    Log("rematch: the match starts again");
    Notify([](NetListener& l) { l.OnRematchStart(); });
}

void NetClient::OnRematchAsked(const wire::RematchAsked& r) {
    if (!room_) return;
    // Only a member of this room, other than this client, can be waiting for an answer.
    for (const NetMember& m : room_->members) {
        if (m.number != r.number() || m.number == room_->myNumber) continue;
        // Copied, and the loop is left right after the notification, because a listener may change
        // the list being walked.
        const NetMember member = m;
        Notify([&](NetListener& l) { l.OnRematchAsked(member); });
        return;
    }
}

void NetClient::OnCreateObject(const wire::CreateObject& c) {
    if (rejoinCollecting_) {
        // The bound keeps a long list from growing without limit; objects past it are ignored.
        if (rejoinObjects_.size() < kMaxLiveObjects) rejoinObjects_.push_back(ObjectOf(c));
        return;
    }
    if (ownObjects_.count(c.id())) return;  // made here already, at Instantiate
    // Creates and destroys take the same path as calls, so a call sent after its object's creation
    // cannot overtake it.
    Held h{Held::Kind::Create, Now()};
    h.object = ObjectOf(c);
    HandleCall(std::move(h));
}

void NetClient::OnDestroyObject(const wire::DestroyObject& d) {
    Held h{Held::Kind::Destroy, Now()};
    h.object.id = d.id();
    HandleCall(std::move(h));
}

void NetClient::OnCall(const wire::Call& c) {
    Held h{Held::Kind::Call, Now()};
    h.info = CallInfo{c.sender(), c.target()};
    // The check against zero is needed because the count is reset on a lost connection or a
    // cleared room, and a call that comes back later must not take it below zero.
    if (c.sender() == room_->myNumber && ownCallsInFlight_ > 0) --ownCallsInFlight_;
    h.method = View(c.method());
    if (ReadArgs(c.args_type(), c.args(), h.args) != ArgsResult::Ok) {
        ++stats_.droppedCalls;
        Log("call " + h.method.substr(0, kMaxMethodBytes) + " dropped: arguments not readable");
        return;
    }
    HandleCall(std::move(h));
}

void NetClient::OnBodyStates(const wire::BodyStates& b) {
    if (loading_) return;  // states of the scene being left
    auto [it, fresh] = bodySequences_.try_emplace(b.sender(), b.sequence());
    if (!fresh) {
        // The signed difference survives wrap-around of a 32-bit counter: after 4294967295 a 0
        // gives 1 and is accepted, while 8 after 10 gives -2 and a repeat gives 0, both stale.
        if (int32_t(b.sequence() - it->second) <= 0) {
            ++stats_.staleBodies;
            return;
        }
        it->second = b.sequence();
    }
    std::vector<NetBodyState> bodies;
    if (const auto* list = b.bodies()) {
        for (const wire::BodyState* s : *list) {
            bodies.push_back(NetBodyState{s->id(), net::FromWire(&s->position()),
                                          net::FromWire(&s->rotation()), net::FromWire(&s->velocity()),
                                          net::FromWire(&s->angular_velocity())});
        }
    }
    const int32_t sender = b.sender();
    const double time = b.time();
    Notify([&](NetListener& l) { l.OnBodyStates(sender, time, bodies); });
}

// ---- held calls

void NetClient::HandleCall(Held held) {
    // Delivered directly only when nothing waits. Otherwise it queues behind the rest: with a call
    // for unknown object 12 at the front, a destroy of object 7 waits too, so the order of arrival
    // holds.
    if (!loading_ && held_.empty() && Deliver(held)) return;
    if (held.kind == Held::Kind::Call) ++stats_.heldCalls;
    held_.push_back(std::move(held));
}

// True when the entry is done with (delivered or dropped for good); false when its identity is not
// known yet.
bool NetClient::Deliver(const Held& held) {
    switch (held.kind) {
        case Held::Kind::Create:
            Notify([&](NetListener& l) { l.OnObjectCreated(held.object); });
            return true;
        case Held::Kind::Destroy:
            ownObjects_.erase(held.object.id);
            Notify([&](NetListener& l) { l.OnObjectDestroyed(held.object.id); });
            // Unbound after the listeners have run, so that they can still reach what is bound to
            // the object while they take it down.
            objects_.UnbindAll(held.object.id);
            return true;
        case Held::Kind::Call:
            break;
    }
    const CallFrom from{held.info.sender, room_ ? room_->hostNumber : 0};
    const NetObjectTable::Result result =
        objects_.Dispatch(methods_, held.info.target, held.method, held.args, from);
    if (result == NetObjectTable::Result::Delivered) return true;
    // The only outcome worth waiting for: the object may still be created. The other failures
    // would not be cured by waiting and are dropped here.
    if (result == NetObjectTable::Result::UnknownTarget) return false;
    ++stats_.droppedCalls;
    // A refused call is counted twice, once among the dropped and once on its own.
    if (result == NetObjectTable::Result::NotAllowed) ++stats_.refusedCalls;
    Log("call " + held.method + " " + NotRunBecause(result, held.info));
    return true;
}

void NetClient::FlushHeld() {
    while (!loading_ && !held_.empty()) {
        // Taken out first: a handler may leave the room or disconnect, which clears the queue.
        Held head = std::move(held_.front());
        held_.pop_front();
        if (Deliver(head)) continue;
        // Waited from when it arrived or from the end of the scene load, whichever is later.
        if (Now() - std::max(head.since, loadEndedAt_) < kHoldSeconds) {
            // Back at the front, and the loop stops: what stands behind must not run before it.
            held_.push_front(std::move(head));
            break;
        }
        ++stats_.droppedCalls;
        Log("call " + head.method + " dropped: no object " + std::to_string(head.info.target) + " after " +
            std::to_string(int(kHoldSeconds)) + " s");
    }
}

}  // namespace tg::net

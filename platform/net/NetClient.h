// The game's client of the room service. Polled once a frame on the main thread (Poll), it turns what
// the transport delivered into notifications for its listeners and into remote calls on the bound
// components, so game code never runs inside a library callback and never sees ENet.
//
// Remote calls go to every member of the room, this client included, in the server's order; a
// client handles its own call only when the server relays it back. A call that arrives while a scene
// loads waits until the game calls SceneReady(); a call for an identity not bound yet waits, in order
// with the calls after it, for up to 5 seconds of real time and is then dropped with one log line.
// Every call's values are checked against the bound method's argument types, and its sender (the
// member number the service wrote into it) against the method's right, before anything runs.
//
// Embedded default: when the program gave the client its embedded server (SetEmbeddedServer), the
// address is on loopback and nothing answers there, and the transport is a real socket, the client
// starts the room service in this process on a thread, bound to loopback only, and connects to it; if
// that port is taken by another process that started at the same moment, it connects to that one
// instead.
//
// Coming back: when the connection drops while a scene of the room is loaded (a match), the client
// keeps the room and connects again every kRetrySeconds with its session token, for up to
// kRejoinSeconds (the service holds the seat as long), and asks for the room; the service lets the
// same user back in with its number and objects, without replaying the calls (OnRejoined).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "EmbeddedService.h"
#include "NetListener.h"
#include "NetObjectTable.h"
#include "NetTypes.h"
#include "RemoteMethods.h"
#include "Transport.h"

namespace tg::wire {
struct BodyStates;
struct Call;
struct CreateObject;
struct DestroyObject;
struct Envelope;
struct Goodbye;
struct MemberBack;
struct MemberJoined;
struct MemberLeft;
struct NicknameSet;
struct QuickMatchFound;
struct QuickMatchLeft;
struct QuickMatchQueued;
struct RematchAsked;
struct Refusal;
struct RoomElsewhere;
struct RoomFlags;
struct RoomInfo;
struct RoomJoined;
struct RoomList;
struct SceneLoad;
struct Welcome;
}  // namespace tg::wire

namespace tg::net {

struct ConnectSettings {
    std::string host = "127.0.0.1";
    uint16_t port = 47820;  // the game's default "server.port" setting
    std::string version;    // the game version; a server expecting another refuses the connection
    std::string nickname;   // may be set later with SetNickname
    bool embeddedFallback = true;
};

struct NetClientStats {
    uint64_t badMessages = 0;   // failed verification or made no sense here
    uint64_t droppedCalls = 0;  // wrong types, no such method, not now, refused, or no object after the wait
    uint64_t refusedCalls = 0;  // from a member without the method's right
    uint64_t heldCalls = 0;     // calls that had to wait (scene load, identity not known yet)
    uint64_t staleBodies = 0;   // body states older than the newest seen
};

class NetClient {
  public:
    using LogFn = std::function<void(std::string_view)>;
    // Seconds on a steady clock; the wait for unknown identities is measured on it.
    using ClockFn = std::function<double()>;

    // How long a call for an unknown identity waits.
    static constexpr double kHoldSeconds = 5.0;
    // How long the client tries to get back into its room after a drop during a match, and how often.
    static constexpr double kRejoinSeconds = 60.0;
    static constexpr double kRetrySeconds = 2.0;

    explicit NetClient(std::unique_ptr<ClientTransport> transport, LogFn log = {}, ClockFn clock = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void AddListener(NetListener* listener);
    void RemoveListener(NetListener* listener);
    RemoteMethods& methods() { return methods_; }
    NetObjectTable& objects() { return objects_; }

    // Handles everything that arrived since the last poll. Once a frame, on the main thread.
    void Poll();

    // ---- connection
    // How to start the room service in this process when nothing answers on loopback (the program's
    // embedded server); without it the client only connects.
    void SetEmbeddedServer(StartEmbeddedService start) { startEmbedded_ = std::move(start); }
    // Starts connecting unless already connecting or connected (then nothing).
    void Connect(const ConnectSettings& settings);
    void Disconnect();
    bool connecting() const { return state_ == State::Connecting || state_ == State::Handshaking; }
    bool connected() const { return state_ == State::Connected; }
    // The connection dropped during a match and the client is getting back into its room.
    bool reconnecting() const { return rejoining_; }
    // True when this client started the room service in this process.
    bool hostsEmbeddedServer() const { return embedded_ != nullptr; }
    const std::string& userId() const { return userId_; }
    const std::string& nickname() const { return nickname_; }
    void SetNickname(std::string_view nickname);

    // ---- lobby
    void JoinLobby();
    void LeaveLobby();
    bool inLobby() const { return inLobby_; }
    const std::vector<RoomInfo>& roomList() const { return roomList_; }

    // ---- rooms
    // An empty name asks the service to make one.
    void CreateRoom(std::string_view name, const RoomOptions& options);
    void JoinRoom(std::string_view name);
    // Joins the room of an invite code (typed by a player: case and spaces do not matter), on whichever
    // node runs it; a code of no live room fails with NoSuchCode.
    void JoinRoomByCode(std::string_view code);
    void LeaveRoom();
    bool inRoom() const { return room_.has_value(); }
    const RoomState* room() const { return room_ ? &*room_ : nullptr; }
    bool isHost() const { return room_ && room_->myNumber == room_->hostNumber; }
    // After the final whistle: this member wants to play again in the same room. When every member has
    // asked, OnRematchStart comes on each, then the room's scene loads again (OnLoadScene). Refused
    // (OnRefused, RequestRematch) outside a room with a match and every member in its seat.
    void RequestRematch();
    // Host only (the service refuses a guest). A flag left empty is unchanged.
    void SetRoomFlags(std::optional<bool> open, std::optional<bool> visible);
    // Host only: the match the host sets up now, for the lobby's list of every player (the service
    // keeps it within the game's ranges).
    void SetRoomOptions(uint8_t goals, uint8_t balls);

    // ---- quick match
    // Waits in the service's queue for any other player; the two are put in one new room.
    void QueueQuickMatch();
    void LeaveQuickMatch();
    // Waiting in the queue (from the request until the pairing, a leave or the connection's end).
    bool inQuickMatch() const { return quickMatch_; }

    // ---- scenes
    // Host only: every member loads the scene (this one too, through OnLoadScene).
    void LoadScene(int scene);
    // The scene asked for by OnLoadScene is built: held calls go on.
    void SceneReady();
    bool sceneLoading() const { return loading_; }

    // ---- networked objects
    // Creates an object from a named template with a service-given identity, owned by this client;
    // returns the identity (the caller makes the object now) or 0 outside a room.
    int32_t Instantiate(std::string_view templateName, const NetVec3& position, const NetQuat& rotation);
    // Asks the service to destroy an object on every member; only the owner's request counts.
    void Destroy(int32_t id);

    // ---- remote calls and bodies
    // Sends a call to every member, this client included. False (nothing sent) outside a room or when
    // a value is beyond the protocol's bounds.
    bool Call(int32_t target, std::string_view method, std::vector<NetValue> args = {});
    // The moving bodies at `time` on this client's clock (seconds, finite, from 0 to kMaxBodyClock; for
    // another time nothing is sent). With no bodies it tells the clock alone.
    void SendBodyStates(std::span<const NetBodyState> bodies, double time = 0.0);
    // Calls this client sent that the service has not relayed back yet (it relays them in order).
    size_t callsInFlight() const { return ownCallsInFlight_; }

    const NetClientStats& stats() const { return stats_; }

  private:
    enum class State { Disconnected, Connecting, Handshaking, Connected };
    struct Held;

    void Log(std::string_view line);
    double Now() const;
    bool CanSend() const { return state_ == State::Connected; }
    void SendReliable(std::span<const uint8_t> bytes);
    template <class F>
    void Notify(F&& f);

    void OnTransport(TransportEvent& event);
    void OnMessage(int channel, std::span<const uint8_t> bytes);
    // One handler per message of the service; each counts what makes no sense in the client's state.
    void Dispatch(const wire::Envelope& envelope);
    void OnWelcome(const wire::Welcome& message);
    void OnRefusal(const wire::Refusal& message);
    void OnGoodbye(const wire::Goodbye& message);
    void OnNicknameSet(const wire::NicknameSet& message);
    void OnLobbyJoined();
    void OnLobbyLeft();
    void OnRoomList(const wire::RoomList& message);
    void OnRoomElsewhere(const wire::RoomElsewhere& message);
    void OnQuickMatchQueued(const wire::QuickMatchQueued& message);
    void OnQuickMatchLeft(const wire::QuickMatchLeft& message);
    void OnQuickMatchFound(const wire::QuickMatchFound& message);
    void OnRoomJoined(const wire::RoomJoined& message);
    void OnRoomLeft();
    void OnMemberJoined(const wire::MemberJoined& message);
    void OnMemberLeft(const wire::MemberLeft& message);
    void OnMemberBack(const wire::MemberBack& message);
    void OnRejoinDone();
    void OnRoomFlags(const wire::RoomFlags& message);
    void OnSceneLoad(const wire::SceneLoad& message);
    void OnRematchStart();
    void OnRematchAsked(const wire::RematchAsked& message);
    void OnCreateObject(const wire::CreateObject& message);
    void OnDestroyObject(const wire::DestroyObject& message);
    void OnCall(const wire::Call& message);
    void OnBodyStates(const wire::BodyStates& message);
    void ConnectFailed(NetReason reason);
    // The room lives on another node of the service: leaves this one and joins it there.
    void MoveTo(std::string_view room, std::string_view address);
    void MoveFailed(NetReason reason);
    void ConnectionEnded(NetReason reason);
    // The way back into the room after a drop during a match.
    bool CanRejoin(NetReason reason) const;
    void StartRejoin();
    void ContinueRejoin();
    void GiveUpRejoin(NetReason reason);
    void ClearRoom();
    void HandleCall(Held held);
    void FlushHeld();
    bool Deliver(const Held& held);
    void SendPingIfQuiet();
    // The service sends this client elsewhere for the room or the code it asked for last.
    bool AskedFor(const wire::RoomElsewhere& elsewhere) const;
    static RoomInfo ReadRoomInfo(const wire::RoomInfo& info);

    std::unique_ptr<ClientTransport> transport_;
    LogFn log_;
    ClockFn clock_;
    std::vector<NetListener*> listeners_;
    RemoteMethods methods_;
    NetObjectTable objects_;

    State state_ = State::Disconnected;
    ConnectSettings settings_;
    bool triedEmbedded_ = false;
    StartEmbeddedService startEmbedded_;
    std::unique_ptr<EmbeddedService> embedded_;
    NetReason goodbye_ = NetReason::None;
    bool refusedConnect_ = false;
    std::string userId_;
    std::string nickname_;
    std::string sessionToken_;  // secret: never logged, never shown
    // The room being joined on another node while the client moves there (empty: not moving).
    std::string movingTo_;
    std::string askedToJoin_;  // the room of the last JoinRoom, until the service sends it elsewhere
    std::string askedCode_;    // the code of the last JoinRoomByCode, likewise
    bool quickMatch_ = false;
    std::string quickMatchRoom_;      // the room of the last pairing, until the client is in it
    bool quickMatchDropped_ = false;  // that pairing came after the player left the queue
    double lastSent_ = 0.0;
    bool rejoining_ = false;
    bool rejoinCollecting_ = false;  // between the RoomJoined of a rejoin and its RejoinDone
    double rejoinUntil_ = 0.0;
    double nextAttempt_ = 0.0;
    std::vector<NetObjectInfo> rejoinObjects_;
    size_t ownCallsInFlight_ = 0;

    bool inLobby_ = false;
    std::vector<RoomInfo> roomList_;
    std::optional<RoomState> room_;
    int32_t firstObjectId_ = 0;  // the start of this member's block of identities
    int32_t nextObjectId_ = 0;
    int32_t endObjectId_ = 0;
    std::unordered_set<int32_t> ownObjects_;
    bool loading_ = false;
    double loadEndedAt_ = 0.0;
    std::deque<Held> held_;
    std::unordered_map<int32_t, uint32_t> bodySequences_;
    uint32_t bodySequence_ = 0;
    NetClientStats stats_;
};

}  // namespace tg::net

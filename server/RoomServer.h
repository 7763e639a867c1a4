// The room service's logic, apart from any transport: connections with a game version, nicknames and
// user identities, the lobby and its room list, rooms with their members, host, flags and scene,
// networked objects, relayed and buffered remote calls, and body states. It trusts no member: every
// message is verified and bounded, host-only actions are refused, calls reach only the sender's own
// room, and each member's rate is limited; what is dropped is counted in stats().
//
// Driven from one thread: the ENet host of tacogol-server or of the game's embedded server, or the
// in-memory network of the tests. `now` is in seconds on any steady clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Peer.h"
#include "QuickMatchQueue.h"
#include "Room.h"
#include "RoomDirectory.h"
#include "ServerConfig.h"
#include "ServerOutput.h"
#include "ServerStats.h"
#include "protocol/Protocol.h"

namespace tg::server {

class RoomServer {
  public:
    // One log line per call, without a newline. Empty: standard error.
    using LogFn = std::function<void(std::string_view)>;

    // With a `directory` (not owned, outliving the server), the service is one node of several that
    // share one lobby; without one it serves alone.
    RoomServer(ServerConfig config, ServerOutput& output, LogFn log = {}, RoomDirectory* directory = nullptr);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // A transport accepted a connection. False when the server is full: the peer has been told why
    // and is being closed, and the server forgets it.
    bool Connected(PeerId peer, std::string_view address, double now);
    // A message from a connected peer.
    void Received(PeerId peer, int channel, std::span<const uint8_t> bytes, double now);
    // The connection ended: closed by the peer, or `lost` (timed out at the transport).
    void Disconnected(PeerId peer, bool lost, double now);
    // Closes silent connections and pushes the room list to the lobby when it changed. Call it often
    // (every transport poll).
    void Tick(double now);

    const ServerStats& stats() const { return stats_; }
    const ServerConfig& config() const { return config_; }
    size_t peerCount() const { return peers_.size(); }
    size_t roomCount() const { return rooms_.size(); }
    // Bytes of calls kept for later joiners in every room.
    size_t bufferedBytes() const { return bufferedBytes_; }
    // Null when there is no such room.
    const Room* FindRoom(std::string_view name) const;
    // The promises the room logic keeps whatever it is sent: every room has between one and its
    // maximum of members in ascending numbers, one of them the host, members and peers agree, and no
    // buffer holds more than its bound. For tests and fuzzing.
    bool Consistent() const;
    // Bytes held by one room (options, members, objects, replay log), for the memory benchmark.
    size_t RoomBytes(const Room& room) const;

  private:
    struct Session {
        std::string userId;
        std::string nickname;
        double expires;
    };
    // A room whose name the directory has been asked for.
    struct PendingRoom {
        PeerId creator = 0;
        std::unique_ptr<Room> room;
        bool automaticName = false;
        int attempt = 1;
        uint64_t quickPair = 0;  // the quick match's pairing it is the room of (0: none)
    };

    void Log(std::string_view line);
    void Refuse(Peer& peer, wire::Op op, wire::Reason reason);
    void Close(Peer& peer, wire::Reason reason);
    void SendBuilt(PeerId peer, int channel = 0);
    void SendToRoom(const Room& room, std::span<const uint8_t> bytes, int channel = 0, PeerId except = 0);

    void Dispatch(Peer& peer, const wire::Envelope& envelope, double now);
    void OnHello(Peer& peer, const wire::Hello& message, double now);
    void OnSetNickname(Peer& peer, const wire::SetNickname& message);
    void OnJoinLobby(Peer& peer);
    void OnLeaveLobby(Peer& peer);
    void OnCreateRoom(Peer& peer, const wire::CreateRoom& message);
    void OnJoinRoom(Peer& peer, const wire::JoinRoom& message);
    void OnJoinRoomByCode(Peer& peer, const wire::JoinRoomByCode& message, double now);
    // Lets `peer` into a room of this node, back into its held seat or as a new member, unless the
    // room refuses it.
    void JoinHere(Peer& peer, Room& room);
    void SendRoomElsewhere(Peer& peer, std::string_view name, std::string_view address,
                           std::string_view code);
    void OnSetRoomFlags(Peer& peer, const wire::SetRoomFlags& message);
    // The host changed the match it sets up: the lobby's list (and the directory) show the new one.
    void OnSetRoomOptions(Peer& peer, const wire::SetRoomOptions& message);
    void OnLoadScene(Peer& peer, const wire::LoadScene& message);
    void OnCreateObject(Peer& peer, const wire::CreateObject& message);
    void OnDestroyObject(Peer& peer, const wire::DestroyObject& message);
    void OnCall(Peer& peer, const wire::Call& message);
    void OnBodyStates(Peer& peer, const wire::BodyStates& message);
    // Every member asked: the ended match's objects and calls go, and its scene loads again.
    void OnRequestRematch(Peer& peer);
    void StartRematch(Room& room);

    // The room of which `peer` is the host; otherwise null, refused and counted.
    Room* HostedRoom(Peer& peer, wire::Op op);
    void EnterRoom(Peer& peer, Room& room);
    void LeaveRoom(Peer& peer, bool lost, bool tellPeer);
    // The connection of a member of a room in a match was lost: its seat waits for it.
    void HoldSeat(Peer& peer, double now);
    // The user of a held seat is back: the seat, its number and its objects are the peer's again.
    void RejoinRoom(Peer& peer, Room& room, Room::Member& seat);
    // Held seats whose grace period is over are freed as a leave would free them.
    void FreeExpiredSeats(double now);
    // Tells the room's members that `number` left, and passes the host's flag when it was the host's.
    void MemberGone(Room& room, int32_t number, bool lost);
    // A member's entry in RoomJoined: number, nickname and (when published or its own) user identity.
    flatbuffers::Offset<wire::Member> MemberEntry(const Room& room, const Room::Member& m, PeerId self);
    // The room as the member `peer` finds it on entering, or on coming back into its seat.
    void SendRoomJoined(const Peer& peer, const Room& room, bool rejoined);
    void RemoveRoom(Room& room);
    void SendRoomList(std::span<const PeerId> peers);
    // Sends the creator into its new room once the name is the node's.
    void OpenRoom(Peer& peer, std::unique_ptr<Room> room);
    // Takes the directory's answers on the names asked for and opens, retries or refuses each room.
    void TakeDirectoryAnswers();
    void AnswerReservation(PendingRoom pending, RoomDirectory::Claim claim);
    bool NameInUse(std::string_view name) const;
    bool UserConnected(std::string_view userId) const;
    std::string NewSession(const Peer& peer) const;
    // The user a hello's token brings back (a session of this node, or a token signed by any node):
    // false for a new user. Every token brings its user once: the welcome hands out a new one.
    bool RestoreSession(Peer& peer, std::string_view token, std::string_view nickname, double now);
    // Ends a token the directory signed, so that it brings nobody back again on this node; false when
    // it was already spent (or no more can be remembered).
    bool SpendSignedToken(std::string_view token, double now);
    // Admits a connection from `host` unless its address holds its share of the service already.
    bool AddressAdmits(const std::string& host) const;
    // Keeps a relayed call for later joiners when the room's and the service's bounds allow it.
    void BufferCall(Room& room, std::span<const uint8_t> bytes, int32_t target);
    void ForgetBufferedBytes(Room& room, size_t bytes);
    // Gives memory that closed rooms freed back to the system, now and then.
    void ReturnFreedMemory(double now);
    bool IsRoomTarget(const Peer& peer, int32_t id);
    std::string UniqueRoomName();
    // A code no room of this node has, nor a room waiting for the directory.
    std::string UniqueRoomCode();
    bool CodeInUse(std::string_view code) const;
    // Notes the nickname of the room's host, as the lobby lists it.
    void NoteHost(Room& room);

    // ---- quick match
    void OnQueueQuickMatch(Peer& peer, double now);
    void OnLeaveQuickMatch(Peer& peer, double now);
    bool SharedQueue() const { return directory_ && directory_->SharesQuickMatch(); }
    void SendQuickMatchQueued(Peer& peer, bool again);
    void SendQuickMatchLeft(Peer& peer, wire::Reason reason);
    void SendQuickMatchFound(Peer& peer, std::string_view room, bool host);
    // Pairs the two who waited longest in this node's own queue, as long as two are waiting.
    void PairQueued();
    // A pairing of the queue that involves this node: the host's node opens the room, the guest's waits
    // for it (`host`, `guest`: their entries here, taken out of the queue).
    void StartQuickMatch(const RoomDirectory::QuickMatchPairing& pairing,
                         std::optional<QuickMatchQueue::Entry> host,
                         std::optional<QuickMatchQueue::Entry> guest);
    void OpenQuickMatchRoom(Peer& host, std::unique_ptr<Room> room, uint64_t pair);
    void AnswerQuickMatchRoom(PendingRoom pending, RoomDirectory::Claim claim);
    // The pairing will have no room: its guest goes back to the head of the queue.
    void CancelQuickMatch(const QuickMatchQueue::Game& game);
    // Back into the queue at the place it had.
    void Requeue(Peer& peer, uint64_t order);
    void TakeQuickMatchNews();
    void ExpireQuickMatchWaits(double now);
    // The rival of a quick match left before their match: the one left goes back to the queue.
    void RivalLeft(Peer& peer);
    Peer* FindPeer(PeerId id);
    // Takes `peer` out of the queue (and of a wait for its pairing's room); false when it was in neither.
    bool LeaveQueue(Peer& peer);

    ServerConfig config_;
    ServerOutput& output_;
    LogFn log_;
    RoomDirectory* directory_;
    uint64_t directoryChanges_ = 0;
    flatbuffers::FlatBufferBuilder fbb_;
    std::vector<net::NetValue> args_;
    std::unordered_map<PeerId, Peer> peers_;
    std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
    std::unordered_map<std::string, Room*> roomsByCode_;
    std::mt19937_64 codeRandom_{std::random_device{}()};
    // Every live networked object's room, so a call or destroy aimed at another room is told apart
    // from an unknown identity.
    std::unordered_map<int32_t, Room*> objectRooms_;
    std::unordered_map<std::string, Session> sessions_;
    // Tokens signed by the directory that brought their user here, until they expire.
    std::unordered_map<uint64_t, double> spentTokens_;  // by the token's hash
    std::unordered_map<std::string, size_t> peersPerHost_;
    std::map<uint64_t, PendingRoom> pendingRooms_;  // by the directory's ticket
    QuickMatchQueue quickMatch_;
    double now_ = 0.0;  // of the last message or tick
    size_t bufferedBytes_ = 0;
    size_t freedSinceTrim_ = 0;
    double lastTrim_ = 0.0;
    bool trimAgain_ = false;
    int64_t nextObjectId_;
    uint64_t nextUserId_ = 1;
    uint64_t nextRoomName_ = 1;
    bool lobbyDirty_ = false;
    double lastSweep_ = 0.0;
    double lastSessionSweep_ = 0.0;
    ServerStats stats_;
};

}  // namespace tg::server

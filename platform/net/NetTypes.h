// What the game sees of the room service: reasons, room options and descriptions, members, the room
// this client is in, networked objects and body states. Plain values; no ENet, no wire types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/NetValue.h"

namespace tg::net {

// Why something failed or ended. The first values are the service's own refusals (the same numbers
// as on the wire); the rest are the client's.
enum class NetReason : uint8_t {
    None = 0,
    VersionMismatch,
    ServerFull,
    NotConnected,
    NameTaken,
    NameInvalid,
    NoSuchRoom,
    RoomFull,
    RoomClosed,
    RoomBufferFull,
    TooManyRooms,
    AlreadyInRoom,
    NotInRoom,
    NotHost,
    NicknameInvalid,
    Timeout,
    ServerShutdown,
    DirectoryUnavailable,
    NoSuchCode,  // no live room has the invite code
    NoMatch,     // a rematch outside a match of the room's members, all in their seats
    // Client-side (after a gap, so the service's list can grow).
    ConnectFailed = 100,  // nothing answered at the address
    ConnectionLost,       // the connection broke
    LeftOnPurpose,        // Disconnect()
};

// An English description for log lines (the game shows its own translated texts).
std::string_view ReasonText(NetReason reason);

// The operation a refusal answers (the same numbers as on the wire).
enum class NetOp : uint8_t {
    Connect = 0,
    SetNickname,
    JoinLobby,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    SetRoomFlags,
    LoadScene,
    CreateObject,
    JoinRoomByCode,
    QueueQuickMatch,
    RequestRematch,
    SetRoomOptions
};

struct RoomOptions {
    bool visible = true;
    bool open = true;
    bool publishUserIds = true;
    uint8_t maxMembers = 2;
    // The match the host set up, for the lobby's list (0: not told).
    uint8_t goals = 0;
    uint8_t balls = 0;
};

// One entry of the lobby's room list.
struct RoomInfo {
    std::string name;
    int members = 0;
    int maxMembers = 0;
    bool open = false;
    bool visible = false;
    std::string hostNickname;  // valid UTF-8, bounded; empty when the service did not tell
    int goals = 0;             // 0: not told
    int balls = 0;
};

struct NetMember {
    int32_t number = 0;    // starts at 1, never reused within a room
    std::string nickname;  // valid UTF-8, bounded by the service
    std::string userId;    // empty when the room does not publish identities
    bool away = false;     // its connection dropped during a match; its seat is held for it
};

// The room this client is in.
struct RoomState {
    std::string name;
    std::string code;  // the invite code that joins this room; empty from a service that gives none
    bool open = true;
    bool visible = true;
    bool publishUserIds = true;
    int maxMembers = 2;
    int32_t myNumber = 0;
    int32_t hostNumber = 0;
    int32_t scene = -1;              // the scene the host loaded through the service; -1 none yet
    std::vector<NetMember> members;  // ascending member numbers

    const NetMember* FindMember(int32_t number) const {
        for (const NetMember& m : members) {
            if (m.number == number) return &m;
        }
        return nullptr;
    }
};

// A networked object created through the service.
struct NetObjectInfo {
    int32_t id = 0;
    int32_t owner = 0;  // member number of the creator
    std::string templateName;
    NetVec3 position;
    NetQuat rotation;
};

// The state of one moving body on the unreliable channel.
struct NetBodyState {
    int32_t id = 0;
    NetVec3 position;
    NetQuat rotation;
    NetVec3 velocity;
    NetVec3 angularVelocity;
};

// Who sent a remote call.
struct CallInfo {
    int32_t sender = 0;  // member number
    int32_t target = 0;
};

}  // namespace tg::net

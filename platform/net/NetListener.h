// Notifications of the room service, delivered from NetClient::Poll on the main thread in the order
// they arrived. Override what is needed; a listener is not owned and must be removed before it dies.
#pragma once

#include <span>
#include <vector>

#include "NetTypes.h"

namespace tg::net {

class NetListener {
  public:
    virtual ~NetListener() = default;

    virtual void OnConnected() {}
    // Connecting failed: nothing answered, or the service refused (wrong version, full).
    virtual void OnConnectFailed(NetReason /*reason*/) {}
    // An established connection ended (lost, timed out, or the service shut down).
    virtual void OnDisconnected(NetReason /*reason*/) {}

    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}

    // Quick match: this client waits in the queue; it is out of it (`reason` None: it asked to leave);
    // it was paired with another player (`host`: it hosts the new room), and OnJoinedRoom follows once it
    // is in the room, on whichever node the room is.
    virtual void OnQuickMatchQueued() {}
    virtual void OnQuickMatchLeft(NetReason /*reason*/) {}
    virtual void OnQuickMatchFound(bool /*host*/) {}

    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(NetReason /*reason*/) {}
    virtual void OnJoinRoomFailed(NetReason /*reason*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnMemberEntered(const NetMember& /*member*/) {}
    virtual void OnMemberLeft(const NetMember& /*member*/, bool /*lost*/) {}
    // During a match: another member's connection dropped and the service holds its seat for it (it
    // stays in the member list, marked away), then it came back into it. A seat that is not taken
    // back in time ends with OnMemberLeft.
    virtual void OnMemberAway(const NetMember& /*member*/) {}
    virtual void OnMemberBack(const NetMember& /*member*/) {}
    // This client's connection dropped during a match: it keeps the room and tries to get back into
    // it with its session token (calls are not sent meanwhile). OnRejoined follows when it is back with
    // its number and objects: `live` are the room's networked objects now (the scene's own ones kept,
    // none replayed); otherwise OnLeftRoom and OnDisconnected, when the seat is gone or time is up.
    virtual void OnReconnecting() {}
    virtual void OnRejoined(std::span<const NetObjectInfo> /*live*/) {}
    virtual void OnHostChanged(int32_t /*hostNumber*/) {}
    virtual void OnRoomFlagsChanged(bool /*open*/, bool /*visible*/) {}
    // Every refusal, including those above (a host-only action from a guest, a bad nickname).
    virtual void OnRefused(NetOp /*op*/, NetReason /*reason*/) {}

    // The host loaded a scene through the service (this client included): load it, then call
    // NetClient::SceneReady once its objects exist. Calls wait until then.
    virtual void OnLoadScene(int /*scene*/) {}
    // Every member of the room asked for a rematch: the ended match's objects are gone, and the room's
    // scene loads again next (OnLoadScene).
    virtual void OnRematchStart() {}
    // Another member asked for a rematch: it starts once this client asks too.
    virtual void OnRematchAsked(const NetMember& /*member*/) {}
    // Another member created a networked object: make it from its template with this identity.
    virtual void OnObjectCreated(const NetObjectInfo& /*object*/) {}
    // The owner destroyed a networked object (on every member, the owner included).
    virtual void OnObjectDestroyed(int32_t /*id*/) {}
    // The newest states of another member's moving bodies, at `time` on the sender's clock (checked:
    // a finite time from 0 to kMaxBodyClock).
    virtual void OnBodyStates(int32_t /*sender*/, double /*time*/, std::span<const NetBodyState> /*bodies*/) {
    }
};

}  // namespace tg::net

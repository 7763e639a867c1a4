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

    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(NetReason /*reason*/) {}
    virtual void OnJoinRoomFailed(NetReason /*reason*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnMemberEntered(const NetMember& /*member*/) {}
    virtual void OnMemberLeft(const NetMember& /*member*/, bool /*lost*/) {}
    virtual void OnHostChanged(int32_t /*hostNumber*/) {}
    virtual void OnRoomFlagsChanged(bool /*open*/, bool /*visible*/) {}
    // Every refusal, including those above (a host-only action from a guest, a bad nickname).
    virtual void OnRefused(NetOp /*op*/, NetReason /*reason*/) {}

    // The host loaded a scene through the service (this client included): load it, then call
    // NetClient::SceneReady once its objects exist. Calls wait until then.
    virtual void OnLoadScene(int /*scene*/) {}
    // Another member created a networked object: make it from its template with this identity.
    virtual void OnObjectCreated(const NetObjectInfo& /*object*/) {}
    // The owner destroyed a networked object (on every member, the owner included).
    virtual void OnObjectDestroyed(int32_t /*id*/) {}
    // The newest states of another member's moving bodies.
    virtual void OnBodyStates(int32_t /*sender*/, std::span<const NetBodyState> /*bodies*/) {}
};

}  // namespace tg::net

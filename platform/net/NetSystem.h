// The network as a system of one world: owns that world's NetClient and polls it at the start of every
// frame, before input and physics, so notifications and remote calls reach game code on the main thread
// once a frame. Each world has its own, so two worlds in one process (a test over the in-memory
// network) are two clients. When a scene has been built, the client hears it (SceneReady), so remote
// calls held while the scene loaded reach its objects then.
//
//   world.GetSystem<NetSystem>().Attach(std::make_unique<NetClient>(std::make_unique<EnetTransport>()));
#pragma once

#include <memory>

#include "NetClient.h"
#include "runtime/System.h"

namespace tg::net {

class NetSystem final : public System {
  public:
    // Adds the "network" section to the automation dump: connected, inLobby, the room (name, open,
    // visible, members with their numbers and nicknames, or null outside a room), isHost, and handledCalls
    // (the remote calls delivered so far: two clients that handled the same calls show the same count).
    explicit NetSystem(World& world);

    // Gives the world its client (replacing any earlier one). A test attaches one on its in-memory
    // network before the game asks, and the game uses the client it finds here.
    void Attach(std::unique_ptr<NetClient> client) { client_ = std::move(client); }
    // Null until Attach.
    NetClient* client() const { return client_.get(); }

    void BeginFrame(float) override {
        if (client_) client_->Poll();
    }
    // Only the scene the room asked for releases the held calls (another scene built meanwhile does not).
    void OnSceneBuilt(int buildIndex) override;
    // Before everything else in the frame's first phase.
    int order() const override { return -100; }

  private:
    std::unique_ptr<NetClient> client_;
};

}  // namespace tg::net

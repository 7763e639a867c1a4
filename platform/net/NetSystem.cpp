/*
 * Reports the network state in the world's dump and tells the client when the scene it waits for
 * is built. The constructor only registers the dump callback. That callback looks up the client
 * each time it runs, so it works before Attach and after a replacement.
 */
#include "NetSystem.h"

#include <nlohmann/json.hpp>

#include "runtime/World.h"

namespace tg::net {

NetSystem::NetSystem(World& world) : System(world) {
    world.SetDumpSection("network", [this](nlohmann::json& out) {
        const NetClient* c = client_.get();
        nlohmann::json& n = out;
        n["connected"] = c && c->connected();
        n["inLobby"] = c && c->inLobby();
        n["isHost"] = c && c->isHost();
        n["handledCalls"] = c ? client_->objects().delivered() : 0;
        const RoomState* room = c ? c->room() : nullptr;
        if (!room) {
            n["room"] = nullptr;
        } else {
            nlohmann::json members = nlohmann::json::array();
            for (const NetMember& m : room->members)
                members.push_back({{"number", m.number}, {"nickname", m.nickname}});
            n["room"] = {{"name", room->name},
                         {"code", room->code},
                         {"open", room->open},
                         {"visible", room->visible},
                         {"members", std::move(members)}};
        }
    });
}

void NetSystem::OnSceneBuilt(int buildIndex) {
    if (!client_ || !client_->sceneLoading()) return;
    const RoomState* room = client_->room();
    // Without a room there is no scene number to compare, so whichever scene was built ends the
    // wait.
    if (!room || room->scene == buildIndex) client_->SceneReady();
}

}  // namespace tg::net

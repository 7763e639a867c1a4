// Two worlds in one process, each with its own network client polled by its NetSystem, over the
// in-memory room service, stepped together: a behaviour's named method called from one world runs in
// both, in the same order, and the same run twice gives the same result.
#include <gtest/gtest.h>

#include "../support/LoopbackNetwork.h"
#include "NetSystem.h"
#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg::net {
namespace {

// Stands in for a behaviour of the game controller object that receives the second colour.
class ColourHolder : public Behaviour {
  public:
    std::vector<int> colours;
    void SetColorPl2RPC(int i) { colours.push_back(i); }
};

constexpr int32_t kControllerId = 1;

struct Side {
    World world;
    ColourHolder* holder = nullptr;

    explicit Side(LoopbackNetwork& net) {
        auto client = std::make_unique<NetClient>(
            net.CreateTransport(), [](std::string_view) {}, [&net] { return net.now(); });
        client->methods().Add("ColourHolder", "SetColorPl2RPC", &ColourHolder::SetColorPl2RPC);
        holder = &world.CreateObject("GameController").AddComponent<ColourHolder>();
        client->objects().Bind(kControllerId, "ColourHolder", holder);
        client->Connect(ConnectSettings{.version = "2"});
        world.GetSystem<NetSystem>().Attach(std::move(client));
    }
    NetClient& client() { return *world.GetSystem<NetSystem>().client(); }
};

std::vector<int> PlayOnce() {
    LoopbackNetwork net;
    Side host(net), guest(net);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            net.Step(0.02);
            host.world.Advance(0.02);
            guest.world.Advance(0.02);
        }
    };
    frames(3);
    host.client().CreateRoom("Sala", RoomOptions{});
    frames(3);
    guest.client().JoinRoom("Sala");
    frames(3);
    EXPECT_EQ(guest.client().room()->members.size(), 2u);
    for (int i = 0; i < 5; ++i) {
        guest.client().Call(kControllerId, "SetColorPl2RPC", {int32_t(i)});
        host.client().Call(kControllerId, "SetColorPl2RPC", {int32_t(10 + i)});
        frames(1);
    }
    frames(3);
    EXPECT_EQ(host.holder->colours, guest.holder->colours) << "both worlds apply the calls in the same order";
    EXPECT_EQ(host.holder->colours.size(), 10u);
    return host.holder->colours;
}

TEST(TwoWorlds, CallsRunInBothWorldsInTheServersOrderAndRepeatExactly) {
    const std::vector<int> first = PlayOnce();
    EXPECT_EQ(PlayOnce(), first);
}

}  // namespace
}  // namespace tg::net

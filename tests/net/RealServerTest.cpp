// The client on ENet against the real tacogol-server on a free loopback port (started here and ended by
// its pid), the embedded default when nothing answers, and a room over an impaired network. Each test
// waits on real time, bounded to a few seconds.
#include <gtest/gtest.h>

#include "EnetTransport.h"
#include "ImpairmentProxy.h"
#include "LocalProcess.h"
#include "NetTestKit.h"

namespace tg::net::test {
namespace {

struct EnetClient {
    EventLog events;
    CallReceiver receiver;
    std::unique_ptr<NetClient> client;

    EnetClient() {
        client = std::make_unique<NetClient>(std::make_unique<EnetTransport>(), [](std::string_view) {});
        client->AddListener(&events);
        CallReceiver::Register(client->methods());
        client->objects().Bind(kControllerId, "CallReceiver", &receiver);
    }
    void Connect(uint16_t port, const std::string& version = "2", bool embedded = false) {
        client->Connect(ConnectSettings{.host = "127.0.0.1",
                                        .port = port,
                                        .version = version,
                                        .nickname = "N",
                                        .embeddedFallback = embedded});
    }
};

void PollAll(std::initializer_list<EnetClient*> clients) {
    for (EnetClient* c : clients) c->client->Poll();
}

// Host creates "Sala" and the guest joins it; both then see two members.
bool Meet(EnetClient& host, EnetClient& guest) {
    host.client->CreateRoom("Sala", RoomOptions{});
    if (!PollUntil([&] { PollAll({&host, &guest}); }, [&] { return host.client->inRoom(); }, 3)) return false;
    guest.client->JoinRoom("Sala");
    return PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return guest.client->inRoom() && host.client->room()->members.size() == 2; }, 3);
}

TEST(RealServer, TwoClientsMeetAndCallThroughTheProgram) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    EnetClient host, guest, old;
    host.Connect(server.port());
    guest.Connect(server.port());
    old.Connect(server.port(), "1");
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest, &old});
        },
        [&] { return host.client->connected() && guest.client->connected() && !old.events.lines.empty(); },
        5))
        << server.Log();
    EXPECT_TRUE(old.events.Has("connect-failed: the server runs another game version")) << old.events.All();
    ASSERT_TRUE(Meet(host, guest)) << server.Log();

    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(6)});
    guest.client->Call(kControllerId, "Falta2", {std::string("Ana touches opponent's ball first")});
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return host.receiver.calls.size() == 2 && guest.receiver.calls.size() == 2; }, 3));
    EXPECT_EQ(host.receiver.calls, guest.receiver.calls);

    guest.client->Disconnect();
    ASSERT_TRUE(PollUntil([&] { PollAll({&host}); }, [&] { return host.events.Has("member-left 2"); }, 3));
    host.client->Disconnect();
    PollUntil([] {}, [&] { return server.Log().find("room 'Sala' removed") != std::string::npos; }, 3);
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    for (const char* line : {"from 127.0.0.1", "room 'Sala' created", "joined as member 2", "refused Connect",
                             "room 'Sala' removed", "closed (user"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

TEST(RealServer, ALoopbackAddressWithNothingOnItIsServedInsideTheGame) {
    // Two windows starting at once: both find nothing, both try to serve, one binds the port and the
    // other connects to it.
    const uint16_t port = FreeLoopbackPort();
    EnetClient a, b;
    a.Connect(port, "2", true);
    b.Connect(port, "2", true);
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&a, &b});
        },
        [&] { return a.client->connected() && b.client->connected(); }, 8))
        << a.events.All() << b.events.All();
    EXPECT_NE(a.client->hostsEmbeddedServer(), b.client->hostsEmbeddedServer()) << "exactly one serves";
    EnetClient& owner = a.client->hostsEmbeddedServer() ? a : b;
    EnetClient& visitor = a.client->hostsEmbeddedServer() ? b : a;
    EXPECT_TRUE(Meet(visitor, owner)) << "both are on the same server";
}

TEST(RealServer, ARoomWorksOverADelayedLossyNetwork) {
    ServerProcess server;
    ImpairmentProxy proxy(server.port(), {.delayMs = 15, .jitterMs = 10, .loss = 0.05});
    EnetClient host, guest;
    host.Connect(proxy.port());
    guest.Connect(proxy.port());
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return host.client->connected() && guest.client->connected(); }, 8));
    ASSERT_TRUE(Meet(host, guest));
    constexpr int kCalls = 60;
    for (int i = 0; i < kCalls; ++i) host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(i)});
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return guest.receiver.calls.size() == kCalls; }, 8));
    for (int i = 0; i < kCalls; ++i)
        EXPECT_EQ(guest.receiver.calls[i], "SetColorPl2RPC " + std::to_string(i));
    EXPECT_GT(proxy.dropped(), 0u) << "the network did lose datagrams";
}

}  // namespace
}  // namespace tg::net::test

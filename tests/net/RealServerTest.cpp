// The client on ENet against the real tacogol-server on a free loopback port (started here and ended by
// its pid), the embedded default when nothing answers, and a room over an impaired network. Each test
// waits on real time, bounded to a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "EmbeddedServer.h"
#include "EnetTransport.h"
#include "ImpairmentProxy.h"
#include "LocalProcess.h"
#include "NetTestKit.h"

namespace tg::net::test {
namespace {

struct EnetClient {
    EventLog events;
    CallReceiver receiver;
    // Declared last so that it is destroyed first, while the log and the receiver it points to
    // still exist.
    std::unique_ptr<NetClient> client;

    EnetClient() {
        client = std::make_unique<NetClient>(std::make_unique<EnetTransport>(), [](std::string_view) {});
        client->AddListener(&events);
        CallReceiver::Register(client->methods());
        client->objects().Bind(kControllerId, "CallReceiver", &receiver);
    }
    // With `embedded`, as the program does: the client may serve the address itself.
    void Connect(uint16_t port, const std::string& version = "2", bool embedded = false) {
        if (embedded) client->SetEmbeddedServer(&EmbeddedServer::Start);
        client->Connect(ConnectSettings{.host = "127.0.0.1",
                                        .port = port,
                                        .version = version,
                                        .nickname = "N",
                                        .embeddedFallback = embedded});
    }
};

// The tests drive their clients through this alone, so a wait has to list each client whose
// progress it depends on.
void PollAll(std::initializer_list<EnetClient*> clients) {
    for (EnetClient* c : clients) c->client->Poll();
}

// Every client connects to the server, within a few seconds.
bool ConnectAll(const ServerProcess& server, std::initializer_list<EnetClient*> clients) {
    for (EnetClient* c : clients) c->Connect(server.port());
    return PollUntil([&] { PollAll(clients); },
                     [&] {
                         return std::all_of(clients.begin(), clients.end(),
                                            [](EnetClient* c) { return c->client->connected(); });
                     },
                     5);
}

// Host creates "Sala" and the guest joins it; both then see two members.
bool Meet(EnetClient& host, EnetClient& guest) {
    host.client->CreateRoom("Sala", RoomOptions{});
    // The room must exist before the guest asks for it. The two requests travel on separate
    // connections, so without this wait the join could arrive first.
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
    // Version "1" against the "2" of the others, so this client is to be turned away while they
    // connect.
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

    // One call from each side. Every client is expected to receive both, its own included, hence
    // the count of 2 below.
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(6)});
    guest.client->Call(kControllerId, "Falta2", {std::string("Ana touches opponent's ball first")});
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return host.receiver.calls.size() == 2 && guest.receiver.calls.size() == 2; }, 3));
    // Comparing the whole lists also checks the order: both clients must see the two calls in the
    // same sequence, whoever sent them.
    EXPECT_EQ(host.receiver.calls, guest.receiver.calls);

    // The guest goes first, so that the host is still there to see member 2 leave.
    guest.client->Disconnect();
    ASSERT_TRUE(PollUntil([&] { PollAll({&host}); }, [&] { return host.events.Has("member-left 2"); }, 3));
    host.client->Disconnect();
    // Nothing is left to poll, so the step is empty and only the log is watched. The result is not
    // checked here because a missing line is reported below together with the full log.
    PollUntil([] {}, [&] { return server.Log().find("room 'Sala' removed") != std::string::npos; }, 3);
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    // Each text is searched for separately, so their order in the log does not matter.
    for (const char* line : {"from 127.0.0.1", "room 'Sala' created", "joined as member 2", "refused Connect",
                             "room 'Sala' removed", "closed (user"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

TEST(RealServer, AnInviteCodeJoinsAHiddenRoomAndAWrongOneIsRefusedWithNoLineNamingTheCode) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    EnetClient host, guest, stranger;
    ASSERT_TRUE(ConnectAll(server, {&host, &guest, &stranger}));
    auto all = [&] { PollAll({&host, &guest, &stranger}); };
    host.client->CreateRoom("Secreta", RoomOptions{.visible = false});
    ASSERT_TRUE(PollUntil(
        all, [&] { return host.client->inRoom(); }, 3))
        << server.Log();
    const std::string code = host.client->room()->code;

    stranger.client->JoinRoomByCode(code == "222222" ? "333333" : "222222");
    guest.client->JoinRoomByCode(code);
    // The host hears of its new member a moment after the guest hears it is in.
    ASSERT_TRUE(PollUntil(
        all,
        [&] {
            return guest.client->inRoom() && !stranger.events.lines.empty() &&
                   host.client->room()->members.size() == 2;
        },
        3))
        << server.Log();
    EXPECT_EQ(guest.client->room()->name, "Secreta");
    EXPECT_TRUE(stranger.events.Has("join-failed: no room has that invite code")) << stranger.events.All();
    // A code lets anyone into the room, hidden or not: the service's log never shows one.
    EXPECT_EQ(server.Log().find(code), std::string::npos) << server.Log();
    EXPECT_NE(server.Log().find("refused JoinRoomByCode"), std::string::npos) << server.Log();
}

// Against the real program: a friend joins by the code while a stranger sends forged codes by the
// dozen and asks for a rematch of a room it is not in the match of; the stranger gets refusals and
// the room goes on, its two members rematch.
TEST(RealServer, ForgedCodesACodeFloodAndAStrangersRematchAreRefusedAndTheRoomGoesOn) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    EnetClient host, guest, stranger;
    ASSERT_TRUE(ConnectAll(server, {&host, &guest, &stranger}));
    auto all = [&] { PollAll({&host, &guest, &stranger}); };
    host.client->CreateRoom("Sala", RoomOptions{});
    ASSERT_TRUE(PollUntil(
        all, [&] { return host.client->inRoom(); }, 3))
        << server.Log();
    const std::string code = host.client->room()->code;
    guest.client->JoinRoomByCode(code);
    ASSERT_TRUE(PollUntil(
        all, [&] { return host.client->room()->members.size() == 2; }, 3))
        << server.Log();
    host.client->LoadScene(1);
    ASSERT_TRUE(PollUntil(
        all, [&] { return guest.events.Has("load 1"); }, 3));
    host.client->SceneReady();
    guest.client->SceneReady();

    // Forty forged codes at once, the room's own among them: the rate lets a few be tried, the rest go.
    for (int i = 0; i < 40; ++i)
        stranger.client->JoinRoomByCode(i == 39 ? code : std::string("22222") + "3456789"[i % 7]);
    // The stranger's own room has no match; it asks for a rematch there.
    stranger.client->CreateRoom("Otra", RoomOptions{});
    ASSERT_TRUE(PollUntil(
        all, [&] { return stranger.client->inRoom(); }, 3))
        << stranger.events.All();
    stranger.client->RequestRematch();
    ASSERT_TRUE(PollUntil(
        all,
        [&] { return stranger.events.Has("refused: no rematch: the room holds no match of its members"); },
        3))
        << stranger.events.All();
    EXPECT_TRUE(stranger.events.Has("join-failed: no room has that invite code"));
    EXPECT_EQ(stranger.client->room()->name, "Otra") << "the right code was beyond the rate";
    EXPECT_EQ(host.client->room()->members.size(), 2u);
    EXPECT_FALSE(host.events.Has("rematch"));

    // The match's own members rematch.
    host.client->RequestRematch();
    guest.client->RequestRematch();
    ASSERT_TRUE(PollUntil(
        all, [&] { return host.events.Has("rematch") && guest.events.Has("rematch"); }, 3))
        << server.Log();
    EXPECT_NE(server.Log().find("room 'Sala': rematch"), std::string::npos) << server.Log();
    EXPECT_EQ(server.Log().find(code), std::string::npos) << "no line names a code";
    EXPECT_EQ(server.Stop(), 0);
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
    // Two bools that differ mean that one is true and the other false.
    EXPECT_NE(a.client->hostsEmbeddedServer(), b.client->hostsEmbeddedServer()) << "exactly one serves";
    EnetClient& owner = a.client->hostsEmbeddedServer() ? a : b;
    EnetClient& visitor = a.client->hostsEmbeddedServer() ? b : a;
    // The visitor creates the room and the client that serves joins it. A join by name can only
    // succeed if both are connected to the same server.
    EXPECT_TRUE(Meet(visitor, owner)) << "both are on the same server";
}

TEST(RealServer, ARoomWorksOverADelayedLossyNetwork) {
    ServerProcess server;
    // Both clients connect to the proxy's port, so their traffic with the server is delayed by
    // about 15 ms and loses about one datagram in twenty.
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
    // All 60 calls are queued without polling in between, so many are in flight together and
    // losses can fall among them.
    for (int i = 0; i < kCalls; ++i) host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(i)});
    ASSERT_TRUE(PollUntil(
        [&] {
            PollAll({&host, &guest});
        },
        [&] { return guest.receiver.calls.size() == kCalls; }, 8));
    // Entry i must carry number i (entry 7 is "SetColorPl2RPC 7"), so a lost, repeated or
    // reordered call would show.
    for (int i = 0; i < kCalls; ++i)
        EXPECT_EQ(guest.receiver.calls[i], "SetColorPl2RPC " + std::to_string(i));
    // Without a real loss the checks above would prove nothing about recovery.
    EXPECT_GT(proxy.dropped(), 0u) << "the network did lose datagrams";
}

// The guest's line dies during a match and comes back: its client notices, connects again with its
// token (before or after the service notices the old connection is dead) and is back in its seat.
TEST(RealServer, AGuestWhoseLineDiesInAMatchComesBackIntoItsSeat) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    // Only the guest goes through the proxy; the host connects directly, so cutting the proxy
    // silences the guest alone.
    ImpairmentProxy proxy(server.port(), {.delayMs = 2, .jitterMs = 0, .loss = 0});
    EnetClient host, guest;
    host.Connect(server.port());
    guest.Connect(proxy.port());
    auto both = [&] { PollAll({&host, &guest}); };
    ASSERT_TRUE(PollUntil(
        both, [&] { return host.client->connected() && guest.client->connected(); }, 5));
    ASSERT_TRUE(Meet(host, guest)) << server.Log();
    host.client->LoadScene(1);
    ASSERT_TRUE(PollUntil(
        both, [&] { return guest.client->sceneLoading() && host.client->sceneLoading(); }, 3));
    // Both report ready before the guest creates its object, so the match is under way when the
    // line is cut.
    host.client->SceneReady();
    guest.client->SceneReady();
    const int32_t ball = guest.client->Instantiate("Bola", {}, {});
    // Seeing the object at the host proves that the server had it before the cut, so it should
    // still be there on return.
    ASSERT_TRUE(PollUntil(
        both, [&] { return host.events.Has("created " + std::to_string(ball) + " Bola by 2"); }, 3));

    proxy.SetCut(true);
    guest.client->Call(kControllerId, "PasarTurno");  // never acknowledged: the client finds the line dead
    ASSERT_TRUE(PollUntil(
        both, [&] { return guest.client->reconnecting(); }, 20))
        << guest.events.All();
    // Losing the line does not take the client out of its room while it tries again.
    EXPECT_TRUE(guest.client->inRoom());
    proxy.SetCut(false);
    // The event names the ball's id, so the guest got its seat back together with the object it
    // owned.
    ASSERT_TRUE(PollUntil(
        both, [&] { return guest.events.Has("rejoined: " + std::to_string(ball)); }, 20))
        << guest.events.All() << server.Log();
    ASSERT_TRUE(PollUntil(
        both, [&] { return host.events.Has("back 2"); }, 3))
        << host.events.All();
    EXPECT_EQ(guest.client->room()->myNumber, 2);
    host.client->Call(kControllerId, "Falta2", {std::string("again")});
    // The empty check must come first, since back() on an empty vector is undefined.
    ASSERT_TRUE(PollUntil(
        both, [&] { return !guest.receiver.calls.empty() && guest.receiver.calls.back() == "Falta2 again"; },
        3));
    EXPECT_EQ(std::count(guest.receiver.calls.begin(), guest.receiver.calls.end(), "PasarTurno"), 0)
        << "the call sent into the dead line is gone, and nothing is replayed";
    EXPECT_EQ(server.Stop(), 0);
}

// ENet speaks IPv4 only: an IPv6 address to listen on is refused at once, with the reason.
TEST(RealServer, AnIpv6BindIsRefusedWithTheReason) {
    struct Case {
        const char* bind;
        const char* said;
    };
    for (const Case& c : {Case{"::1", "cannot bind ::1: IPv6 addresses are not supported"},
                          Case{"[::1]", "IPv6 addresses are not supported"}}) {
        const std::string cmd = std::string(TG_TEST_BINARY_DIR) + "/server/tacogol-server --bind '" + c.bind +
                                "' --port " + std::to_string(FreeLoopbackPort()) + " 2>&1";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buf[512];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.bind << ": " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_EQ(out.find("listening"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace tg::net::test

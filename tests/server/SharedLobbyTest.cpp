// Three nodes of the room service sharing one lobby through Redis, all real processes on loopback
// (Redis and tacogol-server on free ports, ended by their pids), with real ENet clients: a room made on
// one node is joined from another and played there to the final whistle, two nodes race for one name,
// a node that dies leaves the lobby within the heartbeat's expiry, and a Redis restart loses no
// running match.
#include "../support/PartidoCortoEnRed.h"
#include "NodesOfOneLobby.h"

namespace tg::server::test {
namespace {

using Player = NodePlayer;

class SharedLobby : public NodesOfOneLobby {
  protected:
    // Asks for a room again after each refusal (it already asked once and was refused) until it is in.
    bool CreateOnceTheDirectoryIsBack(Player& player, const std::string& room, double seconds) {
        auto refusalsNow = [&] {
            return size_t(std::count_if(player.events.lines.begin(), player.events.lines.end(),
                                        [](const std::string& l) { return l.starts_with("create-failed"); }));
        };
        size_t refusals = std::max<size_t>(refusalsNow(), 1);
        player.client->CreateRoom(room, net::RoomOptions{});
        return Until(
            [&] {
                if (refusalsNow() > refusals) {
                    refusals = refusalsNow();
                    player.client->CreateRoom(room, net::RoomOptions{});
                }
            },
            [&] { return player.client->inRoom(); }, seconds);
    }
};

TEST_F(SharedLobby, RoomsOfEveryNodeAreListedJoinedAndFreedWhenTheirNodeDies) {
    enum { A, B, C };
    Player& host = Join(A, "Ana");
    Player& guest = Join(C, "Bea");
    Player& watcher = Join(C, "Ceci");
    watcher.client->JoinLobby();
    guest.client->JoinLobby();

    // A room made through node A reaches the lobby of node C, pushed.
    host.client->CreateRoom("Mesa", net::RoomOptions{});
    ASSERT_TRUE(Until([&] { return host.client->inRoom() && guest.Lists("Mesa"); }, 3)) << Logs();

    // The guest of node C joins it: moved to node A, same identity and nickname.
    const std::string guestId = guest.client->userId();
    guest.client->JoinRoom("Mesa");
    ASSERT_TRUE(Until([&] { return guest.client->inRoom() && host.client->room()->members.size() == 2; }, 5))
        << guest.events.All() << Logs();
    EXPECT_EQ(guest.client->userId(), guestId);
    EXPECT_EQ(guest.client->room()->FindMember(2)->nickname, "Bea");
    EXPECT_EQ(host.client->room()->FindMember(2)->userId, guestId);
    // The player saw one connection and one room joined, nothing of the move.
    EXPECT_EQ(std::count(guest.events.lines.begin(), guest.events.lines.end(), "connected"), 1)
        << guest.events.All();
    EXPECT_FALSE(guest.events.Has("disconnected: the connection to the server was lost"))
        << guest.events.All();
    // User identities of two nodes differ.
    EXPECT_NE(host.client->userId(), guestId);

    // A short exchange of the match's calls in the server's order.
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(3)});
    guest.client->Call(kControllerId, "PasarTurno");
    ASSERT_TRUE(
        Until([&] { return host.receiver.calls.size() == 2 && guest.receiver.calls.size() == 2; }, 3));
    EXPECT_EQ(host.receiver.calls, guest.receiver.calls);

    // Two nodes asked for the same name at the same moment: one room, one refusal.
    Player& first = Join(A, "Dani");
    Player& second = Join(B, "Eli");
    first.client->CreateRoom("Duelo", net::RoomOptions{});
    second.client->CreateRoom("Duelo", net::RoomOptions{});
    auto refused = [](const Player& p) { return p.events.Has("create-failed: a room of that name exists"); };
    ASSERT_TRUE(Until(
        [&] {
            return (first.client->inRoom() || refused(first)) && (second.client->inRoom() || refused(second));
        },
        3))
        << Logs();
    EXPECT_NE(first.client->inRoom(), second.client->inRoom());
    EXPECT_NE(refused(first), refused(second));

    // Node B dies: exactly its rooms leave the lobby within the heartbeat's expiry.
    Player& bravo = Join(B, "Fer");
    bravo.client->CreateRoom("Bravo", net::RoomOptions{});
    ASSERT_TRUE(Until([&] { return watcher.Lists("Bravo") && watcher.Lists("Duelo"); }, 3)) << Logs();
    const bool duelOnB = second.client->inRoom();
    Player& late = Join(C, "Gil");
    nodes_[B]->Stop(SIGKILL);
    // Sent to the dead node before its heartbeat expired: the join fails, and says so.
    late.client->JoinRoom("Bravo");
    EXPECT_TRUE(Until([&] { return late.events.Has("join-failed: no server answered"); }, 4))
        << late.events.All();
    EXPECT_TRUE(late.events.Has("disconnected: the connection to the server was lost")) << late.events.All();
    ASSERT_TRUE(Until([&] { return !watcher.Lists("Bravo"); }, 6.0 + 2.0)) << Logs();
    EXPECT_TRUE(watcher.Lists("Mesa"));
    EXPECT_EQ(watcher.Lists("Duelo"), !duelOnB);
    EXPECT_TRUE(
        Until([&] { return bravo.events.Has("disconnected: the connection to the server was lost"); }, 16))
        << bravo.events.All();
}

TEST_F(SharedLobby, AnInviteCodeJoinsItsRoomOnAnotherNodeAndIsRefusedEverywhereOnceTheRoomCloses) {
    enum { A, B, C };
    Player& host = Join(A, "Ana");
    Player& friendOnC = Join(C, "Bea");
    Player& guesser = Join(B, "Ceci");
    // A hidden room: only its code finds it.
    host.client->CreateRoom("Privada", net::RoomOptions{.visible = false});
    ASSERT_TRUE(Until([&] { return host.client->inRoom(); }, 3)) << Logs();
    const std::string code = host.client->room()->code;
    ASSERT_EQ(code.size(), 6u);
    // The code reaches every node's copy of the lobby within a notice: until then it is asked again.
    std::string typed = code;
    for (char& ch : typed) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    friendOnC.client->JoinRoomByCode(typed);
    ASSERT_TRUE(Until(
        [&] {
            if (friendOnC.events.Has("join-failed: no room has that invite code")) {
                friendOnC.events.lines.clear();
                friendOnC.client->JoinRoomByCode(typed);
            }
        },
        [&] { return friendOnC.client->inRoom() && host.client->room()->members.size() == 2; }, 8))
        << friendOnC.events.All() << Logs();
    EXPECT_EQ(friendOnC.client->room()->name, "Privada");
    EXPECT_EQ(friendOnC.client->room()->code, code);

    // A guesser on the third node floods it with codes: a few are answered, the rest dropped.
    auto refusals = [&] {
        return std::count_if(guesser.events.lines.begin(), guesser.events.lines.end(),
                             [](const std::string& l) { return l.starts_with("join-failed"); });
    };
    for (int i = 0; i < 40; ++i) guesser.client->JoinRoomByCode("222222");
    ASSERT_TRUE(Until([&] { return refusals() > 0; }, 3)) << Logs();
    Until([] { return false; }, 0.5);
    EXPECT_LE(refusals(), 6) << "beyond a few codes a second nothing is answered";
    EXPECT_TRUE(guesser.client->connected());
    EXPECT_EQ(host.client->room()->members.size(), 2u);

    // The room closes: its code is no room's on any node.
    friendOnC.client->LeaveRoom();
    host.client->LeaveRoom();
    ASSERT_TRUE(Until([&] { return !host.client->inRoom() && !friendOnC.client->inRoom(); }, 3));
    Until([] { return false; }, 1.5);  // the notice, and the guesser's limit filling again
    guesser.events.lines.clear();
    guesser.client->JoinRoomByCode(code);
    ASSERT_TRUE(Until([&] { return refusals() > 0; }, 3)) << Logs();
    EXPECT_TRUE(guesser.events.Has("join-failed: no room has that invite code")) << guesser.events.All();
    EXPECT_FALSE(guesser.client->inRoom());
}

TEST_F(SharedLobby, TheGuestOfAnotherNodePlaysTheMatchToTheFinalWhistle) {
    using tg::test::Cliente;
    using tg::test::Jugar;
    Cliente a(31, nodes_[0]->port(), "Ana"), c(32, nodes_[2]->port(), "Beto");
    ASSERT_TRUE(Jugar(a, c, 5, [&] { return a.red().connected() && c.red().connected(); })) << Logs();
    const std::string guestId = c.red().userId();
    c.red().JoinLobby();
    a.red().CreateRoom("Final", {});
    auto listed = [&] {
        const auto& rooms = c.red().roomList();
        return std::any_of(rooms.begin(), rooms.end(),
                           [](const net::RoomInfo& r) { return r.name == "Final"; });
    };
    ASSERT_TRUE(Jugar(a, c, 5, [&] { return a.red().inRoom() && listed(); })) << Logs();
    c.red().JoinRoom("Final");
    ASSERT_TRUE(Jugar(a, c, 5, [&] { return c.red().inRoom() && a.red().room()->members.size() == 2; }))
        << Logs();
    EXPECT_EQ(c.red().userId(), guestId);
    tg::test::JugarHastaElPitazo(a, c);
}

TEST_F(SharedLobby, ARedisRestartLosesNoRunningMatch) {
    Player& host = Join(0, "Ana");
    Player& guest = Join(1, "Bea");
    Player& late = Join(2, "Ceci");
    guest.client->JoinLobby();
    host.client->CreateRoom("Mesa", net::RoomOptions{});
    ASSERT_TRUE(Until([&] { return host.client->inRoom() && guest.Lists("Mesa"); }, 3));
    guest.client->JoinRoom("Mesa");
    ASSERT_TRUE(Until([&] { return guest.client->inRoom() && host.client->room()->members.size() == 2; }, 5))
        << Logs();

    redis_.Stop(SIGKILL);
    // The match goes on; a new room is refused with the reason.
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(1)});
    late.client->CreateRoom("Nueva", net::RoomOptions{});
    ASSERT_TRUE(Until(
        [&] {
            return host.receiver.calls.size() == 1 && guest.receiver.calls.size() == 1 &&
                   !late.events.lines.empty() && late.events.lines.back().starts_with("create-failed");
        },
        3))
        << late.events.All() << Logs();
    EXPECT_TRUE(
        late.events.Has("create-failed: the room directory is unreachable: no new rooms until it is back"))
        << late.events.All();

    // Back: the match never stopped, new rooms are made again once the node has rejoined, and the
    // directory is rebuilt from the nodes: a node started now, which knew nothing before, lists the room.
    ASSERT_TRUE(redis_.Start());
    guest.client->Call(kControllerId, "PasarTurno");
    ASSERT_TRUE(
        Until([&] { return host.receiver.calls.size() == 2 && guest.receiver.calls.size() == 2; }, 3));
    EXPECT_EQ(host.receiver.calls, guest.receiver.calls);
    EXPECT_TRUE(CreateOnceTheDirectoryIsBack(late, "Nueva", 5)) << late.events.All() << Logs();
    nodes_.push_back(StartNode(redis_.port(), keyFile_));
    Player& fresh = Join(3, "Dani");
    fresh.client->JoinLobby();
    EXPECT_TRUE(Until([&] { return fresh.Lists("Mesa") && fresh.Lists("Nueva"); }, 3))
        << fresh.events.All() << Logs();
}

TEST_F(SharedLobby, ARedisPausedForFiveSecondsHoldsNoRunningRoomAndRefusesNewOnesUntilItIsBack) {
    Player& host = Join(0, "Ana");
    Player& guest = Join(0, "Bea");
    Player& late = Join(0, "Ceci");
    host.client->CreateRoom("Mesa", net::RoomOptions{});
    ASSERT_TRUE(Until([&] { return host.client->inRoom(); }, 3)) << Logs();
    guest.client->JoinRoom("Mesa");
    ASSERT_TRUE(Until([&] { return guest.client->inRoom() && host.client->room()->members.size() == 2; }, 5))
        << Logs();

    // Redis stops answering (its connections stay open). The room's calls go on the whole time, each one
    // back at both members while Redis is still paused.
    redis_.Pause();
    const auto resumeAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t sent = 0;
    bool refused = false;
    late.client->CreateRoom("Nueva", net::RoomOptions{});
    while (std::chrono::steady_clock::now() < resumeAt) {
        host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(++sent)});
        const bool back = Until(
            [&] { return host.receiver.calls.size() == sent && guest.receiver.calls.size() == sent; }, 1.0);
        ASSERT_TRUE(back) << "call " << sent << " held while Redis is paused\n" << Logs();
        refused =
            refused || late.events.Has(
                           "create-failed: the room directory is unreachable: no new rooms until it is back");
        Until([] { return false; }, 0.2);
    }
    EXPECT_TRUE(refused) << late.events.All() << Logs();
    EXPECT_FALSE(late.client->inRoom());
    EXPECT_GE(sent, 10u);

    // Back: a new room is made once the node has found Redis again.
    redis_.Resume();
    EXPECT_TRUE(CreateOnceTheDirectoryIsBack(late, "Nueva", 8)) << late.events.All() << Logs();
    Player& other = Join(1, "Dani");
    other.client->JoinLobby();
    EXPECT_TRUE(Until([&] { return other.Lists("Mesa") && other.Lists("Nueva"); }, 5))
        << other.events.All() << Logs();
}

}  // namespace
}  // namespace tg::server::test

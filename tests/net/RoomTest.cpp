// The lobby and rooms of the room service over the in-memory network: the pushed room list, creating and
// joining with their refusals, member numbers, the host flag, host-only flags and scene loads.
#include "NetTestKit.h"

namespace tg::net::test {
namespace {

using Rooms = LoopbackFixture;

// Only the watcher enters the lobby; Ana and Luis act from outside it, so every list the test
// reads was caused by someone else's change.
TEST_F(Rooms, TheLobbyGetsTheRoomListWheneverItChanges) {
    TestClient& a = AddClient("Ana");
    TestClient& b = AddClient("Luis");
    TestClient& watcher = AddClient("Eva");
    watcher.client->JoinLobby();
    // Nothing is checked before the network has been run, because a request and the events it
    // causes need simulated time to travel.
    Run(0.04);
    EXPECT_TRUE(watcher.events.Has("lobby"));
    // An empty list still arrives as an event, written as the prefix with nothing after the colon.
    EXPECT_EQ(watcher.events.lines.back(), "rooms:");

    a.client->CreateRoom("Zeta", RoomOptions{});
    Run(0.04);
    EXPECT_EQ(watcher.events.lines.back(), "rooms: Zeta(1/2)");
    b.client->CreateRoom("Alfa", RoomOptions{.visible = false});
    Run(0.04);
    EXPECT_EQ(watcher.events.lines.back(), "rooms: Zeta(1/2)") << "a hidden room is not listed";
    // The first argument is open, the second visible. The empty optional leaves visibility as it
    // was, so Zeta stays listed and only gains the closed mark.
    a.client->SetRoomFlags(false, std::nullopt);
    Run(0.04);
    EXPECT_EQ(watcher.events.lines.back(), "rooms: Zeta(1/2,closed)");
    // Ana was Zeta's only member, so her leaving empties it. Alfa still exists with Luis in it,
    // but being hidden it leaves the list bare.
    a.client->LeaveRoom();
    Run(0.04);
    EXPECT_EQ(watcher.events.lines.back(), "rooms:") << "an empty room is removed";
    EXPECT_EQ(watcher.client->roomList().size(), 0u);
    watcher.client->LeaveLobby();
    Run(0.04);
    EXPECT_TRUE(watcher.events.Has("left-lobby"));
    // The count is taken after the left-lobby event is in. Beta is visible by default, as Zeta
    // was, so a list still being pushed would raise it.
    const size_t seen = watcher.events.lines.size();
    a.client->CreateRoom("Beta", RoomOptions{});
    Run(0.04);
    EXPECT_EQ(watcher.events.lines.size(), seen) << "outside the lobby no list arrives";
}

TEST_F(Rooms, CreatingAndJoiningAreRefusedWithTheirReasons) {
    server::ServerConfig config;
    // With a limit of two, Sala and later Dos use up the places and Tres is the third room that
    // gets refused.
    config.maxRooms = 2;
    StartNetwork(config);
    TestClient& a = AddClient("Ana");
    TestClient& b = AddClient("Luis");
    TestClient& c = AddClient("Eva");
    a.client->CreateRoom("Sala", RoomOptions{});
    Run(0.04);

    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    // Every case relies on Ana being alone in Sala and Luis being in no room. A refusal changes
    // neither, so the cases can run in any order.
    const Case cases[] = {
        {"name taken", [&] { b.client->CreateRoom("Sala", RoomOptions{}); },
         "create-failed: a room of that name exists"},
        {"name too long", [&] { b.client->CreateRoom(std::string(33, 'n'), RoomOptions{}); },
         "create-failed: the room name is too long or not valid text"},
        {"name not UTF-8", [&] { b.client->CreateRoom("Sala\xFF", RoomOptions{}); },
         "create-failed: the room name is too long or not valid text"},
        {"no such room", [&] { b.client->JoinRoom("Nada"); }, "join-failed: there is no such room"},
        {"already in a room", [&] { a.client->JoinRoom("Sala"); }, "join-failed: already in a room"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Two cases expect the same text, so a line left from the one before would satisfy the
        // next.
        for (auto* t : {&a, &b}) t->events.lines.clear();
        k.act();
        Run(0.04);
        // Ana acts in the last case and Luis in the others, hence the look at both clients.
        EXPECT_TRUE(a.events.Has(k.expected) || b.events.Has(k.expected)) << a.events.All() << b.events.All();
        EXPECT_TRUE(ServerLogMentions("refused"));
    }

    // Luis takes the second of Sala's two places, which makes full the reason for Eva's refusal.
    b.client->JoinRoom("Sala");
    Run(0.04);
    c.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_TRUE(c.events.Has("join-failed: the room is full")) << c.events.All();

    // Luis leaves first so that a place is free and closed is the reason left to refuse Eva. It
    // also lets him create Dos below, as a member of no room.
    b.client->LeaveRoom();
    a.client->SetRoomFlags(false, std::nullopt);
    Run(0.04);
    c.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_TRUE(c.events.Has("join-failed: the room is closed")) << c.events.All();

    b.client->CreateRoom("Dos", RoomOptions{});
    Run(0.04);
    c.client->CreateRoom("Tres", RoomOptions{});
    Run(0.04);
    EXPECT_TRUE(c.events.Has("create-failed: the server holds too many rooms")) << c.events.All();
}

TEST_F(Rooms, AnEmptyNameGetsAUniqueNameFromTheServer) {
    TestClient& a = AddClient("Ana");
    TestClient& b = AddClient("Luis");
    a.client->CreateRoom("", RoomOptions{});
    b.client->CreateRoom("", RoomOptions{});
    Run(0.04);
    // A fatal check, since the lines below dereference each client's room.
    ASSERT_TRUE(a.client->inRoom() && b.client->inRoom());
    EXPECT_FALSE(a.client->room()->name.empty());
    EXPECT_NE(a.client->room()->name, b.client->room()->name);
}

TEST_F(Rooms, MemberNumbersStartAtOneAndAreNeverReused) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    EXPECT_EQ(host.client->room()->myNumber, 1);
    EXPECT_EQ(guest.client->room()->myNumber, 2);
    EXPECT_TRUE(host.events.Has("entered 2"));
    // The size is asserted before the list is indexed.
    ASSERT_EQ(guest.client->room()->members.size(), 2u);
    EXPECT_EQ(guest.client->room()->members[0].nickname, "Ana");
    EXPECT_EQ(guest.client->room()->members[1].nickname, "Luis");
    EXPECT_EQ(guest.client->room()->members[0].userId, host.client->userId()) << "identities are published";

    guest.client->LeaveRoom();
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("left-room"));
    EXPECT_TRUE(host.events.Has("member-left 2"));
    // The room outlives the guest's absence because the host stays in it. Number 2 is free again
    // by now, yet the returning guest gets 3.
    guest.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_EQ(guest.client->room()->myNumber, 3);
}

TEST_F(Rooms, UserIdentitiesStayPrivateWhenTheRoomDoesNotPublishThem) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    host.client->CreateRoom("Sala", RoomOptions{.publishUserIds = false});
    Run(0.04);
    guest.client->JoinRoom("Sala");
    Run(0.04);
    ASSERT_TRUE(guest.client->inRoom());
    // A withheld identity is an empty string on a member that is still found, not a missing
    // member.
    EXPECT_EQ(guest.client->room()->FindMember(1)->userId, "");
    EXPECT_EQ(guest.client->room()->FindMember(2)->userId, guest.client->userId()) << "one's own is known";
    EXPECT_EQ(host.client->room()->FindMember(2)->userId, "");
}

TEST_F(Rooms, TheHostFlagPassesToTheLowestMemberNumber) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    EXPECT_TRUE(host.client->isHost());
    EXPECT_FALSE(guest.client->isHost());
    // With member 1 gone, 2 is the lowest number left, and the guest hears of the departure and of
    // the new host.
    host.client->LeaveRoom();
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("member-left 1"));
    EXPECT_TRUE(guest.events.Has("host 2"));
    EXPECT_TRUE(guest.client->isHost());
}

TEST_F(Rooms, FlagsAndSceneLoadsAreForTheHostOnly) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    // Both calls go out before the network runs, so the counter below reaches 2 and the last event
    // is a refusal.
    guest.client->SetRoomFlags(false, false);
    guest.client->LoadScene(1);
    Run(0.04);
    EXPECT_EQ(guest.events.lines.back(), "refused: only the room's host may do that");
    EXPECT_EQ(net_->server().stats().hostOnly, 2u);
    EXPECT_TRUE(ServerLogMentions("refused SetRoomFlags"));
    EXPECT_TRUE(ServerLogMentions("refused LoadScene"));
    // A refused call must leave no trace: the room is still open and the host was told of no load.
    EXPECT_TRUE(host.client->room()->open);
    EXPECT_FALSE(host.events.Has("load 1"));

    host.client->SetRoomFlags(false, false);
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("flags closed hidden"));
    EXPECT_FALSE(guest.client->room()->open);
    // Visibility is read from the server's own record, where a hidden room can still be found by
    // name.
    EXPECT_FALSE(net_->server().FindRoom("Sala")->visible);
}

TEST_F(Rooms, TheHostsSceneLoadReachesEveryMemberAndLaterJoiners) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    host.client->CreateRoom("Sala", RoomOptions{});
    Run(0.04);
    // The load comes before the guest joins, so the guest's load event below can only come from
    // the scene kept with the room.
    host.client->LoadScene(1);
    Run(0.04);
    EXPECT_TRUE(host.events.Has("load 1"));
    EXPECT_TRUE(host.client->sceneLoading());
    host.client->SceneReady();
    guest.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("load 1")) << "the room remembers its scene";
    EXPECT_EQ(guest.client->room()->scene, 1);
}

}  // namespace
}  // namespace tg::net::test

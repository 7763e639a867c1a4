// Invite codes over the in-memory network: every room has one, a member reads it, a friend joins by it
// whatever the case and the room's visibility; a code that is no live room's is refused, and guessing
// codes by the hundred gets nowhere and changes nothing. The lobby's list tells each room's host and
// match.
#include <set>

#include "NetTestKit.h"
#include "protocol/InviteCode.h"

namespace tg::net::test {
namespace {

using InviteCodes = LoopbackFixture;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

TEST(InviteCodeText, TypedCodesAreReadWithoutCaseOrSpacesAndNothingElseIsACode) {
    struct Case {
        const char* typed;
        const char* code;  // null: not a code
    };
    const Case cases[] = {
        {"ABC234", "ABC234"},   {"abc234", "ABC234"}, {" AB-C2 34 ", "ABC234"}, {"ABC23", nullptr},
        {"ABC2345", nullptr},   {"ABC0O1", nullptr},  {"ABCIL2", nullptr},      {"ÁBC234", nullptr},
        {"ABC23\x00", nullptr}, {"", nullptr},        {"ABC 23?", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto code = NormalizeInviteCode(c.typed);
        if (c.code) {
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, c.code);
        } else {
            EXPECT_FALSE(code.has_value());
        }
    }
    EXPECT_FALSE(NormalizeInviteCode(std::string(5000, ' ') + "ABC234").has_value());
    // Made codes are codes, of the alphabet only.
    for (uint64_t bits : {uint64_t(0), uint64_t(1), uint64_t(0xFFFFFFFFFFFFFFFF), uint64_t(887503680)}) {
        const std::string made = InviteCodeFrom(bits);
        EXPECT_EQ(NormalizeInviteCode(made), made);
    }
}

TEST_F(InviteCodes, EveryRoomHasItsOwnCodeAndAFriendJoinsByItEvenAHiddenRoom) {
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    TestClient& eva = AddClient("Eva");
    TestClient& pia = AddClient("Pia");
    ana.client->CreateRoom("Visible", RoomOptions{});
    eva.client->CreateRoom("Oculta", RoomOptions{.visible = false});
    Run(0.06);
    ASSERT_TRUE(ana.client->inRoom() && eva.client->inRoom());
    const std::string visible = ana.client->room()->code;
    const std::string hidden = eva.client->room()->code;
    EXPECT_EQ(NormalizeInviteCode(visible), visible);
    EXPECT_EQ(NormalizeInviteCode(hidden), hidden);
    EXPECT_NE(visible, hidden);

    // Typed in lower case, and into the hidden room, which no list shows.
    luis.client->JoinRoomByCode(Lower(visible));
    pia.client->JoinRoomByCode(hidden);
    Run(0.06);
    ASSERT_TRUE(luis.client->inRoom()) << luis.events.All();
    EXPECT_EQ(luis.client->room()->name, "Visible");
    EXPECT_EQ(luis.client->room()->code, visible) << "the joiner reads the same code";
    ASSERT_TRUE(pia.client->inRoom()) << pia.events.All();
    EXPECT_EQ(pia.client->room()->name, "Oculta");
    EXPECT_TRUE(net_->server().Consistent());
}

TEST_F(InviteCodes, ManyRoomsNeverShareACode) {
    std::set<std::string> codes;
    std::vector<TestClient*> hosts;
    for (int i = 0; i < 40; ++i) {
        hosts.push_back(&AddClient("H" + std::to_string(i)));
        hosts.back()->client->CreateRoom("", RoomOptions{});
    }
    Run(0.06);
    for (TestClient* h : hosts) {
        ASSERT_TRUE(h->client->inRoom());
        codes.insert(h->client->room()->code);
    }
    EXPECT_EQ(codes.size(), hosts.size());
}

TEST_F(InviteCodes, WrongExpiredAndForgedCodesAreRefusedAndChangeNothing) {
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    TestClient& eva = AddClient("Eva");
    ana.client->CreateRoom("Sala", RoomOptions{});
    luis.client->CreateRoom("Breve", RoomOptions{});
    Run(0.06);
    const std::string live = ana.client->room()->code;
    const std::string expired = luis.client->room()->code;
    luis.client->LeaveRoom();  // its room closes, and its code with it
    Run(0.06);

    // A code of the alphabet that no room has, one that no longer has a room, and what only a forged
    // message carries: characters outside the alphabet, too long, not text.
    std::string unused = "222222";
    if (unused == live) unused = "333333";
    const std::string forged[] = {unused,
                                  expired,
                                  "O0I1L!",
                                  std::string(300, 'A'),
                                  "AB\xFF\xFE"
                                  "CD",
                                  std::string(live) + "2"};
    for (const std::string& code : forged) {
        SCOPED_TRACE(code.substr(0, 12));
        eva.events.lines.clear();
        flatbuffers::FlatBufferBuilder fbb;
        eva.SendRaw(Encode(fbb, wire::CreateJoinRoomByCode(fbb, fbb.CreateString(code))));
        Run(1.2);  // under the code rate
        EXPECT_TRUE(eva.events.Has("join-failed: no room has that invite code")) << eva.events.All();
        EXPECT_FALSE(eva.client->inRoom());
    }
    EXPECT_EQ(net_->server().stats().badCodes, std::size(forged));
    EXPECT_EQ(net_->server().FindRoom("Sala")->members.size(), 1u);
    EXPECT_EQ(net_->server().roomCount(), 1u);
    EXPECT_TRUE(net_->server().Consistent());
    // The one right code still works after all that.
    eva.client->JoinRoomByCode(live);
    Run(0.06);
    EXPECT_TRUE(eva.client->inRoom()) << eva.events.All();
}

TEST_F(InviteCodes, AFloodOfGuessedCodesIsCutToAFewASecondAndTheRoomIsLeftAlone) {
    TestClient& ana = AddClient("Ana");
    TestClient& guesser = AddClient("Guess");
    ana.client->CreateRoom("Sala", RoomOptions{});
    Run(0.06);
    const std::string code = ana.client->room()->code;
    const server::ServerConfig config;

    // Three hundred guesses in one go, the right code last: the limit drops it with the rest.
    for (int i = 0; i < 300; ++i) {
        std::string guess = InviteCodeFrom(uint64_t(i) * 7919 + 17);
        if (guess == code) guess = "222222";
        flatbuffers::FlatBufferBuilder fbb;
        guesser.SendRaw(
            Encode(fbb, wire::CreateJoinRoomByCode(fbb, fbb.CreateString(i == 299 ? code : guess))));
    }
    Run(0.1);
    const server::ServerStats& stats = net_->server().stats();
    EXPECT_LE(stats.badCodes, uint64_t(config.codeBurst) + 1);
    EXPECT_GE(stats.codeFlooded, 300 - uint64_t(config.codeBurst) - 1);
    EXPECT_FALSE(guesser.client->inRoom()) << "the right code was beyond the limit";
    EXPECT_EQ(net_->server().FindRoom("Sala")->members.size(), 1u);
    EXPECT_TRUE(guesser.client->connected()) << "a flood of codes is dropped, not the connection";
    EXPECT_TRUE(net_->server().Consistent());
    // Other messages of the flooder still go through, and the limit fills again with time.
    Run(2.0);
    guesser.client->JoinRoomByCode(code);
    Run(0.06);
    EXPECT_TRUE(guesser.client->inRoom()) << guesser.events.All();
}

TEST_F(InviteCodes, TheLobbyListsEachRoomsHostMembersGoalsAndBalls) {
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    TestClient& watcher = AddClient("Eva");
    watcher.client->JoinLobby();
    ana.client->CreateRoom("Sala", RoomOptions{.goals = 4, .balls = 6});
    Run(0.06);
    ASSERT_EQ(watcher.client->roomList().size(), 1u);
    RoomInfo r = watcher.client->roomList()[0];
    EXPECT_EQ(r.hostNickname, "Ana");
    EXPECT_EQ(r.members, 1);
    EXPECT_EQ(r.goals, 4);
    EXPECT_EQ(r.balls, 6);
    // A host who renames itself, then leaves: the list follows the host.
    luis.client->JoinRoom("Sala");
    ana.client->SetNickname("Anita");
    Run(0.06);
    EXPECT_EQ(watcher.client->roomList()[0].hostNickname, "Anita");
    EXPECT_EQ(watcher.client->roomList()[0].members, 2);
    ana.client->LeaveRoom();
    Run(0.06);
    ASSERT_EQ(watcher.client->roomList().size(), 1u);
    EXPECT_EQ(watcher.client->roomList()[0].hostNickname, "Luis");
}

// The host changes the match after creating the room: the list follows, within the game's ranges; a
// guest's change, or one from outside any room, is refused and changes nothing.
TEST_F(InviteCodes, TheLobbyListFollowsTheHostsMatchAndOnlyTheHosts) {
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    TestClient& watcher = AddClient("Eva");
    watcher.client->JoinLobby();
    ana.client->CreateRoom("Sala", RoomOptions{.goals = 3, .balls = 5});
    Run(0.06);
    luis.client->JoinRoom("Sala");
    Run(0.06);
    struct Case {
        uint8_t goals, balls;
        int shownGoals, shownBalls;
    };
    for (const Case& k : {Case{2, 3, 2, 3}, Case{0, 0, 1, 3}, Case{200, 255, 5, 7}, Case{4, 6, 4, 6}}) {
        SCOPED_TRACE(std::to_string(k.goals) + " goals, " + std::to_string(k.balls) + " balls");
        ana.client->SetRoomOptions(k.goals, k.balls);
        Run(0.06);
        ASSERT_EQ(watcher.client->roomList().size(), 1u);
        EXPECT_EQ(watcher.client->roomList()[0].goals, k.shownGoals);
        EXPECT_EQ(watcher.client->roomList()[0].balls, k.shownBalls);
    }
    const uint64_t hostOnly = net_->server().stats().hostOnly;
    luis.client->SetRoomOptions(1, 7);
    flatbuffers::FlatBufferBuilder fbb;
    watcher.SendRaw(Encode(fbb, wire::CreateSetRoomOptions(fbb, 1, 7)));
    Run(0.06);
    EXPECT_EQ(net_->server().stats().hostOnly, hostOnly + 1);
    EXPECT_NE(luis.events.All().find("refused: only the room's host may do that"), std::string::npos)
        << luis.events.All();
    EXPECT_EQ(net_->server().FindRoom("Sala")->goals, 4);
    EXPECT_EQ(net_->server().FindRoom("Sala")->balls, 6);
    EXPECT_EQ(watcher.client->roomList()[0].goals, 4);
    EXPECT_EQ(watcher.client->roomList()[0].balls, 6);
    EXPECT_FALSE(watcher.client->inRoom());
    EXPECT_TRUE(net_->server().Consistent());
}

}  // namespace
}  // namespace tg::net::test

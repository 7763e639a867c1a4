// The quick match on one node of the room service, over the in-memory network on virtual time: two
// players who ask for any rival are put in one new room, the earlier one its host; a player who leaves
// the queue or whose line drops is paired with nobody; a member of a room cannot queue; and a peer
// that floods the queue is refused past its rate while everything else goes on.
#include "NetTestKit.h"
#include "Room.h"

namespace tg::net::test {
namespace {

class QuickMatch : public LoopbackFixture {
  protected:
    // Virtual seconds until `done` holds, stepping the network; a large number when it never does.
    template <class F>
    double SecondsUntil(F done, double limit) {
        double t = 0.0;
        for (; !done() && t < limit; t += 0.02) Run(0.02);
        return done() ? t : 1e9;
    }
};

TEST_F(QuickMatch, TwoQueuedPlayersMeetInOneNewRoomHostedByTheEarlierWithinTwoSeconds) {
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    TestClient& eva = AddClient("Eva");
    eva.client->JoinLobby();
    ana.client->QueueQuickMatch();
    Run(0.5);
    EXPECT_TRUE(ana.events.Has("queued")) << ana.events.All();
    EXPECT_TRUE(ana.client->inQuickMatch());
    EXPECT_FALSE(ana.client->inRoom()) << "alone in the queue, nobody to play";

    luis.client->QueueQuickMatch();
    const double took = SecondsUntil(
        [&] {
            return ana.client->inRoom() && luis.client->inRoom() && ana.client->room()->members.size() == 2 &&
                   luis.client->room()->members.size() == 2;
        },
        5.0);
    EXPECT_LE(took, 2.0) << ana.events.All() << luis.events.All();
    ASSERT_TRUE(ana.client->inRoom());
    EXPECT_EQ(ana.client->room()->name, luis.client->room()->name);
    EXPECT_TRUE(ana.client->isHost()) << "the one who waited longer hosts";
    EXPECT_FALSE(luis.client->isHost());
    EXPECT_TRUE(ana.events.Has("found: host"));
    EXPECT_TRUE(luis.events.Has("found: guest"));
    EXPECT_FALSE(ana.client->inQuickMatch());
    EXPECT_FALSE(luis.client->inQuickMatch());
    // The pair's room is theirs alone: not listed, and full.
    EXPECT_FALSE(ana.client->room()->visible);
    EXPECT_EQ(eva.client->roomList().size(), 0u);
    eva.client->JoinRoom(ana.client->room()->name);
    Run(0.1);
    EXPECT_TRUE(eva.events.Has("join-failed: the room is full")) << eva.events.All();
    EXPECT_EQ(net_->server().stats().quickMatches, 1u);
    EXPECT_TRUE(net_->server().Consistent());
}

TEST_F(QuickMatch, APlayerWhoLeftTheQueueOrDroppedIsPairedWithNobody) {
    struct Case {
        const char* name;
        std::function<void(TestClient&)> leave;
    };
    const Case cases[] = {
        {"left the queue", [](TestClient& c) { c.client->LeaveQuickMatch(); }},
        {"left the service", [](TestClient& c) { c.client->Disconnect(); }},
        {"line dropped", [this](TestClient& c) { net_->Sever(c.transport->peer()); }},
        {"joined a room", [](TestClient& c) { c.client->CreateRoom("", RoomOptions{}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clients_.clear();
        StartNetwork();
        TestClient& first = AddClient("Ana");
        TestClient& second = AddClient("Luis");
        TestClient& third = AddClient("Eva");
        first.client->QueueQuickMatch();
        Run(0.1);
        k.leave(first);
        Run(0.1);
        second.client->QueueQuickMatch();
        Run(1.0);
        EXPECT_FALSE(second.client->inRoom()) << second.events.All();
        EXPECT_TRUE(second.client->inQuickMatch());
        // The next one to ask is the one who meets the player still waiting.
        third.client->QueueQuickMatch();
        Run(1.0);
        ASSERT_TRUE(second.client->inRoom()) << second.events.All();
        EXPECT_TRUE(second.client->isHost());
        EXPECT_TRUE(third.client->inRoom());
        EXPECT_EQ(second.client->room()->members.size(), 2u);
        if (first.client->inRoom()) {
            EXPECT_NE(first.client->room()->name, second.client->room()->name);
        }
        EXPECT_TRUE(net_->server().Consistent());
    }
}

TEST_F(QuickMatch, APlayerWhoseRivalLeavesBeforeTheMatchGoesBackToTheHeadOfTheQueue) {
    struct Case {
        const char* name;
        // Luis is paired with Ana, then this happens to one of them.
        std::function<void(TestClient& ana, TestClient& luis)> leave;
        bool anaStays;
    };
    const Case cases[] = {
        // Luis's leave reaches the service after it paired him: his client leaves the room at once.
        {"left the queue as he was paired",
         [](TestClient&, TestClient& luis) { luis.client->LeaveQuickMatch(); }, true},
        {"the guest left the room", [](TestClient&, TestClient& luis) { luis.client->LeaveRoom(); }, true},
        {"the host's line dropped",
         [this](TestClient& ana, TestClient&) { net_->Sever(ana.transport->peer()); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clients_.clear();
        StartNetwork();
        // Eva first, so that the service reads her queueing before Luis's leave in one step.
        TestClient& eva = AddClient("Eva");
        TestClient& ana = AddClient("Ana");
        TestClient& luis = AddClient("Luis");
        ana.client->QueueQuickMatch();
        Run(0.1);
        luis.client->QueueQuickMatch();
        if (std::string_view(k.name).starts_with("left the queue")) k.leave(ana, luis);
        Run(0.1);
        if (!std::string_view(k.name).starts_with("left the queue")) {
            ASSERT_TRUE(luis.client->inRoom()) << luis.events.All();
            k.leave(ana, luis);
        }
        Run(0.2);
        TestClient& stays = k.anaStays ? ana : luis;
        TestClient& gone = k.anaStays ? luis : ana;
        EXPECT_FALSE(stays.client->inRoom()) << stays.events.All();
        EXPECT_TRUE(stays.client->inQuickMatch()) << stays.events.All();
        EXPECT_FALSE(gone.client->inRoom()) << gone.events.All() << [&] {
            std::string all;
            for (const std::string& l : gone.log) all += l + "\n";
            return all;
        }();
        EXPECT_EQ(net_->server().roomCount(), 0u);
        // The next player who asks meets the one left, who hosts: it had waited longer.
        eva.client->QueueQuickMatch();
        Run(0.2);
        ASSERT_TRUE(stays.client->inRoom() && eva.client->inRoom()) << stays.events.All();
        EXPECT_TRUE(stays.client->isHost());
        EXPECT_EQ(stays.client->room()->name, eva.client->room()->name);
        EXPECT_FALSE(gone.client->inRoom());
        EXPECT_TRUE(net_->server().Consistent());
    }
}

TEST_F(QuickMatch, LeavingTheQueueIsConfirmedAndAMemberOfARoomCannotQueue) {
    TestClient& ana = AddClient("Ana");
    ana.client->QueueQuickMatch();
    Run(0.1);
    ana.client->LeaveQuickMatch();
    Run(0.1);
    EXPECT_TRUE(ana.events.Has("queue-left: none")) << ana.events.All();
    EXPECT_FALSE(ana.client->inQuickMatch());

    TestClient& luis = AddClient("Luis");
    luis.client->CreateRoom("Mesa", RoomOptions{});
    Run(0.1);
    ASSERT_TRUE(luis.client->inRoom());
    // Said by the client at once, and by the service to a program that sends it anyway.
    luis.client->QueueQuickMatch();
    EXPECT_TRUE(luis.events.Has("queue-left: already in a room")) << luis.events.All();
    flatbuffers::FlatBufferBuilder fbb;
    luis.SendRaw(Encode(fbb, wire::CreateQueueQuickMatch(fbb)));
    Run(0.1);
    EXPECT_TRUE(luis.events.Has("refused: already in a room")) << luis.events.All();
    EXPECT_TRUE(luis.client->inRoom());
}

TEST_F(QuickMatch, AQueueFloodFromOnePeerIsRefusedPastItsRateAndNothingElseChanges) {
    TestClient& flooder = AddClient("Flood");
    TestClient& ana = AddClient("Ana");
    TestClient& luis = AddClient("Luis");
    ana.client->CreateRoom("Mesa", RoomOptions{});
    Run(0.1);
    luis.client->JoinRoom("Mesa");
    Run(0.1);
    ASSERT_EQ(ana.client->room()->members.size(), 2u);

    // Queueing and leaving, over and over, in one burst.
    for (int i = 0; i < 200; ++i) {
        flatbuffers::FlatBufferBuilder fbb;
        if (i % 2 == 0)
            flooder.SendRaw(Encode(fbb, wire::CreateQueueQuickMatch(fbb)));
        else
            flooder.SendRaw(Encode(fbb, wire::CreateLeaveQuickMatch(fbb)));
    }
    // A malformed message of the kind, too: a buffer that is no envelope; and a message only the
    // service sends, as if the flooder could pair itself.
    const std::vector<uint8_t> junk = {4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    flooder.SendRaw(junk);
    flatbuffers::FlatBufferBuilder forged;
    flooder.SendRaw(Encode(forged, wire::CreateQuickMatchFoundDirect(forged, "Mesa", true)));
    Run(0.1);
    const server::ServerStats& stats = net_->server().stats();
    EXPECT_GE(stats.queueFlooded, 190u);
    EXPECT_GE(stats.badMessages, 2u);
    // Still connected, the room of the others untouched, and its calls still relayed.
    EXPECT_TRUE(flooder.client->connected());
    ana.client->Call(kControllerId, "PasarTurno");
    Run(0.1);
    EXPECT_EQ(luis.receiver.calls, std::vector<std::string>{"PasarTurno"});
    EXPECT_EQ(net_->server().roomCount(), 1u);
    EXPECT_TRUE(net_->server().Consistent());

    // Once the bucket has filled again, the flooder queues as anyone does.
    Run(6.0);
    TestClient& eva = AddClient("Eva");
    flooder.client->QueueQuickMatch();
    Run(0.1);
    eva.client->QueueQuickMatch();
    Run(1.0);
    EXPECT_TRUE(eva.client->inRoom()) << eva.events.All();
    EXPECT_TRUE(flooder.client->inRoom()) << flooder.events.All();
}

}  // namespace
}  // namespace tg::net::test

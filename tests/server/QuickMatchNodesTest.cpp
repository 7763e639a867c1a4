// The quick match across three nodes of the room service sharing one Redis, all real processes on
// loopback (Redis and tacogol-server on free ports, ended by their pids), with real ENet clients: two
// players queued on two nodes meet in the earlier one's room within three seconds, the second moving
// to its node; two on one node meet within two; a player who leaves the queue or drops is paired with
// nobody; and the players queued on a node that dies are taken out of the queue, so that the others
// still meet each other.
#include <chrono>

#include "NodesOfOneLobby.h"

namespace tg::server::test {
namespace {

using Player = NodePlayer;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class QuickMatchNodes : public NodesOfOneLobby {
  protected:
    // Queues the player and waits until the service says it is in the queue.
    void Queue(Player& p) {
        p.client->QueueQuickMatch();
        EXPECT_TRUE(Until([&] { return p.events.Has("queued"); }, 3)) << Logs();
    }
    // Seconds from now until both are in one full room (a large number when they never are).
    double SecondsUntilTheyMeet(Player& a, Player& b, double limit) {
        const double start = WallSeconds();
        if (!Until([&] { return a.InFullRoom() && b.InFullRoom(); }, limit)) return 1e9;
        return WallSeconds() - start;
    }
};

TEST_F(QuickMatchNodes, TwoPlayersQueuedOnTwoNodesMeetOnTheEarlierOnesNodeWithinThreeSeconds) {
    Player& ana = Join(0, "Ana");
    Player& bea = Join(2, "Bea");
    Queue(ana);
    bea.client->QueueQuickMatch();
    const double took = SecondsUntilTheyMeet(ana, bea, 10);
    EXPECT_LE(took, 3.0) << Logs() << ana.events.All() << bea.events.All();
    ASSERT_TRUE(ana.InFullRoom() && bea.InFullRoom());
    EXPECT_EQ(ana.client->room()->name, bea.client->room()->name);
    EXPECT_TRUE(ana.client->isHost()) << "the one who queued first hosts";
    EXPECT_TRUE(ana.events.Has("found: host"));
    EXPECT_TRUE(bea.events.Has("found: guest"));
    // The guest moved to the host's node as a join does, and heard one room and nothing of the move.
    EXPECT_EQ(std::count(bea.events.lines.begin(), bea.events.lines.end(), "joined"), 1);
    EXPECT_FALSE(bea.events.Has("disconnected: the connection to the server was lost")) << bea.events.All();
    EXPECT_NE(nodes_[0]->Log().find("quick match: users"), std::string::npos) << Logs();

    ana.client->Call(kControllerId, "PasarTurno");
    ASSERT_TRUE(Until([&] { return bea.receiver.calls.size() == 1; }, 3));
    EXPECT_EQ(bea.receiver.calls, std::vector<std::string>{"PasarTurno"});

    // Two more on one node of the same service meet within two seconds.
    Player& ceci = Join(1, "Ceci");
    Player& dani = Join(1, "Dani");
    Queue(ceci);
    dani.client->QueueQuickMatch();
    EXPECT_LE(SecondsUntilTheyMeet(ceci, dani, 10), 2.0) << Logs();
    EXPECT_TRUE(ceci.client->isHost());
}

TEST_F(QuickMatchNodes, APlayerWhoLeftTheQueueOrDroppedIsPairedWithNobody) {
    Player& ana = Join(0, "Ana");
    Player& bea = Join(1, "Bea");
    Queue(ana);
    Queue(bea);
    ASSERT_TRUE(SecondsUntilTheyMeet(ana, bea, 10) < 10) << Logs();

    // One leaves the queue, one drops its line: the player who asks after them waits on.
    Player& ceci = Join(0, "Ceci");
    Player& dani = Join(2, "Dani");
    Queue(ceci);
    ceci.client->LeaveQuickMatch();
    ASSERT_TRUE(Until([&] { return ceci.events.Has("queue-left: none"); }, 3)) << Logs();
    Queue(dani);
    players_.pop_back();  // Dani's program ends without a word
    Player& eli = Join(1, "Eli");
    Queue(eli);
    Until([] { return false; }, 1.5);
    EXPECT_FALSE(eli.client->inRoom()) << eli.events.All() << Logs();
    EXPECT_FALSE(ceci.client->inRoom());

    // The next one to ask meets the one still waiting.
    Player& fede = Join(2, "Fede");
    fede.client->QueueQuickMatch();
    EXPECT_LE(SecondsUntilTheyMeet(eli, fede, 10), 3.0) << Logs();
    EXPECT_TRUE(eli.client->isHost());
}

TEST_F(QuickMatchNodes, ThePlayersOfANodeThatDiesLeaveTheQueueAndTheOthersStillMeet) {
    Player& ana = Join(0, "Ana");
    Queue(ana);
    nodes_[0]->Stop(SIGKILL);
    // Before the dead node's heartbeat expires its player may still be paired; the pairing's room then
    // never comes, and the player of a live node goes back to its place at the head of the queue.
    Player& bea = Join(1, "Bea");
    Player& ceci = Join(2, "Ceci");
    Queue(bea);
    Queue(ceci);
    EXPECT_LT(SecondsUntilTheyMeet(bea, ceci, 20), 20) << Logs() << bea.events.All() << ceci.events.All();
    EXPECT_TRUE(bea.client->isHost()) << "the earlier of the two still waiting hosts";
}

TEST_F(QuickMatchNodes, WhileRedisIsLostNobodyNewIsQueuedAndOnceItIsBackThoseWaitingStillMeet) {
    Player& ana = Join(0, "Ana");
    Player& bea = Join(1, "Bea");
    Queue(ana);
    Until([] { return false; }, 0.3);  // Ana's place is in Redis
    redis_.Stop(SIGKILL);
    ASSERT_TRUE(Until([&] { return nodes_[1]->Log().find("lost Redis") != std::string::npos; }, 5)) << Logs();
    // Asked now and then (a few queueings a second at most): refused while the node finds Redis lost.
    auto askUntil = [&](const std::string& line, double seconds) {
        const size_t before = bea.events.lines.size();
        return Until(
            [&] {
                bea.client->QueueQuickMatch();
                return Until(
                    [&] {
                        return std::any_of(bea.events.lines.begin() + long(before), bea.events.lines.end(),
                                           [&](const std::string& l) { return l.starts_with(line); });
                    },
                    0.5);
            },
            seconds);
    };
    ASSERT_TRUE(askUntil("queue-left: the room directory is unreachable", 5)) << bea.events.All() << Logs();
    EXPECT_FALSE(ana.client->inRoom());

    // Redis comes back empty: Ana's node writes her place again, and Bea, who may ask again, meets her.
    ASSERT_TRUE(redis_.Start());
    ASSERT_TRUE(askUntil("queued", 8)) << bea.events.All() << Logs();
    EXPECT_LT(SecondsUntilTheyMeet(ana, bea, 10), 10) << Logs() << ana.events.All() << bea.events.All();
    EXPECT_TRUE(ana.client->isHost()) << "she had waited longer";
}

}  // namespace
}  // namespace tg::server::test

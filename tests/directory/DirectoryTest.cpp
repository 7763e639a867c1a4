// The shared room directory against a real redis-server of the test's own, with several nodes in one
// process. The heartbeat is shortened (0.1 s, expiring after 0.4 s) so expiry is seen in a fraction
// of a second; everything else is as in the service.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/ScopedEnv.h"
#include "Directory.h"
#include "RedisProcess.h"

namespace tg::directory::test {
namespace {

// Runs several Directory nodes against one Redis and drives them by hand through Tick. ReserveRoom
// settles a name or code in Redis at once, while the other nodes' lists catch up through notices,
// so tests wait with TickUntil before they read another node's rooms. A node left out of TickUntil
// sends no heartbeat and soon counts as dead, which some tests do on purpose. The fixture owns the
// server and the log, and the nodes are locals of each test, so they go first. The tests after the
// fixture's own cover creation, passwords and addresses.
class DirectoryTest : public ::testing::Test {
  protected:
    DirectoryConfig Config(const std::string& advertise) const {
        DirectoryConfig c;
        c.host = "127.0.0.1";
        c.port = redis_.port();
        c.advertise = advertise;
        // Four heartbeats fit into one expiry, so a node ticked a little late is not taken for
        // dead. Expiry, sweep and reconnecting must all fit well inside the two seconds that
        // TickUntil allows.
        c.heartbeatEvery = 0.1;
        c.heartbeatExpiry = 0.4;
        c.sweepEvery = 0.05;
        c.retryEvery = 0.1;
        return c;
    }
    // The log callback holds `this`, so a node must not outlive the fixture. Every node made here
    // writes to the same `logs_`, so Logged cannot tell which of them spoke.
    std::unique_ptr<Directory> Node(const std::string& advertise) {
        auto node = Directory::Create(
            Config(advertise), [this](std::string_view line) { logs_.push_back(std::string(line)); }, Now());
        // Create gives a node even when Redis cannot be reached; null means that the configuration
        // was refused. A test that needs the connection has to ask available() itself.
        EXPECT_NE(node, nullptr);
        return node;
    }
    // Leaves out the node and address, which the directory fills in from the node that makes the
    // reservation.
    static DirectoryRoom Room(const std::string& name, int32_t members = 1) {
        return DirectoryRoom{.name = name, .members = members};
    }
    // Ticks every node given until `done` holds (at most two seconds).
    static bool TickUntil(std::initializer_list<Directory*> nodes, const std::function<bool()>& done) {
        return PollUntil(
            [&] {
                // Reads the clock anew for each tick, as heartbeats, sweeps and retries are all
                // timed by the value passed in.
                for (Directory* n : nodes) n->Tick(Now());
            },
            done, 2.0);
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : logs_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // GoogleTest makes a new fixture for each test, so each starts with an empty server and names
    // used in one test are free in the next.
    RedisProcess redis_;
    std::vector<std::string> logs_;
};

TEST_F(DirectoryTest, TwoNodesReservingTheSameNamesAtOnceGetOneRoomAndOneRefusalEach) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    ASSERT_TRUE(a->available() && b->available());
    constexpr int kNames = 200;
    std::vector<Directory::Claim> byA(kNames), byB(kNames);
    // Holds both threads until the other has arrived. Without it the first could take all its
    // names before the second starts, and nothing would be contested.
    std::latch start(2);
    // Each thread has a node and a result vector of its own. The vectors already have their full
    // size, so writing out[i] never moves them.
    auto race = [&](Directory& node, std::vector<Directory::Claim>& out) {
        start.arrive_and_wait();
        for (int i = 0; i < kNames; ++i) out[i] = node.ReserveRoom(Room("sala " + std::to_string(i)), Now());
    };
    // std::thread copies its arguments, so std::ref is needed to hand over the node and the vector
    // themselves.
    std::thread ta(race, std::ref(*a), std::ref(byA));
    std::thread tb(race, std::ref(*b), std::ref(byB));
    ta.join();
    tb.join();

    int wonByA = 0;
    for (int i = 0; i < kNames; ++i) {
        const bool aWon = byA[i] == Directory::Claim::Reserved;
        const bool bWon = byB[i] == Directory::Claim::Reserved;
        // As the two values are bools, "not equal" means exactly one winner: it fails when both
        // nodes hold the name and also when neither does.
        ASSERT_NE(aWon, bWon) << "name " << i << ": exactly one node holds it";
        // Looks at the loser's answer. It must be Taken, since Unavailable would mean that the
        // request failed rather than lost.
        EXPECT_EQ(aWon ? byB[i] : byA[i], Directory::Claim::Taken);
        wonByA += aWon;
    }
    // Both lists agree on who runs each room.
    ASSERT_TRUE(TickUntil({a.get(), b.get()},
                          [&] { return a->rooms().size() == kNames && b->rooms() == a->rooms(); }));
    for (int i = 0; i < kNames; ++i) {
        // Asking node A is enough, as the two lists were just found equal.
        const DirectoryRoom* room = a->FindRoom("sala " + std::to_string(i));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->node, byA[i] == Directory::Claim::Reserved ? a->nodeId() : b->nodeId());
        EXPECT_EQ(room->address, byA[i] == Directory::Claim::Reserved ? "10.0.0.1:47820" : "10.0.0.2:47820");
    }
    // A node holding a name refuses it to itself too.
    EXPECT_EQ(a->ReserveRoom(Room("sala 0"), Now()), Directory::Claim::Taken);
    // How the names split depends on timing, so it is only recorded in the test report, not
    // checked.
    RecordProperty("won_by_first_node", wonByA);
}

TEST_F(DirectoryTest, ChangesReachTheOtherNodesThroughNotices) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    auto c = Node("10.0.0.3:47820");
    ASSERT_EQ(a->ReserveRoom(Room("Final"), Now()), Directory::Claim::Reserved);
    const uint64_t before = b->changes();

    // `change` is made by node A, and `seen` gets what FindRoom gives on another node, which is
    // null once the room is not listed.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool(const DirectoryRoom*)> seen;
    };
    // The order matters, as each step starts from the room the last one left. The first changes
    // nothing, because the reservation above already made the room.
    const std::vector<Step> steps = {
        {"created", [] {}, [](const DirectoryRoom* r) { return r && r->members == 1 && r->open; }},
        {"member count", [&] { a->UpdateRoom(DirectoryRoom{.name = "Final", .members = 2}); },
         [](const DirectoryRoom* r) { return r && r->members == 2; }},
        {"flags",
         [&] {
             // UpdateRoom is given a whole room, not a difference, so the member count is repeated
             // here; the check still asks for 2.
             a->UpdateRoom(DirectoryRoom{.name = "Final", .open = false, .visible = false, .members = 2});
         },
         [](const DirectoryRoom* r) { return r && !r->open && !r->visible && r->members == 2; }},
        {"closed", [&] { a->ReleaseRoom("Final"); }, [](const DirectoryRoom* r) { return r == nullptr; }},
    };
    for (const auto& step : steps) {
        step.change();
        // Node A is ticked along with the others to keep its heartbeat going; otherwise its room
        // could vanish by expiry instead of by the step. Both B and C must show the change in the
        // same round.
        EXPECT_TRUE(TickUntil({a.get(), b.get(), c.get()}, [&] {
            return step.seen(b->FindRoom("Final")) && step.seen(c->FindRoom("Final"));
        })) << step.what;
    }
    EXPECT_GT(b->changes(), before);
    // A closed room's name is free again, for any node.
    EXPECT_EQ(c->ReserveRoom(Room("Final"), Now()), Directory::Claim::Reserved);
    // A node that joins later reads the rooms already there.
    auto late = Node("10.0.0.4:47820");
    // The late node has not been ticked, so the room must have been read while the node was being
    // created.
    ASSERT_NE(late->FindRoom("Final"), nullptr);
    // The address is C's, the new holder's, so nothing is left of A's earlier room of the same
    // name.
    EXPECT_EQ(late->FindRoom("Final")->address, "10.0.0.3:47820");
}

TEST_F(DirectoryTest, ANodeWhoseHeartbeatStopsLosesExactlyItsRoomsAndNames) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    for (const char* name : {"a1", "a2", "a3"})
        ASSERT_EQ(a->ReserveRoom(Room(name), Now()), Directory::Claim::Reserved);
    ASSERT_EQ(b->ReserveRoom(Room("b1"), Now()), Directory::Claim::Reserved);
    // Waits until B lists all four rooms, so that the fall to one below is a real removal and not
    // a list still filling up.
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] { return b->rooms().size() == 4; }));

    // Node A stops (no more heartbeats, as when its process dies).
    const double stopped = Now();
    // Only B is ticked. Node A still exists and its destructor has not run, so its rooms can go
    // only because its heartbeat expired.
    ASSERT_TRUE(TickUntil({b.get()}, [&] { return b->rooms().size() == 1; }));
    // The limit is 0.75 s: 0.4 for the expiry, 0.05 for the next sweep and 0.3 to spare for a busy
    // machine.
    EXPECT_LT(Now() - stopped, 0.4 + 0.05 + 0.3) << "gone within the heartbeat's expiry";
    // With one room left in the list, this shows that the survivor is B's own.
    EXPECT_NE(b->FindRoom("b1"), nullptr);
    EXPECT_EQ(b->ReserveRoom(Room("a2"), Now()), Directory::Claim::Reserved) << "its names are free";
}

TEST_F(DirectoryTest, LosingRedisRefusesNewRoomsAndItsReturnRebuildsTheDirectoryFromTheNodes) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    ASSERT_EQ(a->ReserveRoom(Room("running"), Now()), Directory::Claim::Reserved);
    ASSERT_EQ(a->ReserveRoom(Room("ending"), Now()), Directory::Claim::Reserved);
    ASSERT_EQ(b->ReserveRoom(Room("other"), Now()), Directory::Claim::Reserved);

    // SIGKILL gives the server no chance to save its data or close down in order.
    redis_.Stop(SIGKILL);
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] { return !a->available() && !b->available(); }));
    EXPECT_TRUE(Logged("lost Redis")) << "the node says why";
    // Unavailable, not Taken: the node cannot know whether the name is free, so it must not
    // promise it.
    EXPECT_EQ(a->ReserveRoom(Room("new"), Now()), Directory::Claim::Unavailable);
    EXPECT_FALSE(Directory::kUnavailableReason.empty());
    // The running rooms go on, and what happens to them meanwhile is kept.
    a->UpdateRoom(DirectoryRoom{.name = "running", .open = false, .members = 2});
    a->ReleaseRoom("ending");
    // Answered from the node's own list, as there is no Redis to ask.
    EXPECT_EQ(a->FindRoom("running")->members, 2);

    ASSERT_TRUE(redis_.Start());  // empty: nothing was saved
    // The server came back empty, so whatever is found now was put there again by the nodes. Each
    // must see the other's room, and "ending", released during the outage, must not come back.
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] {
        return a->available() && b->available() && b->FindRoom("running") && b->FindRoom("other") &&
               !b->FindRoom("ending") && a->FindRoom("other");
    }));
    // The values set during the outage, two members and closed, not the one member and open state
    // of the reservation.
    EXPECT_EQ(b->FindRoom("running")->members, 2);
    EXPECT_FALSE(b->FindRoom("running")->open);
    EXPECT_TRUE(Logged("Redis is back"));
    // Names are reserved again: the rebuilt ones stay taken, the closed one is free.
    EXPECT_EQ(b->ReserveRoom(Room("running"), Now()), Directory::Claim::Taken);
    EXPECT_EQ(b->ReserveRoom(Room("ending"), Now()), Directory::Claim::Reserved);
}

TEST_F(DirectoryTest, ARoomClosedWhileRedisIsUnreachableIsFreedWhenItAnswersAgain) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    ASSERT_EQ(a->ReserveRoom(Room("brief"), Now()), Directory::Claim::Reserved);
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] { return b->FindRoom("brief") != nullptr; }));
    // Redis paused rather than lost: its data stays, but node A cannot reach it for a while.
    redis_.Pause();
    // A paused process keeps its connections open, so node A learns of the trouble only when a
    // request goes unanswered. The reservation inside the check is that request.
    ASSERT_TRUE(TickUntil({a.get()}, [&] {
        a->ReserveRoom(Room("probe"), Now());
        return !a->available();
    }));
    // Redis cannot be told now, so the node has to remember the release and carry it out once it
    // is connected again.
    a->ReleaseRoom("brief");
    redis_.Resume();
    // Redis kept its data this time, so the room goes away only if A really delivers the late
    // release.
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] { return a->available() && !b->FindRoom("brief"); }));
    EXPECT_EQ(b->ReserveRoom(Room("brief"), Now()), Directory::Claim::Reserved);
    // The reservation that timed out may still have been carried out when Redis woke up; the node
    // does not hold that name for long.
    EXPECT_TRUE(TickUntil({a.get(), b.get()}, [&] {
        // Tried again each round, because the name may be held for a while. The wait ends at the
        // first success, so B is never refused by its own reservation.
        return b->ReserveRoom(Room("probe"), Now()) == Directory::Claim::Reserved;
    }));
}

TEST_F(DirectoryTest, MalformedNoticesAreIgnoredAndCountsKeptInRange) {
    auto a = Node("10.0.0.1:47820");
    std::string error;
    // A plain connection beside the nodes, used to publish any text as a notice, including text no
    // node would send.
    auto raw = RedisConnection::Connect("127.0.0.1", redis_.port(), 1.0, "", error);
    ASSERT_NE(raw, nullptr) << error;
    struct Case {
        const char* notice;
        const char* listed;  // the room it lists, or null
        int32_t members;
        int32_t maxMembers;
    };
    // The rows run in order against one node, and the last relies on "range" being listed by an
    // earlier one. Counts are brought into range instead of refused: -5 becomes 0, 99999 becomes
    // 255, and the word "two" becomes 0. The name comes last in a notice, so it may contain
    // spaces.
    const Case cases[] = {
        {"", nullptr, 0, 0},
        {"+", nullptr, 0, 0},
        {"+ 1 1 2 2 node-x 10.0.0.9:1", nullptr, 0, 0},  // no name
        {"* 1 1 2 2 node-x 10.0.0.9:1 odd", nullptr, 0, 0},
        {"- node-x", nullptr, 0, 0},
        {"+ 1 1 -5 99999 node-x 10.0.0.9:1 range", "range", 0, 255},
        {"+ 1 1 two 2 node-x 10.0.0.9:1 words in name", "words in name", 0, 2},
        {"- node-y range", "range", 0, 255},  // another node's removal does not take it
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(raw->Command({"PUBLISH", "tacogol:lobby", c.notice}));
        if (c.listed) {
            ASSERT_TRUE(TickUntil({a.get()}, [&] { return a->FindRoom(c.listed) != nullptr; })) << c.notice;
            EXPECT_EQ(a->FindRoom(c.listed)->members, c.members) << c.notice;
            EXPECT_EQ(a->FindRoom(c.listed)->maxMembers, c.maxMembers) << c.notice;
        } else {
            // There is no event to wait for when a notice should do nothing, so the node just gets
            // some turns; a room added wrongly would spoil the count at the end.
            for (int i = 0; i < 20; ++i) a->Tick(Now());
        }
    }
    // "range" and "words in name": none of the malformed notices added a room.
    EXPECT_EQ(a->rooms().size(), 2u);
    // A notice that cannot be read must not cost the node its connection.
    EXPECT_TRUE(a->available());
}

TEST_F(DirectoryTest, ANodeThatLeavesFreesItsNamesAtOnce) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    ASSERT_EQ(a->ReserveRoom(Room("leaving"), Now()), Directory::Claim::Reserved);
    // Destroying a node gives its names back in Redis. The reservation that follows has no tick or
    // wait before it, so the heartbeat's expiry cannot be what freed the name.
    a.reset();
    EXPECT_EQ(b->ReserveRoom(Room("leaving"), Now()), Directory::Claim::Reserved);
}

TEST_F(DirectoryTest, AnInviteCodeIsHeldByOneRoomOfAnyNodeAndFreedWithItsRoomOrItsNode) {
    auto a = Node("10.0.0.1:47820");
    auto b = Node("10.0.0.2:47820");
    // Gives every room the same host and match, so only names and codes differ. The nickname has
    // spaces because the fields of a notice are separated by spaces, and it must still arrive
    // whole.
    auto coded = [](const std::string& name, const std::string& code) {
        DirectoryRoom r = Room(name);
        r.code = code;
        r.hostNickname = "Ana con espacios";
        r.goals = 4;
        r.balls = 6;
        return r;
    };
    ASSERT_EQ(a->ReserveRoom(coded("uno", "ABC234"), Now()), Directory::Claim::Reserved);
    // The other node sees the room with its code, host and match.
    ASSERT_TRUE(TickUntil({a.get(), b.get()}, [&] { return b->FindRoom("uno") != nullptr; }));
    EXPECT_EQ(b->FindRoom("uno")->code, "ABC234");
    EXPECT_EQ(b->FindRoom("uno")->hostNickname, "Ana con espacios");
    EXPECT_EQ(b->FindRoom("uno")->goals, 4);
    EXPECT_EQ(b->FindRoom("uno")->balls, 6);
    // The same code for another room, on either node: refused, and the name is not taken with it.
    EXPECT_EQ(b->ReserveRoom(coded("dos", "ABC234"), Now()), Directory::Claim::CodeTaken);
    EXPECT_EQ(a->ReserveRoom(coded("tres", "ABC234"), Now()), Directory::Claim::CodeTaken);
    // Succeeds with a new code, which shows that the refusal above did not keep the name "dos".
    EXPECT_EQ(b->ReserveRoom(coded("dos", "XYZ789"), Now()), Directory::Claim::Reserved);
    // A change of the room keeps its code.
    DirectoryRoom full = coded("uno", "ABC234");
    // The code is the same as before; only the member count changes, so the update must leave the
    // claim on the code in place.
    full.members = 2;
    a->UpdateRoom(full);
    EXPECT_EQ(b->ReserveRoom(coded("cuatro", "ABC234"), Now()), Directory::Claim::CodeTaken);
    // Its room closed, the code is free.
    a->ReleaseRoom("uno");
    // The same request that was refused just before the release.
    EXPECT_EQ(b->ReserveRoom(coded("cuatro", "ABC234"), Now()), Directory::Claim::Reserved);
    // A node that leaves frees its codes with its names.
    ASSERT_EQ(a->ReserveRoom(coded("cinco", "MNP456"), Now()), Directory::Claim::Reserved);
    a.reset();
    // The code is free at once, with no wait for node A's heartbeat to expire.
    EXPECT_EQ(b->ReserveRoom(coded("seis", "MNP456"), Now()), Directory::Claim::Reserved);
}

TEST(DirectoryCreate, NeedsAnAdvertisedHostAndPortButNotARunningRedis) {
    DirectoryConfig config;
    // A free port, so connecting fails at once and no server running on the machine can be met by
    // accident.
    config.port = FreeLoopbackPort(SOCK_STREAM);  // nothing listens there
    config.advertise = "no port";
    // An advertised address without a port is a mistake in the configuration, so no node is made.
    // An unreachable Redis may come back, so below it only makes the node unavailable.
    EXPECT_EQ(Directory::Create(
                  config, [](std::string_view) {}, Now()),
              nullptr);
    config.advertise = "127.0.0.1:47820";
    std::vector<std::string> logs;
    auto node = Directory::Create(
        config, [&](std::string_view l) { logs.push_back(std::string(l)); }, Now());
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->available());
    EXPECT_EQ(node->ReserveRoom(DirectoryRoom{.name = "x"}, Now()), Directory::Claim::Unavailable);
    // One line in all: the failed connection is logged, and the refused reservation adds nothing.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("cannot reach Redis"), std::string::npos);
}

TEST(DirectoryPassword, ComesFromAFileOrTheEnvironmentAndIsNeverLogged) {
    const std::string secret = "correct horse battery staple";
    RedisProcess redis(secret);
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::string file = "/tmp/tg-redis-password-" + std::to_string(::getpid());
    // The line end is there on purpose: the loader must drop it, or the password would not match.
    std::ofstream(file) << secret << "\n";

    struct Case {
        const char* what;
        std::string file;
        const char* environment;
        bool joins;
    };
    // An empty file name means that no file is given. In the second row the variable holds a wrong
    // password and the node still joins, so the file must have won.
    const Case cases[] = {
        {"from a file", file, nullptr, true},
        {"the file before the environment", file, "wrong", true},
        {"from the environment", "", "correct horse battery staple", true},
        {"a wrong one", "", "wrong password", false},
        {"none", "", nullptr, false},
    };
    for (const auto& c : cases) {
        // Made anew for each row and undone at the end of it, so one row's variable does not reach
        // the next.
        ScopedEnv env(kPasswordVariable, c.environment);
        DirectoryConfig config;
        config.port = redis.port();
        config.advertise = "10.0.0.1:47820";
        std::string error;
        // Loading succeeds even with a wrong password or none. Whether it is accepted shows only
        // when the node connects.
        ASSERT_TRUE(LoadDirectoryPassword(c.file, config, error)) << c.what;
        std::vector<std::string> logs;
        auto node = Directory::Create(
            config, [&](std::string_view l) { logs.push_back(std::string(l)); }, Now());
        EXPECT_EQ(node->available(), c.joins) << c.what;
        // Compares two truths: the reservation must succeed exactly when the node joined.
        EXPECT_EQ(node->ReserveRoom(DirectoryRoom{.name = c.what}, Now()) == Directory::Claim::Reserved,
                  c.joins);
        for (const auto& line : logs) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
            // Covers the refused passwords, which all contain this word. The search takes any line
            // with it in small letters, so no log message may use the word itself.
            EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
        }
    }
    std::filesystem::remove(file);
    DirectoryConfig config;
    std::string error;
    // A file that was named but cannot be read is an error, and the message has to name it.
    EXPECT_FALSE(LoadDirectoryPassword("/nonexistent/redis-password", config, error));
    EXPECT_NE(error.find("/nonexistent/redis-password"), std::string::npos);
}

TEST(DirectoryUrl, ReadsRedisAddressesAndRefusesTheRest) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // Without a port the usual Redis port 6379 is taken, and a single slash at the end is allowed.
    // An IPv6 host needs brackets, which are removed from the result: "[::1]:7000" gives "::1". A
    // user and password in the address are refused.
    const Case cases[] = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380},
        {"redis://directory.internal", true, "directory.internal", 6379},
        {"redis://[::1]:7000", true, "::1", 7000},
        {"redis://db:6379/", true, "db", 6379},
        {"http://db:6379", false, "", 0},
        {"redis://user:secret@db:6379", false, "", 0},
        {"redis://db:0", false, "", 0},
        {"redis://db:99999", false, "", 0},
        {"redis://db:12x", false, "", 0},
        {"redis://", false, "", 0},
        {"redis://::1:7000", false, "", 0},
        {"redis://db;rm:1", false, "", 0},
    };
    for (const auto& c : cases) {
        // A new configuration for each row, so a host or port read earlier cannot make a later row
        // pass.
        DirectoryConfig config;
        EXPECT_EQ(ParseDirectoryUrl(c.url, config), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(config.host, c.host) << c.url;
            EXPECT_EQ(config.port, c.port) << c.url;
        }
    }
    // Unlike the game's --server option, an advertised address may be IPv6, but only in brackets:
    // in "fe80::1:47820" nothing tells where the address ends and the port begins.
    for (const char* good : {"10.0.0.1:47820", "node-b.lan:1", "[fe80::1]:47820"})
        EXPECT_TRUE(ValidAdvertise(good)) << good;
    for (const char* bad : {"10.0.0.1", "host:", "a b:1", ":47820", "fe80::1:47820"})
        EXPECT_FALSE(ValidAdvertise(bad)) << bad;
}

}  // namespace
}  // namespace tg::directory::test

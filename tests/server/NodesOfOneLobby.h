// Three nodes of the room service sharing one Redis, all real processes on loopback (Redis and
// tacogol-server on free ports, ended by their pids), and the real ENet clients of the players who
// join them: the fixture of the tests of several nodes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../directory/RedisProcess.h"
#include "../net/NetTestKit.h"
#include "EnetTransport.h"
#include "StartNode.h"

namespace tg::server::test {

using directory::test::RedisProcess;
using net::test::CallReceiver;
using net::test::EventLog;
using net::test::kControllerId;

struct NodePlayer {
    EventLog events;
    CallReceiver receiver;
    std::unique_ptr<net::NetClient> client;

    NodePlayer(uint16_t port, const std::string& nickname) {
        client =
            std::make_unique<net::NetClient>(std::make_unique<net::EnetTransport>(), [](std::string_view) {});
        client->AddListener(&events);
        CallReceiver::Register(client->methods());
        client->objects().Bind(kControllerId, "CallReceiver", &receiver);
        client->Connect(net::ConnectSettings{.host = "127.0.0.1",
                                             .port = port,
                                             .version = "2",
                                             .nickname = nickname,
                                             .embeddedFallback = false});
    }
    bool InFullRoom() const { return client->inRoom() && client->room()->members.size() == 2; }
    bool Lists(const std::string& room) const {
        for (const net::RoomInfo& r : client->roomList()) {
            if (r.name == room) return true;
        }
        return false;
    }
};

class NodesOfOneLobby : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(redis_.port(), 0);
        char pattern[] = "/tmp/tg-lobby-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        keyFile_ = dir_ + "/session.key";
        std::ofstream(keyFile_) << "a shared key for the test nodes, 32+ bytes\n";
        for (int i = 0; i < 3; ++i) nodes_.push_back(StartNode(redis_.port(), keyFile_));
    }
    void TearDown() override {
        players_.clear();
        nodes_.clear();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    NodePlayer& Join(int node, const std::string& nickname) {
        players_.push_back(std::make_unique<NodePlayer>(nodes_[node]->port(), nickname));
        NodePlayer& p = *players_.back();
        EXPECT_TRUE(Until([&] { return p.client->connected(); }, 3)) << nodes_[node]->Log();
        return p;
    }
    // Polls every player (and runs `step`) until `done` holds or `seconds` have passed.
    bool Until(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
        return PollUntil(
            [&] {
                for (auto& p : players_) p->client->Poll();
                step();
            },
            done, seconds);
    }
    bool Until(const std::function<bool()>& done, double seconds) {
        return Until([] {}, done, seconds);
    }
    std::string Logs() const {
        std::string all;
        for (size_t i = 0; i < nodes_.size(); ++i)
            all += "node " + std::to_string(i) + ":\n" + nodes_[i]->Log();
        return all;
    }

    RedisProcess redis_;
    std::string dir_;
    std::string keyFile_;
    std::vector<std::unique_ptr<net::test::ServerProcess>> nodes_;
    std::vector<std::unique_ptr<NodePlayer>> players_;
};

}  // namespace tg::server::test

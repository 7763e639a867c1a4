// The shared room directory under load: four nodes and one redis-server on this machine, 5,000 rooms
// listed. Measures reserving and freeing a name, the delay from a change on one node to its notice on
// another, and a node joining (reading every room). Redis's commands per second are reported as a
// rate ("redis_ops", counting the commands the directory's scripts run inside Redis).
//   ./build-x/bench/directory/bench_directory
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Directory.h"
#include "RedisProcess.h"

namespace {

using tg::directory::Directory;
using tg::directory::DirectoryConfig;
using tg::directory::DirectoryRoom;
using tg::directory::RedisConnection;
using tg::directory::test::Now;
using tg::directory::test::RedisProcess;

constexpr int kNodes = 4;
constexpr int kRooms = 5000;

// Redis, and four nodes holding kRooms rooms between them, built once for every benchmark.
struct Cluster {
    RedisProcess redis;
    std::vector<std::unique_ptr<Directory>> nodes;
    std::unique_ptr<RedisConnection> admin;

    Cluster() {
        for (int i = 0; i < kNodes; ++i) nodes.push_back(Node(i));
        for (int r = 0; r < kRooms; ++r) {
            nodes[r % kNodes]->ReserveRoom(DirectoryRoom{.name = "room " + std::to_string(r), .members = 2},
                                           Now());
        }
        std::string error;
        admin = RedisConnection::Connect("127.0.0.1", redis.port(), 1.0, "", error);
        Settle();
    }
    std::unique_ptr<Directory> Node(int i) {
        DirectoryConfig config;
        config.port = redis.port();
        config.advertise = "10.0.0." + std::to_string(i + 1) + ":47820";
        return Directory::Create(
            config, [](std::string_view) {}, Now());
    }
    void Settle() {
        for (int k = 0; k < 200; ++k) {
            for (auto& n : nodes) n->Tick(Now());
        }
    }
    int64_t Commands() {
        auto reply = admin->Command({"INFO", "stats"});
        const std::string key = "total_commands_processed:";
        const size_t at = reply ? reply->text.find(key) : std::string::npos;
        return at == std::string::npos ? 0 : std::stoll(reply->text.substr(at + key.size()));
    }
};

Cluster& TheCluster() {
    static Cluster cluster;
    return cluster;
}

void ReportRedisOps(benchmark::State& state, Cluster& c, int64_t before) {
    state.counters["redis_ops"] =
        benchmark::Counter(static_cast<double>(c.Commands() - before - 1), benchmark::Counter::kIsRate);
}

// One node reserves a fresh name and frees it again, with 5,000 rooms listed.
void BM_ReserveAndRelease(benchmark::State& state) {
    Cluster& c = TheCluster();
    Directory& node = *c.nodes[0];
    const int64_t before = c.Commands();
    int64_t i = 0;
    for (auto _ : state) {
        const std::string name = "bench " + std::to_string(i++);
        if (node.ReserveRoom(DirectoryRoom{.name = name, .members = 1}, Now()) !=
            Directory::Claim::Reserved) {
            state.SkipWithError("reservation refused");
            break;
        }
        node.ReleaseRoom(name);
    }
    ReportRedisOps(state, c, before);
    state.SetItemsProcessed(state.iterations());
    c.Settle();
}
BENCHMARK(BM_ReserveAndRelease)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A member count changed on node 0 until node 3 lists it: the lobby's update delay across nodes.
// Nodes 1 and 2 change their rooms' member counts, `perSecond` changes a second between them, each on
// a thread of its own as a node's service would.
class Churn {
  public:
    Churn(Cluster& c, int perSecond) {
        if (perSecond <= 0) return;
        for (int node = 1; node <= 2; ++node) {
            threads_.emplace_back([this, &c, node, perSecond] {
                Directory& d = *c.nodes[node];
                const double every = 2.0 / perSecond;
                double next = Now();
                for (int k = 0; !stop_.load(); ++k) {
                    const int room = node + kNodes * (k % (kRooms / kNodes));
                    d.UpdateRoom(
                        DirectoryRoom{.name = "room " + std::to_string(room), .members = 1 + (k / 7) % 2});
                    d.Tick(Now());
                    next += every;
                    while (Now() < next && !stop_.load())
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
            });
        }
    }
    ~Churn() {
        stop_.store(true);
        for (auto& t : threads_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A member count changed on node 0 until node 3 lists it: the lobby's update delay across nodes, with
// the other nodes changing their rooms at the rate given (changes a second).
void BM_LobbyUpdateDelay(benchmark::State& state) {
    Cluster& c = TheCluster();
    Directory& from = *c.nodes[0];
    Directory& to = *c.nodes[3];
    const int64_t before = c.Commands();
    int32_t members = 1;
    {
        Churn churn(c, static_cast<int>(state.range(0)));
        for (auto _ : state) {
            members = members == 1 ? 2 : 1;
            from.UpdateRoom(DirectoryRoom{.name = "room 0", .members = members});
            while (to.FindRoom("room 0") == nullptr || to.FindRoom("room 0")->members != members) {
                to.Tick(Now());
            }
        }
        ReportRedisOps(state, c, before);
    }
    c.Settle();
}
BENCHMARK(BM_LobbyUpdateDelay)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A node joins: registers and reads the 5,000 rooms of the others.
void BM_NodeJoins(benchmark::State& state) {
    Cluster& c = TheCluster();
    for (auto _ : state) {
        auto node = c.Node(kNodes);
        if (node->rooms().size() < static_cast<size_t>(kRooms)) state.SkipWithError("rooms missing");
        state.PauseTiming();
        node.reset();
        state.ResumeTiming();
    }
    state.counters["rooms"] = static_cast<double>(kRooms);
}
BENCHMARK(BM_NodeJoins)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

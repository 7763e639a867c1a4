// Players asking for a quick match over four nodes of the room service and one Redis on this machine:
// each player connects to a node (player k to node k % 4), asks for a quick match at its moment of a
// steady arrival rate, and is timed until the RoomJoined of its pair's room, which a guest whose host
// waits on another node reaches after its move there (RoomElsewhere and its signed token). It reports
// the pairs formed per second, the time from queueing to the match's room (p50, p99, max), the players
// who moved, and Redis's commands per second (INFO stats) over the run; and it checks that every player
// was paired exactly once, with one other player, in a room of two.
//
//   ./build/bench/directory/bench_quick_match [--players N] [--rate QUEUEINGS_PER_S]
//
// The default is a short bounded run (1,000 players); TACOGOL_BENCH_FULL=1 (or --players 10000) runs
// the full load of 10,000 players. A program, not a test: it prints its figures.
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchClients.h"
#include "EnetLibrary.h"
#include "RedisProcess.h"
#include "protocol/Protocol.h"

namespace {

using namespace tg;
using bench::NodeOfAddress;
using bench::Percentile;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int kNodes = 4;
// ENet allows 4095 peers a host, and a guest that moves holds a second peer for a moment.
constexpr int kPlayersPerHost = 2000;

struct Options {
    int players = 1000;
    double rate = 1000.0;  // queueings a second, over all nodes
};

enum class Stage : uint8_t { Waiting, Connecting, Greeting, Ready, Queued, InRoom, Failed };

struct Player {
    int index = 0;
    int node = 0;
    ENetPeer* peer = nullptr;
    std::atomic<Stage> stage{Stage::Waiting};
    std::string token;
    std::string movingTo;  // the pair's room on another node, while the player moves there
    bool moved = false;
    bool found = false;
    bool host = false;
    double queueAt = 0.0;  // its moment to ask
    double queuedAt = 0.0;
    double inRoomAt = 0.0;
    std::string room;
    int members = 0;
    std::string failure;
};

// Up to kPlayersPerHost players on one ENet host, on a thread of its own.
class ClientHost {
  public:
    ClientHost(std::vector<Player*> players, const std::vector<uint16_t>& ports,
               const std::atomic<bool>& stop, double start)
        : players_(std::move(players)), ports_(ports), stop_(stop), start_(start) {
        host_ = bench::OpenClientHost();
        thread_ = std::thread([this] { Run(); });
    }
    ~ClientHost() {
        if (thread_.joinable()) thread_.join();
        bench::CloseClientHost(host_, players_);
    }
    void Join() { thread_.join(); }

  private:
    void Send(Player& p, std::span<const uint8_t> bytes) { bench::SendReliable(p.peer, bytes); }
    void Dial(Player& p, int node) {
        p.peer = bench::ConnectLoopback(host_, ports_[size_t(node)]);
        if (!p.peer) return Fail(p, "no ENet peer left on the client host");
        p.peer->data = &p;
        p.node = node;
        p.stage = Stage::Connecting;
    }
    void Fail(Player& p, std::string why) {
        if (p.stage == Stage::Failed) return;
        p.failure = std::move(why);
        p.stage = Stage::Failed;
    }
    void OnMessage(Player& p, std::span<const uint8_t> bytes) {
        const wire::Envelope* e = net::DecodeEnvelope(bytes);
        if (!e) return Fail(p, "a message failed verification");
        if (const auto* w = e->message_as_Welcome()) {
            p.token = net::View(w->session_token());
            if (p.movingTo.empty()) {
                p.stage = Stage::Ready;
                return;
            }
            fbb_.Clear();
            Send(p, net::Seal(fbb_, wire::CreateJoinRoomDirect(fbb_, p.movingTo.c_str())));
        } else if (const auto* f = e->message_as_QuickMatchFound()) {
            if (p.found) return Fail(p, "paired twice");
            p.found = true;
            p.host = f->host();
        } else if (const auto* j = e->message_as_RoomJoined()) {
            p.inRoomAt = Seconds();
            p.room = net::View(j->name());
            p.members = j->members() ? int(j->members()->size()) : 0;
            p.movingTo.clear();
            p.stage = Stage::InRoom;
        } else if (e->message_as_MemberJoined()) {
            ++p.members;
        } else if (const auto* elsewhere = e->message_as_RoomElsewhere()) {
            const int node = NodeOfAddress(std::string(net::View(elsewhere->address())), ports_);
            if (node < 0 || node == p.node) return Fail(p, "sent to an unknown node");
            p.peer->data = nullptr;
            enet_peer_disconnect(p.peer, net::kLeaveCode);
            p.movingTo = net::View(elsewhere->name());
            p.moved = true;
            Dial(p, node);
        } else if (const auto* r = e->message_as_Refusal()) {
            Fail(p, std::string("refused ") + wire::EnumNameOp(r->op()) + ": " +
                        wire::EnumNameReason(r->reason()));
        } else if (const auto* left = e->message_as_QuickMatchLeft()) {
            Fail(p, std::string("out of the queue: ") + wire::EnumNameReason(left->reason()));
        }
    }
    void Handle(const ENetEvent& e) {
        Player* p = static_cast<Player*>(e.peer->data);
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (!p) return;
                fbb_.Clear();
                Send(*p, net::Seal(fbb_, wire::CreateHelloDirect(fbb_, "2",
                                                                 ("p" + std::to_string(p->index)).c_str(),
                                                                 p->token.c_str())));
                p->stage = p->movingTo.empty() ? Stage::Greeting : Stage::Queued;
                return;
            case ENET_EVENT_TYPE_RECEIVE:
                if (p) OnMessage(*p, {e.packet->data, e.packet->dataLength});
                enet_packet_destroy(e.packet);
                return;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (!p) return;  // a guest's first node, left on purpose
                p->peer = nullptr;
                if (p->stage != Stage::InRoom) Fail(*p, "connection lost");
                return;
            case ENET_EVENT_TYPE_NONE:
                return;
        }
    }
    void Act(double now) {
        int dialling = 0;
        for (Player* pp : players_) dialling += pp->stage == Stage::Connecting;
        for (Player* pp : players_) {
            Player& p = *pp;
            if (p.stage == Stage::Waiting && dialling < 64) {
                Dial(p, p.node);
                ++dialling;
            } else if (p.stage == Stage::Ready && now >= start_ + p.queueAt) {
                fbb_.Clear();
                Send(p, net::Seal(fbb_, wire::CreateQueueQuickMatch(fbb_)));
                p.queuedAt = now;
                p.stage = Stage::Queued;
            }
        }
    }
    void Run() {
        double nextPing = Seconds() + 5.0;
        while (!stop_.load()) {
            ENetEvent e;
            int r = enet_host_service(host_, &e, 1);
            while (r > 0) {
                Handle(e);
                r = enet_host_check_events(host_, &e);
            }
            const double now = Seconds();
            Act(now);
            if (now >= nextPing) {
                // The service closes a connection silent for 30 s.
                nextPing = now + 5.0;
                for (Player* p : players_) {
                    if (!p->peer || p->stage == Stage::Connecting) continue;
                    fbb_.Clear();
                    Send(*p, net::Seal(fbb_, wire::CreatePing(fbb_)));
                }
            }
            enet_host_flush(host_);
        }
    }

    std::vector<Player*> players_;
    const std::vector<uint16_t>& ports_;
    const std::atomic<bool>& stop_;
    double start_;
    ENetHost* host_ = nullptr;
    std::thread thread_;
    flatbuffers::FlatBufferBuilder fbb_;
};

int64_t RedisCommands(directory::RedisConnection& admin) {
    auto reply = admin.Command({"INFO", "stats"});
    const std::string field = "total_commands_processed:";
    const size_t at = reply ? reply->text.find(field) : std::string::npos;
    return at == std::string::npos ? 0 : std::stoll(reply->text.substr(at + field.size()));
}

int Run(const Options& options) {
    net::EnsureEnet();
    directory::test::RedisProcess redis;
    if (redis.port() == 0 || !redis.Answers()) {
        std::fprintf(stderr, "redis-server did not start\n");
        return 1;
    }
    std::string error;
    auto admin = directory::RedisConnection::Connect("127.0.0.1", redis.port(), 2.0, "", error);
    if (!admin) {
        std::fprintf(stderr, "cannot reach redis-server: %s\n", error.c_str());
        return 1;
    }
    char pattern[] = "/tmp/tg-quick-load-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string keyFile = dir + "/session.key";
    std::ofstream(keyFile) << "the session key these benchmark nodes share\n";
    // A node's ENet host takes at most 4095 peers; a node holds its share and the guests moving in.
    const int perNode = std::min(4000, options.players / kNodes * 2 + 64);
    std::vector<std::unique_ptr<net::test::ServerProcess>> nodes;
    std::vector<uint16_t> ports;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(std::make_unique<net::test::ServerProcess>([&](uint16_t port) {
            return std::vector<std::string>{"--max-peers",
                                            std::to_string(perNode),
                                            "--max-peers-per-address",
                                            std::to_string(perNode),
                                            "--max-rooms",
                                            std::to_string(perNode),
                                            "--directory",
                                            "redis://127.0.0.1:" + std::to_string(redis.port()),
                                            "--advertise",
                                            "127.0.0.1:" + std::to_string(port),
                                            "--session-key-file",
                                            keyFile};
        }));
        if (!nodes.back()->running()) {
            std::fprintf(stderr, "node %d did not start:\n%s\n", i, nodes.back()->Log().c_str());
            return 1;
        }
        ports.push_back(nodes.back()->port());
    }

    std::vector<std::unique_ptr<Player>> all;
    for (int i = 0; i < options.players; ++i) {
        auto p = std::make_unique<Player>();
        p->index = i;
        p->node = i % kNodes;
        p->queueAt = double(i) / options.rate;
        all.push_back(std::move(p));
    }
    auto count = [&](Stage s) {
        return size_t(std::count_if(all.begin(), all.end(), [&](const auto& p) { return p->stage == s; }));
    };
    // Everybody connects first; the queueings start two seconds after the last one is in.
    std::atomic<bool> stop{false};
    const double connectFor = 5.0 + options.players / 1000.0;
    const double start = Seconds() + connectFor;
    std::vector<std::unique_ptr<ClientHost>> hosts;
    for (int first = 0; first < options.players; first += kPlayersPerHost) {
        std::vector<Player*> mine;
        for (int i = first; i < std::min(options.players, first + kPlayersPerHost); ++i)
            mine.push_back(all[size_t(i)].get());
        hosts.push_back(std::make_unique<ClientHost>(std::move(mine), ports, stop, start));
    }
    while (Seconds() < start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const size_t connectedBefore = count(Stage::Ready);
    const int64_t commands0 = RedisCommands(*admin);
    const double arrivals = options.players / options.rate;
    const double deadline = start + arrivals + 30.0;
    while (Seconds() < deadline && count(Stage::InRoom) + count(Stage::Failed) < all.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double end = Seconds();
    const int64_t commands = RedisCommands(*admin) - commands0;
    stop = true;
    for (auto& h : hosts) h->Join();

    std::vector<double> waits;
    double lastIn = start;
    std::map<std::string, int> perRoom;
    size_t moved = 0, hosts1 = 0;
    std::map<std::string, size_t> failures;
    for (const auto& p : all) {
        if (p->stage == Stage::InRoom) {
            waits.push_back(p->inRoomAt - p->queuedAt);
            lastIn = std::max(lastIn, p->inRoomAt);
            ++perRoom[p->room];
            moved += p->moved;
            hosts1 += p->host;
        } else {
            ++failures[p->failure.empty() ? "still waiting" : p->failure];
        }
    }
    size_t pairs = 0, oddRooms = 0;
    for (const auto& [room, n] : perRoom) (n == 2 ? pairs : oddRooms) += 1;
    const double span = lastIn - start;
    std::printf("%d players on %d nodes, connected %zu, queueing at %.0f a second\n", options.players, kNodes,
                connectedBefore, options.rate);
    std::printf(
        "| players | pairs | pairs formed/s | queue to room p50 | p99 | max | moved to host's node | Redis "
        "commands/s |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    std::printf("| %d | %zu | %.0f | %.0f ms | %.0f ms | %.0f ms | %zu | %.0f |\n", options.players, pairs,
                span > 0 ? double(pairs) / span : 0.0, 1000 * Percentile(waits, 0.5),
                1000 * Percentile(waits, 0.99), 1000 * Percentile(waits, 1.0), moved,
                double(commands) / (end - start));
    std::printf("hosts %zu, rooms not of two %zu, players not in a room %zu\n", hosts1, oddRooms,
                all.size() - waits.size());
    for (const auto& [why, n] : failures) std::printf("  %zu: %s\n", n, why.c_str());
    // What the nodes said about the directory, when something failed.
    if (!failures.empty())
        for (int i = 0; i < kNodes; ++i) {
            std::istringstream log(nodes[size_t(i)]->Log());
            for (std::string line; std::getline(log, line);)
                if (line.find("directory") != std::string::npos || line.find("refused") != std::string::npos)
                    std::printf("  node %d: %s\n", i, line.c_str());
        }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    // An odd player out is no fault; a room of one or three, or a failure, is.
    const bool sound = oddRooms == 0 && all.size() - waits.size() <= 1 && hosts1 == pairs;
    return sound ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const char* full = std::getenv("TACOGOL_BENCH_FULL"); full && std::string(full) == "1") {
        options.players = 10000;
        options.rate = 2000.0;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--players") options.players = std::max(2, std::atoi(argv[i + 1]));
        if (flag == "--rate") options.rate = std::max(1.0, std::atof(argv[i + 1]));
    }
    return Run(options);
}

// Four nodes of the room service and one Redis on this machine under the load of a busy lobby:
// 10,000 ENet peers in 5,000 rooms of two. Every room is created through one node and its guest
// asks for it through another, so the guest is sent to the room's node and moves there with its
// signed token. Then every member sends numbered reliable calls at a steady rate, and the benchmark
// checks that each member got every call of its room once, both members in the same order, each
// sender's in the order sent. Meanwhile a prober creates rooms on one node and times how long until a
// lobby client of each other node sees them in its pushed list. It reports peers and rooms per node,
// Redis's commands per second (INFO stats), and each node's CPU and memory (/proc).
//
//   ./build-x/bench/directory/bench_nodes_load [--rooms N] [--rate CALLS_PER_S] [--seconds S]
//
// A program, not a test: it runs for a minute or two and prints its figures.
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
using Clock = std::chrono::steady_clock;

// Monotonic seconds from an arbitrary start, so only differences mean anything. The fields below
// that hold such times use 0.0 for "not set yet".
double Seconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The guests' choice of a first node takes a remainder by kNodes - 1, so this must stay at 2 or
// more.
constexpr int kNodes = 4;
// One client host holds at most this many players (ENet: 4095 peers a host, and a moving guest uses
// a second peer for a moment).
constexpr int kPlayersPerHost = 2000;

// Filled by main before any thread starts and read by the client hosts through a reference. The
// rate must be above zero, since the sending schedule divides by it.
struct Options {
    int rooms = 5000;
    double rate = 1.0;      // calls a second each member sends
    double seconds = 30.0;  // of steady calls
};

// ---- the machine, from /proc

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// CPU seconds a process has used (user and system).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in brackets and may itself hold spaces or brackets,
    // so the fields are counted from the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    // Skipping ") " leaves the text starting at field 3, the state, which is why the loop counts
    // from 3. Fields 14 and 15 are user and system time in clock ticks.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    // Ticks to seconds: 250 ticks at 100 a second are 2.5 s. An unreadable file has already
    // returned 0.0.
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// A "VmRSS"-like line of /proc/PID/status, in MB.
double MemoryMb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // The colon keeps a longer key with the same beginning from matching. The value is in kB
        // and stod stops at the unit, so "20480 kB" gives 20.0.
        if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// ---- Redis, seen from outside

struct RedisWatch {
    std::unique_ptr<directory::RedisConnection> admin;

    explicit RedisWatch(uint16_t port) {
        std::string error;
        admin = directory::RedisConnection::Connect("127.0.0.1", port, 2.0, "", error);
    }
    // Reads the number after "key:" in one section of INFO. A missing reply or key gives 0, which
    // a caller cannot tell from a real zero.
    int64_t Info(const std::string& section, const std::string& key) {
        auto reply = admin->Command({"INFO", section});
        const std::string field = key + ":";
        const size_t at = reply ? reply->text.find(field) : std::string::npos;
        return at == std::string::npos ? 0 : std::stoll(reply->text.substr(at + field.size()));
    }
    // A running total since Redis started, so callers subtract two readings. The watcher's own
    // commands are part of it.
    int64_t Commands() { return Info("stats", "total_commands_processed"); }
    // Rooms each node holds in the directory, by the address it advertises.
    std::map<std::string, int64_t> RoomsByAddress() {
        // Goes from the set of node ids to two keys per id, its address and the set of its rooms,
        // whose size is the count. An id with either reply missing is left out.
        std::map<std::string, int64_t> out;
        auto nodes = admin->Command({"SMEMBERS", "tacogol:nodes"});
        if (!nodes) return out;
        for (const auto& id : nodes->elements) {
            auto address = admin->Command({"GET", "tacogol:node:" + id.text});
            auto rooms = admin->Command({"SCARD", "tacogol:noderooms:" + id.text});
            if (address && rooms) out[address->text] = rooms->integer;
        }
        return out;
    }
};

// ---- the players

enum class Stage : uint8_t { Waiting, Connecting, Greeting, Ready, Asking, InRoom, Failed };

// Belongs to one ClientHost's thread once that starts. The atomic fields are those the main thread
// polls meanwhile to follow progress.
struct Player {
    int index = 0;
    bool creator = false;
    std::string room;
    int firstNode = 0;
    std::atomic<int> node{-1};  // the node it is connected to now
    ENetPeer* peer = nullptr;
    std::atomic<Stage> stage{Stage::Waiting};
    std::string userId;
    std::string token;
    // True from the moment a guest is sent elsewhere until it is in the room. It makes the next
    // Welcome lead straight to a new join request.
    bool moving = false;
    bool asked = false;  // a guest whose join is under way
    bool identityKept = true;
    int moves = 0;
    int32_t number = 0;
    std::atomic<int32_t> sent{0};
    // Follows the size of `received`, so the main thread can wait for deliveries without touching
    // a vector that another thread is growing.
    std::atomic<int32_t> receivedCount{0};
    // Kept in order of arrival. After the threads have ended the two members' lists are compared
    // whole, which is the test for one common order.
    std::vector<std::pair<int32_t, int32_t>> received;  // (sender's member number, its sequence)
    double nextCall = 0.0;
    double lastSent = 0.0;
    double retryAt = 0.0;
    int retries = 0;
    std::string goodbye;  // the reason the service gave for closing the connection
    std::string failure;
};

// Set by the main thread and read by the client hosts. The values must keep rising, because guests
// may ask from kJoin onwards. During kDrain no new calls are sent, but pings and receiving go on.
enum Phase : int { kConnect = 0, kJoin = 1, kTraffic = 2, kDrain = 3, kStop = 4 };

// One ENet host carrying up to kPlayersPerHost players, on a thread of its own.
class ClientHost {
  public:
    // The ports, phase and options are held by reference and must outlive this object. The thread
    // is started last, in the body, when the ENet host exists and the members declared after
    // thread_ are initialised too.
    ClientHost(std::vector<Player*> players, const std::vector<uint16_t>& ports,
               const std::atomic<int>& phase, const Options& options)
        : players_(std::move(players)), ports_(ports), phase_(phase), options_(options) {
        host_ = bench::OpenClientHost();
        thread_ = std::thread([this] { Run(); });
    }
    // The thread ends only at kStop, so the phase must have been set before this runs or the join
    // waits forever. Closing comes after the join because an ENet host may be used by one thread
    // at a time.
    ~ClientHost() {
        if (thread_.joinable()) thread_.join();
        bench::CloseClientHost(host_, players_);
    }
    void Join() { thread_.join(); }

  private:
    void Send(Player& p, std::span<const uint8_t> bytes) {
        bench::SendReliable(p.peer, bytes);
        // Act measures silence from this time, so whatever is sent puts off the next ping.
        p.lastSent = Seconds();
    }
    void Dial(Player& p, int node) {
        p.peer = bench::ConnectLoopback(host_, ports_[size_t(node)]);
        if (!p.peer) return Fail(p, "no ENet peer left on the client host");
        // Events carry only the peer, so this pointer is how Handle finds the player. The Player
        // must therefore stay at its address while the peer lives.
        p.peer->data = &p;
        p.node = node;
        p.stage = Stage::Connecting;
        // Given back by the CONNECT event, or by DISCONNECT if the attempt fails, so that Act can
        // start the next player.
        ++dialling_;
    }
    void Fail(Player& p, std::string why) {
        // The first reason is kept. For example, a refusal followed by a lost connection is still
        // reported as the refusal.
        if (p.stage == Stage::Failed) return;
        // A guest that fails while joining must give its place back, or the limit on joins would
        // shrink with each failure until no guest could ask.
        Joined(p);
        p.failure = std::move(why);
        p.stage = Stage::Failed;
    }
    void Ask(Player& p) {
        fbb_.Clear();
        if (p.creator) {
            Send(p, net::Seal(fbb_, wire::CreateCreateRoomDirect(fbb_, p.room.c_str())));
        } else {
            Send(p, net::Seal(fbb_, wire::CreateJoinRoomDirect(fbb_, p.room.c_str())));
        }
        // A moving guest still holds the place it took on its first node. One that asks node 2, is
        // sent to node 1 and asks again there counts once: joining_ rises to 1 at the first
        // request and falls at RoomJoined.
        if (!p.creator && !p.moving) {
            ++joining_;
            p.asked = true;
        }
        p.stage = Stage::Asking;
    }
    // A guest's join has ended: in the room, refused, or to be asked again.
    void Joined(Player& p) {
        // `asked` lets the place be given back just once, so a connection lost after RoomJoined
        // does not lower the count a second time.
        if (!p.creator && p.asked) --joining_;
        p.asked = false;
    }

    // Moves the player's stage on by the kind of message received. It runs on the host's thread,
    // so the plain counters and the shared builder need no lock.
    void OnMessage(Player& p, std::span<const uint8_t> bytes) {
        const wire::Envelope* e = net::DecodeEnvelope(bytes);
        if (!e) return Fail(p, "a message failed verification");
        if (const auto* w = e->message_as_Welcome()) {
            const std::string id(net::View(w->user_id()));
            // On the second node the player greets with the token from the first, so the user id
            // should come back the same. A different one is recorded here and counted in the final
            // report.
            if (p.moving && id != p.userId) p.identityKept = false;
            p.userId = id;
            p.token = net::View(w->session_token());
            p.stage = Stage::Ready;
            if (p.moving) Ask(p);  // arrived on the room's node
        } else if (const auto* j = e->message_as_RoomJoined()) {
            Joined(p);
            p.number = j->my_number();
            p.moving = false;
            p.stage = Stage::InRoom;
        } else if (const auto* elsewhere = e->message_as_RoomElsewhere()) {
            const int node = NodeOfAddress(std::string(net::View(elsewhere->address())), ports_);
            // Being sent to the node it is already on would only repeat the same answer, so that
            // counts as a failure like an address that is not in the list.
            if (node < 0 || node == p.node) return Fail(p, "sent to an unknown node");
            // The old peer must lose its player before it disconnects. Its DISCONNECT event
            // arrives later, and with the pointer still set it would clear the new peer and fail
            // the player.
            p.peer->data = nullptr;
            enet_peer_disconnect(p.peer, net::kLeaveCode);
            p.moving = true;
            ++p.moves;
            Dial(p, node);
        } else if (const auto* r = e->message_as_Refusal()) {
            // The count rises only for this kind of refusal. The first 49 lead to another try at
            // least 0.2 s later, so a guest keeps asking for about 10 s, and the 50th is a
            // failure. A moving guest is not retried, since it was sent to the node said to hold
            // the room.
            if (r->op() == wire::Op::JoinRoom && r->reason() == wire::Reason::NoSuchRoom && !p.moving &&
                ++p.retries < 50) {
                // This node has not heard of the room yet: ask again in a moment.
                Joined(p);
                p.stage = Stage::Ready;
                p.retryAt = Seconds() + 0.2;
                return;
            }
            Fail(p, std::string("refused ") + wire::EnumNameOp(r->op()) + ": " +
                        wire::EnumNameReason(r->reason()));
        } else if (const auto* g = e->message_as_Goodbye()) {
            // Only remembered here. The DISCONNECT that follows uses it to tell a closing by the
            // service from a lost connection.
            p.goodbye = wire::EnumNameReason(g->reason());
        } else if (const auto* c = e->message_as_Call()) {
            // Calls are sent with exactly one argument, the sender's sequence number, so any other
            // count means the content did not survive the trip.
            if (net::ReadArgs(c->args_type(), c->args(), args_) != net::ArgsResult::Ok || args_.size() != 1)
                return Fail(p, "a call came back changed");
            p.received.emplace_back(c->sender(), std::get<int32_t>(args_[0]));
            ++p.receivedCount;
        }
    }

    void Handle(const ENetEvent& e) {
        Player* p = static_cast<Player*>(e.peer->data);
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // A peer without a player has already been given up, so there is nobody to greet
                // for.
                if (!p) return;
                --dialling_;
                fbb_.Clear();
                // The token is empty on the first connection and holds the one from the last
                // Welcome when a guest moves, which is what carries its identity across.
                Send(*p, net::Seal(fbb_, wire::CreateHelloDirect(fbb_, "2",
                                                                 ("p" + std::to_string(p->index)).c_str(),
                                                                 p->token.c_str())));
                p->stage = Stage::Greeting;
                return;
            case ENET_EVENT_TYPE_RECEIVE:
                if (p) OnMessage(*p, {e.packet->data, e.packet->dataLength});
                // A received packet belongs to the receiver, so it is destroyed even when no
                // player is attached to the peer.
                enet_packet_destroy(e.packet);
                return;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (!p) return;  // a guest's first node, left on purpose
                // ENet reports a failed attempt as a disconnect too. In that case CONNECT never
                // came and the dialling place is still taken.
                if (p->stage == Stage::Connecting) --dialling_;
                // Cleared first, so neither the pings in Act nor the closing of the host touches a
                // peer that ENet may use again.
                p->peer = nullptr;
                Fail(*p, p->goodbye.empty() ? "connection lost" : "closed by the service: " + p->goodbye);
                return;
            case ENET_EVENT_TYPE_NONE:
                return;
        }
    }

    // One pass over the players after each round of events, starting whatever is due. At most one
    // call per player goes out in a pass.
    void Act(double now) {
        // Read once, so the whole pass works with the same phase even if the main thread changes
        // it meanwhile.
        const int phase = phase_.load();
        for (Player* pp : players_) {
            Player& p = *pp;
            switch (p.stage.load()) {
                case Stage::Waiting:
                    // A Dial raises dialling_ at once, so one pass starts at most kAtOnce
                    // connections and the remaining players wait for later passes.
                    if (dialling_ < kAtOnce) Dial(p, p.firstNode);
                    break;
                // Creators ask as soon as they are welcomed, whatever the phase. Guests hold back
                // until kJoin, which the main thread sets after waiting for the rooms to be made.
                case Stage::Ready:
                    // Guests come in waves, as many at once as connect at once.
                    if (p.creator || (phase >= kJoin && now >= p.retryAt && joining_ < kAtOnce)) Ask(p);
                    break;
                case Stage::InRoom:
                    if (phase == kTraffic && now >= p.nextCall) {
                        // Taken only at the first call, which goes out at once. The offset spreads
                        // the later ones over a period: at 1 call a second, player 250 gets 0.5 s
                        // and sends its second call 1.5 s after the first.
                        if (p.nextCall == 0.0) p.nextCall = now + (p.index % 100) / (100.0 * options_.rate);
                        // The number of calls sent so far is the sequence number, so it runs 0, 1,
                        // 2 and so on. The final check expects it to start at 0.
                        const net::NetValue args[] = {int32_t(p.sent.load())};
                        fbb_.Clear();
                        // FlatBuffers cannot build one object inside another, so the arguments
                        // must be finished before the Call table is begun.
                        const net::ArgOffsets a = net::WriteArgs(fbb_, args);
                        Send(p, net::Seal(fbb_, wire::CreateCall(fbb_, 1, fbb_.CreateString("SetColorPl2RPC"),
                                                                 a.types, a.values)));
                        ++p.sent;
                        // Adds to the planned time, not to the present one, so a late pass does
                        // not lower the rate. A player that is behind catches up by one call a
                        // pass.
                        p.nextCall += 1.0 / options_.rate;
                    }
                    break;
                default:
                    break;
            }
            // The service closes a connection silent for 30 s.
            if (p.peer && p.stage != Stage::Connecting && now - p.lastSent > 5.0) {
                // Needed in rooms too when the rate is low: at 0.1 calls a second the calls are 10
                // s apart, and a ping fills the gap after 5 s.
                fbb_.Clear();
                Send(p, net::Seal(fbb_, wire::CreatePing(fbb_)));
            }
        }
    }

    void Run() {
        while (phase_.load() != kStop) {
            ENetEvent e;
            // Waits at most 1 ms, so Act runs often even when nothing arrives. The inner loop then
            // takes the events already queued without waiting again.
            int r = enet_host_service(host_, &e, 1);
            while (r > 0) {
                Handle(e);
                r = enet_host_check_events(host_, &e);
            }
            Act(Seconds());
            // Sends what Handle and Act have queued now, not at the next service call.
            enet_host_flush(host_);
        }
    }

    std::vector<Player*> players_;
    const std::vector<uint16_t>& ports_;
    const std::atomic<int>& phase_;
    const Options& options_;
    ENetHost* host_ = nullptr;
    std::thread thread_;
    flatbuffers::FlatBufferBuilder fbb_;
    std::vector<net::NetValue> args_;
    // Both counters are touched only by this host's thread after construction, so they are plain
    // integers.
    int dialling_ = 0;
    int joining_ = 0;
    // Connections being made, and guests joining (moving included), at once on one client host.
    static constexpr int kAtOnce = 64;
};

// ---- the lobby's delay across nodes

// One creator and one lobby watcher on every node, on the main thread's own ENet host. Sample k makes
// the room "probe-k" through node k % 4 and times until each watcher's pushed list holds it, then
// leaves it and waits until it is gone from every list.
class Prober {
  public:
    explicit Prober(const std::vector<uint16_t>& ports) {
        host_ = enet_host_create(nullptr, 2 * kNodes, net::kChannelCount, 0, 0);
        host_->maximumPacketSize = 1 << 20;
        // Peers 0 to 3 are the creators and 4 to 7 the watchers, with peer i on node i % 4. Peer
        // 6, for example, watches node 2.
        for (int i = 0; i < 2 * kNodes; ++i) {
            peers_[i] = bench::ConnectLoopback(host_, ports[size_t(i % kNodes)]);
            // The index itself is stored in the pointer, not an address. Until turns it back into
            // the number.
            peers_[i]->data = reinterpret_cast<void*>(uintptr_t(i));
        }
    }
    ~Prober() {
        for (ENetPeer* p : peers_) enet_peer_disconnect_now(p, net::kLeaveCode);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }

    // Connects, greets and puts the watchers in their lobbies.
    bool Start() {
        // First all eight connections must be welcomed, then the four watchers must be in their
        // lobbies. OnMessage sends the lobby requests as the watchers' welcomes arrive.
        return Until([&] { return welcomed_ == 2 * kNodes; }, 10.0) &&
               Until([&] { return lobbies_ == kNodes; }, 5.0);
    }

    // One sample: true when every watcher saw the room come and go.
    bool Sample(int k) {
        const int node = k % kNodes;
        const std::string name = "probe-" + std::to_string(k);
        // The name is new for every sample, so a late list that still holds an earlier probe
        // cannot be taken for this one.
        probe_ = name;
        // For each watcher 0.0 means not listed, 1.0 means waiting for a list without the room,
        // and any other value is the time it was first seen.
        for (int w = 0; w < kNodes; ++w) seenAt_[w] = 0.0;
        fbb_.Clear();
        // Taken before the request is built, so the delay covers the creator's request, the work
        // of the nodes and the push to the watcher.
        const double start = Seconds();
        Send(node, net::Seal(fbb_, wire::CreateCreateRoomDirect(fbb_, name.c_str())));
        const bool seen = Until(
            [&] { return std::all_of(seenAt_, seenAt_ + kNodes, [](double t) { return t > 0.0; }); }, 5.0);
        for (int w = 0; w < kNodes; ++w) {
            // A watcher that timed out adds no figure, and the sample counts as incomplete
            // instead. For k = 5 the room is on node 1, so watcher 1 goes to sameNode and the
            // other three to otherNodes.
            if (seenAt_[w] > 0.0) (w == node ? sameNode : otherNodes).push_back(seenAt_[w] - start);
        }
        fbb_.Clear();
        Send(node, net::Seal(fbb_, wire::CreateLeaveRoom(fbb_)));
        for (int w = 0; w < kNodes; ++w) seenAt_[w] = 1.0;  // now: listed until a list without it
        const bool gone = Until(
            [&] { return std::all_of(seenAt_, seenAt_ + kNodes, [](double t) { return t == 0.0; }); }, 10.0);
        return seen && gone;
    }

    // Keeps the prober's connections served while the benchmark waits for something else.
    void Idle(double seconds) {
        // The condition is never true, so this runs for the full time, receiving and pinging as it
        // goes.
        Until([] { return false; }, seconds);
    }

    std::vector<double> otherNodes;  // seconds, watchers of the other nodes
    std::vector<double> sameNode;    // seconds, the watcher of the room's own node

  private:
    void Send(int peer, std::span<const uint8_t> bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peers_[peer], net::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
        lastSent_[peer] = Seconds();
    }
    void OnMessage(int i, std::span<const uint8_t> bytes) {
        const wire::Envelope* e = net::DecodeEnvelope(bytes);
        if (!e) return;
        if (e->message_as_Welcome()) {
            ++welcomed_;
            // Only the watchers enter a lobby. A creator stays connected and waits for its turn in
            // Sample.
            if (i >= kNodes) {
                fbb_.Clear();
                Send(i, net::Seal(fbb_, wire::CreateJoinLobby(fbb_)));
            }
        } else if (e->message_as_LobbyJoined()) {
            ++lobbies_;
        } else if (const auto* list = e->message_as_RoomList(); list && i >= kNodes && !probe_.empty()) {
            // A list with no rooms at all leaves this false, so an empty list also shows that the
            // probe is gone.
            bool listed = false;
            if (list->rooms()) {
                for (const wire::RoomInfo* r : *list->rooms())
                    listed = listed || net::View(r->name()) == probe_;
            }
            double& at = seenAt_[i - kNodes];
            // Only the first list holding the room sets the time. Later lists find a value other
            // than 0.0 and leave it alone.
            if (listed && at == 0.0) at = Seconds();
            if (!listed && at == 1.0) at = 0.0;
        }
    }
    template <class Done>
    bool Until(Done&& done, double seconds) {
        // The condition is tested after each round of events, so it sees what that round brought.
        // False means the time ran out.
        const double end = Seconds() + seconds;
        while (Seconds() < end) {
            ENetEvent e;
            int r = enet_host_service(host_, &e, 1);
            while (r > 0) {
                const int i = int(reinterpret_cast<uintptr_t>(e.peer->data));
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    fbb_.Clear();
                    Send(i, net::Seal(fbb_, wire::CreateHelloDirect(fbb_, "2", "probe", "")));
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    OnMessage(i, {e.packet->data, e.packet->dataLength});
                    enet_packet_destroy(e.packet);
                }
                r = enet_host_check_events(host_, &e);
            }
            for (int i = 0; i < 2 * kNodes; ++i) {
                // The times of sending start at 0.0, which would look like a long silence, so no
                // ping goes out before the first welcome.
                if (Seconds() - lastSent_[i] > 5.0 && welcomed_ > 0) {
                    fbb_.Clear();
                    Send(i, net::Seal(fbb_, wire::CreatePing(fbb_)));
                }
            }
            enet_host_flush(host_);
            if (done()) return true;
        }
        return false;
    }

    ENetHost* host_;
    ENetPeer* peers_[2 * kNodes] = {};
    double lastSent_[2 * kNodes] = {};
    double seenAt_[kNodes] = {};
    int welcomed_ = 0;
    int lobbies_ = 0;
    std::string probe_;
    flatbuffers::FlatBufferBuilder fbb_;
};

// Polls a condition about the players while serving the prober. Its host is driven only inside its
// own calls, so a plain sleep here would leave those connections silent. The condition gets one
// last test after the deadline.
template <class Done>
bool WaitFor(Done&& done, double seconds, Prober& prober) {
    const double end = Seconds() + seconds;
    while (Seconds() < end) {
        if (done()) return true;
        prober.Idle(0.02);
    }
    return done();
}

int Run(const Options& options) {
    net::EnsureEnet();
    std::printf("load average at start: %s (%ld cores)\n", LoadAverage().c_str(),
                ::sysconf(_SC_NPROCESSORS_ONLN));
    directory::test::RedisProcess redis;
    if (redis.port() == 0 || !redis.Answers()) {
        std::fprintf(stderr, "redis-server did not start\n");
        return 1;
    }
    RedisWatch watch(redis.port());
    // Asked of Redis itself, so that its CPU time and memory can be read from /proc.
    const pid_t redisPid = pid_t(watch.Info("server", "process_id"));

    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/tg-nodes-load-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string keyFile = dir + "/session.key";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first node starts. All nodes get the same file, so a token signed by one can be checked by
    // another.
    std::ofstream(keyFile) << "the session key these benchmark nodes share\n";
    // At the default size a node carries about 10,000 / 4 = 2,500 players. The limit does not grow
    // with --rooms, and a node's share is about half the number of rooms.
    const int perNodePeers = 4000;
    // The extra 64 cover the remainder of the division and the prober's rooms: 5000 / 4 + 64 =
    // 1314.
    const int perNodeRooms = options.rooms / kNodes + 64;
    std::vector<std::unique_ptr<net::test::ServerProcess>> nodes;
    std::vector<uint16_t> ports;
    for (int i = 0; i < kNodes; ++i) {
        // The arguments are built once the port is known, because the node advertises it. Guests
        // are later sent to that address, and NodeOfAddress finds it in `ports`.
        nodes.push_back(std::make_unique<net::test::ServerProcess>([&](uint16_t port) {
            std::vector<std::string> args{
                "--max-peers",        std::to_string(perNodePeers),
                "--max-rooms",        std::to_string(perNodeRooms),
                "--directory",        "redis://127.0.0.1:" + std::to_string(redis.port()),
                "--advertise",        "127.0.0.1:" + std::to_string(port),
                "--session-key-file", keyFile};
            // Every player of the benchmark connects from this one machine.
            args.insert(args.end(), {"--max-peers-per-address", std::to_string(perNodePeers)});
            return args;
        }));
        if (!nodes.back()->running()) {
            std::fprintf(stderr, "node %d did not start:\n%s\n", i, nodes.back()->Log().c_str());
            return 1;
        }
        ports.push_back(nodes.back()->port());
    }

    // Room r is made through node r % 4 and asked for through each of the other three in turn.
    const int players = 2 * options.rooms;
    // Each player is allocated on its own because it holds atomics, which cannot be moved, and
    // because ENet peers keep its address.
    std::vector<std::unique_ptr<Player>> all;
    for (int i = 0; i < players; ++i) {
        auto p = std::make_unique<Player>();
        // Players 2r and 2r + 1 share room r, the even one creating it. The partner of player i is
        // therefore i ^ 1, which the checks below use.
        const int r = i / 2;
        p->index = i;
        p->creator = i % 2 == 0;
        p->room = "sala-" + std::to_string(r);
        const int home = r % kNodes;
        // The added part is 1 to 3, so a guest never starts on the room's own node. With home 1,
        // room 1 gives node 2, room 5 gives node 3 and room 9 gives node 0.
        p->firstNode = p->creator ? home : (home + 1 + (r / kNodes) % (kNodes - 1)) % kNodes;
        all.push_back(std::move(p));
    }
    auto count = [&](auto&& pred) {
        return size_t(std::count_if(all.begin(), all.end(), [&](const auto& p) { return pred(*p); }));
    };
    auto failed = [&] { return count([](const Player& p) { return p.stage == Stage::Failed; }); };

    Prober prober(ports);
    if (!prober.Start()) {
        std::fprintf(stderr, "the lobby watchers did not get in\n");
        return 1;
    }
    // The first readings are taken after the nodes have started and the prober is in, so neither
    // counts towards the setup figures.
    std::vector<double> cpu0(kNodes);
    for (int i = 0; i < kNodes; ++i) cpu0[size_t(i)] = CpuSeconds(nodes[size_t(i)]->pid());
    int64_t commands0 = watch.Commands();
    double t0 = Seconds();

    // Declared before the hosts, which keep a reference to it and must be destroyed first.
    std::atomic<int> phase{kConnect};
    std::vector<std::unique_ptr<ClientHost>> hosts;
    // Cuts the players into runs of at most 2000, which makes 5 hosts and threads for 10,000
    // players.
    for (int first = 0; first < players; first += kPlayersPerHost) {
        std::vector<Player*> mine;
        for (int i = first; i < std::min(players, first + kPlayersPerHost); ++i)
            mine.push_back(all[size_t(i)].get());
        hosts.push_back(std::make_unique<ClientHost>(std::move(mine), ports, phase, options));
    }
    // "Connected" relies on the order of Stage: Ready, Asking and InRoom come after the greeting,
    // and Failed, the last, is taken out.
    auto report = [&](const char* what) {
        std::printf(
            "%s: %zu connected, %zu in rooms, %zu failed (%.1f s)\n", what,
            count([](const Player& p) { return p.stage >= Stage::Ready && p.stage != Stage::Failed; }),
            count([](const Player& p) { return p.stage == Stage::InRoom; }), failed(), Seconds() - t0);
        std::fflush(stdout);
    };
    const bool hosted = WaitFor(
        [&] {
            // Failed players count as settled, so a single failure does not hold this up for the
            // full 180 s.
            return count([](const Player& p) {
                       return p.creator ? p.stage == Stage::InRoom : p.stage == Stage::Ready;
                   }) + failed() ==
                   size_t(players);
        },
        180, prober);
    report("rooms created, guests connected");
    phase = kJoin;
    // If the first wait ran out, the second is skipped and the result is already a miss, but the
    // phases still go on so that figures are printed.
    const bool joined =
        hosted && WaitFor(
                      [&] {
                          return count([](const Player& p) { return p.stage == Stage::InRoom; }) + failed() ==
                                 size_t(players);
                      },
                      180, prober);
    report("guests joined");
    const double setupSeconds = Seconds() - t0;
    const int64_t setupCommands = watch.Commands() - commands0;
    std::vector<double> setupCpu(kNodes);
    for (int i = 0; i < kNodes; ++i)
        setupCpu[size_t(i)] = CpuSeconds(nodes[size_t(i)]->pid()) - cpu0[size_t(i)];

    std::map<std::string, int64_t> directoryRooms = watch.RoomsByAddress();
    std::printf("\nsetup: %.1f s for %d peers in %d rooms; Redis %.0f commands/s over it\n", setupSeconds,
                players, options.rooms, double(setupCommands) / setupSeconds);
    std::printf("%-6s %-16s %7s %7s %12s %10s\n", "node", "address", "peers", "rooms", "setup cpu %",
                "moved in");
    for (int i = 0; i < kNodes; ++i) {
        const size_t peers = count([&](const Player& p) { return p.node == i && p.stage == Stage::InRoom; });
        // A guest's node is the one it dialled last, so one that has moved is counted where it
        // arrived.
        const size_t movedIn = count([&](const Player& p) { return p.node == i && p.moves > 0; });
        // Must be spelled exactly as the node advertises it, since it is the key into the
        // directory's counts. An address missing there shows 0 rooms.
        const std::string address = "127.0.0.1:" + std::to_string(ports[size_t(i)]);
        std::printf("%-6d %-16s %7zu %7lld %12.0f %10zu\n", i, address.c_str(), peers,
                    (long long)directoryRooms[address], 100.0 * setupCpu[size_t(i)] / setupSeconds, movedIn);
    }

    // Steady calls, and the lobby probes meanwhile.
    for (int i = 0; i < kNodes; ++i) cpu0[size_t(i)] = CpuSeconds(nodes[size_t(i)]->pid());
    const double redisCpu0 = CpuSeconds(redisPid);
    commands0 = watch.Commands();
    phase = kTraffic;
    t0 = Seconds();
    int samples = 0, badSamples = 0;
    std::vector<int64_t> instantaneous;
    double nextInfo = t0 + 1.0;
    // A sample can take up to 15 s when lists fail to come, so the loop may overrun. The rates are
    // therefore divided by the time measured below, not by the option.
    while (Seconds() - t0 < options.seconds) {
        if (!prober.Sample(samples++)) ++badSamples;
        // Read between samples, at most once a pass, so the readings are about a second apart
        // while the samples are short.
        if (Seconds() >= nextInfo) {
            instantaneous.push_back(watch.Info("stats", "instantaneous_ops_per_sec"));
            nextInfo += 1.0;
        }
        prober.Idle(0.02);
    }
    const double trafficSeconds = Seconds() - t0;
    const int64_t trafficCommands = watch.Commands() - commands0;
    std::vector<double> cpu(kNodes), rss(kNodes), hwm(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const pid_t pid = nodes[size_t(i)]->pid();
        cpu[size_t(i)] = CpuSeconds(pid) - cpu0[size_t(i)];
        rss[size_t(i)] = MemoryMb(pid, "VmRSS");
        hwm[size_t(i)] = MemoryMb(pid, "VmHWM");
    }
    const double redisCpu = CpuSeconds(redisPid) - redisCpu0;
    const std::string loadDuring = LoadAverage();
    // Set after the readings above, so waiting for the last deliveries does not dilute the rates.
    phase = kDrain;

    // Every call reaches both members of its room.
    auto expected = [&](size_t i) { return all[i ^ 1]->sent.load() + all[i]->sent.load(); };
    WaitFor(
        [&] {
            for (size_t i = 0; i < all.size(); ++i) {
                // Players no longer in a room are passed over, as their missing calls would only
                // use up the 30 s.
                if (all[i]->stage == Stage::InRoom && all[i]->receivedCount.load() < expected(i))
                    return false;
            }
            return true;
        },
        30, prober);
    // After the joins no other thread touches the players, so their plain fields can be read and
    // the sent counts are final.
    phase = kStop;
    for (auto& h : hosts) h->Join();

    int64_t sentTotal = 0, lost = 0, extra = 0, reordered = 0, identityChanged = 0, moved = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const Player& p = *all[i];
        sentTotal += p.sent;
        moved += p.moves > 0;
        identityChanged += !p.identityKept;
        const int64_t want = expected(i), got = int64_t(p.received.size());
        // These two compare only numbers of calls. One call lost and another doubled would cancel
        // out here, but the sequence check below catches that.
        lost += std::max<int64_t>(0, want - got);
        extra += std::max<int64_t>(0, got - want);
        // Each sender's calls in the order sent, and the same order for both members.
        int32_t next[3] = {0, 0, 0};
        for (auto [sender, seq] : p.received) {
            // The sender's number is tested first because it indexes `next`, whose slot 0 is
            // unused. A gap and a repeat both fail: after 0, 1 the next must be 2. The member is
            // counted once and its check ends there.
            if (sender < 1 || sender > 2 || seq != next[sender]) {
                ++reordered;
                break;
            }
            ++next[sender];
        }
        // Done once a room, from the even player. It finds members who each got both senders'
        // calls in order but mixed them differently.
        if (i % 2 == 0 && p.received != all[i + 1]->received) ++reordered;
    }
    std::map<std::string, size_t> failures;
    for (const auto& p : all) {
        if (p->stage == Stage::Failed) ++failures[p->failure];
    }

    std::printf("\nsteady calls: %.1f s at %.1f calls/s per member; load average %s\n", trafficSeconds,
                options.rate, loadDuring.c_str());
    std::printf(
        "calls sent %lld, deliveries expected %lld: lost %lld, extra %lld, members with calls out of "
        "order %lld\n",
        (long long)sentTotal, (long long)(2 * sentTotal), (long long)lost, (long long)extra,
        (long long)reordered);
    std::printf("guests moved to their room's node: %lld, identity changed by the move: %lld\n",
                (long long)moved, (long long)identityChanged);
    for (const auto& [why, n] : failures) std::printf("failed: %zu players: %s\n", n, why.c_str());
    // The CPU figure is a share of one core: 15 CPU seconds over 30 s is 50 %, and a process with
    // several threads can pass 100.
    std::printf("%-6s %8s %10s %10s\n", "node", "cpu %", "rss MB", "peak MB");
    for (int i = 0; i < kNodes; ++i) {
        std::printf("%-6d %8.0f %10.1f %10.1f\n", i, 100.0 * cpu[size_t(i)] / trafficSeconds, rss[size_t(i)],
                    hwm[size_t(i)]);
    }
    std::printf(
        "redis: %.0f commands/s (total_commands_processed), instantaneous_ops_per_sec median %.0f, "
        "cpu %.0f %%, rss %.1f MB\n",
        double(trafficCommands) / trafficSeconds,
        Percentile(std::vector<double>(instantaneous.begin(), instantaneous.end()), 0.5),
        100.0 * redisCpu / trafficSeconds, MemoryMb(redisPid, "VmRSS"));
    // The samples are in seconds, hence the factor of 1000. A percentile of 1.0 picks the last
    // sorted value, the maximum.
    std::printf(
        "lobby update delay, room made on one node until a lobby client of another sees it: "
        "%zu samples, median %.1f ms, p99 %.1f ms, max %.1f ms (same node: median %.1f ms); "
        "%d of %d probes incomplete\n",
        prober.otherNodes.size(), 1000 * Percentile(prober.otherNodes, 0.5),
        1000 * Percentile(prober.otherNodes, 0.99), 1000 * Percentile(prober.otherNodes, 1.0),
        1000 * Percentile(prober.sameNode, 0.5), badSamples, samples);
    // Looked at again after the traffic, so a player that got in but lost its connection later
    // also makes this false.
    const bool held = joined && failed() == 0 &&
                      count([](const Player& p) { return p.stage == Stage::InRoom; }) == size_t(players);
    std::printf(
        "\n%s: %d peers in %d rooms %s, %s\n",
        held && lost == 0 && reordered == 0 ? "goal met" : "goal missed", players, options.rooms,
        held ? "held" : "not all held",
        lost == 0 && reordered == 0 && extra == 0 ? "no call lost or reordered" : "calls lost or reordered");
    // What the nodes said about connections they closed or lost and requests they refused.
    for (int i = 0; i < kNodes; ++i) {
        std::istringstream log(nodes[size_t(i)]->Log());
        std::map<std::string, size_t> said;
        for (std::string line; std::getline(log, line);) {
            if (line.find(" timed out") != std::string::npos) ++said["timed out"];
            if (line.ends_with(": lost")) ++said["lost"];
            if (line.find("directory: ") != std::string::npos)
                std::printf("node %d log: %s\n", i, line.c_str());
            // Groups refusals by the word after "refused" and the last word of the line, dropping
            // what lies between. A line with "refused A b c D" is counted under "refused A D".
            if (const size_t at = line.find("refused "); at != std::string::npos)
                ++said[line.substr(at, line.find(' ', at + 8) - at) + " " + line.substr(line.rfind(' ') + 1)];
        }
        for (const auto& [what, n] : said) std::printf("node %d log: %zu x %s\n", i, n, what.c_str());
    }
    // The players leave while the nodes still run, and the nodes end before the directory with
    // their key file is removed.
    hosts.clear();
    nodes.clear();
    // With an error code remove_all reports a failure without throwing, so leftover files cannot
    // change the exit status.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return held && lost == 0 && reordered == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Takes the arguments in pairs, so a last flag without a value is ignored. Text that is not a
    // number reads as 0 and is raised to the smallest value allowed, which also keeps the rate
    // above zero.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rooms")
            options.rooms = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--rate")
            options.rate = std::max(0.1, std::atof(argv[i + 1]));
        else if (flag == "--seconds")
            options.seconds = std::max(1.0, std::atof(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: %s [--rooms N] [--rate CALLS_PER_S] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    return Run(options);
}

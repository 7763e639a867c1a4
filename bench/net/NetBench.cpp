// The room service measured on loopback.
//
//   Relay/*, Forwarder/*: rooms of two, every client sending reliable calls at a fixed rate plus 20 Hz
//     body updates (15 bodies); the room service (verify, check, re-encode, buffer, send to both members)
//     against a bare ENet forwarder that sends each packet on to the same members untouched, with the
//     same clients, messages and threads. Counters: delivered calls per second and the latency of a
//     call from send to delivery (p50, p99), which includes ENet and the kernel on both ways.
//   PeersInRooms: 2000 peers in 1000 rooms on one server, each member sending 10 calls; counts calls
//     lost and calls seen in another order than the partner saw them.
//   RoomMemory/K: heap bytes per room of two members with K buffered calls (in-memory, no sockets).
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EnetLibrary.h"
#include "EnetServerHost.h"
#include "RoomServer.h"
#include "protocol/Protocol.h"

namespace tg::net {
namespace {

using Clock = std::chrono::steady_clock;
// Reads the steady clock, which never steps back. Sender and receiver of a call live in this one
// process, so the difference of two readings is a latency without any clock matching.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A UDP port on loopback that nothing was bound to a moment ago.
uint16_t PickPort() {
    // The zeroed port asks the system to choose a free one at bind, and the address read back then
    // holds the choice. The socket is closed before returning, because the server has to bind the
    // same port itself.
    ENetAddress any{};
    enet_address_set_host(&any, "127.0.0.1");
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    enet_socket_bind(s, &any);
    enet_socket_get_address(s, &any);
    enet_socket_destroy(s);
    return any.port;
}

// Copies a finished message into a vector of its own, so that CallBytes and BodyBytes can return
// it after their local builder is gone.
std::vector<uint8_t> Bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

// A bare forwarder: peers are paired in the order they connect; a reliable packet goes to both members
// of the pair (as the relay sends a call to every member, the sender included), a body packet to the
// other member only.
class Forwarder {
  public:
    explicit Forwarder(uint16_t port) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        host_ = enet_host_create(&address, 1024, kChannelCount, 0, 0);
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        // Started last, once the host and its buffers are set up, because Run uses host_ from its
        // first step.
        thread_ = std::thread([this] { Run(); });
    }
    // The thread must be joined before the host is destroyed, since Run works on the host without
    // a lock. Run looks at stop_ between service calls, which wait at most 5 ms for an event.
    ~Forwarder() {
        stop_ = true;
        thread_.join();
        enet_host_destroy(host_);
    }

  private:
    void Run() {
        std::vector<ENetPeer*> peers;
        ENetEvent e;
        while (!stop_) {
            // Waits up to 5 ms for the first event; enet_host_check_events then takes those
            // already queued without waiting, and the flush after the loop sends the forwarded
            // packets at once instead of at the next service call.
            int r = enet_host_service(host_, &e, 5);
            while (r > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    // The peer's place in the connection order is kept in its data pointer, as a
                    // number and not as an address. It is the index into peers when a packet
                    // arrives.
                    e.peer->data = reinterpret_cast<void*>(uintptr_t(peers.size()));
                    peers.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    const size_t me = size_t(reinterpret_cast<uintptr_t>(e.peer->data));
                    // Flipping the lowest bit gives the other member of the pair: 0 and 1 belong
                    // together, 2 and 3, and so on.
                    const size_t partner = me ^ 1;
                    // While the latest peer still has no partner, the index is past the end: peer
                    // 4 of five looks for 5, and nothing is sent. The packet itself is queued,
                    // without a copy, so both members can share it.
                    if (partner < peers.size()) enet_peer_send(peers[partner], e.channelID, e.packet);
                    if (e.channelID == kReliableChannel) enet_peer_send(e.peer, e.channelID, e.packet);
                    // enet_peer_send raises the reference count when it queues the packet, and
                    // ENet then frees it after the last use. A count of zero means that no queue
                    // took it, as for a body packet without a partner, so it has to be freed here.
                    if (e.packet->referenceCount == 0) enet_packet_destroy(e.packet);
                }
                r = enet_host_check_events(host_, &e);
            }
            enet_host_flush(host_);
        }
    }
    ENetHost* host_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The relay: the room service's own ENet host on a thread.
class Relay {
  public:
    explicit Relay(uint16_t port, size_t maxPeers = 1000) {
        server::ServerConfig config;
        config.port = port;
        config.maxPeers = maxPeers;
        // The limits for peers, peers per address and rooms are set to the same number. With two
        // members to a room, half as many rooms are needed, so the room limit is not what stops a
        // run.
        config.maxPeersPerAddress = maxPeers;  // every client of the benchmark is on this machine
        config.maxRooms = maxPeers;
        config.reliableRate = config.reliableBurst = 1e9;  // the load here is the benchmark's, not a flood
        config.bodyRate = config.bodyBurst = 1e9;
        host_ = server::EnetServerHost::Create(config, [](std::string_view) {});
        thread_ = std::thread([this] { host_->Run(stop_); });
    }
    // Run returns once stop_ is set; only after the join may host_ be freed, which happens when
    // the members are destroyed.
    ~Relay() {
        stop_ = true;
        thread_.join();
    }
    server::RoomServer& server() { return host_->server(); }

  private:
    std::unique_ptr<server::EnetServerHost> host_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One ENet host carrying every client connection of the benchmark.
struct Clients {
    struct Client {
        ENetPeer* peer = nullptr;
        bool connected = false;
        bool welcomed = false;
        bool inRoom = false;
        int32_t number = 0;
        std::vector<std::pair<int32_t, int32_t>> received;  // (sender, seq) of calls, in order
    };

    Clients(uint16_t port, size_t count) : clients(count) {
        // No address makes this a client-only host, with exactly one peer slot for each client.
        // The zeros leave the bandwidth unlimited in both directions.
        host = enet_host_create(nullptr, count, kChannelCount, 0, 0);
        host->maximumPacketSize = 1 << 20;
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        for (size_t i = 0; i < count; ++i) {
            // This only begins the connection; it is complete when Pump sees the CONNECT event.
            // The index stored in the peer's data leads from an event back to its entry in
            // clients.
            clients[i].peer = enet_host_connect(host, &address, kChannelCount, 0);
            clients[i].peer->data = reinterpret_cast<void*>(uintptr_t(i));
        }
    }
    ~Clients() {
        // Tells the server at once, without waiting for an acknowledgement or an event. Both
        // benchmarks declare their Clients after the server, so this runs while the server's
        // thread is still there to hear it.
        for (auto& c : clients) enet_peer_disconnect_now(c.peer, server::kLeaveCode);
        enet_host_flush(host);
        enet_host_destroy(host);
    }

    void Send(size_t i, int channel, std::span<const uint8_t> bytes) {
        // ENet copies the bytes here, so the caller may clear or reuse its builder as soon as Send
        // returns.
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                           channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
        // A successful send hands the packet over to ENet. On failure, such as a peer that is not
        // connected, it still belongs to this code and is freed; the message is then dropped
        // without a report.
        if (enet_peer_send(clients[i].peer, enet_uint8(channel), p) != 0) enet_packet_destroy(p);
    }

    // Handles what arrived; `onCall(client, call)` for each remote call.
    template <class F>
    void Pump(int timeoutMs, F&& onCall) {
        ENetEvent e;
        // Only this first call may wait, up to timeoutMs; the rest of the queue is drained without
        // waiting. With 0 the caller gets control back at once, which the sending loops need to
        // keep their pace.
        int r = enet_host_service(host, &e, enet_uint32(timeoutMs));
        while (r > 0) {
            const size_t i = size_t(reinterpret_cast<uintptr_t>(e.peer->data));
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                clients[i].connected = true;
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The envelope is read in place, inside the packet's data. onCall must therefore
                // take what it needs before it returns, because the packet is destroyed right
                // after. A message that does not decode is skipped.
                if (const wire::Envelope* env = DecodeEnvelope({e.packet->data, e.packet->dataLength})) {
                    if (env->message_as_Welcome()) clients[i].welcomed = true;
                    if (auto* j = env->message_as_RoomJoined()) {
                        clients[i].inRoom = true;
                        clients[i].number = j->my_number();
                    }
                    if (auto* c = env->message_as_Call()) onCall(i, *c);
                }
                enet_packet_destroy(e.packet);
            }
            r = enet_host_check_events(host, &e);
        }
        // Sends what was queued since the last pump, including messages that Send queued before
        // this call.
        enet_host_flush(host);
    }
    // For the connecting and room-making steps, where calls that arrive are of no interest and are
    // discarded.
    void Pump(int timeoutMs) {
        Pump(timeoutMs, [](size_t, const wire::Call&) {});
    }

    template <class Done>
    bool PumpUntil(Done&& done, double seconds) {
        // The condition is tested after each pump, so it sees the events just handled. On timeout
        // the result is false and the clients stay as far as they got.
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            Pump(1);
            if (done()) return true;
        }
        return false;
    }

    bool All(bool Client::*flag) const {
        return std::all_of(clients.begin(), clients.end(), [&](const Client& c) { return c.*flag; });
    }

    // Hello for all, then client 2k creates room "r<k>" and client 2k+1 joins it.
    bool MeetInRooms() {
        // Needs connected clients, since Send drops messages for others. Each step waits up to 20
        // s for its answers before the next begins: a client greets before it asks for a room, and
        // a room exists before its guest asks to join. Clients 6 and 7, for example, both compute
        // 6 / 2 = 7 / 2 = 3 and meet in "r3".
        flatbuffers::FlatBufferBuilder b;
        for (size_t i = 0; i < clients.size(); ++i) {
            b.Clear();
            Send(i, kReliableChannel, Seal(b, wire::CreateHelloDirect(b, "2", "bench", "")));
        }
        if (!PumpUntil([&] { return All(&Client::welcomed); }, 20)) return false;
        for (size_t i = 0; i < clients.size(); i += 2) {
            b.Clear();
            Send(i, kReliableChannel,
                 Seal(b, wire::CreateCreateRoomDirect(b, ("r" + std::to_string(i / 2)).c_str())));
        }
        if (!PumpUntil(
                [&] {
                    // Only the even clients are checked: the odd ones have not asked for a room
                    // yet, so waiting for everyone would run into the timeout.
                    for (size_t i = 0; i < clients.size(); i += 2) {
                        if (!clients[i].inRoom) return false;
                    }
                    return true;
                },
                20)) {
            return false;
        }
        for (size_t i = 1; i < clients.size(); i += 2) {
            b.Clear();
            Send(i, kReliableChannel,
                 Seal(b, wire::CreateJoinRoomDirect(b, ("r" + std::to_string(i / 2)).c_str())));
        }
        return PumpUntil([&] { return All(&Client::inRoom); }, 20);
    }

    ENetHost* host;
    std::vector<Client> clients;
};

std::vector<uint8_t> CallBytes(int32_t seq, int64_t ns) {
    flatbuffers::FlatBufferBuilder b;
    // The 64-bit time travels as two 32-bit integers, high half first. 6442450944 is 0x180000000,
    // so it becomes 1 and 0x80000000, the latter stored as -2147483648; RunLoad puts them together
    // again.
    const NetValue args[] = {seq, int32_t(ns >> 32), int32_t(ns & 0xFFFFFFFF)};
    const ArgOffsets a = WriteArgs(b, args);
    return Bytes(Seal(b, wire::CreateCall(b, 1, b.CreateString("SetColorPl2RPC"), a.types, a.values)));
}

std::vector<uint8_t> BodyBytes(uint32_t seq) {
    flatbuffers::FlatBufferBuilder b;
    std::vector<wire::BodyState> bodies;
    for (int id = 1; id <= 15; ++id)
        bodies.emplace_back(id, wire::Vec3(1, 0, 2), wire::Quat(0, 0, 0, 1), wire::Vec3(), wire::Vec3());
    return Bytes(Seal(b, wire::CreateBodyStates(b, seq, b.CreateVectorOfStructs(bodies))));
}

// Rooms of two; each client sends `rate` calls a second and 20 body updates a second for 3 s.
void RunLoad(benchmark::State& state, bool relay) {
    // Runs one load against either server and reports its counters. The first benchmark argument
    // is the call rate of a client, the second the number of rooms.
    server::EnsureEnet();
    const size_t rooms = size_t(state.range(1));
    const double rate = double(state.range(0));
    const uint16_t port = PickPort();
    std::unique_ptr<Relay> r;
    std::unique_ptr<Forwarder> f;
    if (relay) {
        r = std::make_unique<Relay>(port);
    } else {
        f = std::make_unique<Forwarder>(port);
    }
    Clients clients(port, rooms * 2);
    // The forwarder pairs peers by connection order and knows no rooms, so only the relay run goes
    // through MeetInRooms.
    if (!clients.PumpUntil([&] { return clients.All(&Clients::Client::connected); }, 10) ||
        (relay && !clients.MeetInRooms())) {
        state.SkipWithError("clients did not connect");
        return;
    }
    std::vector<int64_t> latencies;
    // Room for four seconds of deliveries, more than the three measured, so the vector need not
    // grow during the run. At 50 calls a second in 50 rooms: 50 * 50 * 2 clients * 2 receivers * 4
    // s = 40,000.
    latencies.reserve(size_t(rate * rooms * 2 * 2 * 4));
    int64_t delivered = 0;
    const double seconds = 3.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<double> nextCall(clients.clients.size(), 0.0), nextBody(clients.clients.size(), 0.0);
        int32_t seq = 0;
        uint32_t bodySeq = 0;
        bool measuring = false;
        for (;;) {
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            // The loop lasts 3.5 s: half a second of warm-up and the three measured seconds.
            if (t > seconds + 0.5) break;
            measuring = t >= 0.5;  // the first half second warms up
            for (size_t i = 0; i < clients.clients.size(); ++i) {
                // The due time advances by a fixed step, not from the present moment, so a late
                // round catches up: at 1000 calls a second, a round 5 ms late sends five calls for
                // a client. Each is stamped when it is really sent.
                while (nextCall[i] <= t && t < seconds + 0.5) {
                    clients.Send(i, kReliableChannel, CallBytes(seq++, NowNs()));
                    nextCall[i] += 1.0 / rate;
                }
                // At most one body update per client and round, unlike the calls above; the 50 ms
                // step still keeps the schedule over several rounds.
                if (nextBody[i] <= t) {
                    clients.Send(i, kBodyChannel, BodyBytes(++bodySeq));
                    nextBody[i] += 1.0 / 20;
                }
            }
            clients.Pump(0, [&](size_t, const wire::Call& c) {
                std::vector<NetValue> args;
                if (ReadArgs(c.args_type(), c.args(), args) != ArgsResult::Ok || args.size() != 3) return;
                // The low half goes through uint32_t first. Without that, a negative value would
                // be sign-extended and overwrite the high half with ones.
                const int64_t sent =
                    (int64_t(std::get<int32_t>(args[1])) << 32) | uint32_t(std::get<int32_t>(args[2]));
                // What counts is the moment of arrival: a call sent during the warm-up but
                // delivered after it is included.
                if (!measuring) return;
                ++delivered;
                latencies.push_back(NowNs() - sent);
            });
        }
        // Reports the measured three seconds as the iteration's time, leaving out the warm-up.
        state.SetIterationTime(seconds);
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        // Takes the sample at the rank rounded down and turns nanoseconds into microseconds. Of
        // 1000 sorted samples, p99 is index 989, from 0.99 * 999 = 989.01. Without samples the
        // result is 0.
        return latencies.empty() ? 0.0 : latencies[size_t(p * (latencies.size() - 1))] / 1000.0;
    };
    state.counters["calls_per_s"] = double(delivered) / seconds;
    // For 100 calls a second in 10 rooms this is 100 * 20 * 2 = 4000. A calls_per_s clearly below
    // it means that the harness or the server did not keep up.
    state.counters["offered_per_s"] = rate * double(rooms * 2) * 2;  // each call reaches two members
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    if (r) {
        // These counts run from the server's start, so they include the warm-up that calls_per_s
        // leaves out.
        const server::ServerStats& st = r->server().stats();
        state.counters["relayed"] = double(st.relayedCalls);
        state.counters["dropped"] =
            double(st.badMessages + st.flooded + st.oversized + st.unknownTarget + st.notInRoom);
    }
}

void Relay_(benchmark::State& state) {
    RunLoad(state, true);
}
void Forwarder_(benchmark::State& state) {
    RunLoad(state, false);
}
// {calls a second per client, rooms}: light, moderate, busy, and beyond what the harness can offer.
void LoadArgs(benchmark::internal::Benchmark* b) {
    b->Args({50, 50})->Args({100, 10})->Args({1000, 10})->Args({4000, 10})->Args({10000, 10});
    // One iteration is already a full timed run, and the time comes from SetIterationTime in
    // RunLoad.
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
// The functions carry an underscore because Relay and Forwarder are already classes here; Name
// gives the reports the plain names.
BENCHMARK(Forwarder_)->Name("Forwarder")->Apply(LoadArgs);
BENCHMARK(Relay_)->Name("Relay")->Apply(LoadArgs);

void PeersInRooms(benchmark::State& state) {
    server::EnsureEnet();
    const size_t peers = size_t(state.range(0));
    const uint16_t port = PickPort();
    Relay relay(port, peers + 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        Clients clients(port, peers);
        const bool connected =
            clients.PumpUntil([&] { return clients.All(&Clients::Client::connected); }, 30);
        const double connectTime = std::chrono::duration<double>(Clock::now() - start).count();
        if (!connected || !clients.MeetInRooms()) {
            size_t c = 0, w = 0, in = 0;
            for (auto& k : clients.clients) {
                // Shows how far the clients got, to tell a connection that failed from a missing
                // welcome or a room that was not reached.
                c += k.connected;
                w += k.welcomed;
                in += k.inRoom;
            }
            std::fprintf(stderr, "connected %zu welcomed %zu in room %zu; server peers %zu rooms %zu\n", c, w,
                         in, relay.server().peerCount(), relay.server().roomCount());
            state.SkipWithError("not every peer got into its room");
            return;
        }
        const double setup = std::chrono::duration<double>(Clock::now() - start).count();
        constexpr int kCalls = 10;
        auto onCall = [&](size_t i, const wire::Call& c) {
            std::vector<NetValue> args;
            if (ReadArgs(c.args_type(), c.args(), args) == ArgsResult::Ok && !args.empty()) {
                clients.clients[i].received.emplace_back(c.sender(), std::get<int32_t>(args[0]));
            }
        };
        for (int k = 0; k < kCalls; ++k) {
            // Sends one call for each client and then takes what has arrived without waiting, so
            // the ten rounds go out as a burst. With 2000 peers that is 20,000 calls sent and
            // 40,000 deliveries expected.
            for (size_t i = 0; i < peers; ++i) clients.Send(i, kReliableChannel, CallBytes(k, 0));
            clients.Pump(0, onCall);
        }
        const auto until = Clock::now() + std::chrono::seconds(20);
        size_t total = 0;
        // Waits until each call has reached both its sender and the partner, or 20 s have passed.
        // The total is counted anew from the lists, so it includes what arrived during the
        // sending.
        while (Clock::now() < until && total < peers * 2 * kCalls) {
            clients.Pump(1, onCall);
            total = 0;
            for (auto& c : clients.clients) total += c.received.size();
        }
        // Signed on purpose of the subtraction: more deliveries than expected would give a
        // negative number, not a huge one.
        int64_t lost = int64_t(peers * 2 * kCalls) - int64_t(total);
        int64_t reordered = 0;
        for (size_t i = 0; i < peers; i += 2) {
            // Both members saw the same calls in the same order, and each sender's in the order sent.
            if (clients.clients[i].received != clients.clients[i + 1].received) ++reordered;
            for (size_t m : {i, i + 1}) {
                // Indexed directly by member number 1 or 2; entry 0 stays unused. Starting at -1
                // makes 0 the first sequence number expected.
                int32_t last[3] = {-1, -1, -1};
                for (auto [sender, seq] : clients.clients[m].received) {
                    // The range test comes first, so last is not read for a foreign number. A gap
                    // counts too: after 0, 1 the call 3 adds one, and 4 is then in order again. A
                    // lost call can therefore raise this counter as well as lost.
                    if (sender < 1 || sender > 2 || seq != last[sender] + 1) ++reordered;
                    if (sender >= 1 && sender <= 2) last[sender] = seq;
                }
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Read while the clients are still connected; they leave when the iteration ends.
        state.counters["peers"] = double(relay.server().peerCount());
        state.counters["rooms"] = double(relay.server().roomCount());
        state.counters["lost"] = double(lost);
        state.counters["reordered"] = double(reordered);
        state.counters["setup_s"] = setup;
        state.counters["connect_s"] = connectTime;
        const server::ServerStats& st = relay.server().stats();
        state.counters["relayed"] = double(st.relayedCalls);
        state.counters["dropped"] =
            double(st.badMessages + st.flooded + st.oversized + st.notInRoom + st.unknownTarget);
    }
}
BENCHMARK(PeersInRooms)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sends nothing: the memory measurement wants only the room logic's own allocations.
struct NullOutput final : server::ServerOutput {
    void Send(server::PeerId, int, std::span<const uint8_t>) override {}
    void Disconnect(server::PeerId) override {}
};

void RoomMemory(benchmark::State& state) {
    const int calls = int(state.range(0));
    constexpr int kRooms = 1000;
    for (auto _ : state) {
        NullOutput out;
        server::ServerConfig config;
        config.maxPeers = 2 * kRooms;
        config.maxPeersPerAddress = config.maxPeers;
        config.maxServerBufferBytes = SIZE_MAX;  // what each room's calls cost, not where the service stops
        config.reliableRate = config.reliableBurst = 1e9;
        auto server = std::make_unique<server::RoomServer>(config, out, [](std::string_view) {});
        flatbuffers::FlatBufferBuilder b;
        auto send = [&](server::PeerId p, std::span<const uint8_t> bytes) {
            // The time stays 0.0 throughout, so the memory run does not depend on a clock.
            server->Received(p, 0, bytes, 0.0);
        };
        for (server::PeerId p = 1; p <= 2 * kRooms; ++p) {
            server->Connected(p, "bench", 0.0);
            b.Clear();
            send(p, Seal(b, wire::CreateHelloDirect(b, "2", "Jugador", "")));
        }
        // Taken after the peers have connected and greeted, so their cost up to there is not
        // charged to the rooms.
        const size_t before = mallinfo2().uordblks;
        for (server::PeerId p = 1; p <= 2 * kRooms; p += 2) {
            // Integer division gives each pair its own name: p = 1, 3, 5 become 0, 1, 2, up to 999
            // for p = 1999.
            const std::string name = "Sala " + std::to_string(p / 2);
            b.Clear();
            send(p, Seal(b, wire::CreateCreateRoomDirect(b, name.c_str())));
            b.Clear();
            send(p + 1, Seal(b, wire::CreateJoinRoomDirect(b, name.c_str())));
            for (int k = 0; k < calls; ++k) {
                const std::vector<uint8_t> call = CallBytes(k, 0);
                // The two members take turns: even calls come from the creator p, odd ones from
                // the guest p + 1.
                send(p + (k & 1), call);
            }
        }
        // The names and call vectors of the loop are freed by now, so they do not count in the
        // difference.
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_room"] = double(after - before) / kRooms;
        state.counters["rooms"] = double(server->roomCount());
    }
}
// The room logic alone: one call into a room of two, relayed to both members and buffered.
void RoomLogicPerCall(benchmark::State& state) {
    NullOutput out;
    server::ServerConfig config;
    config.reliableRate = config.reliableBurst = 1e12;
    server::RoomServer server(config, out, [](std::string_view) {});
    flatbuffers::FlatBufferBuilder b;
    for (server::PeerId p = 1; p <= 2; ++p) {
        server.Connected(p, "bench", 0.0);
        b.Clear();
        server.Received(p, 0, Seal(b, wire::CreateHelloDirect(b, "2", "Jugador", "")), 0.0);
    }
    b.Clear();
    server.Received(1, 0, Seal(b, wire::CreateCreateRoomDirect(b, "Sala")), 0.0);
    b.Clear();
    server.Received(2, 0, Seal(b, wire::CreateJoinRoomDirect(b, "Sala")), 0.0);
    // Encoded once, outside the timed loop, so the figure holds only the server's handling of a
    // received call.
    const std::vector<uint8_t> call = CallBytes(1, 0);
    for (auto _ : state) server.Received(1, 0, call, 0.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RoomLogicPerCall);

// The run with 0 calls gives the cost of an empty room. The 20-call figure less that one, divided
// by 20, gives the bytes for one buffered call.
BENCHMARK(RoomMemory)->Arg(0)->Arg(20)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tg::net

// Expands to the program's main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();

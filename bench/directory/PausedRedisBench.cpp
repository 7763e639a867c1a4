// A running room while its node's Redis is paused: one redis-server and one tacogol-server node on free
// loopback ports of this machine, a room of two members, the host sending a call every 10 ms. Reports
// the relay latency (from the host's send until the guest has the call, both in this process) for 5 s
// with Redis answering, 5 s with Redis stopped by SIGSTOP (its connections open, nothing answered),
// and 5 s after SIGCONT; what a new room gets while Redis is paused, and how long after SIGCONT until
// one is made again.
//
//   ./build/bench/directory/bench_paused_redis [--server PATH] [--seconds S]
//
// A program, not a test: it runs for about 20 s and prints its figures.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LocalProcess.h"
#include "RedisProcess.h"
#include "WireClient.h"

namespace {

using namespace tg;
using server::test::WallSeconds;
using server::test::WireClient;

struct Figures {
    double p50 = 0, p99 = 0, max = 0;
    size_t count = 0;
};

Figures Summary(std::vector<double> v) {
    Figures f;
    f.count = v.size();
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    f.p50 = v[v.size() / 2] * 1e3;
    f.p99 = v[std::min(v.size() - 1, size_t(0.99 * double(v.size())))] * 1e3;
    f.max = v.back() * 1e3;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::string serverPath = TG_TEST_BINARY_DIR "/server/tacogol-server";
    double seconds = 5.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--server")) serverPath = argv[i + 1];
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    }
    directory::test::RedisProcess redis;
    if (redis.port() == 0) {
        std::fprintf(stderr, "redis-server did not start\n");
        return 1;
    }
    char pattern[] = "/tmp/tg-paused-redis-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string keyFile = dir + "/session.key";
    std::ofstream(keyFile) << "the session key of this benchmark's node\n";
    net::test::ServerProcess node(serverPath, [&](uint16_t port) {
        return std::vector<std::string>{
            "--directory",        "redis://127.0.0.1:" + std::to_string(redis.port()),
            "--advertise",        "127.0.0.1:" + std::to_string(port),
            "--session-key-file", keyFile};
    });
    if (!node.running()) {
        std::fprintf(stderr, "the node did not start:\n%s\n", node.Log().c_str());
        return 1;
    }
    WireClient host("127.0.0.2", 1), guest("127.0.0.3", 1), creator("127.0.0.4", 1);
    for (WireClient* c : {&host, &guest, &creator}) c->Dial(node.port());
    guest.TimeCallsOf(host);
    auto pollAll = [&] {
        host.Poll(0);
        guest.Poll(0);
        creator.Poll(0);
    };
    auto until = [&](const std::function<bool()>& done, double limit) {
        const double end = WallSeconds() + limit;
        while (WallSeconds() < end) {
            pollAll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    };
    if (!until([&] { return host.at(0).connected && guest.at(0).connected && creator.at(0).connected; }, 5)) {
        std::fprintf(stderr, "the clients did not connect\n");
        return 1;
    }
    host.Hello(0, "Ana");
    guest.Hello(0, "Bea");
    creator.Hello(0, "Ceci");
    host.CreateRoom(0, "Mesa");
    if (!until([&] { return host.at(0).inRoom; }, 5)) return 1;
    guest.JoinRoom(0, "Mesa");
    if (!until([&] { return guest.at(0).inRoom; }, 5)) return 1;

    // One phase: a call every 10 ms from the host, timed until the guest has it.
    auto phase = [&](double length, const std::function<void(double)>& during) {
        guest.at(0).callTimes.clear();
        const double end = WallSeconds() + length;
        double next = 0.0;
        while (WallSeconds() < end) {
            const double now = WallSeconds();
            if (now >= next) {
                next = now + 0.01;
                host.Call(0, now, 16);
            }
            pollAll();
            during(now);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        until([] { return false; }, 0.3);  // the last calls in flight
        return Summary(guest.at(0).callTimes);
    };

    const Figures running = phase(seconds, [](double) {});
    redis.Pause();
    const double pausedAt = WallSeconds();
    bool asked = false;
    std::string pausedAnswer = "no answer";
    const Figures paused = phase(seconds, [&](double now) {
        if (!asked && now - pausedAt > 1.0) {
            asked = true;
            creator.CreateRoom(0, "Nueva");
        }
        if (creator.at(0).refusal != wire::Reason::None)
            pausedAnswer = std::string("refused: ") + wire::EnumNameReason(creator.at(0).refusal);
        if (creator.at(0).inRoom) pausedAnswer = "made";
    });
    redis.Resume();
    const double resumedAt = WallSeconds();
    double madeAfter = -1.0;
    double nextAsk = 0.0;
    const Figures after = phase(seconds, [&](double now) {
        if (madeAfter >= 0 || creator.at(0).inRoom) {
            if (madeAfter < 0) madeAfter = now - resumedAt;
            return;
        }
        if (now >= nextAsk) {
            nextAsk = now + 0.1;
            creator.at(0).refusal = wire::Reason::None;
            creator.CreateRoom(0, "Nueva");
        }
    });

    std::printf("relay latency of a running room, host to guest (%s):\n", serverPath.c_str());
    for (const auto& [name, f] :
         {std::pair{"Redis answering", running}, std::pair{"Redis paused (SIGSTOP)", paused},
          std::pair{"after SIGCONT", after}})
        std::printf("  %-24s p50 %7.3f ms  p99 %7.3f ms  max %8.3f ms  (%zu calls)\n", name, f.p50, f.p99,
                    f.max, f.count);
    std::printf("  p99 paused / answering: %.2f\n", running.p99 > 0 ? paused.p99 / running.p99 : 0.0);
    std::printf("a new room while Redis is paused: %s\n", pausedAnswer.c_str());
    std::printf("a new room made again %.0f ms after SIGCONT\n", madeAfter * 1e3);
    node.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}

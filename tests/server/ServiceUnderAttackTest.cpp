// The real tacogol-server on loopback under attack from this machine: connections exhausted from one
// address while another address is still admitted, and members flooding large calls into their own
// rooms while the service's memory stays bounded and comes back when those rooms close. Clients bound
// to 127.0.0.2 and up stand for other machines. The flood runs for TG_SOAK_SECONDS (3 s by default;
// 30 for the full soak) and prints the good client's round trip before and during it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "../net/LocalProcess.h"
#include "WireClient.h"

namespace tg::server::test {
namespace {

using net::test::PollUntil;
using net::test::ServerProcess;

// Under AddressSanitizer the server's allocator keeps what is freed in quarantine and its memory says
// nothing of the service's own: the floods still run, their memory is not judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryJudged = false;
#else
constexpr bool kMemoryJudged = true;
#endif

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

TEST(ServiceUnderAttack, ExhaustingOneAddressLeavesAClientOfAnotherAdmitted) {
    ServerProcess server({"--max-peers", "64", "--max-peers-per-address", "16", "--hello-timeout", "1"});
    ASSERT_TRUE(server.running()) << server.Log();
    // Three hundred connections from one machine, half of them saying hello, the rest silent.
    WireClient attacker("127.0.0.1", 300);
    ASSERT_TRUE(attacker.ok());
    for (int i = 0; i < 300; ++i) attacker.Dial(server.port());
    std::vector<bool> greeted(300, false);
    PollUntil(
        [&] {
            attacker.Poll(1);
            for (size_t i = 0; i < attacker.size(); i += 2)
                if (attacker.at(i).connected && !greeted[i]) {
                    greeted[i] = true;
                    attacker.Hello(i);
                }
        },
        [] { return false; }, 1.5);

    WireClient visitor("127.0.0.2", 1);
    ASSERT_TRUE(visitor.ok()) << "127.0.0.2 cannot be bound";
    const double start = WallSeconds();
    visitor.Dial(server.port());
    bool said = false;
    const bool admitted = PollUntil(
        [&] {
            attacker.Poll(0);
            visitor.Poll(1);
            if (visitor.at(0).connected && !said) {
                said = true;
                visitor.Hello(0);
            }
        },
        [&] { return visitor.at(0).welcomed; }, 5.0);
    const double took = WallSeconds() - start;
    std::printf("[ figures  ] a client of another address welcomed after %.0f ms\n", took * 1000.0);
    EXPECT_TRUE(admitted) << server.Log().substr(0, 4000);

    size_t welcomed = 0;
    for (size_t i = 0; i < attacker.size(); ++i) welcomed += attacker.at(i).welcomed;
    EXPECT_LE(welcomed, 16u) << "one address holds at most its share";
    // The silent ones of the first address are closed after the hello's deadline.
    EXPECT_TRUE(PollUntil([&] { attacker.Poll(1); },
                          [&] { return server.Log().find("timed out") != std::string::npos; }, 3.0));
    EXPECT_NE(server.Log().find("too many connections from its address"), std::string::npos);
}

double SoakSeconds() {
    const char* text = std::getenv("TG_SOAK_SECONDS");
    const double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : 3.0;
}

// The good client's round trips: a call to its own room every 20 ms, timed until it comes back.
class Prober {
  public:
    Prober(uint16_t port) : client_("127.0.0.2", 1) {
        client_.Dial(port);
        PollUntil([&] { client_.Poll(1); }, [&] { return client_.at(0).connected; }, 3.0);
        client_.Hello(0, "Bueno");
        client_.CreateRoom(0, "Buena");
        PollUntil([&] { client_.Poll(1); }, [&] { return client_.at(0).inRoom; }, 3.0);
        thread_ = std::thread([this] { Run(); });
    }
    ~Prober() {
        stop_ = true;
        thread_.join();
    }
    bool ready() { return client_.at(0).inRoom; }
    // Round trips of the calls that came back since the last call.
    std::vector<double> Take() {
        std::vector<double> out;
        while (lock_.test_and_set()) {
        }
        out.swap(samples_);
        lock_.clear();
        return out;
    }

  private:
    void Run() {
        double next = 0.0;
        while (!stop_) {
            const double now = WallSeconds();
            if (now >= next) {
                next = now + 0.02;
                client_.Call(0, now, 16);
            }
            client_.Poll(1);
            auto& times = client_.at(0).callTimes;
            if (!times.empty()) {
                while (lock_.test_and_set()) {
                }
                samples_.insert(samples_.end(), times.begin(), times.end());
                lock_.clear();
                times.clear();
            }
        }
    }
    WireClient client_;
    std::atomic<bool> stop_{false};
    std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
    std::vector<double> samples_;
    std::thread thread_;
};

TEST(ServiceUnderAttack, FloodingMembersStayWithinTheirMemoryAndGiveItBackWhenTheirRoomsClose) {
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.Log();
    Prober prober(server.port());
    ASSERT_TRUE(prober.ready()) << server.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::vector<double> before = prober.Take();
    const double idle = ResidentMb(server.pid());

    // Twenty members, each from a machine of its own, each alone in its room, sending calls of about
    // 4 KB faster than their rate allows.
    constexpr int kFlooders = 20;
    std::vector<std::unique_ptr<WireClient>> flooders;
    for (int i = 0; i < kFlooders; ++i) {
        flooders.push_back(std::make_unique<WireClient>("127.0.0." + std::to_string(10 + i), 1));
        ASSERT_TRUE(flooders.back()->ok());
        flooders.back()->Dial(server.port());
    }
    auto pollAll = [&] {
        for (auto& f : flooders) f->Poll(0);
    };
    ASSERT_TRUE(PollUntil(
        pollAll,
        [&] {
            return std::all_of(flooders.begin(), flooders.end(), [](auto& f) { return f->at(0).connected; });
        },
        5.0));
    for (int i = 0; i < kFlooders; ++i) {
        flooders[i]->Hello(0);
        flooders[i]->CreateRoom(0, "Flood " + std::to_string(i));
    }
    ASSERT_TRUE(PollUntil(
        pollAll,
        [&] {
            return std::all_of(flooders.begin(), flooders.end(), [](auto& f) { return f->at(0).inRoom; });
        },
        5.0));

    const double seconds = SoakSeconds();
    const double end = WallSeconds() + seconds;
    double peak = idle;
    double nextSample = 0.0;
    size_t sent = 0;
    // 300 calls a second each, in slices of 5 ms.
    while (WallSeconds() < end) {
        for (auto& f : flooders)
            for (int k = 0; k < 2; ++k, ++sent) f->Call(0, WallSeconds(), 3600);
        const double sliceEnd = WallSeconds() + 0.005;
        while (WallSeconds() < sliceEnd) {
            pollAll();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (WallSeconds() >= nextSample) {
            nextSample = WallSeconds() + 0.1;
            peak = std::max(peak, ResidentMb(server.pid()));
        }
    }
    const std::vector<double> during = prober.Take();
    size_t echoed = 0;
    for (auto& f : flooders) echoed += f->at(0).calls;

    // Their rooms close; what they held goes back to the system.
    for (auto& f : flooders) f->Leave(0);
    PollUntil(
        pollAll, [&] { return server.Log().find("room 'Flood 19' removed") != std::string::npos; }, 5.0);
    double after = ResidentMb(server.pid());
    PollUntil(
        [&] {
            pollAll();
            after = ResidentMb(server.pid());
        },
        [&] { return kMemoryJudged && after <= idle + 16.0; }, kMemoryJudged ? 5.0 : 0.5);

    std::printf(
        "[ figures  ] %.0f s of flood: %zu calls sent, %zu relayed back; memory idle %.1f MB, peak %.1f MB, "
        "after the rooms closed %.1f MB\n",
        seconds, sent, echoed, idle, peak, after);
    std::printf(
        "[ figures  ] good client's round trip: before p50 %.2f ms p99 %.2f ms (%zu), during p50 %.2f ms "
        "p99 %.2f ms (%zu)\n",
        Percentile(before, 0.5) * 1e3, Percentile(before, 0.99) * 1e3, before.size(),
        Percentile(during, 0.5) * 1e3, Percentile(during, 0.99) * 1e3, during.size());
    EXPECT_GT(echoed, 0u);
    EXPECT_FALSE(during.empty()) << "the good client was served during the flood";
    if (kMemoryJudged) {
        EXPECT_LE(peak, idle + 64.0);
        EXPECT_LE(after, idle + 16.0);
    }
}

TEST(ServiceUnderAttack, MembersWhoDoNotReadWhatTheyAreSentAreClosedBeforeItPilesUp) {
    ServerProcess server({"--peer-backlog-bytes", "262144"});
    ASSERT_TRUE(server.running()) << server.Log();
    // Five rooms of two: a member flooding calls, and a partner that stops reading once it is in.
    constexpr int kRooms = 5;
    std::vector<std::unique_ptr<WireClient>> flooders, deaf;
    for (int i = 0; i < kRooms; ++i) {
        flooders.push_back(std::make_unique<WireClient>("127.0.0." + std::to_string(40 + i), 1));
        deaf.push_back(std::make_unique<WireClient>("127.0.0." + std::to_string(50 + i), 1));
        flooders.back()->Dial(server.port());
        deaf.back()->Dial(server.port());
    }
    bool deafReads = true;
    auto pollAll = [&] {
        for (auto& f : flooders) f->Poll(0);
        for (auto& d : deaf)
            if (deafReads) d->Poll(0);
    };
    auto all = [](auto& clients, auto what) {
        return std::all_of(clients.begin(), clients.end(), [&](auto& c) { return what(c->at(0)); });
    };
    ASSERT_TRUE(PollUntil(
        pollAll,
        [&] {
            return all(flooders, [](auto& c) { return c.connected; }) &&
                   all(deaf, [](auto& c) { return c.connected; });
        },
        5.0));
    for (int i = 0; i < kRooms; ++i) {
        flooders[i]->Hello(0);
        flooders[i]->CreateRoom(0, "Sorda " + std::to_string(i));
        deaf[i]->Hello(0);
    }
    ASSERT_TRUE(PollUntil(
        pollAll, [&] { return all(flooders, [](auto& c) { return c.inRoom; }); }, 5.0));
    for (int i = 0; i < kRooms; ++i) deaf[i]->JoinRoom(0, "Sorda " + std::to_string(i));
    ASSERT_TRUE(PollUntil(
        pollAll, [&] { return all(deaf, [](auto& c) { return c.inRoom; }); }, 5.0));
    const double idle = ResidentMb(server.pid());

    // The partners read (and acknowledge) nothing from now on.
    deafReads = false;
    double peak = idle;
    const double end = WallSeconds() + 3.0;
    while (WallSeconds() < end) {
        for (auto& f : flooders)
            for (int k = 0; k < 2; ++k) f->Call(0, WallSeconds(), 3600);
        const double sliceEnd = WallSeconds() + 0.005;
        while (WallSeconds() < sliceEnd) pollAll();
        peak = std::max(peak, ResidentMb(server.pid()));
    }
    const std::string log = server.Log();
    size_t lost = 0;
    for (size_t at = log.find("): lost"); at != std::string::npos; at = log.find("): lost", at + 1)) ++lost;
    std::printf("[ figures  ] partners not reading: memory idle %.1f MB, peak %.1f MB, %zu closed as lost\n",
                idle, peak, lost);
    EXPECT_EQ(lost, size_t(kRooms)) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_TRUE(all(flooders, [](auto& c) { return !c.closed && c.calls > 100; }))
        << "the readers are served";
    if (kMemoryJudged) {
        EXPECT_LE(peak, idle + 32.0);
    }
}

}  // namespace
}  // namespace tg::server::test

// Values made on demand or ahead on worker threads: each is made once, whoever asks first, and a
// caller asking for one a worker is making waits for it instead of making it again.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Prefetcher.h"

namespace tg {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"a", "b", "c", "d", "e", "f"};

// Counts how often each name was made.
struct Maker {
    std::mutex mutex;
    std::map<std::string, int> made;
    std::string operator()(std::string_view name) {
        std::lock_guard lock(mutex);
        ++made[std::string(name)];
        return "value of " + std::string(name);
    }
};

TEST(Prefetcher, MakesOnFirstAskOnly) {
    Maker maker;
    Prefetcher<std::string> values(kNames, [&](std::string_view n) { return maker(n); });
    EXPECT_EQ(values.size(), kNames.size());
    EXPECT_TRUE(values.Has("c"));
    EXPECT_FALSE(values.Has("z"));
    EXPECT_EQ(values.madeCount(), 0u);
    const std::string* c = values.Get("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, "value of c");
    EXPECT_EQ(values.Get("c"), c);  // the same value, not made again
    EXPECT_EQ(values.Get("z"), nullptr);
    EXPECT_EQ(maker.made, (std::map<std::string, int>{{"c", 1}}));
    EXPECT_EQ(values.madeCount(), 1u);
}

TEST(Prefetcher, WorkerAndCallersMakeEachValueOnce) {
    for (int round = 0; round < 20; ++round) {
        Maker maker;
        Prefetcher<std::string> values(kNames, [&](std::string_view n) { return maker(n); });
        values.StartAhead();
        if (round % 2) {  // workers of their own for some names, unknown ones passed over
            values.Start({"f", "e", "z"});
            values.Start({"e", "a", "f"});
        }
        std::vector<std::thread> callers;
        std::array<std::array<const std::string*, kNames.size()>, 3> seen{};
        for (size_t t = 0; t < seen.size(); ++t)
            callers.emplace_back([&, t] {
                for (size_t i = 0; i < kNames.size(); ++i) {
                    const size_t k = (i + t * 2) % kNames.size();  // callers start at different names
                    seen[t][k] = values.Get(kNames[k]);
                }
            });
        for (std::thread& c : callers) c.join();
        for (size_t k = 0; k < kNames.size(); ++k) {
            ASSERT_NE(seen[0][k], nullptr);
            EXPECT_EQ(*seen[0][k], "value of " + std::string(kNames[k]));
            EXPECT_EQ(seen[1][k], seen[0][k]);
            EXPECT_EQ(seen[2][k], seen[0][k]);
        }
        for (std::string_view n : kNames) EXPECT_EQ(maker.made[std::string(n)], 1) << n;
    }
}

TEST(Prefetcher, CallerWaitsForTheValueTheWorkerIsMaking) {
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> madeA = 0;
    Prefetcher<std::string> values(kNames, [&](std::string_view n) {
        if (n == "a") {  // the worker's first name: hold it until the caller is waiting
            ++madeA;
            started.set_value();
            released.wait();
        }
        return std::string(n);
    });
    values.StartAhead();
    started.get_future().wait();
    std::future<const std::string*> got = std::async(std::launch::async, [&] { return values.Get("a"); });
    EXPECT_EQ(got.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    ASSERT_NE(got.get(), nullptr);
    EXPECT_EQ(madeA.load(), 1);
}

// Start() makes the named values, in its order, on a thread of its own and nothing else.
TEST(Prefetcher, StartMakesTheNamedValuesOnly) {
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    Prefetcher<std::string> values(kNames, [&](std::string_view n) {
        std::lock_guard lock(mutex);
        order.emplace_back(n);
        threads.push_back(std::this_thread::get_id());
        return std::string(n);
    });
    values.Start({"d", "zz", "b"});
    for (int i = 0; i < 10000 && values.madeCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(values.madeCount(), 2u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b"}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

// Destroyed while its worker is busy (the sanitizer builds check that nothing outlives it).
TEST(Prefetcher, DestroyedWhileWorking) {
    for (int round = 0; round < 5; ++round) {
        Prefetcher<std::vector<int>> values(kNames, [](std::string_view n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::vector<int>(1000, int(n.size()));
        });
        values.StartAhead();
        values.StartAhead();  // a second start does nothing
        values.Start({"f", "a"});
        if (round % 2) {
            EXPECT_EQ(values.Get("f")->size(), 1000u);
        }
    }
}

}  // namespace
}  // namespace tg

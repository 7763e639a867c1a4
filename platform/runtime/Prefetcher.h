// Named values that cost a little to make (synthesised sounds, textures drawn by code), made when first
// asked for or earlier on a worker thread, so start-up does not wait for the ones nobody needs yet.
//
// Get() returns the value for a name, making it on the caller's thread when nobody has started it and
// waiting when the worker is making it right now. A made value never changes or moves, so the
// reference stays good for the prefetcher's life. The make function must be safe to call from two
// threads at once (a pure function of the name is).
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tg {

template <class T>
class Prefetcher {
  public:
    using MakeFn = std::function<T(std::string_view)>;

    Prefetcher(std::span<const std::string_view> names, MakeFn make) : make_(std::move(make)) {
        for (std::string_view n : names) entries_.try_emplace(std::string(n));
    }
    Prefetcher(const Prefetcher&) = delete;
    Prefetcher& operator=(const Prefetcher&) = delete;
    // Waits for the values the workers are making, if any; the rest is never made.
    ~Prefetcher() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        if (worker_.joinable()) worker_.join();
        for (std::thread& t : some_) t.join();
    }

    // Starts making, one after the other on a worker thread, every value nobody has asked for yet.
    void StartAhead() {
        std::lock_guard lock(mutex_);
        if (worker_.joinable() || stopping_) return;
        worker_ = std::thread([this] { Work(); });
    }

    // Starts making these values, in this order, on a worker thread of their own (the ones needed
    // first, while the caller does something else); names not in the list and values already started
    // are passed over.
    void Start(std::vector<std::string> names) {
        std::lock_guard lock(mutex_);
        if (stopping_ || names.empty()) return;
        some_.emplace_back([this, names = std::move(names)] {
            for (const std::string& n : names) {
                auto it = entries_.find(n);
                if (it != entries_.end() && !MakeIfPending(it->first, it->second)) return;
            }
        });
    }

    bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    size_t size() const { return entries_.size(); }

    // The value called `name`, or nullptr for a name not in the list.
    const T* Get(std::string_view name) {
        auto it = entries_.find(name);
        if (it == entries_.end()) return nullptr;
        Entry& e = it->second;
        std::unique_lock lock(mutex_);
        if (e.state == State::Pending) {
            e.state = State::Making;
            lock.unlock();
            T value = make_(name);
            lock.lock();
            Finish(e, std::move(value));
        }
        made_.wait(lock, [&e] { return e.state == State::Done; });
        return &*e.value;
    }

    // How many values exist so far.
    size_t madeCount() const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& [name, e] : entries_) n += e.state == State::Done;
        return n;
    }

  private:
    enum class State { Pending, Making, Done };
    struct Entry {
        State state = State::Pending;
        std::optional<T> value;
    };

    void Finish(Entry& e, T&& value) {
        e.value.emplace(std::move(value));
        e.state = State::Done;
        made_.notify_all();
    }

    void Work() {
        for (auto& [name, e] : entries_)
            if (!MakeIfPending(name, e)) return;
    }

    // A worker's step: makes the value unless someone started it; false once the prefetcher is going.
    bool MakeIfPending(std::string_view name, Entry& e) {
        std::unique_lock lock(mutex_);
        if (stopping_) return false;
        if (e.state != State::Pending) return true;
        e.state = State::Making;
        lock.unlock();
        T value = make_(name);
        lock.lock();
        Finish(e, std::move(value));
        return true;
    }

    MakeFn make_;
    // The map's shape is fixed at construction; only the entries' state and value change, under the
    // mutex.
    std::map<std::string, Entry, std::less<>> entries_;
    mutable std::mutex mutex_;
    std::condition_variable made_;
    std::thread worker_;
    std::vector<std::thread> some_;  // the workers of Start()
    bool stopping_ = false;
};

}  // namespace tg

// A Directory driven on a thread of its own, so that the room service never waits for Redis: the
// service queues reservations, changes and releases (carried out in the order given), takes the
// answers back on its own ticks, and reads the lobby from the last copy the worker made of it. A Redis
// that is slow, paused or gone holds only this thread; meanwhile reservations are answered Unavailable
// as soon as the directory has found Redis lost.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Directory.h"
#include "QuickMatchDirectory.h"

namespace tg::directory {

class DirectoryWorker {
  public:
    using Lobby = std::map<std::string, DirectoryRoom, std::less<>>;
    struct Answer {
        uint64_t ticket;
        Directory::Claim claim;
    };

    // Starts the thread; `clock` gives the directory's seconds (a steady clock on real time).
    DirectoryWorker(std::unique_ptr<Directory> directory, std::function<double()> clock);
    // Carries out what was queued, stops the thread, then lets the directory leave Redis.
    ~DirectoryWorker();
    DirectoryWorker(const DirectoryWorker&) = delete;
    DirectoryWorker& operator=(const DirectoryWorker&) = delete;

    // Queues a reservation of the room's name; its answer comes back from TakeAnswers with the ticket.
    uint64_t Reserve(DirectoryRoom room);
    void Update(DirectoryRoom room);
    void Release(std::string name);
    std::vector<Answer> TakeAnswers();
    // The quick match's shared queue, carried out in order with the rest.
    void QueueQuickMatch(std::string userId, uint64_t order);
    void LeaveQuickMatch(std::string userId);
    void AnswerQuickMatch(server::RoomDirectory::QuickMatchPairing pairing, std::string room);
    std::vector<server::RoomDirectory::QuickMatchNews> TakeQuickMatchNews();
    // Redis answered the last time the worker looked.
    bool reachable() const { return reachable_.load(); }

    // Every node's rooms as last copied, and the directory's count of changes at that copy.
    std::shared_ptr<const Lobby> lobby() const;
    uint64_t changes() const;
    const std::string& nodeId() const { return nodeId_; }

  private:
    struct Job {
        enum class Kind { Reserve, Update, Release, Queue, Leave, Answer } kind;
        uint64_t ticket = 0;
        DirectoryRoom room;
        // Of the quick match: the user and its place, or the pairing answered with the room's name.
        std::string user;
        uint64_t order = 0;
        server::RoomDirectory::QuickMatchPairing pairing;
    };
    void Run();
    void Carry(const Job& job);
    // Copies the lobby for the service when it changed, at most every kCopyEvery seconds.
    void ShareLobby(bool now);
    void Queue(Job job);

    std::unique_ptr<Directory> directory_;
    QuickMatchDirectory quickMatch_;
    std::function<double()> clock_;
    const std::string nodeId_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    std::vector<Answer> answers_;
    std::vector<server::RoomDirectory::QuickMatchNews> news_;
    std::atomic<bool> reachable_{false};
    std::shared_ptr<const Lobby> lobby_;
    uint64_t sharedChanges_ = 0;
    uint64_t nextTicket_ = 1;
    bool stop_ = false;
    double lastCopy_ = 0.0;  // worker only
    std::thread thread_;
};

}  // namespace tg::directory

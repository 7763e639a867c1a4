/*
 * Runs a Directory and the quick match on a single thread, fed by a job queue. Callers append jobs
 * under mutex_. Run takes the waiting batch, carries it out in order, then ticks the directory,
 * shares the lobby and ticks the quick match. Results come back through answers_, news_ and the
 * lobby copy, under the same mutex, which is not held during calls into the directory or the quick
 * match.
 */
#include "DirectoryWorker.h"

#include <chrono>
#include <utility>

namespace tg::directory {

namespace {

// The worker ticks the directory (heartbeat, sweep, notices) this often when nothing is queued.
constexpr auto kTickEvery = std::chrono::milliseconds(10);
// A busy lobby changes with every room of every node: the service's copy follows it this often.
constexpr double kCopyEvery = 0.02;

}  // namespace

DirectoryWorker::DirectoryWorker(std::unique_ptr<Directory> directory, std::function<double()> clock)
    : directory_(std::move(directory)),
      quickMatch_(*directory_),
      clock_(std::move(clock)),
      nodeId_(directory_->nodeId()),
      lobby_(std::make_shared<Lobby>(directory_->rooms())),
      sharedChanges_(directory_->changes()) {
    reachable_ = directory_->available();
    // Started last: Run uses the other members, and until here directory_ could be read without a
    // second thread.
    thread_ = std::thread([this] { Run(); });
}

DirectoryWorker::~DirectoryWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // Run leaves its loop only once jobs_ is empty, so this waits for the queued work; directory_
    // is destroyed after it.
    thread_.join();
}

void DirectoryWorker::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

uint64_t DirectoryWorker::Reserve(DirectoryRoom room) {
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        // Ticket and place in the queue are taken under one lock, so tickets rise in queue order,
        // starting at 1.
        ticket = nextTicket_++;
        jobs_.push_back({Job::Kind::Reserve, ticket, std::move(room)});
    }
    wake_.notify_one();
    return ticket;
}

void DirectoryWorker::Update(DirectoryRoom room) {
    Queue({Job::Kind::Update, 0, std::move(room)});
}

void DirectoryWorker::Release(std::string name) {
    DirectoryRoom room;
    room.name = std::move(name);
    Queue({Job::Kind::Release, 0, std::move(room)});
}

void DirectoryWorker::QueueQuickMatch(std::string userId, uint64_t order) {
    Job job{Job::Kind::Queue};
    job.user = std::move(userId);
    job.order = order;
    Queue(std::move(job));
}

void DirectoryWorker::LeaveQuickMatch(std::string userId) {
    Job job{Job::Kind::Leave};
    job.user = std::move(userId);
    Queue(std::move(job));
}

void DirectoryWorker::AnswerQuickMatch(server::RoomDirectory::QuickMatchPairing pairing, std::string room) {
    Job job{Job::Kind::Answer};
    job.pairing = std::move(pairing);
    job.room.name = std::move(room);
    Queue(std::move(job));
}

std::vector<server::RoomDirectory::QuickMatchNews> DirectoryWorker::TakeQuickMatchNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

std::vector<DirectoryWorker::Answer> DirectoryWorker::TakeAnswers() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

std::shared_ptr<const DirectoryWorker::Lobby> DirectoryWorker::lobby() const {
    std::lock_guard lock(mutex_);
    // The caller shares ownership of an unchanging map, which stays valid after a newer copy
    // replaces it.
    return lobby_;
}

uint64_t DirectoryWorker::changes() const {
    std::lock_guard lock(mutex_);
    return sharedChanges_;
}

void DirectoryWorker::Carry(const Job& job) {
    switch (job.kind) {
        case Job::Kind::Reserve: {
            // Called before the lock is taken, so waiting for Redis does not block callers.
            const Directory::Claim claim = directory_->ReserveRoom(job.room, clock_());
            std::lock_guard lock(mutex_);
            answers_.push_back({job.ticket, claim});
            break;
        }
        case Job::Kind::Update:
            directory_->UpdateRoom(job.room);
            break;
        case Job::Kind::Release:
            directory_->ReleaseRoom(job.room.name);
            break;
        case Job::Kind::Queue:
            quickMatch_.Queue(job.user, job.order);
            break;
        case Job::Kind::Leave:
            quickMatch_.Leave(job.user);
            break;
        case Job::Kind::Answer:
            quickMatch_.Answer(job.pairing, job.room.name);
            break;
    }
}

void DirectoryWorker::ShareLobby(bool now) {
    const uint64_t changes = directory_->changes();
    {
        std::lock_guard lock(mutex_);
        if (changes == sharedChanges_) return;
    }
    const double at = clock_();
    // sharedChanges_ stays old here, so a later pass tries again: with a copy at 10.000, a change
    // seen at 10.005 is held back, and a pass at 10.021 copies it.
    if (!now && at - lastCopy_ < kCopyEvery) return;
    lastCopy_ = at;
    auto copy = std::make_shared<const Lobby>(directory_->rooms());
    // The map was copied before locking; it and its count are then replaced together.
    std::lock_guard lock(mutex_);
    lobby_ = std::move(copy);
    sharedChanges_ = changes;
}

void DirectoryWorker::Run() {
    std::vector<Job> jobs;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Wakes after 10 ms even without jobs, so the heartbeat goes on.
            wake_.wait_for(lock, kTickEvery, [&] { return stop_ || !jobs_.empty(); });
            if (stop_ && jobs_.empty()) break;
            jobs.swap(jobs_);
        }
        // A reservation's answer is shared with the lobby that holds the reserved room.
        bool reserved = false;
        for (const Job& job : jobs) {
            Carry(job);
            reserved = reserved || job.kind == Job::Kind::Reserve;
        }
        // Must be empty before the next swap, or these jobs would run again.
        jobs.clear();
        directory_->Tick(clock_());
        ShareLobby(reserved);
        std::vector<server::RoomDirectory::QuickMatchNews> news = quickMatch_.Tick(clock_());
        reachable_ = directory_->available();
        if (!news.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& one : news) news_.push_back(std::move(one));
        }
    }
    // Shares a change the copy interval may have held back.
    ShareLobby(true);
}

}  // namespace tg::directory

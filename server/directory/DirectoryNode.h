// The room service's directory on Redis: a Directory (the shared lobby and the names) on a worker
// thread of its own, and a SessionSigner (tokens every node checks), behind the service's
// RoomDirectory. The service's thread only queues work for the worker and reads its copies, so a slow
// or paused Redis never holds a running room. Keeps the directory on real time whatever clock the
// service runs on.
#pragma once

#include <memory>

#include "Directory.h"
#include "DirectoryWorker.h"
#include "RoomDirectory.h"
#include "SessionSigner.h"

namespace tg::directory {

class DirectoryNode final : public server::RoomDirectory {
  public:
    // Tokens are good for `sessionKeep` seconds after they are signed.
    DirectoryNode(std::unique_ptr<Directory> directory, std::unique_ptr<SessionSigner> signer,
                  double sessionKeep);
    ~DirectoryNode() override;

    uint64_t Reserve(const server::Room& room) override;
    std::vector<Answer> TakeAnswers() override;
    void Publish(const server::Room& room) override;
    void Release(std::string_view name) override;
    void Tick() override;
    uint64_t changes() const override { return worker_.changes(); }
    void VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const override;
    std::optional<std::string> Elsewhere(std::string_view name) const override;
    std::optional<Place> ElsewhereByCode(std::string_view code) const override;
    bool SharesQuickMatch() const override { return true; }
    bool QuickMatchReachable() const override { return worker_.reachable(); }
    void QueueQuickMatch(std::string_view userId, uint64_t order) override;
    void LeaveQuickMatch(std::string_view userId) override;
    void AnswerQuickMatch(const QuickMatchPairing& pairing, std::string_view room) override;
    std::vector<QuickMatchNews> TakeQuickMatchNews() override;
    std::string UserPrefix() const override;
    std::string SignSession(const Identity& identity) const override;
    std::optional<Identity> CheckSession(std::string_view token) const override;

  private:
    DirectoryWorker worker_;
    std::unique_ptr<SessionSigner> signer_;
    double sessionKeep_;
};

// Seconds on the steady clock the directory runs on.
double DirectoryClock();

}  // namespace tg::directory

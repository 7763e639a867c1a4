// The room service's directory on Redis: a Directory (the shared lobby and the names) and a
// SessionSigner (tokens every node checks) behind the service's RoomDirectory. Keeps the directory on
// real time whatever clock the service runs on.
#pragma once

#include <memory>

#include "Directory.h"
#include "RoomDirectory.h"
#include "SessionSigner.h"

namespace tg::directory {

class DirectoryNode final : public server::RoomDirectory {
  public:
    // Tokens are good for `sessionKeep` seconds after they are signed.
    DirectoryNode(std::unique_ptr<Directory> directory, std::unique_ptr<SessionSigner> signer,
                  double sessionKeep);
    ~DirectoryNode() override;

    Claim Reserve(const server::Room& room) override;
    void Publish(const server::Room& room) override;
    void Release(std::string_view name) override;
    void Tick() override;
    uint64_t changes() const override { return directory_->changes(); }
    void VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const override;
    std::optional<std::string> Elsewhere(std::string_view name) const override;
    std::string UserPrefix() const override;
    std::string SignSession(const Identity& identity) const override;
    std::optional<Identity> CheckSession(std::string_view token) const override;

    Directory& directory() { return *directory_; }

  private:
    std::unique_ptr<Directory> directory_;
    std::unique_ptr<SessionSigner> signer_;
    double sessionKeep_;
};

// Seconds on the steady clock the directory runs on.
double DirectoryClock();

}  // namespace tg::directory

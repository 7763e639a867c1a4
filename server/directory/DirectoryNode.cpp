#include "DirectoryNode.h"

#include <chrono>

#include "Room.h"

namespace tg::directory {

namespace {

DirectoryRoom Entry(const server::Room& room) {
    DirectoryRoom entry;
    entry.name = room.name;
    entry.open = room.open;
    entry.visible = room.visible;
    entry.members = int32_t(room.members.size());
    entry.maxMembers = room.maxMembers;
    entry.code = room.code;
    entry.hostNickname = room.hostNickname;
    entry.goals = room.goals;
    entry.balls = room.balls;
    return entry;
}

// Wall-clock time, because a token signed on one node may be checked on another, and steady clocks
// of two machines share no starting point.
int64_t UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Reserve and Tick both pass this reading, so the directory's deadlines are compared on a single
// time scale.
double DirectoryClock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

DirectoryNode::DirectoryNode(std::unique_ptr<Directory> directory, std::unique_ptr<SessionSigner> signer,
                             double sessionKeep)
    : worker_(std::move(directory), DirectoryClock), signer_(std::move(signer)), sessionKeep_(sessionKeep) {}

DirectoryNode::~DirectoryNode() = default;

uint64_t DirectoryNode::Reserve(const server::Room& room) {
    return worker_.Reserve(Entry(room));
}

std::vector<server::RoomDirectory::Answer> DirectoryNode::TakeAnswers() {
    std::vector<Answer> answers;
    for (const DirectoryWorker::Answer& a : worker_.TakeAnswers()) {
        Claim claim = Claim::Unavailable;
        if (a.claim == Directory::Claim::Reserved) claim = Claim::Reserved;
        if (a.claim == Directory::Claim::Taken) claim = Claim::Taken;
        if (a.claim == Directory::Claim::CodeTaken) claim = Claim::CodeTaken;
        answers.push_back({a.ticket, claim});
    }
    return answers;
}

void DirectoryNode::Publish(const server::Room& room) {
    worker_.Update(Entry(room));
}

void DirectoryNode::Release(std::string_view name) {
    worker_.Release(std::string(name));
}

void DirectoryNode::Tick() {
    // The worker ticks the directory itself.
}

void DirectoryNode::VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const {
    const auto lobby = worker_.lobby();
    for (const auto& [name, room] : *lobby) {  // a map: in name order
        if (room.node == worker_.nodeId() || !room.visible) continue;
        if (!visit({room.name, room.members, room.maxMembers, room.open, room.visible, room.hostNickname,
                    room.goals, room.balls}))
            return;
    }
}

std::optional<std::string> DirectoryNode::Elsewhere(std::string_view name) const {
    const auto lobby = worker_.lobby();
    auto it = lobby->find(name);
    if (it == lobby->end() || it->second.node == worker_.nodeId() || it->second.address.empty())
        return std::nullopt;
    return it->second.address;
}

std::optional<server::RoomDirectory::Place> DirectoryNode::ElsewhereByCode(std::string_view code) const {
    // Codes are looked for a few times a second at most per player: a walk of the copy is enough.
    const auto lobby = worker_.lobby();
    for (const auto& [name, room] : *lobby)
        if (room.code == code && room.node != worker_.nodeId() && !room.address.empty())
            return Place{room.name, room.address};
    return std::nullopt;
}

void DirectoryNode::QueueQuickMatch(std::string_view userId, uint64_t order) {
    // A new place is the moment the node heard the player ask, in microseconds of the calendar, which
    // every node shares: the worker may reach Redis later than another node's, and the earlier asker
    // still hosts.
    if (order == 0) {
        using namespace std::chrono;
        order = uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    }
    worker_.QueueQuickMatch(std::string(userId), order);
}

void DirectoryNode::LeaveQuickMatch(std::string_view userId) {
    worker_.LeaveQuickMatch(std::string(userId));
}

void DirectoryNode::AnswerQuickMatch(const QuickMatchPairing& pairing, std::string_view room) {
    worker_.AnswerQuickMatch(pairing, std::string(room));
}

std::vector<server::RoomDirectory::QuickMatchNews> DirectoryNode::TakeQuickMatchNews() {
    return worker_.TakeQuickMatchNews();
}

std::string DirectoryNode::UserPrefix() const {
    // Twelve hex digits of the node's random identity: users of two nodes never share an identity.
    return worker_.nodeId().substr(0, 12) + "-";
}

std::string DirectoryNode::SignSession(const Identity& identity) const {
    // The cast drops fractions of a second: signing at 1000 with a keep of 90.5 gives an expiry of
    // 1090.
    return signer_->Sign({identity.userId, identity.nickname, UnixSeconds() + int64_t(sessionKeep_)});
}

std::optional<server::RoomDirectory::Identity> DirectoryNode::CheckSession(std::string_view token) const {
    auto claims = signer_->Check(token, UnixSeconds());
    if (!claims) return std::nullopt;
    return Identity{claims->userId, claims->nickname};
}

}  // namespace tg::directory

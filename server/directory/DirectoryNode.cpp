/*
 * Adapts the room service's directory interface to the Redis-backed Directory and the session
 * signer. Rooms are reduced to directory entries on the way in, and questions about other nodes'
 * rooms are answered from the list the Directory holds. Two clocks are kept apart: steady time
 * drives the directory, Unix time dates the session tokens.
 */
#include "DirectoryNode.h"

#include <chrono>

#include "Room.h"

namespace tg::directory {

namespace {

// Leaves the entry's node and address at their defaults; only what the room itself knows is
// copied.
DirectoryRoom Entry(const server::Room& room) {
    DirectoryRoom entry;
    entry.name = room.name;
    entry.open = room.open;
    entry.visible = room.visible;
    entry.members = int32_t(room.members.size());
    entry.maxMembers = room.maxMembers;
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
    : directory_(std::move(directory)), signer_(std::move(signer)), sessionKeep_(sessionKeep) {}

DirectoryNode::~DirectoryNode() = default;

server::RoomDirectory::Claim DirectoryNode::Reserve(const server::Room& room) {
    switch (directory_->ReserveRoom(Entry(room), DirectoryClock())) {
        case Directory::Claim::Reserved:
            return Claim::Reserved;
        case Directory::Claim::Taken:
            return Claim::Taken;
        case Directory::Claim::Unavailable:
            break;
    }
    return Claim::Unavailable;
}

void DirectoryNode::Publish(const server::Room& room) {
    directory_->UpdateRoom(Entry(room));
}

void DirectoryNode::Release(std::string_view name) {
    directory_->ReleaseRoom(name);
}

void DirectoryNode::Tick() {
    directory_->Tick(DirectoryClock());
}

void DirectoryNode::VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const {
    for (const auto& [name, room] : directory_->rooms()) {  // a map: in name order
        // The shared list includes this node's rooms too, so they are filtered out by node
        // identity. Hidden rooms never reach the visitor, which ends the walk by returning false.
        if (room.node == directory_->nodeId() || !room.visible) continue;
        if (!visit({room.name, room.members, room.maxMembers, room.open, room.visible})) return;
    }
}

std::optional<std::string> DirectoryNode::Elsewhere(std::string_view name) const {
    const DirectoryRoom* room = directory_->FindRoom(name);
    // An unknown room, one held here and one without an address all give nullopt. Otherwise the
    // address is returned as a copy.
    if (!room || room->node == directory_->nodeId() || room->address.empty()) return std::nullopt;
    return room->address;
}

std::string DirectoryNode::UserPrefix() const {
    // Twelve hex digits of the node's random identity: users of two nodes never share an identity.
    return directory_->nodeId().substr(0, 12) + "-";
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

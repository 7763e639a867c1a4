// A player told that its room lives on another node of the service: two in-memory nodes at two ports
// of 127.0.0.1 share a small directory of the test's own, and the client, told RoomElsewhere by one,
// moves to the other with its nickname and signed identity and joins the room there, with nothing of
// the move shown to the game. An address that is not HOST:PORT is refused without dialling it, and a
// move that cannot be carried out reports that the join failed. The quick match's queue, shared by the
// two nodes through the same small directory, sends the later of two players to the earlier one's node;
// a pairing whose other node went silent puts the player who is left back at its place in the queue.
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "NetTestKit.h"
#include "Room.h"
#include "RoomDirectory.h"

namespace tg::net::test {
namespace {

constexpr uint16_t kPortA = 47001;
constexpr uint16_t kPortB = 47002;

std::string AddressOf(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

// What both nodes see: each name with the port of the node that holds it, and the other node's rooms
// in every lobby. A token is "signed" when it carries the shared mark, which only the nodes make.
struct SharedRooms {
    std::map<std::string, uint16_t, std::less<>> owners;
    std::map<std::string, server::RoomDirectory::Listing, std::less<>> listings;
    uint64_t changes = 0;
    // When set, every node gives this address for another node's room.
    std::optional<std::string> forcedAddress;

    // The quick match's queue: users by place, with the port of their node; and each node's news.
    std::map<uint64_t, std::pair<std::string, uint16_t>> queue;
    std::map<uint16_t, std::vector<server::RoomDirectory::QuickMatchNews>> news;
    uint64_t nextPlace = 1;
    uint64_t pairs = 0;

    // Pairs the two who waited longest, as long as two wait, and tells both nodes.
    void Pair() {
        while (queue.size() >= 2) {
            auto host = *queue.begin();
            queue.erase(queue.begin());
            auto guest = *queue.begin();
            queue.erase(queue.begin());
            server::RoomDirectory::QuickMatchPairing p{.pair = ++pairs,
                                                       .hostUser = host.second.first,
                                                       .hostOrder = host.first,
                                                       .hostAddress = AddressOf(host.second.second),
                                                       .guestUser = guest.second.first,
                                                       .guestOrder = guest.first,
                                                       .guestNode = std::to_string(guest.second.second)};
            for (uint16_t port : {host.second.second, guest.second.second}) {
                if (port == guest.second.second && port == host.second.second && p.hostHere) break;
                p.hostHere = port == host.second.second;
                p.guestHere = port == guest.second.second;
                news[port].push_back({p});
            }
        }
    }
};

class NodeDirectory final : public server::RoomDirectory {
  public:
    NodeDirectory(SharedRooms& shared, uint16_t port) : shared_(shared), port_(port) {}

    uint64_t Reserve(const server::Room& room) override {
        answers_.push_back({++tickets_, Claim::Taken});
        if (shared_.owners.contains(room.name)) return tickets_;
        shared_.owners[room.name] = port_;
        Publish(room);
        answers_.back().claim = Claim::Reserved;
        return tickets_;
    }
    std::vector<Answer> TakeAnswers() override { return std::exchange(answers_, {}); }
    void Publish(const server::Room& room) override {
        shared_.listings[room.name] = {room.name, int(room.members.size()), room.maxMembers, room.open,
                                       room.visible};
        ++shared_.changes;
    }
    void Release(std::string_view name) override {
        shared_.owners.erase(std::string(name));
        shared_.listings.erase(std::string(name));
        ++shared_.changes;
    }
    void Tick() override {}
    uint64_t changes() const override { return shared_.changes; }
    void VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const override {
        for (const auto& [name, listing] : shared_.listings) {
            if (shared_.owners.at(name) != port_ && !visit(listing)) return;
        }
    }
    std::optional<std::string> Elsewhere(std::string_view name) const override {
        auto it = shared_.owners.find(name);
        if (it == shared_.owners.end() || it->second == port_) return std::nullopt;
        return shared_.forcedAddress ? *shared_.forcedAddress : AddressOf(it->second);
    }
    bool SharesQuickMatch() const override { return true; }
    void QueueQuickMatch(std::string_view userId, uint64_t order) override {
        shared_.queue[order ? order : shared_.nextPlace++] = {std::string(userId), port_};
        shared_.Pair();
    }
    void LeaveQuickMatch(std::string_view userId) override {
        std::erase_if(shared_.queue, [&](const auto& e) { return e.second.first == userId; });
    }
    void AnswerQuickMatch(const QuickMatchPairing& pairing, std::string_view room) override {
        QuickMatchPairing p = pairing;
        p.hostHere = false;
        p.guestHere = true;
        shared_.news[uint16_t(std::stoi(pairing.guestNode))].push_back({p, true, std::string(room)});
    }
    std::vector<QuickMatchNews> TakeQuickMatchNews() override {
        return std::exchange(shared_.news[port_], {});
    }
    std::string UserPrefix() const override { return std::to_string(port_) + "-"; }
    // Each token signed is new (a serial after the claims), as a real signer's are.
    std::string SignSession(const Identity& who) const override {
        return std::string(kMark) + who.userId + "\n" + who.nickname + "\n" + std::to_string(++signed_);
    }
    std::optional<Identity> CheckSession(std::string_view token) const override {
        if (!token.starts_with(kMark)) return std::nullopt;
        token.remove_prefix(kMark.size());
        const size_t cut = token.find('\n');
        const size_t end = token.find('\n', cut + 1);
        return Identity{std::string(token.substr(0, cut)), std::string(token.substr(cut + 1, end - cut - 1))};
    }

  private:
    static constexpr std::string_view kMark = "shared-mark\n";
    SharedRooms& shared_;
    uint16_t port_;
    uint64_t tickets_ = 0;
    std::vector<Answer> answers_;
    mutable uint64_t signed_ = 0;
};

// The client's way to the nodes: each port of 127.0.0.1 leads to its in-memory service, anything else
// answers nothing. Every address the client dials is written down.
class NodesTransport final : public ClientTransport {
  public:
    NodesTransport(std::map<uint16_t, LoopbackNetwork*> nodes, std::vector<std::string>& dialled,
                   std::deque<TransportEvent>& forged)
        : nodes_(std::move(nodes)), dialled_(dialled), forged_(forged) {}

    void Connect(const std::string& host, uint16_t port) override {
        dialled_.push_back(host + ":" + std::to_string(port));
        link_.reset();
        auto it = nodes_.find(port);
        if (host != "127.0.0.1" || it == nodes_.end()) {
            unanswered_ = true;
            return;
        }
        link_ = it->second->CreateTransport();
        link_->Connect(host, port);
    }
    void Send(int channel, std::span<const uint8_t> bytes) override {
        if (link_) link_->Send(channel, bytes);
    }
    void Disconnect() override { link_.reset(); }
    bool Poll(TransportEvent& event) override {
        if (unanswered_) {
            unanswered_ = false;
            event = TransportEvent{TransportEvent::Kind::ConnectFailed};
            return true;
        }
        if (link_ && !forged_.empty()) {
            event = std::move(forged_.front());
            forged_.pop_front();
            return true;
        }
        return link_ && link_->Poll(event);
    }

  private:
    std::map<uint16_t, LoopbackNetwork*> nodes_;
    std::vector<std::string>& dialled_;
    std::deque<TransportEvent>& forged_;  // messages slipped in as if the node had sent them
    std::unique_ptr<LoopbackTransport> link_;
    bool unanswered_ = false;
};

struct Player {
    std::vector<std::string> dialled;
    std::deque<TransportEvent> forged;
    EventLog events;
    CallReceiver receiver;
    std::unique_ptr<NetClient> client;
};

class NodeMove : public ::testing::Test {
  protected:
    Player& Connect(uint16_t port, const std::string& nickname) {
        auto p = std::make_unique<Player>();
        auto transport = std::make_unique<NodesTransport>(
            std::map<uint16_t, LoopbackNetwork*>{{kPortA, &nodeA_}, {kPortB, &nodeB_}}, p->dialled,
            p->forged);
        p->client = std::make_unique<NetClient>(
            std::move(transport), [](std::string_view) {}, [this] { return nodeA_.now(); });
        p->client->AddListener(&p->events);
        CallReceiver::Register(p->client->methods());
        p->client->objects().Bind(kControllerId, "CallReceiver", &p->receiver);
        p->client->Connect(ConnectSettings{.host = "127.0.0.1",
                                           .port = port,
                                           .version = "2",
                                           .nickname = nickname,
                                           .embeddedFallback = false});
        players_.push_back(std::move(p));
        Run(0.1);
        EXPECT_TRUE(players_.back()->client->connected());
        return *players_.back();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            if (aliveA_) nodeA_.Step(0.02);
            if (aliveB_) nodeB_.Step(0.02);
            for (auto& p : players_) p->client->Poll();
        }
    }
    // A node that died: it handles nothing any more (its players hear nothing from it).
    bool aliveA_ = true;
    bool aliveB_ = true;
    size_t Count(const Player& p, const std::string& line) const {
        return size_t(std::count(p.events.lines.begin(), p.events.lines.end(), line));
    }
    // Ana hosts "Mesa" on node A; Bea waits in the lobby of node B, which lists it.
    std::pair<Player*, Player*> HostOnAGuestOnB() {
        Player& host = Connect(kPortA, "Ana");
        Player& guest = Connect(kPortB, "Bea");
        guest.client->JoinLobby();
        host.client->CreateRoom("Mesa", RoomOptions{});
        Run(0.1);
        EXPECT_TRUE(host.client->inRoom());
        EXPECT_EQ(guest.events.lines.back(), "rooms: Mesa(1/2)");
        return {&host, &guest};
    }

    SharedRooms shared_;
    NodeDirectory directoryA_{shared_, kPortA};
    NodeDirectory directoryB_{shared_, kPortB};
    LoopbackNetwork nodeA_{server::ServerConfig{}, [](std::string_view) {}, &directoryA_};
    LoopbackNetwork nodeB_{server::ServerConfig{}, [](std::string_view) {}, &directoryB_};
    std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(NodeMove, TheGuestMovesToTheRoomsNodeAsTheSameUserAndJoinsIt) {
    auto [host, guest] = HostOnAGuestOnB();
    const std::string guestId = guest->client->userId();
    ASSERT_TRUE(guestId.starts_with(std::to_string(kPortB) + "-")) << guestId;

    guest->client->JoinRoom("Mesa");
    Run(0.2);
    ASSERT_TRUE(guest->client->inRoom()) << guest->events.All();
    EXPECT_EQ(guest->dialled, (std::vector<std::string>{AddressOf(kPortB), AddressOf(kPortA)}));
    // Node A took the identity node B signed: same user, same nickname, seen so by the host.
    EXPECT_EQ(guest->client->userId(), guestId);
    EXPECT_EQ(guest->client->nickname(), "Bea");
    ASSERT_EQ(host->client->room()->members.size(), 2u);
    EXPECT_EQ(host->client->room()->FindMember(2)->nickname, "Bea");
    EXPECT_EQ(host->client->room()->FindMember(2)->userId, guestId);
    // The game heard one connection, one lobby and one room; nothing of the move.
    EXPECT_EQ(Count(*guest, "connected"), 1u) << guest->events.All();
    EXPECT_EQ(Count(*guest, "lobby"), 1u) << guest->events.All();
    EXPECT_EQ(Count(*guest, "joined"), 1u) << guest->events.All();
    for (const std::string& line : guest->events.lines) {
        EXPECT_FALSE(line.starts_with("disconnected") || line.starts_with("join-failed") ||
                     line.starts_with("refused"))
            << line;
    }
    // Node B let the guest go; node A runs the room for both.
    EXPECT_EQ(nodeB_.server().peerCount(), 0u);
    EXPECT_EQ(nodeA_.server().FindRoom("Mesa")->members.size(), 2u);

    host->client->Call(kControllerId, "SetColorPl2RPC", {int32_t(4)});
    guest->client->Call(kControllerId, "PasarTurno");
    Run(0.1);
    const std::vector<std::string> both = {"SetColorPl2RPC 4", "PasarTurno"};
    EXPECT_EQ(host->receiver.calls, both);
    EXPECT_EQ(guest->receiver.calls, both);
}

TEST_F(NodeMove, AnAddressThatIsNotHostAndPortIsRefusedWithoutDiallingIt) {
    auto [host, guest] = HostOnAGuestOnB();
    const char* bad[] = {"",
                         "127.0.0.1",
                         "127.0.0.1:",
                         ":47001",
                         "127.0.0.1:0",
                         "127.0.0.1:65536",
                         "127.0.0.1:47001x",
                         "127.0.0.1:-1"};
    for (const char* address : bad) {
        SCOPED_TRACE(address);
        shared_.forcedAddress = address;
        const size_t failures = Count(*guest, "join-failed: there is no such room");
        guest->client->JoinRoom("Mesa");
        Run(0.1);
        EXPECT_EQ(Count(*guest, "join-failed: there is no such room"), failures + 1) << guest->events.All();
        EXPECT_EQ(guest->dialled, std::vector<std::string>{AddressOf(kPortB)});
        EXPECT_TRUE(guest->client->connected());
        EXPECT_FALSE(guest->client->inRoom());
    }
    EXPECT_EQ(host->client->room()->members.size(), 1u);
    // Still where it was: with a good address the same client moves.
    shared_.forcedAddress.reset();
    guest->client->JoinRoom("Mesa");
    Run(0.2);
    EXPECT_TRUE(guest->client->inRoom()) << guest->events.All();
}

TEST_F(NodeMove, ASendOffForARoomTheClientDidNotAskForIsIgnored) {
    auto [host, guest] = HostOnAGuestOnB();
    auto forge = [&](const char* room) {
        flatbuffers::FlatBufferBuilder fbb;
        const auto bytes = Seal(
            fbb, wire::CreateRoomElsewhere(fbb, fbb.CreateString(room), fbb.CreateString(AddressOf(kPortA))));
        guest->forged.push_back({TransportEvent::Kind::Received, 0, {bytes.begin(), bytes.end()}});
    };
    // Nothing asked: the client stays where it is.
    forge("Mesa");
    Run(0.1);
    // Asked for one room, sent off for another: ignored too, and the join asked for goes on.
    guest->client->JoinRoom("Otra");
    forge("Mesa");
    Run(0.1);
    EXPECT_EQ(guest->dialled, std::vector<std::string>{AddressOf(kPortB)});
    EXPECT_TRUE(guest->client->connected());
    EXPECT_FALSE(guest->client->inRoom());
    EXPECT_EQ(host->client->room()->members.size(), 1u);
    EXPECT_EQ(guest->client->stats().badMessages, 2u);
    // The room asked for, sent off by its own node, still moves the client.
    guest->client->JoinRoom("Mesa");
    Run(0.2);
    EXPECT_TRUE(guest->client->inRoom()) << guest->events.All();
}

TEST_F(NodeMove, AMoveThatFailsReportsThatTheJoinFailed) {
    auto [host, guest] = HostOnAGuestOnB();

    // Nothing answers at the address given.
    shared_.forcedAddress = AddressOf(47009);
    guest->client->JoinRoom("Mesa");
    Run(0.2);
    EXPECT_TRUE(guest->events.Has("join-failed: no server answered")) << guest->events.All();
    EXPECT_TRUE(guest->events.Has("disconnected: the connection to the server was lost"));
    EXPECT_FALSE(guest->client->connected());
    EXPECT_EQ(guest->dialled.back(), AddressOf(47009));

    // The room's node answers, but the room closed in the meantime: refused there, and said so.
    shared_.forcedAddress.reset();
    Player& late = Connect(kPortB, "Ceci");
    late.client->JoinRoom("Mesa");
    host->client->SetRoomFlags(false, std::nullopt);
    Run(0.2);
    EXPECT_TRUE(late.events.Has("join-failed: the room is closed")) << late.events.All();
    EXPECT_FALSE(late.client->inRoom());
    EXPECT_EQ(late.dialled.back(), AddressOf(kPortA));
}

TEST_F(NodeMove, TwoPlayersQueuedOnTwoNodesMeetOnTheEarlierOnesNode) {
    Player& ana = Connect(kPortA, "Ana");
    Player& bea = Connect(kPortB, "Bea");
    ana.client->QueueQuickMatch();
    Run(0.1);
    bea.client->QueueQuickMatch();
    Run(0.3);
    ASSERT_TRUE(ana.client->inRoom() && bea.client->inRoom()) << ana.events.All() << bea.events.All();
    EXPECT_TRUE(ana.client->isHost());
    EXPECT_EQ(ana.client->room()->members.size(), 2u);
    EXPECT_EQ(bea.dialled, (std::vector<std::string>{AddressOf(kPortB), AddressOf(kPortA)}));
    EXPECT_EQ(nodeB_.server().peerCount(), 0u);
    EXPECT_TRUE(nodeA_.server().Consistent());
}

TEST_F(NodeMove, AHostWhoseGuestNeverComesGoesBackToItsPlaceInTheQueue) {
    Player& ana = Connect(kPortA, "Ana");
    Player& bea = Connect(kPortB, "Bea");
    ana.client->QueueQuickMatch();
    Run(0.1);
    bea.client->QueueQuickMatch();
    Run(0.02);
    aliveB_ = false;  // Bea's node dies with her, before it hears where the room is
    Run(1.0);
    ASSERT_TRUE(ana.client->inRoom()) << ana.events.All();
    EXPECT_EQ(ana.client->room()->members.size(), 1u);
    // Nobody else may take the seat the room keeps for its guest meanwhile.
    Player& eva = Connect(kPortA, "Eva");
    eva.client->JoinRoom(ana.client->room()->name);
    Run(0.1);
    EXPECT_TRUE(eva.events.Has("join-failed: the room is closed")) << eva.events.All();

    Run(server::ServerConfig{}.quickMatchGuestWait);
    EXPECT_FALSE(ana.client->inRoom()) << ana.events.All();
    EXPECT_TRUE(ana.client->inQuickMatch());
    EXPECT_EQ(nodeA_.server().roomCount(), 0u);
    Player& ceci = Connect(kPortA, "Ceci");
    ceci.client->QueueQuickMatch();
    Run(0.3);
    ASSERT_TRUE(ana.client->inRoom() && ceci.client->inRoom()) << ana.events.All();
    EXPECT_TRUE(ana.client->isHost()) << "back at the head of the queue, ahead of the later one";
    EXPECT_TRUE(nodeA_.server().Consistent());
}

TEST_F(NodeMove, AGuestWhoseRoomNeverComesGoesBackToItsPlaceInTheQueue) {
    Player& ana = Connect(kPortA, "Ana");
    Player& bea = Connect(kPortB, "Bea");
    ana.client->QueueQuickMatch();
    Run(0.1);
    aliveA_ = false;  // Ana's node dies, and its queued player is still in the shared queue
    bea.client->QueueQuickMatch();
    Run(1.0);
    EXPECT_FALSE(bea.client->inRoom());
    EXPECT_TRUE(bea.client->inQuickMatch());
    Run(server::ServerConfig{}.quickMatchRoomWait);
    Player& dani = Connect(kPortB, "Dani");
    dani.client->QueueQuickMatch();
    Run(0.3);
    ASSERT_TRUE(bea.client->inRoom() && dani.client->inRoom()) << bea.events.All() << dani.events.All();
    EXPECT_TRUE(bea.client->isHost()) << "back at its place, ahead of the later one";
    EXPECT_EQ(bea.dialled, std::vector<std::string>{AddressOf(kPortB)});
    EXPECT_TRUE(nodeB_.server().Consistent());
}

}  // namespace
}  // namespace tg::net::test

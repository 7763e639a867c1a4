// The room logic as one node of a shared lobby, against a directory of the test's own: names reserved
// before a room exists, automatic names tried again, the refusal while the directory is unreachable,
// the other nodes' rooms in the list, a room of another node answered with its address, each change
// published, and the identities signed tokens bring.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "RoomServer.h"
#include "protocol/Protocol.h"

namespace tg::server::test {
namespace {

class FakeDirectory final : public RoomDirectory {
  public:
    Claim answer = Claim::Reserved;
    std::set<std::string> takenElsewhere;          // names other nodes hold
    int codesTaken = 0;                            // the next reservations find their code held elsewhere
    std::vector<std::string> codesAsked;           // the invite code of each reservation
    std::map<std::string, Place> codePlaces;       // the other nodes' rooms by invite code
    std::vector<Listing> others;                   // in name order
    std::map<std::string, std::string> addresses;  // the other nodes' rooms: name -> HOST:PORT
    std::vector<std::string> events;               // "reserve N", "publish N 2/2 open", "release N"
    uint64_t changed = 0;

    uint64_t Reserve(const Room& room) override {
        events.push_back("reserve " + room.name);
        codesAsked.push_back(room.code);
        Claim claim = answer;
        if (answer == Claim::Reserved && takenElsewhere.count(room.name)) claim = Claim::Taken;
        if (claim == Claim::Reserved && codesTaken > 0) {
            --codesTaken;
            claim = Claim::CodeTaken;
        }
        answers.push_back({++tickets, claim});
        return tickets;
    }
    // The answers wait for the service's next tick, as a real directory's do.
    std::vector<Answer> TakeAnswers() override { return std::exchange(answers, {}); }
    std::vector<Answer> answers;
    uint64_t tickets = 0;
    void Publish(const Room& room) override {
        events.push_back("publish " + room.name + " " + std::to_string(room.members.size()) + "/" +
                         std::to_string(room.maxMembers) + (room.open ? " open" : " closed"));
        published = {room.goals, room.balls};
    }
    std::pair<int, int> published{-1, -1};  // the goals and balls of the last change published
    void Release(std::string_view name) override { events.push_back("release " + std::string(name)); }
    void Tick() override {}
    uint64_t changes() const override { return changed; }
    void VisitOtherRooms(const std::function<bool(const Listing&)>& visit) const override {
        for (const Listing& other : others) {
            ++visited;
            if (!visit(other)) return;
        }
    }
    mutable size_t visited = 0;
    std::optional<std::string> Elsewhere(std::string_view name) const override {
        auto it = addresses.find(std::string(name));
        return it == addresses.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<Place> ElsewhereByCode(std::string_view code) const override {
        auto it = codePlaces.find(std::string(code));
        return it == codePlaces.end() ? std::nullopt : std::optional(it->second);
    }
    std::string UserPrefix() const override { return "n1-"; }
    // "signed:<user>:<nickname>:<serial>" stands for a token any node accepts; each one signed is new.
    std::string SignSession(const Identity& who) const override {
        return "signed:" + who.userId + ":" + who.nickname + ":" + std::to_string(++signedTokens);
    }
    std::optional<Identity> CheckSession(std::string_view token) const override {
        if (!token.starts_with("signed:")) return std::nullopt;
        token.remove_prefix(7);
        const size_t colon = token.find(':');
        const size_t end = token.find(':', colon + 1);
        return Identity{std::string(token.substr(0, colon)),
                        std::string(token.substr(colon + 1, end - colon - 1))};
    }
    mutable uint64_t signedTokens = 0;
};

// What the service sent to each connection, decoded again.
struct Recorder final : ServerOutput {
    std::map<PeerId, std::vector<std::vector<uint8_t>>> sent;
    void Send(PeerId peer, int, std::span<const uint8_t> bytes) override {
        sent[peer].emplace_back(bytes.begin(), bytes.end());
    }
    void Disconnect(PeerId) override {}
    const wire::Envelope* Last(PeerId peer, wire::Message kind) const {
        auto it = sent.find(peer);
        if (it == sent.end()) return nullptr;
        for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
            const wire::Envelope* e = net::DecodeEnvelope(*m);
            if (e && e->message_type() == kind) return e;
        }
        return nullptr;
    }
};

class Wiring : public ::testing::Test {
  protected:
    FakeDirectory directory;
    Recorder out;
    RoomServer server{ServerConfig{}, out, [](std::string_view) {}, &directory};
    double now = 1.0;
    flatbuffers::FlatBufferBuilder fbb;

    void Deliver(PeerId peer, std::span<const uint8_t> bytes) { server.Received(peer, 0, bytes, now); }
    void Hello(PeerId peer, const std::string& nickname, const std::string& token = "") {
        // Each connection from a machine of its own, so none is refused for its address's share.
        server.Connected(
            peer, "127.0." + std::to_string(peer / 250) + "." + std::to_string(peer % 250 + 1) + ":1", now);
        fbb.Clear();
        Deliver(peer, net::Seal(fbb, wire::CreateHello(fbb, fbb.CreateString("2"), fbb.CreateString(nickname),
                                                       fbb.CreateString(token))));
    }
    void Create(PeerId peer, const std::string& name) {
        fbb.Clear();
        Deliver(peer, net::Seal(fbb, wire::CreateCreateRoom(fbb, fbb.CreateString(name))));
        Settle();
    }
    // Ticks until the directory has answered every name asked for (automatic names are asked again).
    void Settle() {
        do server.Tick(now);
        while (!directory.answers.empty());
    }
    void Join(PeerId peer, const std::string& name) {
        fbb.Clear();
        Deliver(peer, net::Seal(fbb, wire::CreateJoinRoom(fbb, fbb.CreateString(name))));
    }
    wire::Reason Refusal(PeerId peer) const {
        const wire::Envelope* e = out.Last(peer, wire::Message::Refusal);
        return e ? e->message_as_Refusal()->reason() : wire::Reason::None;
    }
    std::string UserId(PeerId peer) const {
        return std::string(
            net::View(out.Last(peer, wire::Message::Welcome)->message_as_Welcome()->user_id()));
    }
};

TEST_F(Wiring, ACodeHeldByAnotherNodesRoomIsReplacedAndAnotherNodesCodeSendsTheJoinerThere) {
    Hello(1, "Ana");
    Hello(2, "Bea");
    directory.codesTaken = 2;
    Create(1, "Mesa");
    ASSERT_NE(server.FindRoom("Mesa"), nullptr);
    ASSERT_EQ(directory.codesAsked.size(), 3u) << "the same name, asked with a new code each time";
    EXPECT_NE(directory.codesAsked[0], directory.codesAsked[1]);
    EXPECT_NE(directory.codesAsked[1], directory.codesAsked[2]);
    EXPECT_EQ(server.FindRoom("Mesa")->code, directory.codesAsked[2]);
    const wire::Envelope* joined = out.Last(1, wire::Message::RoomJoined);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(net::View(joined->message_as_RoomJoined()->code()), directory.codesAsked[2]);

    // A code of another node's room: the joiner is sent to its node, told the room's name there.
    directory.codePlaces["XYZ789"] = {"Lejana", "10.0.0.2:47820"};
    fbb.Clear();
    Deliver(2, net::Seal(fbb, wire::CreateJoinRoomByCode(fbb, fbb.CreateString("xyz-789"))));
    const wire::Envelope* elsewhere = out.Last(2, wire::Message::RoomElsewhere);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(net::View(elsewhere->message_as_RoomElsewhere()->name()), "Lejana");
    EXPECT_EQ(net::View(elsewhere->message_as_RoomElsewhere()->address()), "10.0.0.2:47820");
    EXPECT_EQ(net::View(elsewhere->message_as_RoomElsewhere()->code()), "XYZ789");
    EXPECT_TRUE(server.Consistent());
}

TEST_F(Wiring, NamesAreReservedFirstAndRefusedWithTheDirectorysReason) {
    Hello(1, "Ana");
    Hello(2, "Bea");
    Hello(3, "Ceci");
    directory.takenElsewhere = {"Mesa", "Sala 1", "Sala 2"};
    Create(1, "Mesa");
    EXPECT_EQ(Refusal(1), wire::Reason::NameTaken);
    EXPECT_EQ(server.FindRoom("Mesa"), nullptr);

    // An automatic name another node holds is replaced by the next one.
    Create(2, "");
    ASSERT_NE(server.FindRoom("Sala 3"), nullptr);
    EXPECT_EQ(directory.events, (std::vector<std::string>{"reserve Mesa", "reserve Sala 1", "reserve Sala 2",
                                                          "reserve Sala 3", "publish Sala 3 1/2 open"}));

    directory.answer = RoomDirectory::Claim::Unavailable;
    Create(3, "Otra");
    EXPECT_EQ(Refusal(3), wire::Reason::DirectoryUnavailable);
    EXPECT_EQ(server.FindRoom("Otra"), nullptr);
    EXPECT_TRUE(server.Consistent());
}

TEST_F(Wiring, EveryChangeOfARoomIsPublishedAndItsNameFreed) {
    Hello(1, "Ana");
    Hello(2, "Bea");
    Create(1, "Mesa");
    Join(2, "Mesa");
    fbb.Clear();
    wire::SetRoomFlagsBuilder flags(fbb);
    flags.add_open(false);
    Deliver(1, net::Seal(fbb, flags.Finish()));
    fbb.Clear();
    Deliver(2, net::Seal(fbb, wire::CreateLeaveRoom(fbb)));
    server.Disconnected(1, true, now);
    EXPECT_EQ(directory.events, (std::vector<std::string>{"reserve Mesa", "publish Mesa 1/2 open",
                                                          "publish Mesa 2/2 open", "publish Mesa 2/2 closed",
                                                          "publish Mesa 1/2 closed", "release Mesa"}));
}

// The host's later match reaches the other nodes' lobbies; a guest's is refused and not published.
TEST_F(Wiring, TheHostsMatchOptionsArePublishedAndAGuestsAreNot) {
    Hello(1, "Ana");
    Hello(2, "Bea");
    Create(1, "Mesa");
    Join(2, "Mesa");
    const size_t before = directory.events.size();
    fbb.Clear();
    Deliver(2, net::Seal(fbb, wire::CreateSetRoomOptions(fbb, 5, 7)));
    EXPECT_EQ(Refusal(2), wire::Reason::NotHost);
    EXPECT_EQ(directory.events.size(), before);
    fbb.Clear();
    Deliver(1, net::Seal(fbb, wire::CreateSetRoomOptions(fbb, 2, 9)));
    EXPECT_EQ(directory.events.size(), before + 1);
    EXPECT_EQ(directory.published, (std::pair<int, int>{2, 7}));
    EXPECT_EQ(server.FindRoom("Mesa")->goals, 2);
    // The same match again is no change.
    fbb.Clear();
    Deliver(1, net::Seal(fbb, wire::CreateSetRoomOptions(fbb, 2, 7)));
    EXPECT_EQ(directory.events.size(), before + 1);
    EXPECT_TRUE(server.Consistent());
}

// A new room's match is kept within the game's ranges as a later change is; 0 stays "not told".
TEST_F(Wiring, ANewRoomsMatchIsKeptWithinTheGamesRanges) {
    struct Case {
        const char* name;
        uint8_t goals, balls, wantGoals, wantBalls;
    } cases[] = {
        {"Dentro", 3, 5, 3, 5}, {"Enorme", 200, 99, 5, 7}, {"Poco", 1, 1, 1, 3}, {"Nada", 0, 0, 0, 0}};
    int peer = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Hello(peer, "Ana");
        fbb.Clear();
        Deliver(peer, net::Seal(fbb, wire::CreateCreateRoom(fbb, fbb.CreateString(k.name), true, true, true,
                                                            2, k.goals, k.balls)));
        Settle();
        const Room* room = server.FindRoom(k.name);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->goals, k.wantGoals);
        EXPECT_EQ(room->balls, k.wantBalls);
        ++peer;
    }
    EXPECT_TRUE(server.Consistent());
}

TEST_F(Wiring, TheLobbyListsOtherNodesAndSendsTheirJoinersThere) {
    Hello(1, "Ana");
    Hello(2, "Bea");
    Create(1, "Mesa");
    directory.others = {
        {"Alta", 1, 2, true, true}, {"Oculta", 1, 2, true, false}, {"Zeta", 300, 2, false, true}};
    directory.addresses = {{"Alta", "10.0.0.2:47820"}};
    fbb.Clear();
    Deliver(2, net::Seal(fbb, wire::CreateJoinLobby(fbb)));
    const wire::RoomList* list = out.Last(2, wire::Message::RoomList)->message_as_RoomList();
    std::vector<std::string> names;
    for (const wire::RoomInfo* r : *list->rooms())
        names.push_back(std::string(net::View(r->name())) + " " + std::to_string(r->members()));
    // By name, hidden rooms left out, a member count beyond the wire's range kept in it.
    EXPECT_EQ(names, (std::vector<std::string>{"Alta 1", "Mesa 1", "Zeta 255"}));

    // A change on another node is pushed to the lobby on the next tick.
    const size_t before = out.sent[2].size();
    directory.changed = 1;
    server.Tick(now);
    EXPECT_EQ(out.sent[2].size(), before + 1);

    Join(2, "Alta");
    const wire::Envelope* moved = out.Last(2, wire::Message::RoomElsewhere);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(net::View(moved->message_as_RoomElsewhere()->name()), "Alta");
    EXPECT_EQ(net::View(moved->message_as_RoomElsewhere()->address()), "10.0.0.2:47820");
    Join(2, "Nada");
    EXPECT_EQ(Refusal(2), wire::Reason::NoSuchRoom);
}

TEST_F(Wiring, TheLobbyShowsTheFirstNamesOfEveryNodesRoomsMergedInOrder) {
    char name[8];
    std::set<std::string> shown;  // every visible room of every node, by name
    PeerId peer = 10;
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "b%03d", i);
        Hello(peer, "Ana");
        Create(peer++, name);
        shown.insert(name);
    }
    Hello(peer, "Bea");
    fbb.Clear();
    Deliver(peer++, net::Seal(fbb, wire::CreateCreateRoom(fbb, fbb.CreateString("a000h"), false)));
    Settle();
    ASSERT_NE(server.FindRoom("a000h"), nullptr);
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "a%03d", i);
        const bool visible = i != 150;
        directory.others.push_back({name, 2, 2, true, visible});
        if (visible) shown.insert(name);
        if (i == 7) directory.others.push_back({"b007", 9, 2, false, true});  // a name this node runs
    }
    std::sort(directory.others.begin(), directory.others.end(),
              [](const auto& x, const auto& y) { return x.name < y.name; });
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "c%03d", i);
        directory.others.push_back({name, 1, 2, true, true});
        shown.insert(name);
    }

    Hello(1, "Ceci");
    fbb.Clear();
    Deliver(1, net::Seal(fbb, wire::CreateJoinLobby(fbb)));
    const wire::RoomList* list = out.Last(1, wire::Message::RoomList)->message_as_RoomList();
    std::vector<std::string> names;
    for (const wire::RoomInfo* r : *list->rooms()) {
        names.push_back(std::string(net::View(r->name())));
        if (names.back() == "b007") {
            EXPECT_EQ(r->members(), 1) << "this node's own count";
        }
    }
    const std::vector<std::string> first(shown.begin(), std::next(shown.begin(), 500));
    EXPECT_EQ(names, first);
    // The other nodes' rooms after the last one shown are not looked at.
    EXPECT_LT(directory.visited, 310u);
}

TEST_F(Wiring, SignedTokensBringTheirUserUnlessThatUserIsHereAlready) {
    Hello(1, "Ana");
    EXPECT_EQ(UserId(1), "n1-1");
    const auto* welcome = out.Last(1, wire::Message::Welcome)->message_as_Welcome();
    EXPECT_EQ(net::View(welcome->session_token()), "signed:n1-1:Ana:1");

    struct Case {
        std::string token;
        std::string nickname;
        std::string user;       // the identity given
        std::string nickGiven;  // the nickname it ends up with
    };
    const Case cases[] = {
        {"signed:n7-4:Bea", "", "n7-4", "Bea"},       // from another node, its signed nickname
        {"signed:n7-5:Bea", "Bego", "n7-5", "Bego"},  // the nickname it says now wins
        {"signed:n1-1:Ana:1", "Ana", "n1-2", "Ana"},  // that user is connected here: a new identity
        {"forged", "Eva", "n1-3", "Eva"},
    };
    PeerId peer = 10;
    for (const Case& c : cases) {
        Hello(peer, c.nickname, c.token);
        EXPECT_EQ(UserId(peer), c.user) << c.token;
        EXPECT_EQ(net::View(out.Last(peer, wire::Message::Welcome)->message_as_Welcome()->nickname()),
                  c.nickGiven)
            << c.token;
        ++peer;
    }
}

// Alone or as a node: every welcome hands out a new token and ends the one it came with, so a token
// seen once brings its user back once at most; a signed token of another node is good once here too.
TEST(SessionTokens, EveryWelcomeHandsOutANewTokenAndEndsTheOneItCameWith) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a node of a directory" : "a service alone");
        FakeDirectory directory;
        Recorder out;
        RoomServer server{ServerConfig{}, out, [](std::string_view) {}, shared ? &directory : nullptr};
        flatbuffers::FlatBufferBuilder fbb;
        PeerId next = 1;
        // Connects, says hello with `token`, and leaves; the welcome's user and token.
        auto visit = [&](const std::string& token) {
            const PeerId peer = next++;
            server.Connected(peer, "127.0.0.1:" + std::to_string(peer), 1.0);
            fbb.Clear();
            server.Received(
                peer, 0,
                net::Seal(fbb, wire::CreateHello(fbb, fbb.CreateString("2"), fbb.CreateString("Ana"),
                                                 fbb.CreateString(token))),
                1.0);
            const wire::Welcome* w = out.Last(peer, wire::Message::Welcome)->message_as_Welcome();
            std::pair<std::string, std::string> given{std::string(net::View(w->user_id())),
                                                      std::string(net::View(w->session_token()))};
            server.Disconnected(peer, false, 1.0);
            return given;
        };
        const auto [user, first] = visit("");
        const auto [back, second] = visit(first);
        EXPECT_EQ(back, user);
        EXPECT_NE(second, first) << "a new token on coming back";
        EXPECT_NE(visit(first).first, user) << "the old token brings a new user, as a forged one does";
        const auto [again, third] = visit(second);
        EXPECT_EQ(again, user) << "the newest token still brings the user";
        EXPECT_NE(third, second);
        if (shared) {
            // Sent here by another node: its signed token is good once.
            EXPECT_EQ(visit("signed:n7-4:Bea:90").first, "n7-4");
            EXPECT_NE(visit("signed:n7-4:Bea:90").first, "n7-4");
        }
        EXPECT_TRUE(server.Consistent());
    }
}

}  // namespace
}  // namespace tg::server::test

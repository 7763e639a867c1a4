// A member whose connection drops during a match: the service holds its seat (number, objects, the
// room closed to anyone else) for the grace period, lets the same user back in with its session token
// without replaying the calls, and frees the seat as a leave would when the time is up.
#include <map>

#include "NetTestKit.h"

namespace tg::net::test {
namespace {

class Rejoin : public LoopbackFixture {
  protected:
    // Host and guest in a room whose match scene is loaded, the guest owning one object.
    void StartMatch(TestClient& host, TestClient& guest) {
        MeetInRoom(host, guest);
        host.client->LoadScene(1);
        Run(0.06);
        host.client->SceneReady();
        guest.client->SceneReady();
        ball_ = guest.client->Instantiate("Bola", {1.f, 0.f, 2.f}, {});
        host.client->Call(kControllerId, "PasarTurno");
        Run(0.06);
        ASSERT_NE(ball_, 0);
    }
    // The session token of every connection, from the Welcome the service sends it.
    void TapTokens() {
        net_->SetTap([this](server::PeerId peer, int, std::span<const uint8_t> bytes) {
            if (const wire::Envelope* e = DecodeEnvelope(bytes); e && e->message_as_Welcome())
                tokens_[peer] = View(e->message_as_Welcome()->session_token());
        });
    }
    // A program of its own on a new connection says hello with `token` and asks for the room "Sala";
    // what the service answers in the next `frames` frames (the other clients polled meanwhile).
    std::vector<std::vector<uint8_t>> HelloAndJoin(const std::string& token, int frames = 1) {
        auto raw = net_->CreateTransport();
        raw->Connect("127.0.0.1", 0);
        net_->Step(0.02);
        flatbuffers::FlatBufferBuilder fbb;
        raw->Send(kReliableChannel,
                  Seal(fbb, wire::CreateHello(fbb, fbb.CreateString("2"), fbb.CreateString("Luis"),
                                              fbb.CreateString(token))));
        fbb.Clear();
        raw->Send(kReliableChannel, Seal(fbb, wire::CreateJoinRoom(fbb, fbb.CreateString("Sala"))));
        std::vector<std::vector<uint8_t>> got;
        for (int i = 0; i < frames; ++i) {
            net_->Step(0.02);
            for (auto& c : clients_) c->client->Poll();
            TransportEvent event;
            while (raw->Poll(event))
                if (event.kind == TransportEvent::Kind::Received) got.push_back(std::move(event.bytes));
        }
        return got;
    }
    static bool Holds(const std::vector<std::vector<uint8_t>>& got, wire::Message kind) {
        return std::any_of(got.begin(), got.end(), [&](const std::vector<uint8_t>& b) {
            const wire::Envelope* e = DecodeEnvelope(b);
            return e && e->message_type() == kind;
        });
    }
    std::map<server::PeerId, std::string> tokens_;

    size_t Count(const TestClient& c, const std::string& call) const {
        return size_t(std::count(c.receiver.calls.begin(), c.receiver.calls.end(), call));
    }
    int32_t ball_ = 0;
};

TEST_F(Rejoin, ALostSeatIsHeldAndTheSameUserTakesItBackWithoutAReplay) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    StartMatch(host, guest);
    const std::string guestId = guest.client->userId();

    guest.transport->SetCut(true);
    Run(0.1);
    EXPECT_TRUE(host.events.Has("away 2")) << host.events.All();
    EXPECT_FALSE(host.events.Has("member-left 2 lost")) << "held, not left";
    ASSERT_EQ(host.client->room()->members.size(), 2u);
    EXPECT_TRUE(host.client->room()->FindMember(2)->away);
    EXPECT_TRUE(guest.events.Has("reconnecting"));
    EXPECT_TRUE(guest.client->reconnecting());
    EXPECT_TRUE(guest.client->inRoom()) << "the client keeps its room meanwhile";
    EXPECT_FALSE(guest.client->Call(kControllerId, "PasarTurno")) << "nothing is sent meanwhile";
    EXPECT_TRUE(net_->server().Consistent());

    // The room is closed to anyone else while the seat waits.
    TestClient& other = AddClient("Eva");
    other.client->JoinRoom("Sala");
    Run(0.06);
    EXPECT_TRUE(other.events.Has("join-failed: the room is closed")) << other.events.All();

    // A call while the guest is away: it misses it, and it is not replayed when it comes back.
    host.client->Call(kControllerId, "Falta2", {std::string("while away")});
    Run(0.06);
    guest.transport->SetCut(false);
    Run(NetClient::kRetrySeconds + 0.2);
    ASSERT_TRUE(guest.events.Has("rejoined: " + std::to_string(ball_))) << guest.events.All();
    EXPECT_TRUE(host.events.Has("back 2")) << host.events.All();
    EXPECT_FALSE(host.client->room()->FindMember(2)->away);
    EXPECT_EQ(guest.client->userId(), guestId);
    EXPECT_EQ(guest.client->room()->myNumber, 2);
    EXPECT_EQ(guest.client->room()->scene, 1);
    EXPECT_FALSE(guest.client->sceneLoading()) << "the scene it holds is not loaded again";
    EXPECT_EQ(Count(guest, "PasarTurno"), 1u) << "no replay of the buffered calls";
    EXPECT_EQ(Count(guest, "Falta2 while away"), 0u);
    EXPECT_TRUE(net_->server().Consistent());

    // Play goes on both ways; the guest's next object takes the next identity of its own block.
    guest.client->Call(kControllerId, "Falta2", {std::string("back")});
    Run(0.06);
    EXPECT_EQ(Count(host, "Falta2 back"), 1u);
    EXPECT_EQ(Count(guest, "Falta2 back"), 1u);
    EXPECT_EQ(guest.client->Instantiate("Bola", {}, {}), ball_ + 1);
    EXPECT_TRUE(ServerLogMentions("came back as member 2"));
}

TEST_F(Rejoin, WhatIsNotAMatchOrNotALossFreesTheSeatAtOnce) {
    struct Case {
        const char* name;
        bool sceneLoaded;
        bool lost;  // the line dropped; otherwise the member left on purpose
    };
    const Case cases[] = {{"lost in the room, before the match", false, true},
                          {"left during the match", true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clients_.clear();
        StartNetwork();
        TestClient& host = AddClient("Ana");
        TestClient& guest = AddClient("Luis");
        MeetInRoom(host, guest);
        if (k.sceneLoaded) {
            host.client->LoadScene(1);
            Run(0.06);
        }
        if (k.lost)
            guest.transport->SetCut(true);
        else
            guest.client->LeaveRoom();
        Run(0.1);
        EXPECT_FALSE(host.events.Has("away 2"));
        EXPECT_EQ(host.client->room()->members.size(), 1u);
        EXPECT_FALSE(guest.client->reconnecting());
    }
}

TEST_F(Rejoin, AfterTheGracePeriodTheSeatIsFreedAndTheOtherIsHost) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    StartMatch(host, guest);
    host.transport->SetCut(true);
    Run(59.0);
    EXPECT_TRUE(guest.events.Has("away 1"));
    EXPECT_FALSE(guest.events.Has("member-left 1 lost"));
    EXPECT_TRUE(host.client->reconnecting()) << "still trying, within the grace period";
    Run(1.5);
    EXPECT_TRUE(guest.events.Has("member-left 1 lost")) << guest.events.All();
    EXPECT_TRUE(guest.events.Has("host 2"));
    EXPECT_EQ(guest.client->room()->members.size(), 1u);
    EXPECT_TRUE(guest.client->isHost());
    EXPECT_TRUE(ServerLogMentions("seat of member 1 freed"));
    // The client that could not come back in time gives up: the room and the connection are gone.
    EXPECT_FALSE(host.client->reconnecting());
    EXPECT_FALSE(host.client->inRoom());
    EXPECT_TRUE(host.events.Has("left-room"));
    EXPECT_TRUE(host.events.Has("disconnected: the connection to the server was lost"));
    EXPECT_TRUE(net_->server().Consistent());
}

// The line dies on the guest's side and it comes back before the service has noticed: its hello with
// its token takes over from the connection the service still holds, which counts as lost.
TEST_F(Rejoin, AClientBackBeforeTheServiceNoticedTheDropTakesOverItsOldConnection) {
    StartNetwork();
    TapTokens();
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    StartMatch(host, guest);
    const std::string token = tokens_[guest.transport->peer()];

    // The guest's program now speaks from a new connection; the old one is silent, not closed.
    const auto got = HelloAndJoin(token, 5);
    for (const auto& bytes : got)
        if (const wire::RoomJoined* j = DecodeEnvelope(bytes)->message_as_RoomJoined()) {
            EXPECT_TRUE(j->rejoined());
            EXPECT_EQ(j->my_number(), 2);
        }
    EXPECT_TRUE(Holds(got, wire::Message::RejoinDone));
    EXPECT_TRUE(host.events.Has("away 2")) << host.events.All();
    EXPECT_TRUE(host.events.Has("back 2"));
    EXPECT_TRUE(ServerLogMentions("replaced by connection"));
    EXPECT_TRUE(net_->server().Consistent());
}

// Only the user who held the seat gets it back: a forged token, another user's token and an expired
// one are each a different user, for whom the room stays closed.
TEST_F(Rejoin, OnlyTheTokenOfTheUserWhoHeldTheSeatGetsItBack) {
    server::ServerConfig config;
    config.sessionKeep = 5.0;  // shorter than the grace period, so a token can expire while it waits
    StartNetwork(config);
    TapTokens();
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    TestClient& eva = AddClient("Eva");
    const std::string evaToken = tokens_[eva.transport->peer()];
    eva.client->Disconnect();  // Eva's session is kept: her token brings Eva back, nobody else
    StartMatch(host, guest);
    guest.transport->SetCut(true);
    Run(0.1);

    for (const std::string& token : {std::string(32, 'a'), evaToken}) {
        SCOPED_TRACE(token == evaToken ? "another user's token" : "a forged token");
        const auto got = HelloAndJoin(token);
        EXPECT_TRUE(Holds(got, wire::Message::Refusal));
        EXPECT_FALSE(Holds(got, wire::Message::RoomJoined));
        EXPECT_TRUE(host.client->room()->FindMember(2)->away) << "the seat still waits";
    }

    // The guest's own token, expired by the time its line is back: it is a new user, the room is
    // closed to it, and it gives up at once; the seat keeps waiting for the grace period.
    Run(11.0);
    guest.transport->SetCut(false);
    Run(NetClient::kRetrySeconds + 0.2);
    EXPECT_FALSE(guest.client->reconnecting());
    EXPECT_TRUE(guest.events.Has("left-room")) << guest.events.All();
    EXPECT_TRUE(std::none_of(guest.events.lines.begin(), guest.events.lines.end(),
                             [](const std::string& l) { return l.starts_with("rejoined"); }));
    EXPECT_TRUE(host.client->room()->FindMember(2)->away);
    EXPECT_TRUE(net_->server().Consistent());
}

}  // namespace
}  // namespace tg::net::test

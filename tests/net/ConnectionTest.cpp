// Connecting to the room service over the in-memory network: the game version, user identities and the
// secret session token, nicknames, a full server, and connections that fall silent or are lost.
#include <map>

#include "NetTestKit.h"

namespace tg::net::test {
namespace {

using Connection = LoopbackFixture;

// AddClient already runs the network long enough for the handshake, so the result can be read
// without a Run. The user identity is public and may appear in the server's log, unlike the
// session token.
TEST_F(Connection, TheRightVersionIsWelcomedWithAUserIdentity) {
    TestClient& a = AddClient("Ana");
    TestClient& b = AddClient("Luis");
    EXPECT_TRUE(a.client->connected());
    EXPECT_EQ(a.events.lines, std::vector<std::string>{"connected"});
    EXPECT_FALSE(a.client->userId().empty());
    EXPECT_NE(a.client->userId(), b.client->userId());
    EXPECT_EQ(a.client->nickname(), "Ana");
    EXPECT_TRUE(ServerLogMentions("user " + a.client->userId()));
}

TEST_F(Connection, AnotherVersionIsRefusedWithTheReasonAndClosed) {
    // The second argument is the game version, and the clients that get in use "2". A refusal must
    // end the attempt completely, leaving the client neither connected nor connecting, or it could
    // not call Connect again.
    TestClient& old = AddClient("Ana", "1");
    EXPECT_FALSE(old.client->connected());
    EXPECT_FALSE(old.client->connecting());
    EXPECT_TRUE(old.events.Has("connect-failed: the server runs another game version")) << old.events.All();
    EXPECT_EQ(net_->server().stats().refusedConnections, 1u);
    EXPECT_TRUE(ServerLogMentions("VersionMismatch"));
    // The reason is delivered first and the connection closed afterwards, so the server needs this
    // extra time before its peer count falls to 0.
    Run(0.1);
    EXPECT_EQ(net_->server().peerCount(), 0u);
    // The player can try again, with the right version.
    old.client->Connect(ConnectSettings{.version = "2"});
    Run(0.06);
    EXPECT_TRUE(old.client->connected());
}

TEST_F(Connection, NothingAnsweringFailsAndCanBeTriedAgain) {
    StartNetwork();
    // Listening is switched off before the client is added, because AddClient itself makes the
    // attempt and waits for its outcome.
    net_->SetListening(false);
    TestClient& a = AddClient("Ana");
    EXPECT_TRUE(a.events.Has("connect-failed: no server answered")) << a.events.All();
    net_->SetListening(true);
    a.client->Connect(ConnectSettings{.version = "2"});
    Run(0.06);
    EXPECT_TRUE(a.client->connected());
}

TEST_F(Connection, TheSessionTokenIsNeverPublishedNorLogged) {
    StartNetwork();
    std::map<server::PeerId, std::string> sent;  // everything the server sent to each connection
    // The tap is set before the first client exists, so the record also holds each Welcome.
    net_->SetTap([&](server::PeerId peer, int, std::span<const uint8_t> bytes) {
        sent[peer].append(bytes.begin(), bytes.end());
    });
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    host.client->Call(kControllerId, "PasarTurno");
    Run(0.06);

    // What the guest learnt of the host is its number, nickname and public identity.
    const NetMember* seen = guest.client->room()->FindMember(1);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->userId, host.client->userId());
    EXPECT_EQ(seen->nickname, "Ana");

    // The host's token, from the Welcome the host receives when it comes back.
    std::string token;
    // Removing the tap ends the first recording. The second tap below has another job, catching
    // one token, and leaves the recorded traffic untouched.
    net_->SetTap({});
    host.client->Disconnect();
    Run(0.06);
    net_->SetTap([&](server::PeerId, int, std::span<const uint8_t> bytes) {
        // The tap sees traffic to every connection, but the host is the only one connecting now,
        // so a Welcome seen here is the host's.
        if (const wire::Envelope* e = DecodeEnvelope(bytes); e && e->message_as_Welcome()) {
            token = View(e->message_as_Welcome()->session_token());
        }
    });
    // The identity is saved before reconnecting so that it can be compared with the one the server
    // gives afterwards.
    const std::string hostId = host.client->userId();
    host.client->Connect(ConnectSettings{.version = "2", .nickname = "Ana"});
    Run(0.06);
    EXPECT_EQ(host.client->userId(), hostId) << "the kept token brings the same user back";
    // The searches below mean something only with a real token in hand, so the test stops here
    // unless the tap caught all 32 characters.
    ASSERT_EQ(token.size(), 32u);

    // The guest's stream alone is searched, since the host's own Welcome rightly carries the
    // token. The logs of the server and of both clients, the host's included, must not contain it.
    EXPECT_EQ(sent[guest.transport->peer()].find(token), std::string::npos) << "the guest never sees it";
    for (const std::string& l : serverLog_) EXPECT_EQ(l.find(token), std::string::npos) << l;
    for (auto* c : {&host, &guest}) {
        for (const std::string& l : c->log) EXPECT_EQ(l.find(token), std::string::npos) << l;
    }
}

TEST_F(Connection, NicknamesAreBoundedAndMustBeValidText) {
    struct Case {
        std::string nickname;
        bool accepted;
    };
    // The bound lies between 32 and 33 letters. The last case ends in \xC3, which opens a two-byte
    // UTF-8 character that never comes, so it is short enough but not valid text.
    const Case cases[] = {
        {"Ana", true},      {"Ñandú ⚽", true}, {std::string(32, 'a'), true}, {std::string(33, 'a'), false},
        {"bad\xC3", false},
    };
    TestClient& a = AddClient("Ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        a.events.lines.clear();
        // Each case starts from a known nickname with the event list emptied. A refused name must
        // leave "Ana" in place, and an earlier refusal cannot be mistaken for this one.
        a.client->SetNickname("Ana");
        Run(0.04);
        a.client->SetNickname(c.nickname);
        Run(0.04);
        EXPECT_EQ(a.events.Has("refused: the nickname is too long or not valid text"), !c.accepted);
        EXPECT_EQ(a.client->nickname(), c.accepted ? c.nickname : "Ana");
    }
    // A bad nickname at connection is refused but the connection is kept, with no nickname.
    TestClient& b = AddClient(std::string(40, 'x'));
    EXPECT_TRUE(b.client->connected());
    // The 40 letters are not cut to fit: the nickname stays empty until the client sets a valid
    // one.
    EXPECT_EQ(b.client->nickname(), "");
}

TEST_F(Connection, AFullServerRefusesWithAReason) {
    server::ServerConfig config;
    // The two places go to A and B, so the third client is turned away with a reason it can show,
    // not left to time out.
    config.maxPeers = 2;
    StartNetwork(config);
    AddClient("A");
    AddClient("B");
    TestClient& c = AddClient("C");
    EXPECT_FALSE(c.client->connected());
    EXPECT_TRUE(c.events.Has("connect-failed: the server is full")) << c.events.All();
}

TEST_F(Connection, SilentConnectionsAreClosedAndPingsKeepQuietOnesOpen) {
    server::ServerConfig config;
    StartNetwork(config);
    TestClient& quiet = AddClient("Ana");  // its client pings while the game says nothing
    // A connection that never says hello, and one that says hello and then nothing.
    auto mute = net_->CreateTransport();
    // Bare transports have no client behind them and so send no pings, which is what lets them
    // fall silent.
    mute->Connect("127.0.0.1", 7777);
    auto silent = net_->CreateTransport();
    silent->Connect("127.0.0.1", 7777);
    Run(0.04);
    flatbuffers::FlatBufferBuilder fbb;
    silent->Send(kReliableChannel, Encode(fbb, wire::CreateHelloDirect(fbb, "2", "x", "")));
    Run(0.04);
    EXPECT_EQ(net_->server().peerCount(), 3u);

    // After this wait only the connection without a hello may be gone. The silent one is about as
    // old, so the check relies on idleTimeout being longer than helloTimeout + 1.
    Run(config.helloTimeout + 1);
    EXPECT_EQ(net_->server().peerCount(), 2u) << "no hello: closed";
    // By now the silent connection has said nothing for over a second more than idleTimeout. The
    // client added first has been just as quiet in the game, but its pings renew its time.
    Run(config.idleTimeout);
    EXPECT_EQ(net_->server().peerCount(), 1u) << "silent: closed";
    EXPECT_TRUE(quiet.client->connected());
    // Both kinds of timeout share this counter: one missing hello and one idle connection.
    EXPECT_EQ(net_->server().stats().timedOut, 2u);
    TransportEvent event;
    // Earlier events may still be queued ahead of the disconnection, so the loop drains them all
    // and remembers whether it came.
    bool ended = false;
    while (silent->Poll(event)) ended = ended || event.kind == TransportEvent::Kind::Disconnected;
    EXPECT_TRUE(ended);
}

TEST_F(Connection, ALostMemberIsNoticedByTheOthers) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    // Sever cuts the connection without a goodbye, so the host is told "lost" as the reason. The
    // guest leaves its room as well as the server, and the host stays on as the one remaining
    // member.
    net_->Sever(guest.transport->peer());
    Run(0.06);
    EXPECT_TRUE(host.events.Has("member-left 2 lost")) << host.events.All();
    EXPECT_TRUE(guest.events.Has("left-room"));
    EXPECT_TRUE(guest.events.Has("disconnected: the connection to the server was lost"))
        << guest.events.All();
    EXPECT_EQ(host.client->room()->members.size(), 1u);
}

}  // namespace
}  // namespace tg::net::test

// Remote calls, networked objects and body states through the in-memory room service: delivery to every
// member in the server's order, the replay for later joiners and its bound, destruction, calls held for
// scene loads and unknown identities, and what a hostile member's messages come to.
#include "NetTestKit.h"

namespace tg::net::test {
namespace {

using Calls = LoopbackFixture;

// Each Call is queued for the server, which sends it back to both members, so neither receiver
// holds anything until Run moves the network. The record is plain text per call: 1.5f appears as
// 15, true as 1 and the vector {0, 7, 0} as 7.
TEST_F(Calls, EveryMemberHandlesEveryCallInTheServersOrderTheSenderIncluded) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(3)});
    guest.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(5)});
    host.client->Call(kControllerId, "Mixed", {int32_t(-4), 1.5f, true, std::string("ñú"), NetVec3{0, 7, 0}});
    EXPECT_TRUE(host.receiver.calls.empty()) << "the sender handles its call only when it comes back";
    Run(0.04);
    // The in-memory network hands the server each client's messages in turn: the host's two first.
    const std::vector<std::string> expected = {"SetColorPl2RPC 3", "Mixed -4 15 1 ñú 7", "SetColorPl2RPC 5"};
    EXPECT_EQ(host.receiver.calls, expected);
    EXPECT_EQ(guest.receiver.calls, expected) << "both handle them in the same order";
}

// The bad calls leave the host's client unchecked and are relayed. The types are compared on
// arrival, where each member refuses the call instead of running the method with converted or
// missing values.
TEST_F(Calls, ValuesThatDoNotMatchTheMethodsTypesNeverRunIt) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    struct Case {
        const char* method;
        std::vector<NetValue> args;
    };
    const Case cases[] = {
        {"SetColorPl2RPC", {1.0f}},                    // float for int
        {"SetColorPl2RPC", {}},                        // missing
        {"SetColorPl2RPC", {int32_t(1), int32_t(2)}},  // one too many
        {"Falta2", {int32_t(1)}},                      // int for string
        {"EstablecerPosicion", {std::string("x")}},    // string for vector
        {"NoExiste", {}},                              // no such method
    };
    for (const Case& c : cases) host.client->Call(kControllerId, c.method, c.args);
    Run(0.04);
    EXPECT_TRUE(guest.receiver.calls.empty());
    EXPECT_TRUE(host.receiver.calls.empty());
    // Empty receivers alone would also fit calls lost on the way. The guest's own count of six,
    // one per case, shows that each call arrived and was turned down there.
    EXPECT_EQ(guest.client->stats().droppedCalls, std::size(cases));
}

TEST_F(Calls, ALaterJoinerGetsTheRoomsObjectsAndCallsInOrder) {
    TestClient& host = AddClient("Ana");
    host.client->CreateRoom("Sala", RoomOptions{});
    Run(0.04);
    // Instantiate returns the id at once, before the server has answered, so the ball can be bound
    // and called in the same frame. The host binds its receiver before the Run so that its own
    // call finds a target when it comes back.
    const int32_t ball = host.client->Instantiate("BolaP1", NetVec3{0, -5.69f, 0}, NetQuat{});
    ASSERT_GE(ball, kFirstObjectId);
    host.client->objects().Bind(ball, "CallReceiver", &host.receiver);
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(2)});
    host.client->Call(ball, "EstablecerPosicion", {NetVec3{3, 0, 4}});
    Run(0.04);

    TestClient& guest = AddClient("Luis");
    CallReceiver guestBall;
    // Binds the guest's component from inside the creation callback. The replay goes on with the
    // call to the ball after its creation, and a call whose identity has nothing bound would be
    // held back instead of recorded.
    struct Maker : NetListener {
        TestClient* self;
        CallReceiver* into;
        void OnObjectCreated(const NetObjectInfo& o) override {
            self->client->objects().Bind(o.id, "CallReceiver", into);
        }
    } maker;
    maker.self = &guest;
    maker.into = &guestBall;
    // The listener has to be in place before JoinRoom, because the creation is replayed during the
    // Run that follows and would otherwise pass unnoticed.
    guest.client->AddListener(&maker);
    guest.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("created " + std::to_string(ball) + " BolaP1 by 1")) << guest.events.All();
    // The replay is split by target: the colour call reaches the controller's receiver and the
    // position call the ball's. The vector {3, 0, 4} is recorded as "3,4", its x and z.
    EXPECT_EQ(guest.receiver.calls, std::vector<std::string>{"SetColorPl2RPC 2"});
    EXPECT_EQ(guestBall.calls, std::vector<std::string>{"EstablecerPosicion 3,4"});
    // The client keeps a pointer to maker, a local of this test, so it is taken off before maker
    // goes out of scope.
    guest.client->RemoveListener(&maker);
}

TEST_F(Calls, TheOwnersDestroyRemovesTheObjectAndItsCallsAndTheOthersIsIgnored) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    const int32_t ball = host.client->Instantiate("BolaP1", NetVec3{}, NetQuat{});
    CallReceiver hostBall, guestBall;
    host.client->objects().Bind(ball, "CallReceiver", &hostBall);
    // The ids are the same on every member, so the guest can bind the ball under the host's id
    // even before news of its creation arrives. The call sent next then has a component waiting on
    // both sides.
    guest.client->objects().Bind(ball, "CallReceiver", &guestBall);
    host.client->Call(ball, "EstablecerPosicion", {NetVec3{1, 0, 1}});
    Run(0.04);
    EXPECT_EQ(net_->server().FindRoom("Sala")->bufferedCalls, 1u);
    EXPECT_EQ(guestBall.calls.size(), 1u);

    // Both ask for the same ball: only the owner's request counts, and the other's is not hostile.
    guest.client->Destroy(ball);
    // The guest's request runs alone first. Sent together with the owner's, it could not be told
    // apart from it, since the ball would vanish either way.
    Run(0.04);
    EXPECT_FALSE(guest.events.Has("destroyed " + std::to_string(ball)));
    host.client->Destroy(ball);
    guest.client->Destroy(ball);
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("destroyed " + std::to_string(ball)));
    EXPECT_TRUE(host.events.Has("destroyed " + std::to_string(ball)));
    const server::ServerStats& s = net_->server().stats();
    // The guest's first request was for a ball it does not own, the second for one the host's
    // request had already removed. Both land in this harmless count, and the sum below shows that
    // none of the four counters for bad traffic moved.
    EXPECT_EQ(s.ignoredDestroys, 2u);
    EXPECT_EQ(s.otherRoom + s.unknownTarget + s.badObjects + s.badMessages, 0u);
    EXPECT_EQ(net_->server().FindRoom("Sala")->bufferedCalls, 0u) << "its calls leave the buffer";
    // The log holds what a later joiner would be sent. Empty, it shows that the ball's creation
    // went along with its call, so nobody is told of an object that no longer exists.
    EXPECT_TRUE(net_->server().FindRoom("Sala")->log.empty());
    EXPECT_FALSE(guest.client->objects().Knows(ball)) << "its components are unbound";
}

TEST_F(Calls, AFullBufferRefusesJoinersRatherThanLosingCalls) {
    server::ServerConfig config;
    config.reliableRate = config.reliableBurst = 1e6;  // this test sends its calls at once
    StartNetwork(config);
    TestClient& host = AddClient("Ana");
    host.client->CreateRoom("Sala", RoomOptions{});
    Run(0.04);
    // Fills the buffer exactly to its bound, with nothing lost yet. The join below is refused
    // already at this point, not first when a call has gone missing from the replay.
    for (size_t i = 0; i < config.maxBufferedCalls; ++i) host.client->Call(kControllerId, "PasarTurno");
    Run(0.04);
    EXPECT_EQ(host.receiver.calls.size(), config.maxBufferedCalls);
    EXPECT_EQ(net_->server().FindRoom("Sala")->bufferedCalls, 4096u);
    TestClient& guest = AddClient("Luis");
    guest.client->JoinRoom("Sala");
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("join-failed: the room holds too many calls to join")) << guest.events.All();
    EXPECT_TRUE(ServerLogMentions("RoomBufferFull"));

    // One call more is still relayed to the members but cannot be kept.
    host.client->Call(kControllerId, "PasarTurno");
    Run(0.04);
    // The live relay and the buffer part ways here: the host has now handled 4097 calls while the
    // room still keeps 4096. The overflow flag records that the kept calls are no longer the whole
    // history.
    EXPECT_EQ(host.receiver.calls.size(), config.maxBufferedCalls + 1);
    EXPECT_EQ(net_->server().FindRoom("Sala")->bufferedCalls, 4096u);
    EXPECT_TRUE(net_->server().FindRoom("Sala")->bufferOverflowed);
}

TEST_F(Calls, BuffersAreBoundedInBytesForEachRoomAndForAllAndEmptiedWithTheirRooms) {
    server::ServerConfig config;
    config.reliableRate = config.reliableBurst = 1e6;
    // The service's bound is less than twice the room's, so one room cannot use it up but two can.
    // Room A stops at its own 20000 bytes, and B then runs into the shared 30000.
    config.maxRoomBufferBytes = 20000;
    config.maxServerBufferBytes = 30000;
    StartNetwork(config);
    TestClient& ana = AddClient("Ana");
    TestClient& bea = AddClient("Bea");
    ana.client->CreateRoom("A", RoomOptions{});
    bea.client->CreateRoom("B", RoomOptions{});
    Run(0.04);
    // Calls of about 300 bytes: far fewer than 4096 fill either bound.
    const std::string text(250, 'x');
    for (int i = 0; i < 100; ++i) ana.client->Call(kControllerId, "Falta2", {text});
    Run(0.04);
    const server::RoomServer& server = net_->server();
    const server::Room& a = *server.FindRoom("A");
    EXPECT_EQ(ana.receiver.calls.size(), 100u) << "every call is relayed";
    EXPECT_LE(a.bufferedBytes, config.maxRoomBufferBytes);
    // Filling stops when the next call no longer fits, so the gap left is smaller than one call.
    // With calls of about 300 bytes, 400 is a margin that still proves the room was filled.
    EXPECT_GT(a.bufferedBytes, config.maxRoomBufferBytes - 400);
    EXPECT_LT(a.bufferedCalls, 100u);
    EXPECT_TRUE(a.bufferOverflowed);

    // Room B fills what the service has left, well below its own bound.
    for (int i = 0; i < 100; ++i) bea.client->Call(kControllerId, "Falta2", {text});
    Run(0.04);
    const server::Room& b = *server.FindRoom("B");
    EXPECT_EQ(bea.receiver.calls.size(), 100u);
    EXPECT_LE(server.bufferedBytes(), config.maxServerBufferBytes);
    // A holds more than 19600 bytes, which leaves B less than 10400 of the shared 30000. Staying
    // under 11000 therefore shows that the service's bound stopped B, not its own 20000.
    EXPECT_LT(b.bufferedBytes, 11000u);
    EXPECT_TRUE(b.bufferOverflowed);
    for (const char* room : {"A", "B"}) {
        TestClient& late = AddClient("Luis");
        late.client->JoinRoom(room);
        Run(0.04);
        EXPECT_TRUE(late.events.Has("join-failed: the room holds too many calls to join")) << room;
    }
    EXPECT_TRUE(server.Consistent());

    // Closed rooms give their bytes back.
    ana.client->LeaveRoom();
    Run(0.04);
    EXPECT_EQ(server.bufferedBytes(), server.FindRoom("B")->bufferedBytes);
    bea.client->LeaveRoom();
    Run(0.04);
    EXPECT_EQ(server.bufferedBytes(), 0u);
}

TEST_F(Calls, CallsArrivingDuringASceneLoadWaitForTheScene) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    host.client->LoadScene(1);
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(4)});
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("load 1"));
    EXPECT_TRUE(guest.receiver.calls.empty()) << "the scene is not built yet";
    // Twice the five seconds that a call for an unknown identity is held, so a load that fell
    // under that limit would show up here.
    Run(10);
    EXPECT_TRUE(guest.receiver.calls.empty()) << "a scene load holds calls however long it takes";
    // The held calls are handled inside SceneReady itself: the check follows with no Run between.
    // Whatever they need in the new scene must be bound before it is called.
    guest.client->SceneReady();
    EXPECT_EQ(guest.receiver.calls, std::vector<std::string>{"SetColorPl2RPC 4"});
}

TEST_F(Calls, CallsForAnIdentityNotKnownYetWaitInOrderForFiveSeconds) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    constexpr int32_t kMatch = 2;  // the match controller, bound on the guest only later
    host.client->Call(kMatch, "SetColorPl2RPC", {int32_t(1)});
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(2)});
    // One second is well inside the five-second hold, so both calls must still be waiting. Letting
    // the second one through would break the server's order for the guest.
    Run(1);
    EXPECT_TRUE(guest.receiver.calls.empty()) << "the later call waits behind the held one";
    CallReceiver match;
    guest.client->objects().Bind(kMatch, "CallReceiver", &match);
    Run(0.02);
    EXPECT_EQ(match.calls, std::vector<std::string>{"SetColorPl2RPC 1"});
    EXPECT_EQ(guest.receiver.calls, std::vector<std::string>{"SetColorPl2RPC 2"});

    // Never bound: dropped after 5 s with one log line, and what follows goes on.
    host.client->Call(77, "PasarTurno");
    host.client->Call(kControllerId, "PasarTurno");
    // The two runs bracket the limit: at 4.9 s the guest still has just its one earlier call, and
    // at 5.1 s the call to 77 has been given up and the one behind it handled.
    Run(4.9);
    EXPECT_EQ(guest.receiver.calls.size(), 1u);
    Run(0.2);
    EXPECT_EQ(guest.receiver.calls.back(), "PasarTurno");
    size_t lines = 0;
    for (const std::string& l : guest.log) lines += l.find("no object 77") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(Calls, BodyStatesReachTheOthersAndOldOnesAreDropped) {
    TestClient& host = AddClient("Ana");
    TestClient& guest = AddClient("Luis");
    MeetInRoom(host, guest);
    const int32_t ball = host.client->Instantiate("BolaP1", NetVec3{}, NetQuat{});
    Run(0.04);
    const NetBodyState states[] = {{.id = ball, .position = {1, 0, 2}}, {.id = kControllerId}};
    host.client->SendBodyStates(states, 12.5);
    Run(0.04);
    EXPECT_TRUE(guest.events.Has("bodies from 1 x2")) << guest.events.All();
    EXPECT_EQ(guest.events.lastBodyTime, 12.5) << "with the sender's clock";
    EXPECT_FALSE(host.events.Has("bodies from 1 x2")) << "not back to the sender";

    // A state older than the newest seen is dropped (the channel may reorder).
    flatbuffers::FlatBufferBuilder fbb;
    std::vector<wire::BodyState> one = {wire::BodyState(ball, {}, {0, 0, 0, 1}, {}, {})};
    // Written by hand with a time of 0, older than the 12.5 already seen from this sender. The
    // guest's counter going up shows that the server passes the message on and the receiving
    // client does the dropping.
    auto stale = Encode(fbb, wire::CreateBodyStates(fbb, 0, fbb.CreateVectorOfStructs(one)));
    host.SendRaw(stale, kBodyChannel);
    Run(0.04);
    EXPECT_EQ(guest.client->stats().staleBodies, 1u);
}

// A member in a room that sends what the game never would.
TEST_F(Calls, AHostileMembersMessagesAreDroppedAndCounted) {
    server::ServerConfig config;
    StartNetwork(config);
    TestClient& other = AddClient("Eva");
    // Eva's room supplies an id that is real on this server but belongs elsewhere, which sets the
    // call into another room apart from the one to an identity nobody has.
    other.client->CreateRoom("Otra", RoomOptions{});
    Run(0.04);
    const int32_t otherBall = other.client->Instantiate("BolaP1", NetVec3{}, NetQuat{});
    TestClient& host = AddClient("Ana");
    TestClient& bad = AddClient("Mallory");
    MeetInRoom(host, bad);

    using Bytes = std::vector<uint8_t>;
    // Encodes the message directly, to go out through SendRaw and skip whatever the client's Call
    // does. The arguments are written before the call's table because FlatBuffers does not allow a
    // nested object to be built while a table is open.
    auto call = [](int32_t target, std::string method, std::vector<NetValue> args) {
        flatbuffers::FlatBufferBuilder fbb;
        auto a = WriteArgs(fbb, args);
        return Encode(fbb, wire::CreateCall(fbb, target, fbb.CreateString(method), a.types, a.values));
    };
    auto unknownType = [] {
        flatbuffers::FlatBufferBuilder fbb;
        // Only the type tag is wrong: the value beside it is a well-formed integer and the method
        // exists, so the count can rise for no other reason.
        std::vector<wire::Value> types = {static_cast<wire::Value>(99)};
        std::vector<flatbuffers::Offset<void>> values = {wire::CreateIntValue(fbb, 1).Union()};
        return Encode(fbb, wire::CreateCall(fbb, kControllerId, fbb.CreateString("SetColorPl2RPC"),
                                            fbb.CreateVector(types), fbb.CreateVector(values)));
    };
    struct Case {
        const char* name;
        Bytes bytes;
        // A pointer to member lets each case name the counter it must raise, so one loop serves
        // them all.
        uint64_t server::ServerStats::*counter;
    };
    const Case cases[] = {
        {"call into another room", call(otherBall, "PasarTurno", {}), &server::ServerStats::otherRoom},
        {"unknown identity", call(987654, "PasarTurno", {}), &server::ServerStats::unknownTarget},
        {"argument of no known type", unknownType(), &server::ServerStats::wrongTypes},
        {"oversized string", call(kControllerId, "Falta2", {std::string(300, 'x')}),
         &server::ServerStats::oversized},
        {"oversized method name", call(kControllerId, std::string(100, 'M'), {}),
         &server::ServerStats::oversized},
        {"oversized message", Bytes(5000, 0), &server::ServerStats::oversized},
        {"not a message", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, &server::ServerStats::badMessages},
        {"a message only the server sends",
         [] {
             flatbuffers::FlatBufferBuilder fbb;
             return Encode(fbb, wire::CreateWelcomeDirect(fbb, "1", "t", "n"));
         }(),
         &server::ServerStats::badMessages},
        {"object outside its identities",
         [&] {
             flatbuffers::FlatBufferBuilder fbb;
             return Encode(fbb, wire::CreateCreateObjectDirect(fbb, otherBall, "BolaP1"));
         }(),
         &server::ServerStats::badObjects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a counter, three of them oversized and two badMessages, so each is
        // checked as a rise of one over the value just before it and not as a total.
        const uint64_t before = net_->server().stats().*c.counter;
        bad.SendRaw(c.bytes);
        Run(0.04);
        EXPECT_EQ(net_->server().stats().*c.counter, before + 1);
        EXPECT_TRUE(host.receiver.calls.empty());
        EXPECT_TRUE(other.receiver.calls.empty());
    }

    // A flood beyond the rate limit: the burst passes, the rest is dropped, the service goes on.
    for (int i = 0; i < 2000; ++i) bad.client->Call(kControllerId, "PasarTurno");
    Run(0.04);
    // With 2000 calls sent at once, about the burst's worth gets through and the rest is counted
    // here. The margin of 10 on both bounds allows for a few calls more than the burst.
    EXPECT_GE(net_->server().stats().flooded, 2000u - uint64_t(config.reliableBurst) - 10);
    EXPECT_LE(host.receiver.calls.size(), size_t(config.reliableBurst) + 10);
    Run(3);
    // Cleared so that the flood's relayed calls do not mix with the single call that proves the
    // room still delivers.
    host.receiver.calls.clear();
    host.client->Call(kControllerId, "SetColorPl2RPC", {int32_t(1)});
    Run(0.04);
    EXPECT_EQ(host.receiver.calls, std::vector<std::string>{"SetColorPl2RPC 1"}) << "the room still works";
    // Going over the limit costs the sender its messages, not its connection.
    EXPECT_TRUE(bad.client->connected());
}

}  // namespace
}  // namespace tg::net::test

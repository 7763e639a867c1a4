// Clients of an in-memory room service, stepped together on virtual time: each records the
// notifications it receives as short lines, and carries a small receiver of remote calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/LoopbackNetwork.h"
#include "NetClient.h"
#include "protocol/Protocol.h"

namespace tg::net::test {

// Notifications as lines: "connected", "join-failed: the room is full", "entered 2", ...
class EventLog : public NetListener {
  public:
    // Oldest first and not cleared here, so a check sees everything since the client was added; a
    // test that expects a line twice has to count it or look at the last one.
    std::vector<std::string> lines;

    // Compares whole lines: after "entered 2" was logged, Has("entered 2") is true and
    // Has("entered") is false.
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // One line per notification, meant to be streamed into a failed assertion so that it shows
    // what the client heard.
    std::string All() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }

    void OnConnected() override { Add("connected"); }
    void OnConnectFailed(NetReason r) override { Add("connect-failed: " + std::string(ReasonText(r))); }
    void OnDisconnected(NetReason r) override { Add("disconnected: " + std::string(ReasonText(r))); }
    void OnJoinedLobby() override { Add("lobby"); }
    void OnLeftLobby() override { Add("left-lobby"); }
    // Rooms keep the order in which they were delivered: a full closed room after an open one
    // reads "rooms: Sala(1/2) Mesa(2/2,closed)", and an empty list leaves "rooms:" alone.
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        std::string line = "rooms:";
        for (const RoomInfo& r : rooms) {
            line += " " + r.name + "(" + std::to_string(r.members) + "/" + std::to_string(r.maxMembers) +
                    (r.open ? "" : ",closed") + ")";
        }
        Add(line);
    }
    void OnJoinedRoom() override { Add("joined"); }
    void OnQuickMatchQueued() override { Add("queued"); }
    void OnQuickMatchLeft(NetReason r) override { Add("queue-left: " + std::string(ReasonText(r))); }
    void OnQuickMatchFound(bool host) override { Add(host ? "found: host" : "found: guest"); }
    void OnCreateRoomFailed(NetReason r) override { Add("create-failed: " + std::string(ReasonText(r))); }
    void OnJoinRoomFailed(NetReason r) override { Add("join-failed: " + std::string(ReasonText(r))); }
    void OnLeftRoom() override { Add("left-room"); }
    void OnMemberEntered(const NetMember& m) override { Add("entered " + std::to_string(m.number)); }
    // The two ways of leaving give different lines, "member-left 2" and "member-left 2 lost", so
    // Has on the first does not match the second.
    void OnMemberLeft(const NetMember& m, bool lost) override {
        Add("member-left " + std::to_string(m.number) + (lost ? " lost" : ""));
    }
    void OnMemberAway(const NetMember& m) override { Add("away " + std::to_string(m.number)); }
    void OnMemberBack(const NetMember& m) override { Add("back " + std::to_string(m.number)); }
    void OnReconnecting() override { Add("reconnecting"); }
    void OnRejoined(std::span<const NetObjectInfo> live) override {
        std::string line = "rejoined:";
        for (const NetObjectInfo& o : live) line += " " + std::to_string(o.id);
        Add(line);
    }
    void OnHostChanged(int32_t host) override { Add("host " + std::to_string(host)); }
    void OnRoomFlagsChanged(bool open, bool visible) override {
        Add(std::string("flags") + (open ? " open" : " closed") + (visible ? " visible" : " hidden"));
    }
    // The operation is dropped, so refusals of two different requests for the same reason give the
    // same line.
    void OnRefused(NetOp, NetReason r) override { Add("refused: " + std::string(ReasonText(r))); }
    void OnLoadScene(int scene) override { Add("load " + std::to_string(scene)); }
    void OnObjectCreated(const NetObjectInfo& o) override {
        Add("created " + std::to_string(o.id) + " " + o.templateName + " by " + std::to_string(o.owner));
    }
    void OnObjectDestroyed(int32_t id) override { Add("destroyed " + std::to_string(id)); }
    // Only the sender and the number of bodies go into the line; the time is kept apart as a
    // number, each message overwriting the one before.
    void OnBodyStates(int32_t sender, double time, std::span<const NetBodyState> bodies) override {
        Add("bodies from " + std::to_string(sender) + " x" + std::to_string(bodies.size()));
        lastBodyTime = time;
    }
    // Stays at -1 until the first body states arrive; the protocol refuses negative clocks, so it
    // cannot be mistaken for a received time.
    double lastBodyTime = -1.0;

  private:
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// A component with remote-callable methods, standing in for the game's.
struct CallReceiver {
    // In the order in which the calls ran on this client, so two clients' lists can be compared
    // whole to check that they saw the same sequence.
    std::vector<std::string> calls;
    void SetColorPl2RPC(int i) { calls.push_back("SetColorPl2RPC " + std::to_string(i)); }
    void PasarTurno() { calls.push_back("PasarTurno"); }
    void Falta2(std::string text) { calls.push_back("Falta2 " + text); }
    // Keeps x and z cut toward zero and leaves y out: (1.9, 5, -2.9) is recorded as "1,-2".
    void EstablecerPosicion(NetVec3 p) {
        calls.push_back("EstablecerPosicion " + std::to_string(int(p.x)) + "," + std::to_string(int(p.z)));
    }
    // Takes one argument of each kind a call can carry, the text and the vector by const reference
    // where the methods above take them by value. The float is recorded in tenths, so 2.5 reads
    // 25.
    void Mixed(int i, float f, bool b, const std::string& s, const NetVec3& v) {
        calls.push_back("Mixed " + std::to_string(i) + " " + std::to_string(int(f * 10)) + " " +
                        (b ? "1" : "0") + " " + s + " " + std::to_string(int(v.y)));
    }

    // The component name given here has to match the one the receiver is bound under, and the
    // method names are the ones a caller passes to Call. AddClient does both steps for each
    // client.
    static void Register(RemoteMethods& m) {
        m.Add("CallReceiver", "SetColorPl2RPC", &CallReceiver::SetColorPl2RPC);
        m.Add("CallReceiver", "PasarTurno", &CallReceiver::PasarTurno);
        m.Add("CallReceiver", "Falta2", &CallReceiver::Falta2);
        m.Add("CallReceiver", "EstablecerPosicion", &CallReceiver::EstablecerPosicion);
        m.Add("CallReceiver", "Mixed", &CallReceiver::Mixed);
    }
};

// The fixed identity of the game controller object in these tests.
inline constexpr int32_t kControllerId = 1;

struct TestClient {
    // Set before ownership moves into the client, so it is valid only as long as that client
    // lives.
    LoopbackTransport* transport = nullptr;  // owned by the client
    std::unique_ptr<NetClient> client;
    EventLog events;
    CallReceiver receiver;
    std::vector<std::string> log;  // the client's own log lines

    // Sends raw bytes as this client, as a hostile or broken program would.
    void SendRaw(std::span<const uint8_t> bytes, int channel = 0) { transport->Send(channel, bytes); }
};

// Holds one in-memory service and the clients connected to it. Virtual time moves only inside Run,
// so a test makes its requests, calls Run to let them travel, and then looks at the clients'
// events or the server's log.
class LoopbackFixture : public ::testing::Test {
  protected:
    // A test that wants its own configuration calls this before the first AddClient, which
    // otherwise starts a network with the defaults.
    void StartNetwork(server::ServerConfig config = {}) {
        net_ = std::make_unique<LoopbackNetwork>(
            std::move(config), [this](std::string_view line) { serverLog_.emplace_back(line); });
    }

    // A client, connected with the game version "2" unless told otherwise, its receiver bound to the
    // controller identity.
    TestClient& AddClient(const std::string& nickname, const std::string& version = "2") {
        if (!net_) StartNetwork();
        auto c = std::make_unique<TestClient>();
        auto transport = net_->CreateTransport();
        c->transport = transport.get();
        // The log callback keeps this pointer. Each client is allocated on its own, so the pointer
        // and the returned reference stay valid when the owner moves into the list and when the
        // list grows.
        TestClient* raw = c.get();
        c->client = std::make_unique<NetClient>(
            std::move(transport), [raw](std::string_view line) { raw->log.emplace_back(line); },
            [this] { return net_->now(); });
        // The listener, the methods and the binding are in place before Connect, so nothing that
        // the connection brings can arrive ahead of them.
        c->client->AddListener(&c->events);
        CallReceiver::Register(c->client->methods());
        c->client->objects().Bind(kControllerId, "CallReceiver", &c->receiver);
        c->client->Connect(ConnectSettings{.version = version, .nickname = nickname});
        // Has to come before Run, which polls only the clients in the list.
        clients_.push_back(std::move(c));
        Run(0.06);
        return *raw;
    }

    // Steps the network and polls every client once per 0.02 s frame.
    void Run(double seconds) {
        // The small margin keeps rounding in the sum of 0.02 steps from adding a frame: 0.06 gives
        // three steps, and so does 0.05, since a started frame is run whole.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            net_->Step(0.02);
            for (auto& c : clients_) c->client->Poll();
        }
    }

    // Host creates `room` from the lobby and the guest joins it from the lobby.
    void MeetInRoom(TestClient& host, TestClient& guest, const std::string& room = "Sala") {
        host.client->JoinLobby();
        guest.client->JoinLobby();
        // Both are given time to reach the lobby first, and the room is then given time to exist
        // before the guest asks for it by name.
        Run(0.06);
        host.client->CreateRoom(room, RoomOptions{});
        Run(0.06);
        guest.client->JoinRoom(room);
        Run(0.06);
        // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_TRUE(host.client->inRoom()) << host.events.All();
        ASSERT_TRUE(guest.client->inRoom()) << guest.events.All();
    }

    // Looks for a part of a line, unlike EventLog::Has, and covers everything the server has
    // logged since the fixture was made.
    bool ServerLogMentions(std::string_view text) const {
        for (const std::string& l : serverLog_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<LoopbackNetwork> net_;
    std::vector<std::string> serverLog_;
    // Declared after the network so that it is destroyed first: the clients read their clock from
    // the network.
    std::vector<std::unique_ptr<TestClient>> clients_;
};

// A finished envelope as bytes.
template <class T>
std::vector<uint8_t> Encode(flatbuffers::FlatBufferBuilder& fbb, flatbuffers::Offset<T> message) {
    // The result is a copy of its own, so it stays usable after the builder is cleared or gone.
    auto bytes = Seal(fbb, message);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tg::net::test

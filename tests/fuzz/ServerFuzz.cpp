// The room service's message handling under a stream of messages from four connections, some well
// formed with arbitrary fields, some raw bytes, with connections coming and going and time jumping.
// Traps when the room logic breaks its promises (RoomServer::Consistent) or sends anything that does
// not verify; AddressSanitizer and UndefinedBehaviorSanitizer catch the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "RoomServer.h"
#include "protocol/InviteCode.h"
#include "protocol/Protocol.h"

using namespace tg;

namespace {

// Everything the service sends must be a message that verifies.
struct CheckingOutput final : server::ServerOutput {
    // The verdict rests on verification alone: which peer a message goes to, its channel and its
    // contents are not compared with anything.
    void Send(server::PeerId, int, std::span<const uint8_t> bytes) override {
        if (!net::DecodeEnvelope(bytes)) __builtin_trap();
    }
    // Dropping a peer has no effect here, so messages can go on arriving under its id until the
    // main loop ends that connection itself.
    void Disconnect(server::PeerId) override {}
};

// A shared directory whose answers on names come late, in the order asked, each one as the input
// says; tokens are "signed" when they start with "s:".
struct LateDirectory final : server::RoomDirectory {
    std::deque<uint64_t> asked;
    std::vector<Answer> ready;
    uint64_t tickets = 0;
    uint64_t signedTokens = 0;

    uint64_t Reserve(const server::Room&) override {
        asked.push_back(++tickets);
        return tickets;
    }
    void AnswerOldest(FuzzedDataProvider& in) {
        if (asked.empty()) return;
        ready.push_back({asked.front(), static_cast<Claim>(in.ConsumeIntegralInRange(0, 2))});
        asked.pop_front();
    }
    std::vector<Answer> TakeAnswers() override { return std::exchange(ready, {}); }
    void Publish(const server::Room&) override {}
    void Release(std::string_view) override {}
    void Tick() override {}
    uint64_t changes() const override { return 0; }
    void VisitOtherRooms(const std::function<bool(const Listing&)>&) const override {}
    std::optional<std::string> Elsewhere(std::string_view name) const override {
        if (name == "E") return "127.0.0.1:9";
        return std::nullopt;
    }
    std::string UserPrefix() const override { return "f-"; }
    std::string SignSession(const Identity& who) const override {
        return "s:" + who.userId + ":" + std::to_string(++const_cast<LateDirectory*>(this)->signedTokens);
    }
    std::optional<Identity> CheckSession(std::string_view token) const override {
        if (!token.starts_with("s:")) return std::nullopt;
        token.remove_prefix(2);
        return Identity{std::string(token.substr(0, token.find(':'))), "n"};
    }
};

// Connections come from two machines, so the share of one address is reached.
const char* AddressOf(server::PeerId peer) {
    return peer % 2 ? "192.0.2.1:40000" : "192.0.2.2:40000";
}

// The three fixed answers take three draws in four. The random one holds at most 80 bytes of any
// value, so it may be invalid UTF-8 or contain a zero byte, where callers that pass c_str() cut it
// short.
std::string Text(FuzzedDataProvider& in) {
    // Mostly the few names the primed rooms use, so joins and calls meet; sometimes anything.
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return "R";
        case 1:
            return "Q";
        case 2:
            return "";
        default:
            return in.ConsumeRandomLengthString(80);
    }
}

// One draw in four is a small id, one falls within 420 of the first object id, and half are any
// 32-bit value, negatives included. The config allows only 8 objects per room, so much of the
// second range lies past what a room can hold.
int32_t Id(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.ConsumeIntegralInRange<int32_t>(0, 3);
        case 1:
            return net::kFirstObjectId + in.ConsumeIntegralInRange<int32_t>(0, 420);
        default:
            return in.ConsumeIntegral<int32_t>();
    }
}

// ConsumeFloatingPoint yields finite numbers only, so a NaN or an infinity can reach the server
// only through the raw bytes of Message.
net::NetValue Value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            return in.ConsumeIntegral<int32_t>();
        case 1:
            return in.ConsumeFloatingPoint<float>();
        case 2:
            return in.ConsumeBool();
        case 3:
            return in.ConsumeRandomLengthString(300);
        default:
            return net::NetVec3{in.ConsumeFloatingPoint<float>(), 0.f, in.ConsumeFloatingPoint<float>()};
    }
}

std::vector<uint8_t> Message(FuzzedDataProvider& in, int& channel) {
    flatbuffers::FlatBufferBuilder b;
    channel = net::kReliableChannel;
    std::span<const uint8_t> out;
    switch (in.ConsumeIntegralInRange(0, 17)) {
        case 0:
            out = net::Seal(b, wire::CreateHelloDirect(b, in.ConsumeBool() ? "2" : "1", Text(in).c_str(),
                                                       Text(in).c_str()));
            break;
        case 1:
            out = net::Seal(b, wire::CreateSetNicknameDirect(b, Text(in).c_str()));
            break;
        case 2:
            out = net::Seal(b, wire::CreateJoinLobby(b));
            break;
        case 3:
            out = net::Seal(b, wire::CreateLeaveLobby(b));
            break;
        case 4:
            out = net::Seal(
                b, wire::CreateCreateRoomDirect(b, Text(in).c_str(), in.ConsumeBool(), in.ConsumeBool(),
                                                in.ConsumeBool(), in.ConsumeIntegral<uint8_t>()));
            break;
        case 5:
            out = net::Seal(b, wire::CreateJoinRoomDirect(b, Text(in).c_str()));
            break;
        case 6:
            out = net::Seal(b, wire::CreateLeaveRoom(b));
            break;
        case 7: {
            wire::SetRoomFlagsBuilder f(b);
            if (in.ConsumeBool()) f.add_open(in.ConsumeBool());
            if (in.ConsumeBool()) f.add_visible(in.ConsumeBool());
            out = net::Seal(b, f.Finish());
            break;
        }
        case 8:
            out = net::Seal(b, wire::CreateLoadScene(b, in.ConsumeIntegralInRange(-2, 4)));
            break;
        case 9: {
            wire::Vec3 p(in.ConsumeFloatingPoint<float>(), 0, 0);
            out = net::Seal(b, wire::CreateCreateObjectDirect(
                                   b, Id(in), in.ConsumeBool() ? "Bola" : Text(in).c_str(), &p));
            break;
        }
        case 10:
            out = net::Seal(b, wire::CreateDestroyObject(b, Id(in)));
            break;
        case 11: {
            std::vector<net::NetValue> args(in.ConsumeIntegralInRange<size_t>(0, 18));
            for (auto& v : args) v = Value(in);
            const net::ArgOffsets a = net::WriteArgs(b, args);
            out = net::Seal(b, wire::CreateCall(b, Id(in), b.CreateString(in.ConsumeBool() ? "M" : Text(in)),
                                                a.types, a.values, in.ConsumeIntegral<int32_t>()));
            break;
        }
        case 12: {
            std::vector<wire::BodyState> bodies(in.ConsumeIntegralInRange<size_t>(0, 70));
            for (auto& s : bodies) s = wire::BodyState(Id(in), {}, {0, 0, 0, 1}, {}, {});
            channel = in.ConsumeBool() ? net::kBodyChannel : net::kReliableChannel;
            out = net::Seal(b, wire::CreateBodyStates(b, in.ConsumeIntegral<uint32_t>(),
                                                      b.CreateVectorOfStructs(bodies)));
            break;
        }
        case 13:
            out = net::Seal(b, wire::CreatePing(b));
            break;
        case 14: {
            // A well-formed code (almost never a live room's) or any text.
            const std::string code =
                in.ConsumeBool() ? net::InviteCodeFrom(in.ConsumeIntegral<uint64_t>()) : Text(in);
            out = net::Seal(b, wire::CreateJoinRoomByCodeDirect(b, code.c_str()));
            break;
        }
        case 15:
            out = net::Seal(b, wire::CreateRequestRematch(b));
            break;
        case 16:
            out = net::Seal(b, wire::CreateSetRoomOptions(b, in.ConsumeIntegral<uint8_t>(),
                                                          in.ConsumeIntegral<uint8_t>()));
            break;
        default: {
            std::string raw = in.ConsumeRandomLengthString(5000);
            return {raw.begin(), raw.end()};
        }
    }
    return {out.begin(), out.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    server::ServerConfig config;
    config.maxPeers = 4;
    config.maxRooms = 3;
    config.maxBufferedCalls = 16;
    config.maxObjectsPerRoom = 8;
    config.maxRoomBufferBytes = 2048;
    config.maxServerBufferBytes = 3072;
    config.maxPeersPerAddress = 2;
    CheckingOutput output;
    // Half the inputs run the service as one node of a directory that answers late.
    LateDirectory late;
    const bool shared = size > 0 && (data[0] & 1);
    server::RoomServer server(
        config, output, [](std::string_view) {}, shared ? &late : nullptr);
    double now = 0;
    auto send = [&](server::PeerId peer, std::span<const uint8_t> bytes) {
        server.Received(peer, 0, bytes, now);
    };

    // Three members already where the interesting messages are: two in room "R", one in "Q".
    for (server::PeerId p = 1; p <= 3; ++p) {
        server.Connected(p, AddressOf(p), now);
        flatbuffers::FlatBufferBuilder b;
        send(p, net::Seal(b, wire::CreateHelloDirect(b, "2", "n", "")));
    }
    {
        flatbuffers::FlatBufferBuilder b;
        send(1, net::Seal(b, wire::CreateCreateRoomDirect(b, "R")));
        b.Clear();
        send(2, net::Seal(b, wire::CreateJoinRoomDirect(b, "R")));
        b.Clear();
        send(3, net::Seal(b, wire::CreateCreateRoomDirect(b, "Q")));
        for (uint64_t ticket : late.asked)
            late.ready.push_back({ticket, server::RoomDirectory::Claim::Reserved});
        late.asked.clear();
        server.Tick(now);
    }
    if (!server.Consistent()) __builtin_trap();

    server::PeerId nextPeer = 5;
    std::vector<server::PeerId> peers = {1, 2, 3, 4};
    server.Connected(4, AddressOf(4), now);
    while (in.remaining_bytes() > 0) {
        const size_t who = in.ConsumeIntegralInRange<size_t>(0, peers.size() - 1);
        switch (in.ConsumeIntegralInRange(0, 19)) {
            case 0:  // a connection ends, lost or not, and another one starts
                server.Disconnected(peers[who], in.ConsumeBool(), now);
                peers[who] = nextPeer++;
                server.Connected(peers[who], AddressOf(peers[who]), now);
                break;
            case 2:  // the directory answers the oldest name asked for
                late.AnswerOldest(in);
                server.Tick(now);
                break;
            case 1:
                now += in.ConsumeFloatingPointInRange<double>(0.0, 40.0);
                server.Tick(now);
                break;
            default: {
                int channel = 0;
                const std::vector<uint8_t> bytes = Message(in, channel);
                server.Received(peers[who], channel, bytes, now);
                break;
            }
        }
        if (!server.Consistent()) __builtin_trap();
    }
    server.Tick(now + 100);
    if (!server.Consistent()) __builtin_trap();
    return 0;
}

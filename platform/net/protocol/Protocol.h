// The wire protocol of the room service, shared by the service and the game client. Messages are
// FlatBuffers Envelopes (Messages.fbs); this header adds the limits both sides hold to, the checked
// decoder every received buffer goes through, and the conversion of typed call arguments.
// Depends on nothing of the game's world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Messages_generated.h"
#include "NetValue.h"

namespace tg::net {

// Channels: reliable ordered messages, and unreliable sequenced body states.
inline constexpr int kReliableChannel = 0;
inline constexpr int kBodyChannel = 1;
inline constexpr int kChannelCount = 2;

// Bounds on what a client may send. A message beyond them is dropped (and counted by the service).
inline constexpr size_t kMaxMessageBytes = 4096;
inline constexpr size_t kMaxNicknameBytes = 32;
inline constexpr size_t kMaxRoomNameBytes = 32;
inline constexpr size_t kMaxVersionBytes = 32;
inline constexpr size_t kMaxMethodBytes = 64;
inline constexpr size_t kMaxTemplateBytes = 64;
inline constexpr size_t kMaxStringArgBytes = 256;
inline constexpr size_t kMaxArgs = 16;
inline constexpr size_t kMaxBodies = 64;
// A session token signed by the nodes that share a directory: claims and MAC, in Base64url.
inline constexpr size_t kMaxTokenBytes = 256;
inline constexpr size_t kMaxAddressBytes = 64;
// The latest clock a body-state message may carry: years of play, in seconds.
inline constexpr double kMaxBodyClock = 1e9;

// Network identities below this are fixed in the scenes (the game controller, the match controller,
// the two sides); the service hands out identities from here up for networked objects.
inline constexpr int32_t kFirstObjectId = 1000;

// Verifies `bytes` as an Envelope (FlatBuffers verifier with tight depth and table limits) and checks
// that its message is of a known type and that a body-state message's clock is a finite time between 0
// and kMaxBodyClock (argument types are checked by ReadArgs). Returns the envelope, which
// points into `bytes`, or nullptr. Nothing of an unverified buffer is ever read.
const wire::Envelope* DecodeEnvelope(std::span<const uint8_t> bytes);

// Reads a call's arguments into values. WrongType: an argument of no known type or with its value
// missing, or the two vectors disagree; Oversized: more than kMaxArgs arguments, or a string longer
// than kMaxStringArgBytes; BadText: a string that is not valid UTF-8. `out` is unspecified on failure.
enum class ArgsResult { Ok, WrongType, Oversized, BadText };
ArgsResult ReadArgs(const flatbuffers::Vector<wire::Value>* types,
                    const flatbuffers::Vector<flatbuffers::Offset<void>>* values, std::vector<NetValue>& out);

// Writes values as a call's argument vectors.
struct ArgOffsets {
    flatbuffers::Offset<flatbuffers::Vector<wire::Value>> types;
    flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<void>>> values;
};
ArgOffsets WriteArgs(flatbuffers::FlatBufferBuilder& fbb, std::span<const NetValue> args);

// Finishes `fbb` with an Envelope holding `message`; returns the finished bytes (valid until `fbb`
// is cleared or destroyed).
template <class T>
std::span<const uint8_t> Seal(flatbuffers::FlatBufferBuilder& fbb, flatbuffers::Offset<T> message) {
    fbb.Finish(wire::CreateEnvelope(fbb, wire::MessageTraits<T>::enum_value, message.Union()));
    return {fbb.GetBufferPointer(), fbb.GetSize()};
}

// Text of a view that may be absent.
inline std::string_view View(const flatbuffers::String* s) {
    return s ? std::string_view(s->data(), s->size()) : std::string_view();
}

inline wire::Vec3 ToWire(const NetVec3& v) {
    return {v.x, v.y, v.z};
}
inline wire::Quat ToWire(const NetQuat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline NetVec3 FromWire(const wire::Vec3* v) {
    return v ? NetVec3{v->x(), v->y(), v->z()} : NetVec3{};
}
inline NetQuat FromWire(const wire::Quat* q) {
    return q ? NetQuat{q->x(), q->y(), q->z(), q->w()} : NetQuat{};
}

}  // namespace tg::net

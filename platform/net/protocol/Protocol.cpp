/*
 * Checks received buffers and converts call arguments between their wire form and NetValue.
 * DecodeEnvelope has to accept a buffer first; ReadArgs then relies on the verified offsets and
 * tests the argument tags itself. WriteArgs goes the other way and fills the same two parallel
 * vectors, with a value and its type tag at the same index. A decoded envelope points into the
 * caller's bytes, while the argument values are copies.
 */
#include "Protocol.h"

#include <cmath>

#include "Utf8.h"

namespace tg::net {

namespace {

// Messages are small and flat: an envelope, a message, its vectors and their elements.
constexpr flatbuffers::uoffset_t kMaxDepth = 8;
constexpr flatbuffers::uoffset_t kMaxTables = 512;

// A tag is a raw number from the wire and may lie outside the enum, so both ends are tested; NONE
// means no message was set.
bool KnownMessage(wire::Message m) {
    return m > wire::Message::NONE && m <= wire::Message::MAX;
}
bool KnownValue(wire::Value v) {
    return v > wire::Value::NONE && v <= wire::Value::MAX;
}

}  // namespace

const char* ArgTypeName(ArgType t) {
    switch (t) {
        case ArgType::Int32:
            return "int";
        case ArgType::Float32:
            return "float";
        case ArgType::Bool:
            return "bool";
        case ArgType::String:
            return "string";
        case ArgType::Vec3:
            return "vec3";
    }
    return "?";
}

const wire::Envelope* DecodeEnvelope(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > FLATBUFFERS_MAX_BUFFER_SIZE) return nullptr;
    flatbuffers::Verifier::Options options;
    options.max_depth = kMaxDepth;
    options.max_tables = kMaxTables;
    flatbuffers::Verifier verifier(bytes.data(), bytes.size(), options);
    // No accessor may be used until this passes, since an offset in the buffer could point outside
    // it.
    if (!wire::VerifyEnvelopeBuffer(verifier)) return nullptr;
    const wire::Envelope* envelope = wire::GetEnvelope(bytes.data());
    // The generated verifier accepts union tags it does not know (for newer peers); this protocol has
    // one version per game version, so an unknown tag is a bad message.
    if (!KnownMessage(envelope->message_type()) || !envelope->message()) return nullptr;
    if (const wire::BodyStates* bodies = envelope->message_as_BodyStates()) {
        const double time = bodies->time();
        // NaN fails every comparison, so the range tests alone would let it through. Both 0 and
        // kMaxBodyClock themselves are accepted.
        if (!std::isfinite(time) || time < 0.0 || time > kMaxBodyClock) return nullptr;
    }
    return envelope;
}

ArgsResult ReadArgs(const flatbuffers::Vector<wire::Value>* types,
                    const flatbuffers::Vector<flatbuffers::Offset<void>>* values,
                    std::vector<NetValue>& out) {
    out.clear();
    if (!types && !values) return ArgsResult::Ok;
    // One absent vector is refused even if the other is empty. The sizes must match because the
    // loop reads both with one index.
    if (!types || !values || types->size() != values->size()) return ArgsResult::WrongType;
    if (types->size() > kMaxArgs) return ArgsResult::Oversized;
    out.reserve(types->size());
    for (flatbuffers::uoffset_t i = 0; i < types->size(); ++i) {
        const wire::Value type = types->GetEnum<wire::Value>(i);
        // The verifier checked the value only for a known tag: test the tag before touching it.
        if (!KnownValue(type)) return ArgsResult::WrongType;
        const void* value = values->Get(i);
        // The tag picks the cast, which holds because the verifier checked the value as the table
        // type of that tag.
        switch (type) {
            case wire::Value::IntValue:
                out.emplace_back(static_cast<const wire::IntValue*>(value)->v());
                break;
            case wire::Value::FloatValue:
                out.emplace_back(static_cast<const wire::FloatValue*>(value)->v());
                break;
            case wire::Value::BoolValue:
                out.emplace_back(static_cast<const wire::BoolValue*>(value)->v());
                break;
            case wire::Value::StringValue: {
                const flatbuffers::String* s = static_cast<const wire::StringValue*>(value)->v();
                if (!s) return ArgsResult::WrongType;
                // Counts bytes, not characters: 256 pass and 257 are refused, before the text is
                // scanned as UTF-8.
                if (s->size() > kMaxStringArgBytes) return ArgsResult::Oversized;
                if (!IsValidUtf8(View(s))) return ArgsResult::BadText;
                out.emplace_back(std::string(View(s)));
                break;
            }
            case wire::Value::Vec3Value: {
                const wire::Vec3* v = static_cast<const wire::Vec3Value*>(value)->v();
                // FromWire turns null into a zero vector, so a missing value has to be caught here
                // or it would read as (0, 0, 0).
                if (!v) return ArgsResult::WrongType;
                out.emplace_back(FromWire(v));
                break;
            }
            default:
                return ArgsResult::WrongType;
        }
    }
    return ArgsResult::Ok;
}

// FlatBuffers cannot build one object inside another, so each string is finished before its table
// and the tables before the two vectors. For the same reason the caller must have no table or
// vector open in `fbb`. The limits are not applied here: 17 values are written, and ReadArgs then
// answers Oversized.
ArgOffsets WriteArgs(flatbuffers::FlatBufferBuilder& fbb, std::span<const NetValue> args) {
    std::vector<wire::Value> types;
    std::vector<flatbuffers::Offset<void>> values;
    types.reserve(args.size());
    values.reserve(args.size());
    for (const NetValue& arg : args) {
        switch (TypeOf(arg)) {
            case ArgType::Int32:
                types.push_back(wire::Value::IntValue);
                values.push_back(wire::CreateIntValue(fbb, std::get<int32_t>(arg)).Union());
                break;
            case ArgType::Float32:
                types.push_back(wire::Value::FloatValue);
                values.push_back(wire::CreateFloatValue(fbb, std::get<float>(arg)).Union());
                break;
            case ArgType::Bool:
                types.push_back(wire::Value::BoolValue);
                values.push_back(wire::CreateBoolValue(fbb, std::get<bool>(arg)).Union());
                break;
            case ArgType::String:
                types.push_back(wire::Value::StringValue);
                values.push_back(
                    wire::CreateStringValue(fbb, fbb.CreateString(std::get<std::string>(arg))).Union());
                break;
            case ArgType::Vec3: {
                types.push_back(wire::Value::Vec3Value);
                wire::Vec3 v = ToWire(std::get<NetVec3>(arg));
                values.push_back(wire::CreateVec3Value(fbb, &v).Union());
                break;
            }
        }
    }
    return {fbb.CreateVector(types), fbb.CreateVector(values)};
}

}  // namespace tg::net

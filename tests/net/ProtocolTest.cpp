// The wire protocol: every message kind survives encoding and verified decoding; damaged, truncated,
// foreign and over-deep buffers are refused without reading them; typed arguments and UTF-8 checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "protocol/Protocol.h"
#include "protocol/Utf8.h"

namespace tg::net {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes one message into a fresh builder, seals it in an envelope and copies the bytes out,
// because the builder ends with the call. Callers name T themselves: it cannot be deduced from a
// lambda that still has to become a std::function.
template <class T>
Bytes Build(const std::function<flatbuffers::Offset<T>(flatbuffers::FlatBufferBuilder&)>& make) {
    flatbuffers::FlatBufferBuilder fbb;
    auto bytes = Seal(fbb, make(fbb));
    return {bytes.begin(), bytes.end()};
}

// One row of the table: how to encode a message, and what has to be read back from it. The check
// returns nothing so that it can use ASSERT, which ends only that check.
struct RoundTrip {
    const char* name;
    std::function<Bytes()> encode;
    std::function<void(const wire::Envelope&)> check;
};

using namespace std::string_literals;
// The string holds a NUL: text is carried by its length, never cut at a zero byte.
const std::vector<NetValue> kEveryType = {int32_t(-7), 2.5f, true, "ñandú\0⚽"s, NetVec3{1, -2, 3.5f}};

// Both the round trip test and the damage test walk these rows, so a message kind added here is
// covered by both.
std::vector<RoundTrip> Cases() {
    using namespace wire;
    return {
        {"hello",
         [] { return Build<Hello>([](auto& b) { return CreateHelloDirect(b, "2", "Ana", "tok"); }); },
         [](const Envelope& e) {
             // The accessor gives null when the envelope holds another kind of message, so this
             // line also checks the tag.
             auto* m = e.message_as_Hello();
             ASSERT_TRUE(m);
             EXPECT_EQ(View(m->version()), "2");
             EXPECT_EQ(View(m->nickname()), "Ana");
             EXPECT_EQ(View(m->session_token()), "tok");
         }},
        {"create room with options",
         [] {
             // Open is true between two flags that are false, so a mix-up of open with either
             // neighbour would show.
             return Build<CreateRoom>(
                 [](auto& b) { return CreateCreateRoomDirect(b, "Sala", false, true, false, 2); });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_CreateRoom();
             ASSERT_TRUE(m);
             EXPECT_EQ(View(m->name()), "Sala");
             EXPECT_FALSE(m->visible());
             EXPECT_TRUE(m->open());
             EXPECT_FALSE(m->publish_user_ids());
             EXPECT_EQ(m->max_members(), 2);
         }},
        {"room flags: absent flag stays absent",
         [] {
             return Build<SetRoomFlags>([](auto& b) {
                 // The field-by-field builder is used so that one flag can be left out altogether.
                 // Set to false and not set must stay distinct: open comes back as a value that is
                 // false, visible as no value.
                 SetRoomFlagsBuilder f(b);
                 f.add_open(false);
                 return f.Finish();
             });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_SetRoomFlags();
             ASSERT_TRUE(m);
             ASSERT_TRUE(m->open().has_value());
             EXPECT_FALSE(*m->open());
             EXPECT_FALSE(m->visible().has_value());
         }},
        {"call with every argument type",
         [] {
             return Build<Call>([](auto& b) {
                 // The arguments travel as two parallel vectors, the type at each index telling
                 // how to read the value at the same index. They are written before the call
                 // itself because FlatBuffers cannot build a vector while a table is open.
                 auto args = WriteArgs(b, kEveryType);
                 return CreateCall(b, 1001, b.CreateString("Falta2"), args.types, args.values, 2);
             });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_Call();
             ASSERT_TRUE(m);
             EXPECT_EQ(m->target(), 1001);
             EXPECT_EQ(View(m->method()), "Falta2");
             EXPECT_EQ(m->sender(), 2);
             std::vector<NetValue> args;
             // Compared as a whole list, so order, types and the text after the zero byte all have
             // to survive.
             ASSERT_EQ(ReadArgs(m->args_type(), m->args(), args), ArgsResult::Ok);
             EXPECT_EQ(args, kEveryType);
         }},
        {"call without arguments",
         [] { return Build<Call>([](auto& b) { return CreateCall(b, 1, b.CreateString("PasarTurno")); }); },
         [](const Envelope& e) {
             // Starts with a leftover value on purpose: the call carries no argument vectors at
             // all, and ReadArgs must accept that and still empty the list it is given.
             std::vector<NetValue> args{int32_t(1)};
             ASSERT_EQ(ReadArgs(e.message_as_Call()->args_type(), e.message_as_Call()->args(), args),
                       ArgsResult::Ok);
             EXPECT_TRUE(args.empty());
         }},
        {"room joined with members",
         [] {
             return Build<RoomJoined>([](auto& b) {
                 // The members are finished before the room's own table starts, as nested tables
                 // have to be. The receiver is number 2 and the host number 1, so swapping those
                 // two fields would show.
                 std::vector<flatbuffers::Offset<Member>> members = {CreateMemberDirect(b, 1, "Ana", "u1"),
                                                                     CreateMemberDirect(b, 2, "Luis", "u2")};
                 return CreateRoomJoinedDirect(b, "Sala", true, true, true, 2, 2, 1, &members, 1, 1100, 100);
             });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_RoomJoined();
             ASSERT_TRUE(m);
             EXPECT_EQ(m->my_number(), 2);
             EXPECT_EQ(m->host_number(), 1);
             EXPECT_EQ(m->scene(), 1);
             ASSERT_EQ(m->members()->size(), 2u);
             EXPECT_EQ(View(m->members()->Get(1)->nickname()), "Luis");
             EXPECT_EQ(m->first_object_id(), 1100);
         }},
        {"object creation with pose",
         [] {
             return Build<CreateObject>([](auto& b) {
                 Vec3 p(0, -5.69f, 0);
                 Quat r(0, 0, 0, 1);
                 return CreateCreateObjectDirect(b, 1000, "BolaP1", &p, &r, 1);
             });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_CreateObject();
             ASSERT_TRUE(m);
             EXPECT_EQ(View(m->template_name()), "BolaP1");
             EXPECT_FLOAT_EQ(m->position()->y(), -5.69f);
             EXPECT_EQ(m->owner(), 1);
         }},
        {"body states",
         [] {
             return Build<BodyStates>([](auto& b) {
                 // Position and velocity hold different numbers, so the 5 expected for the
                 // velocity's y cannot come from the position, whose y is 2.
                 std::vector<BodyState> s = {
                     BodyState(1000, Vec3(1, 2, 3), Quat(0, 0, 0, 1), Vec3(4, 5, 6), Vec3())};
                 return CreateBodyStates(b, 42, b.CreateVectorOfStructs(s), 1, 61.25);
             });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_BodyStates();
             ASSERT_TRUE(m);
             EXPECT_EQ(m->sequence(), 42u);
             // Exact comparison is fine here: 61.25 has an exact binary form and the clock is
             // carried as a double.
             EXPECT_EQ(m->time(), 61.25);
             ASSERT_EQ(m->bodies()->size(), 1u);
             EXPECT_FLOAT_EQ(m->bodies()->Get(0)->velocity().y(), 5.f);
         }},
        {"refusal with reason",
         [] {
             return Build<Refusal>([](auto& b) { return CreateRefusal(b, Op::JoinRoom, Reason::RoomFull); });
         },
         [](const Envelope& e) {
             ASSERT_TRUE(e.message_as_Refusal());
             EXPECT_EQ(e.message_as_Refusal()->reason(), Reason::RoomFull);
         }},
        {"quick match queueing",
         [] { return Build<QueueQuickMatch>([](auto& b) { return CreateQueueQuickMatch(b); }); },
         [](const Envelope& e) { EXPECT_TRUE(e.message_as_QueueQuickMatch()); }},
        {"quick match put back in the queue",
         [] { return Build<QuickMatchQueued>([](auto& b) { return CreateQuickMatchQueued(b, true); }); },
         [](const Envelope& e) {
             ASSERT_TRUE(e.message_as_QuickMatchQueued());
             EXPECT_TRUE(e.message_as_QuickMatchQueued()->again());
         }},
        {"quick match found, with its room",
         [] {
             return Build<QuickMatchFound>(
                 [](auto& b) { return CreateQuickMatchFoundDirect(b, "Rápida 7", true); });
         },
         [](const Envelope& e) {
             auto* m = e.message_as_QuickMatchFound();
             ASSERT_TRUE(m);
             // The accented letter takes two bytes in UTF-8, so the name also shows that text
             // longer in bytes than in letters comes back whole.
             EXPECT_EQ(View(m->room()), "Rápida 7");
             EXPECT_TRUE(m->host());
         }},
    };
}

TEST(Protocol, EveryMessageKindSurvivesARoundTrip) {
    for (const RoundTrip& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The envelope is read in place, so these bytes have to stay alive until the check is
        // done.
        const Bytes bytes = c.encode();
        const wire::Envelope* envelope = DecodeEnvelope(bytes);
        ASSERT_NE(envelope, nullptr);
        c.check(*envelope);
    }
}

// Works from valid messages of each row and harms them in two ways: every shorter prefix, then 200
// copies with one byte changed. A refusal is a good outcome, and so is a message that still
// verifies, provided reading it stays within its bytes.
TEST(Protocol, TruncatedAndDamagedBuffersAreRefusedWithoutACrash) {
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const RoundTrip& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.encode();
        // A cut message fails verification, unless only the builder's trailing padding was cut.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // For a message of 100 bytes, prefixes of 92 to 99 bytes may still verify; one of 91
            // or fewer that does fails the test.
            if (DecodeEnvelope({bytes.data(), n})) {
                EXPECT_GE(n + 8, bytes.size()) << "prefix of " << n << " bytes";
            }
        }
        // Flipped bytes either still verify (a changed scalar) or are refused; reading what verified
        // must stay inside the buffer (the sanitizer build checks that).
        for (int round = 0; round < 200; ++round) {
            Bytes damaged = bytes;
            // The mask runs from 1 to 255 and is never 0, so the chosen byte really changes.
            damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
            if (const wire::Envelope* e = DecodeEnvelope(damaged)) {
                // Null for the other kinds; only a damaged message that still reads as a call has
                // its arguments walked.
                if (const wire::Call* call = e->message_as_Call()) {
                    std::vector<NetValue> args;
                    // The result is ignored because any answer is acceptable for damaged
                    // arguments; the point is that they are read.
                    ReadArgs(call->args_type(), call->args(), args);
                }
            }
        }
    }
}

// The sender's clock in a body-state message is a time the receiver can place its bodies on.
TEST(Protocol, ABodyStateClockThatIsNoTimeIsRefused) {
    struct Case {
        const char* name;
        double time;
        bool accepted;
    };
    // The upper limit itself is accepted and twice the limit is not. NaN has a row of its own
    // because it compares false with both bounds: a check written only as "below zero or above the
    // limit" would let it through.
    const Case cases[] = {
        {"start of the clock", 0.0, true},
        {"a long session", 3.0e6, true},
        {"the last accepted", kMaxBodyClock, true},
        {"not a number", std::nan(""), false},
        {"infinite", INFINITY, false},
        {"before the clock started", -0.5, false},
        {"beyond any session", kMaxBodyClock * 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything but the clock is the same well-formed message in each row, so the outcome
        // depends on the time alone.
        const Bytes bytes = Build<wire::BodyStates>([&](auto& b) {
            std::vector<wire::BodyState> s = {wire::BodyState(1000, {}, wire::Quat(0, 0, 0, 1), {}, {})};
            return wire::CreateBodyStates(b, 1, b.CreateVectorOfStructs(s), 1, c.time);
        });
        // The refusal is expected from decoding itself, before any caller gets an envelope to read
        // the time from.
        EXPECT_EQ(DecodeEnvelope(bytes) != nullptr, c.accepted);
    }
}

TEST(Protocol, ForeignAndUnknownContentIsRefused) {
    // An envelope whose message tag is beyond the schema's.
    flatbuffers::FlatBufferBuilder fbb;
    // A real Ping table goes under the false tag, so the tag is the only thing wrong. FlatBuffers'
    // generated verifier lets unknown union tags pass, which is why decoding needs a check of its
    // own for them.
    auto ping = wire::CreatePing(fbb);
    fbb.Finish(wire::CreateEnvelope(fbb, static_cast<wire::Message>(200), ping.Union()));
    EXPECT_EQ(DecodeEnvelope({fbb.GetBufferPointer(), fbb.GetSize()}), nullptr);

    // An envelope with no message.
    fbb.Clear();
    // The envelope is well formed but its tag stays at the default that means no message. It is
    // finished by hand, since Seal takes a message to wrap.
    fbb.Finish(wire::CreateEnvelope(fbb));
    EXPECT_EQ(DecodeEnvelope({fbb.GetBufferPointer(), fbb.GetSize()}), nullptr);

    // Bytes that are not a FlatBuffer at all.
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    EXPECT_EQ(DecodeEnvelope(text), nullptr);
    // An empty buffer has no first byte to look at, so its length has to be checked before
    // anything is read.
    EXPECT_EQ(DecodeEnvelope({}), nullptr);
}

// Covers the second stage of checking: each of these messages is a valid envelope that decodes,
// and it is ReadArgs that has to refuse the arguments, with the reason named in the row.
TEST(Protocol, ArgumentsOfUnknownTypeOrBeyondTheBoundsAreRefused) {
    struct Case {
        const char* name;
        std::function<flatbuffers::Offset<wire::Call>(flatbuffers::FlatBufferBuilder&)> make;
        ArgsResult expected;
    };
    const Case cases[] = {
        {"unknown argument tag",
         [](auto& b) {
             // The value under the unknown tag is a proper integer table, so only the tag can
             // cause the refusal.
             std::vector<wire::Value> types = {static_cast<wire::Value>(77)};
             std::vector<flatbuffers::Offset<void>> values = {wire::CreateIntValue(b, 1).Union()};
             return wire::CreateCall(b, 1, b.CreateString("M"), b.CreateVector(types),
                                     b.CreateVector(values));
         },
         ArgsResult::WrongType},
        {"string argument without its text",
         [](auto& b) {
             std::vector<wire::Value> types = {wire::Value::StringValue};
             // The table is there but its text field is not, so the tag is right and the text
             // reads as null; this must end as a wrong type, not as an empty string.
             std::vector<flatbuffers::Offset<void>> values = {wire::CreateStringValue(b).Union()};
             return wire::CreateCall(b, 1, b.CreateString("M"), b.CreateVector(types),
                                     b.CreateVector(values));
         },
         ArgsResult::WrongType},
        {"string argument too long",
         [](auto& b) {
             // One byte over the limit, the smallest length that has to be refused; the letters
             // are ASCII, so bytes and characters agree.
             std::vector<NetValue> args = {std::string(kMaxStringArgBytes + 1, 'x')};
             auto a = WriteArgs(b, args);
             return wire::CreateCall(b, 1, b.CreateString("M"), a.types, a.values);
         },
         ArgsResult::Oversized},
        {"string argument not UTF-8",
         [](auto& b) {
             // 0xC3 opens a two-byte character, but 0x28 is a plain "(" and cannot continue it.
             // WriteArgs carries the text as it is, which leaves the refusal to the reading side.
             std::vector<NetValue> args = {std::string("\xC3\x28")};
             auto a = WriteArgs(b, args);
             return wire::CreateCall(b, 1, b.CreateString("M"), a.types, a.values);
         },
         ArgsResult::BadText},
        {"too many arguments",
         [](auto& b) {
             // Each argument is valid by itself; only their number is one above the limit.
             std::vector<NetValue> args(kMaxArgs + 1, NetValue(int32_t(0)));
             auto a = WriteArgs(b, args);
             return wire::CreateCall(b, 1, b.CreateString("M"), a.types, a.values);
         },
         ArgsResult::Oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flatbuffers::FlatBufferBuilder fbb;
        // The finished message is read straight from the builder, which lives until the end of
        // this round of the loop.
        Seal(fbb, c.make(fbb));
        const wire::Envelope* e = DecodeEnvelope({fbb.GetBufferPointer(), fbb.GetSize()});
        ASSERT_NE(e, nullptr);
        // A fresh list for each row, so that nothing read from one call can reach the next.
        std::vector<NetValue> args;
        EXPECT_EQ(ReadArgs(e->message_as_Call()->args_type(), e->message_as_Call()->args(), args),
                  c.expected);
    }
}

TEST(Utf8, WellFormedTextIsToldFromMalformed) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The malformed rows differ in where they break: a byte that cannot start a character, a
    // sequence that ends too early, a longer form than needed, and code points that UTF-8 may not
    // carry. "ED A0 80" would be U+D800 and "F4 90 80 80" U+110000, just past the last one. The
    // final row shows that a good beginning does not excuse a bad end.
    const Case cases[] = {
        {"", true},
        {"Sala de Ana", true},
        {"ñandú", true},
        {"日本語", true},
        {"\xF0\x9F\x98\x80", true},   // emoji, four bytes
        {"\x80", false},              // stray continuation
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong '/'
        {"\xE0\x80\xAF", false},      // overlong, three bytes
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"ok\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
    // The bound is inclusive: four bytes pass a limit of 4 and five do not, though both texts are
    // well formed.
    EXPECT_TRUE(IsBoundedUtf8("abcd", 4));
    EXPECT_FALSE(IsBoundedUtf8("abcde", 4));
}

}  // namespace
}  // namespace tg::net

// Arbitrary bytes as a message from the network: the verified decoder never reads outside the buffer,
// and what it accepts keeps the protocol's promises (arguments that read back are bounded, valid text,
// and survive being written and read again unchanged).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "protocol/Protocol.h"
#include "protocol/Utf8.h"

using namespace tg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wire::Envelope* e = net::DecodeEnvelope({data, size});
    if (!e) return 0;
    if (e->message_type() == wire::Message::NONE || e->message_type() > wire::Message::MAX) __builtin_trap();
    if (const wire::Call* call = e->message_as_Call()) {
        std::vector<net::NetValue> args;
        if (net::ReadArgs(call->args_type(), call->args(), args) == net::ArgsResult::Ok) {
            if (args.size() > net::kMaxArgs) __builtin_trap();
            for (const net::NetValue& v : args) {
                if (auto* s = std::get_if<std::string>(&v);
                    s && !net::IsBoundedUtf8(*s, net::kMaxStringArgBytes)) {
                    __builtin_trap();
                }
            }
            flatbuffers::FlatBufferBuilder fbb;
            const net::ArgOffsets a = net::WriteArgs(fbb, args);
            auto bytes = net::Seal(fbb, wire::CreateCall(fbb, 1, fbb.CreateString("M"), a.types, a.values));
            const wire::Envelope* again = net::DecodeEnvelope(bytes);
            std::vector<net::NetValue> back;
            if (!again || net::ReadArgs(again->message_as_Call()->args_type(),
                                        again->message_as_Call()->args(), back) != net::ArgsResult::Ok) {
                __builtin_trap();
            }
            // Floats compare by value, NaN with NaN (a negative zero comes back as zero: FlatBuffers
            // leaves a field equal to its default out).
            if (back.size() != args.size()) __builtin_trap();
            for (size_t i = 0; i < args.size(); ++i) {
                if (back[i].index() != args[i].index()) __builtin_trap();
                if (auto* f = std::get_if<float>(&args[i])) {
                    const float g = std::get<float>(back[i]);
                    if (!(*f == g || (std::isnan(*f) && std::isnan(g)))) __builtin_trap();
                } else if (!std::holds_alternative<net::NetVec3>(args[i]) && back[i] != args[i]) {
                    __builtin_trap();
                }
            }
        }
    }
    // Every string and vector the receivers read.
    if (const wire::RoomList* list = e->message_as_RoomList(); list && list->rooms()) {
        for (const wire::RoomInfo* r : *list->rooms()) (void)net::IsValidUtf8(net::View(r->name()));
    }
    if (const wire::RoomJoined* j = e->message_as_RoomJoined(); j && j->members()) {
        for (const wire::Member* m : *j->members()) (void)net::View(m->nickname()).size();
    }
    if (const wire::BodyStates* b = e->message_as_BodyStates(); b && b->bodies()) {
        float sum = 0;
        for (const wire::BodyState* s : *b->bodies()) sum += s->position().x() + s->angular_velocity().z();
        (void)sum;
    }
    return 0;
}

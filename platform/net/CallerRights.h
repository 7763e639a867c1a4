// Who may make a remote call, checked on the receiving side before its handler runs. The service puts
// the sender's member number into every call it relays (a client cannot write it), so each receiver
// knows who called; the room's host and an object's owner the client knows itself, the striker only the
// game does, through a CallGuard bound with the identity.
#pragma once

#include <cstdint>
#include <string_view>

namespace tg::net {

// A set of roles: a caller holding any of them may call. `Any` is the empty set, every member.
enum class Caller : uint8_t {
    Any = 0,
    Host = 1 << 0,     // the room's host when the call is handled
    Striker = 1 << 1,  // the member whose turn it is, as the game that receives the call sees it
    Owner = 1 << 2,    // the member who created the networked object the call goes to
};

constexpr Caller operator|(Caller a, Caller b) {
    return Caller(uint8_t(a) | uint8_t(b));
}
constexpr bool Holds(Caller set, Caller role) {
    return (uint8_t(set) & uint8_t(role)) != 0;
}

// The sender of a call being handled and the room's host at that moment (member numbers; 0: none).
struct CallFrom {
    int32_t sender = 0;
    int32_t host = 0;
};

// The game's side of the check, bound with an identity: who the striker is, and which calls the
// receiver takes in the phase it is in (one that waits for a snapshot takes only the snapshot). Asked
// in the order the calls are handled, so both clients answer alike.
class CallGuard {
  public:
    virtual ~CallGuard() = default;
    // May note what it saw: asked once per call that needs the striker, in the order they are handled.
    virtual bool IsStriker(int32_t member) = 0;
    virtual bool Admits(int32_t /*target*/, std::string_view /*method*/) const { return true; }
};

}  // namespace tg::net

// The network identities this client knows and the components that answer calls for each: an object
// may carry several (the game controller object holds the game controller and the lobby manager), and a
// call goes to the first, in binding order, whose class has a method of that name. A binding may carry
// the object's owner and the game's guard (CallerRights.h), which the caller's right is checked with.
//
// Components are bound by raw pointer and must be unbound before they die (the engine's handles will
// take this place when a world drives the table).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RemoteMethods.h"

namespace tg::net {

// What a component's binding to an identity carries besides the component.
struct Binding {
    int32_t owner = 0;  // the member who created the object; 0 for the scene's own identities
    CallGuard* guard = nullptr;
};

class NetObjectTable {
  public:
    enum class Result {
        Delivered,
        UnknownTarget,
        NoMethod,
        WrongTypes,
        NotNow,     // the receiver's phase does not take this call
        NotAllowed  // the sender has none of the roles the method asks for
    };
    void Bind(int32_t id, std::string_view className, void* instance, Binding binding = {});
    // Removes one component of an identity, or all of them.
    void Unbind(int32_t id, void* instance);
    void UnbindAll(int32_t id);
    bool Knows(int32_t id) const { return receivers_.count(id) != 0; }

    // Runs `method` on the identity's component that has it, after checking the values against its
    // argument types, the call against the guard's phase and `from` against the method's right.
    // Nothing runs unless the result is Delivered.
    Result Dispatch(const RemoteMethods& methods, int32_t id, std::string_view method,
                    std::span<const NetValue> args, CallFrom from) const;

    // Hears every delivered call just before it runs (identity, method), in the order they are handled,
    // so that a test can compare the order on two clients. One tap; an empty one removes it.
    using Tap = std::function<void(int32_t id, std::string_view method)>;
    void SetTap(Tap tap) { tap_ = std::move(tap); }
    // Calls delivered so far: two clients that handled the same calls show the same count.
    uint64_t delivered() const { return delivered_; }

  private:
    struct Receiver {
        std::string className;
        void* instance;
        Binding binding;
    };
    static bool MayCall(Caller right, const Binding& binding, CallFrom from);
    std::unordered_map<int32_t, std::vector<Receiver>> receivers_;
    Tap tap_;
    mutable uint64_t delivered_ = 0;
};

}  // namespace tg::net

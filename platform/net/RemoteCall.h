// A remote call declared once: the class that answers it (under the name and identity calls carry),
// the call's name, its argument types (those of the member function that handles it) and who may make
// it. The same object registers the handler and sends the call, so a misspelt call or a value of the
// wrong type does not compile, and the receiver checks the caller's right before the handler runs.
//
//   inline constexpr tg::net::RemoteClass<Marcador> kMarcador{"Marcador", 2};
//   inline constexpr tg::net::RemoteCall<&Marcador::Gol, tg::net::Caller::Striker> kGol{kMarcador, "Gol"};
//   kGol.Register(client.methods());
//   kMarcador.Bind(client.objects(), marcador, {.guard = &guard});
//   kGol.Send(client, int32_t(1));   // void Marcador::Gol(int): exactly one int32_t
//
// A value for a text parameter may be any text (std::string, std::string_view, a literal); every other
// parameter takes exactly its own type, so an int never passes as a float or a bool as an int.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CallerRights.h"
#include "NetClient.h"
#include "NetObjectTable.h"
#include "RemoteMethods.h"

namespace tg::net {

// A class whose objects answer remote calls: the name its calls are registered under, and the one
// identity its object has in every client's scene (0: each object has its own, given by the service).
template <class C>
struct RemoteClass {
    std::string_view name;
    int32_t identity = 0;

    // `object` answers this class's calls for `id` (the class's identity when none is given).
    void Bind(NetObjectTable& table, C& object, Binding binding = {}, int32_t id = 0) const {
        table.Bind(id ? id : identity, name, &object, binding);
    }
};

namespace detail {

template <class V, class P>
concept SendsAs = std::same_as<std::remove_cvref_t<V>, P> ||
    ((std::same_as<P, std::string> ||
      std::same_as<P, std::string_view>)&&std::convertible_to<V, std::string_view>);

template <class P, class V>
NetValue ToValue(V&& v) {
    if constexpr (std::same_as<P, std::string> || std::same_as<P, std::string_view>)
        return NetValue(std::string(std::string_view(v)));
    else
        return NetValue(P(std::forward<V>(v)));
}

template <class F>
struct Handler;
template <class C, class... A>
struct Handler<void (C::*)(A...)> {
    using Class = C;
    template <class... V>
    static constexpr bool Takes() {
        if constexpr (sizeof...(V) != sizeof...(A))
            return false;
        else
            return (SendsAs<V, Plain<A>> && ...);
    }
    template <class... V>
    static std::vector<NetValue> Values(V&&... v) {
        return {ToValue<Plain<A>>(std::forward<V>(v))...};
    }
};

}  // namespace detail

template <auto Method, Caller Right = Caller::Any>
class RemoteCall {
    using H = detail::Handler<decltype(Method)>;

  public:
    using Class = typename H::Class;
    static constexpr Caller right = Right;

    constexpr RemoteCall(const RemoteClass<Class>& target, std::string_view name)
        : className_(target.name), identity_(target.identity), name_(name) {}

    constexpr std::string_view name() const { return name_; }

    void Register(RemoteMethods& methods) const { methods.Add(className_, name_, Method, Right); }

    // To the class's identity on every member, this client included. False when nothing was sent
    // (outside a room, or a class whose objects each have their own identity: use SendTo).
    template <class... V>
    requires(H::template Takes<V...>()) bool Send(NetClient& client, V&&... args) const {
        return identity_ != 0 && client.Call(identity_, name_, H::Values(std::forward<V>(args)...));
    }
    // To one object of the class, by its identity.
    template <class... V>
    requires(H::template Takes<V...>()) bool SendTo(NetClient& client, int32_t identity, V&&... args) const {
        return client.Call(identity, name_, H::Values(std::forward<V>(args)...));
    }

  private:
    std::string_view className_;
    int32_t identity_;
    std::string_view name_;
};

// Registers every declared call with a client's methods.
template <class... Calls>
void RegisterCalls(RemoteMethods& methods, const Calls&... calls) {
    (calls.Register(methods), ...);
}

}  // namespace tg::net

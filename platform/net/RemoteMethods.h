// Named methods that remote calls may reach, registered per class with their argument types and who
// may call them. The types are taken from the member function itself, so a handler can only be called
// with the values it declares: NetObjectTable checks every incoming call's values against them, and its
// caller against the right, before anything runs. The game registers through its RemoteCall
// declarations (RemoteCall.h), which send with the same name and types.
//
//   methods.Add("NetManager", "SetColorPl2RPC", &NetManager::SetColorPl2RPC);   // void (int), anyone
//
// Argument types: int (int32), float, bool, std::string (by value or const&) or std::string_view,
// NetVec3 (by value or const&).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CallerRights.h"
#include "protocol/NetValue.h"

namespace tg::net {

namespace detail {

template <class T>
struct ArgOf;
template <>
struct ArgOf<int32_t> {
    static constexpr ArgType type = ArgType::Int32;
    static int32_t Get(const NetValue& v) { return std::get<int32_t>(v); }
};
template <>
struct ArgOf<float> {
    static constexpr ArgType type = ArgType::Float32;
    static float Get(const NetValue& v) { return std::get<float>(v); }
};
template <>
struct ArgOf<bool> {
    static constexpr ArgType type = ArgType::Bool;
    static bool Get(const NetValue& v) { return std::get<bool>(v); }
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgType type = ArgType::String;
    static const std::string& Get(const NetValue& v) { return std::get<std::string>(v); }
};
template <>
struct ArgOf<std::string_view> {
    static constexpr ArgType type = ArgType::String;
    static std::string_view Get(const NetValue& v) { return std::get<std::string>(v); }
};
template <>
struct ArgOf<NetVec3> {
    static constexpr ArgType type = ArgType::Vec3;
    static const NetVec3& Get(const NetValue& v) { return std::get<NetVec3>(v); }
};

template <class A>
using Plain = std::remove_cvref_t<A>;

}  // namespace detail

struct RemoteMethod {
    std::vector<ArgType> types;
    Caller right = Caller::Any;
    // Runs the method on `instance` (an object of the registered class) with values of `types`.
    std::function<void(void* instance, std::span<const NetValue> args)> invoke;

    bool Accepts(std::span<const NetValue> args) const {
        if (args.size() != types.size()) return false;
        for (size_t i = 0; i < args.size(); ++i) {
            if (TypeOf(args[i]) != types[i]) return false;
        }
        return true;
    }
};

class RemoteMethods {
  public:
    template <class C, class... A>
    void Add(std::string_view className, std::string_view method, void (C::*fn)(A...),
             Caller right = Caller::Any) {
        RemoteMethod m;
        m.types = {detail::ArgOf<detail::Plain<A>>::type...};
        m.right = right;
        m.invoke = [fn](void* instance, std::span<const NetValue> args) {
            Invoke(static_cast<C*>(instance), fn, args, std::index_sequence_for<A...>{});
        };
        methods_[std::string(className)][std::string(method)] = std::move(m);
    }

    // Null when the class has no method of that name.
    const RemoteMethod* Find(std::string_view className, std::string_view method) const {
        auto cls = methods_.find(className);
        if (cls == methods_.end()) return nullptr;
        auto m = cls->second.find(method);
        return m == cls->second.end() ? nullptr : &m->second;
    }

  private:
    template <class C, class... A, size_t... I>
    static void Invoke(C* self, void (C::*fn)(A...), std::span<const NetValue> args,
                       std::index_sequence<I...>) {
        (void)args;
        (self->*fn)(detail::ArgOf<detail::Plain<A>>::Get(args[I])...);
    }

    std::map<std::string, std::map<std::string, RemoteMethod, std::less<>>, std::less<>> methods_;
};

}  // namespace tg::net

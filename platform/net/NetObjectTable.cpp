/*
 * Routes an incoming remote call to a component bound to its target. Bind appends receivers under
 * an identity, and Dispatch walks them in that order, looking up each one's class in
 * RemoteMethods. The first class that has the method settles the result, even when that is a
 * refusal. Unbind and UnbindAll take receivers away again.
 */
#include "NetObjectTable.h"

#include <algorithm>

namespace tg::net {

void NetObjectTable::Bind(int32_t id, std::string_view className, void* instance, Binding binding) {
    receivers_[id].push_back(Receiver{std::string(className), instance, binding});
}

bool NetObjectTable::MayCall(Caller right, const Binding& binding, CallFrom from) {
    if (right == Caller::Any) return true;
    // Member numbers start at 1. Without this test a sender of 0 would match the owner 0 of a
    // scene identity.
    if (from.sender <= 0) return false;
    if (Holds(right, Caller::Host) && from.sender == from.host) return true;
    if (Holds(right, Caller::Owner) && from.sender == binding.owner) return true;
    return Holds(right, Caller::Striker) && binding.guard && binding.guard->IsStriker(from.sender);
}

void NetObjectTable::Unbind(int32_t id, void* instance) {
    auto it = receivers_.find(id);
    if (it == receivers_.end()) return;
    std::erase_if(it->second, [&](const Receiver& r) { return r.instance == instance; });
    // An identity left without receivers is dropped, so Knows turns false and Dispatch answers
    // UnknownTarget, not NoMethod.
    if (it->second.empty()) receivers_.erase(it);
}

void NetObjectTable::UnbindAll(int32_t id) {
    receivers_.erase(id);
}

NetObjectTable::Result NetObjectTable::Dispatch(const RemoteMethods& methods, int32_t id,
                                                std::string_view method, std::span<const NetValue> args,
                                                CallFrom from) const {
    auto it = receivers_.find(id);
    if (it == receivers_.end()) return Result::UnknownTarget;
    // Copied: a handler may bind or unbind components of this identity.
    const std::vector<Receiver> receivers = it->second;
    for (const Receiver& r : receivers) {
        const RemoteMethod* m = methods.Find(r.className, method);
        if (!m) continue;
        if (!m->Accepts(args)) return Result::WrongTypes;
        if (r.binding.guard && !r.binding.guard->Admits(id, method)) return Result::NotNow;
        if (!MayCall(m->right, r.binding, from)) return Result::NotAllowed;
        // Counted before the handler runs, so a tap or handler that reads delivered() finds its
        // own call included.
        ++delivered_;
        if (tap_) tap_(id, method);
        m->invoke(r.instance, args);
        return Result::Delivered;
    }
    return Result::NoMethod;
}

}  // namespace tg::net

/*
 * Keeps a list of components for each identity and routes a call by identity, then class, then
 * method name, ending in the method's stored invoker.
 */
#include "NetObjectTable.h"

#include <algorithm>

namespace tg::net {

void NetObjectTable::Bind(int32_t id, std::string_view className, void* instance) {
    receivers_[id].push_back(Receiver{std::string(className), instance});
}

void NetObjectTable::Unbind(int32_t id, void* instance) {
    auto it = receivers_.find(id);
    if (it == receivers_.end()) return;
    std::erase_if(it->second, [&](const Receiver& r) { return r.instance == instance; });
    // An emptied list goes with its key, so Knows turns false and Dispatch answers UnknownTarget
    // instead of NoMethod.
    if (it->second.empty()) receivers_.erase(it);
}

void NetObjectTable::UnbindAll(int32_t id) {
    receivers_.erase(id);
}

NetObjectTable::Result NetObjectTable::Dispatch(const RemoteMethods& methods, int32_t id,
                                                std::string_view method,
                                                std::span<const NetValue> args) const {
    auto it = receivers_.find(id);
    if (it == receivers_.end()) return Result::UnknownTarget;
    // Copied: a handler may bind or unbind components of this identity.
    const std::vector<Receiver> receivers = it->second;
    for (const Receiver& r : receivers) {
        const RemoteMethod* m = methods.Find(r.className, method);
        if (!m) continue;
        // The first component with the name decides: a mismatch ends the search, even if a later
        // component would accept the values.
        if (!m->Accepts(args)) return Result::WrongTypes;
        ++delivered_;
        if (tap_) tap_(id, method);
        m->invoke(r.instance, args);
        return Result::Delivered;
    }
    return Result::NoMethod;
}

}  // namespace tg::net

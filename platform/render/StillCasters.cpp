/*
 * Compares each caster's digest with the one it had on the previous call, splits the indexes into
 * still and moving, and hashes the light key and the still set, in caster order, into the
 * signature.
 */
#include "render/StillCasters.h"

namespace tg {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

void StillCasters::Sort(std::span<const DrawItem> items, std::span<const uint32_t> casters,
                        uint64_t lightKey) {
    still_.clear();
    moving_.clear();
    now_.clear();
    uint64_t h = Mix(0xcbf29ce484222325ull, lightKey);
    for (uint32_t i : casters) {
        if (i >= items.size()) continue;
        const DrawItem& it = items[i];
        now_[it.renderer] = it.digest;
        const auto before = last_.find(it.renderer);
        // A caster absent from the previous call counts as moving, and becomes still on the next
        // one if its digest holds.
        if (before != last_.end() && before->second == it.digest) {
            still_.push_back(i);
            h = Mix(Mix(h, uint64_t(reinterpret_cast<uintptr_t>(it.renderer))), it.digest);
        } else {
            moving_.push_back(i);
        }
    }
    h = Mix(h, still_.size());
    signature_ = h;
    // Keeps this call's digests for the next comparison and hands the old map's storage to now_
    // for reuse.
    last_.swap(now_);
}

}  // namespace tg

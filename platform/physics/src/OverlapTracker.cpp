/*
 * Turns each step's sorted list of pairs into events by walking it alongside the list kept from
 * the step before. Key order carries the whole scheme: the merge walks, the binary searches and
 * the event order depend on it, so each list is sorted or filtered in place, never appended to and
 * left. The new list is swapped in at the end, which hands the previous list back to the caller in
 * `found`.
 */
#include "OverlapTracker.h"

#include <algorithm>

#include "runtime/GameObject.h"

namespace tg {

namespace {
bool KeyLess(const PairEntry& x, const PairEntry& y) {
    return x.key < y.key;
}

bool Contains(const std::vector<PairEntry>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const PairEntry& e, const PairKey& k) { return e.key < k; });
    return it != sorted.end() && it->key == key;
}

bool Involves(const PairEntry& e, uint32_t id) {
    return e.key.idA == id || e.key.idB == id;
}
bool Dead(const PairEntry& e) {
    return !e.a->alive() || !e.b->alive();
}
}  // namespace

void OverlapTracker::UpdateTriggers(std::vector<PairEntry>& found, std::vector<PhysicsEvent>& out) {
    using K = PhysicsEvent::Kind;
    // One flag per pending exit, set when that exit is sent early so the merge below does not send
    // it again.
    consumed_.assign(pendingExits_.size(), 0);
    // Enters: found now, not last time (both lists sorted: one merge walk).
    size_t o = 0;
    for (const PairEntry& f : found) {
        while (o < overlaps_.size() && overlaps_[o].key < f.key) ++o;
        // Overlapping before and still: no enter, only the stay below. With 1 and 3 kept and 2 and
        // 3 found, the events are enter 2, stay 2, stay 3, exit 1.
        if (o < overlaps_.size() && overlaps_[o].key == f.key) continue;
        if (!pendingExits_.empty()) {
            auto it = std::lower_bound(pendingExits_.begin(), pendingExits_.end(), f, KeyLess);
            if (it != pendingExits_.end() && it->key == f.key) {
                out.push_back({K::TriggerExit, it->a, it->b});
                consumed_[size_t(it - pendingExits_.begin())] = 1;
            }
        }
        out.push_back({K::TriggerEnter, f.a, f.b});
    }
    for (const PairEntry& f : found) out.push_back({K::TriggerStay, f.a, f.b});

    // Exits: pairs no longer found, merged in key order with the dropped pairs not found again.
    scratch_.clear();
    size_t n = 0;
    for (const PairEntry& e : overlaps_) {
        while (n < found.size() && found[n].key < e.key) ++n;
        if (n < found.size() && found[n].key == e.key) continue;
        scratch_.push_back(e);
    }
    const size_t ended = scratch_.size();
    for (size_t i = 0; i < pendingExits_.size(); ++i)
        if (!consumed_[i]) scratch_.push_back(pendingExits_[i]);
    // Both halves are already in key order, being filtered copies of sorted lists, which
    // inplace_merge requires.
    std::inplace_merge(scratch_.begin(), scratch_.begin() + std::ptrdiff_t(ended), scratch_.end(), KeyLess);
    for (const PairEntry& e : scratch_) out.push_back({K::TriggerExit, e.a, e.b});

    overlaps_.swap(found);
    pendingExits_.clear();
}

void OverlapTracker::UpdateContacts(std::vector<PairEntry>& found, std::vector<PhysicsEvent>& out) {
    size_t c = 0;
    for (const PairEntry& f : found) {
        while (c < contacts_.size() && contacts_[c].key < f.key) ++c;
        if (c < contacts_.size() && contacts_[c].key == f.key) continue;
        out.push_back({PhysicsEvent::Kind::CollisionEnter, f.a, f.b});
    }
    contacts_.swap(found);
}

bool OverlapTracker::Overlapping(const PairKey& key) const {
    return Contains(overlaps_, key);
}

void OverlapTracker::Drop(uint32_t id) {
    const size_t before = pendingExits_.size();
    for (const PairEntry& e : overlaps_)
        if (Involves(e, id)) pendingExits_.push_back(e);
    if (pendingExits_.size() != before) {
        // With the pair gone from overlaps_, finding it again counts as a fresh enter. A key is
        // therefore never in both lists.
        std::erase_if(overlaps_, [id](const PairEntry& e) { return Involves(e, id); });
        std::sort(pendingExits_.begin(), pendingExits_.end(), KeyLess);
    }
    std::erase_if(contacts_, [id](const PairEntry& e) { return Involves(e, id); });
}

// Must run while the pairs still name this collider's object; a pair left behind would hold a
// dangling pointer that Dead or a later event would follow.
void OverlapTracker::Forget(uint32_t id) {
    auto involves = [id](const PairEntry& e) { return Involves(e, id); };
    std::erase_if(overlaps_, involves);
    std::erase_if(pendingExits_, involves);
    std::erase_if(contacts_, involves);
}

void OverlapTracker::EndDeadPairs(std::vector<PhysicsEvent>& out) {
    scratch_.clear();
    for (const PairEntry& e : overlaps_)
        if (Dead(e)) scratch_.push_back(e);
    const size_t ended = scratch_.size();
    for (const PairEntry& e : pendingExits_)
        if (Dead(e)) scratch_.push_back(e);
    if (!scratch_.empty()) {
        std::inplace_merge(scratch_.begin(), scratch_.begin() + std::ptrdiff_t(ended), scratch_.end(),
                           KeyLess);
        for (const PairEntry& e : scratch_) out.push_back({PhysicsEvent::Kind::TriggerExit, e.a, e.b});
        // Removing the pairs here keeps the next update from sending a second exit. Dead contacts
        // go too, without an event.
        std::erase_if(overlaps_, Dead);
        std::erase_if(pendingExits_, Dead);
    }
    std::erase_if(contacts_, Dead);
}

}  // namespace tg

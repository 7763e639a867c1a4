// Bookkeeping of trigger overlaps and solid contacts between steps (internal to the physics module).
//
// Each step the physics scene hands over the pairs it found (sorted by PairKey); the tracker turns the
// difference with the previous step into events, in dispatch order:
//   trigger enters, trigger stays (every found pair), trigger exits, then collision enters.
// A collider leaving the simulation (Drop) ends its overlaps: their exits come with the next update,
// except that a pair found again in that update gets its exit just before its fresh enter, so each side
// always sees exit before the next enter. Pairs with an object that is no longer alive end at once with
// EndDeadPairs, while the object still exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

class GameObject;

// Identifies a pair of colliders; the collider of the older object (lower serial) comes first.
struct PairKey {
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    uint32_t idA = 0;
    uint32_t idB = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct PairEntry {
    PairKey key;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

struct PhysicsEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    GameObject* a;
    GameObject* b;
};

class OverlapTracker {
  public:
    // `found`: the overlapping trigger pairs of this step, sorted and unique. Appends the trigger events.
    void UpdateTriggers(std::vector<PairEntry>& found, std::vector<PhysicsEvent>& out);
    // `found`: the touching solid pairs of this step, sorted and unique. Appends the collision enters.
    void UpdateContacts(std::vector<PairEntry>& found, std::vector<PhysicsEvent>& out);
    // The collider left the simulation: its overlaps end, its contacts are forgotten.
    void Drop(uint32_t id);
    // The collider's object is being freed: forget every pair with it, without events.
    void Forget(uint32_t id);
    // Ends every pair with an object that is not alive; appends the exits.
    void EndDeadPairs(std::vector<PhysicsEvent>& out);

    // The pair was found overlapping by the last update (and has not been dropped since).
    bool Overlapping(const PairKey& key) const;

    size_t overlapCount() const { return overlaps_.size(); }
    size_t pendingExitCount() const { return pendingExits_.size(); }

  private:
    std::vector<PairEntry> overlaps_;      // sorted; trigger pairs overlapping after the last update
    std::vector<PairEntry> pendingExits_;  // sorted; pairs dropped since the last update
    std::vector<PairEntry> contacts_;      // sorted; solid pairs touching after the last update
    std::vector<PairEntry> scratch_;
    std::vector<char> consumed_;
};

}  // namespace tg

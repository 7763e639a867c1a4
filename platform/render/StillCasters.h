// The shadow casters of a frame split into those that are exactly as they were the frame before and
// the ones that changed (a rolling ball, the cue). The still ones are drawn into a depth map of their
// own only when that set changes (a ball stops or starts, the sun's view moves); every frame copies it
// and adds the moving ones, which draws the same shadow map as drawing them all for a fraction of the
// pixels. No GL here.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "render/RenderSelection.h"

namespace tg {

class StillCasters {
  public:
    // Sorts this frame's casters (indexes into `items`); `lightKey` stands for the sun's view of them.
    void Sort(std::span<const DrawItem> items, std::span<const uint32_t> casters, uint64_t lightKey);
    const std::vector<uint32_t>& still() const { return still_; }
    const std::vector<uint32_t>& moving() const { return moving_; }
    // What the still casters' depth map shows: equal signatures, equal maps.
    uint64_t stillSignature() const { return signature_; }

  private:
    std::unordered_map<const MeshRenderer*, uint64_t> last_, now_;  // each caster's digest
    std::vector<uint32_t> still_, moving_;
    uint64_t signature_ = 0;
};

}  // namespace tg

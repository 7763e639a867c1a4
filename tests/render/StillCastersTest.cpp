// The shadow casters that stood still since the frame before are told apart from the moving ones, and
// the still set's signature changes exactly when the depth map drawn from it would: a caster that
// starts or stops moving, one that comes or goes, or the sun's view of them.
#include <gtest/gtest.h>

#include <vector>

#include "render/MeshRenderer.h"
#include "render/StillCasters.h"

namespace tg {
namespace {

struct Frame {
    std::vector<DrawItem> items;
    std::vector<uint32_t> casters;
    uint64_t light = 1;
};

TEST(StillCasters, AMovingCasterIsDrawnOverTheKeptStillOnes) {
    MeshRenderer table, ball, cue;
    auto frame = [&](uint64_t ballDigest, bool withCue, uint64_t light) {
        Frame f;
        f.items = {DrawItem{.renderer = &table, .digest = 10},
                   DrawItem{.renderer = &ball, .digest = ballDigest}};
        if (withCue) f.items.push_back(DrawItem{.renderer = &cue, .digest = 30});
        for (uint32_t i = 0; i < f.items.size(); ++i) f.casters.push_back(i);
        f.light = light;
        return f;
    };
    struct Step {
        const char* what;
        Frame frame;
        std::vector<uint32_t> still, moving;
        bool sameMap;  // the still casters' map equals the one of the step before
    } steps[] = {
        {"the first frame: nothing known yet", frame(20, false, 1), {}, {0, 1}, false},
        {"nothing moved", frame(20, false, 1), {0, 1}, {}, false},
        {"still nothing moved", frame(20, false, 1), {0, 1}, {}, true},
        {"the ball rolls", frame(21, false, 1), {0}, {1}, false},
        {"it rolls on", frame(22, false, 1), {0}, {1}, true},
        {"it stopped: still from the next frame", frame(22, false, 1), {0, 1}, {}, false},
        {"the cue appears", frame(22, true, 1), {0, 1}, {2}, true},
        {"the cue stays", frame(22, true, 1), {0, 1, 2}, {}, false},
        {"the sun's view changes", frame(22, true, 2), {0, 1, 2}, {}, false},
        {"the cue goes", frame(22, false, 2), {0, 1}, {}, false},
    };
    StillCasters sorter;
    uint64_t before = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sorter.Sort(s.frame.items, s.frame.casters, s.frame.light);
        EXPECT_EQ(sorter.still(), s.still);
        EXPECT_EQ(sorter.moving(), s.moving);
        EXPECT_EQ(sorter.stillSignature() == before, s.sameMap);
        before = sorter.stillSignature();
    }
}

}  // namespace
}  // namespace tg

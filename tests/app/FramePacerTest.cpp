// When the window's next frame may start: the display's period between frames unless a swap that waits
// for the vertical sync paces them, and a swap that claims to wait but does not is caught.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace tg {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, WithoutVerticalSyncFramesAreOneDisplayPeriodApart) {
    struct Case {
        const char* name;
        double refresh;
        double period;
    } cases[] = {{"60 Hz", 60.0, 1.0 / 60.0}, {"144 Hz", 144.0, 1.0 / 144.0}, {"unknown", 0.0, kPeriod}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(c.refresh, false);
        EXPECT_DOUBLE_EQ(pacer.period(), c.period);
        // A quick frame waits out the rest of its period, drawn or not; a slow one starts the next at once.
        EXPECT_DOUBLE_EQ(pacer.NextStart(1.0, 1.002, true), 1.0 + c.period);
        EXPECT_DOUBLE_EQ(pacer.NextStart(2.0, 2.001, false), 2.0 + c.period);
        EXPECT_DOUBLE_EQ(pacer.NextStart(3.0, 3.5, true), 3.5);
    }
}

TEST(FramePacer, ASwapThatWaitsPacesDrawnFramesAndUndrawnOnesWaitAPeriod) {
    FramePacer pacer(60.0, true);
    double t = 10.0;
    for (int i = 0; i < 200; ++i) {
        // The swap returned at the vertical blank: the next frame may start at once.
        const double start = t;
        t += kPeriod;
        EXPECT_DOUBLE_EQ(pacer.NextStart(start, t, true), t);
    }
    EXPECT_TRUE(pacer.swapPaces());
    // A frame with nothing new to show is not swapped, so nothing paced it: it waits a period.
    EXPECT_DOUBLE_EQ(pacer.NextStart(t, t + 0.001, false), t + kPeriod);
}

TEST(FramePacer, ASwapThatClaimsVerticalSyncButDoesNotWaitIsCapped) {
    FramePacer pacer(60.0, true);
    double t = 0.0;
    // Trusted at first, frames are held only to a looser cap (a little above the display rate)...
    const double first = pacer.NextStart(t, t + 0.001, true);
    EXPECT_GT(first, t + 0.001);
    EXPECT_LT(first, t + kPeriod);
    // ...until a run of drawn frames shows the swap returning at once: then a full period apart.
    for (int i = 0; i < 60; ++i) {
        const double start = t;
        t = pacer.NextStart(start, start + 0.001, true);
    }
    EXPECT_FALSE(pacer.swapPaces());
    EXPECT_DOUBLE_EQ(pacer.NextStart(t, t + 0.001, true), t + kPeriod);
}

TEST(FramePacer, AStillPictureIsDrawnAgainOnlyAFewTimesASecond) {
    FramePacer pacer(60.0, false);
    EXPECT_TRUE(pacer.StillRedrawDue(0.0));  // nothing drawn yet
    pacer.NextStart(0.0, 0.01, true);
    EXPECT_FALSE(pacer.StillRedrawDue(0.02));
    EXPECT_FALSE(pacer.StillRedrawDue(0.01 + FramePacer::kStillRedrawSeconds * 0.9));
    EXPECT_TRUE(pacer.StillRedrawDue(0.01 + FramePacer::kStillRedrawSeconds));
    // Frames left undrawn do not count as drawn.
    pacer.NextStart(1.0, 1.001, false);
    EXPECT_TRUE(pacer.StillRedrawDue(1.001));
}

}  // namespace
}  // namespace tg

// A shaper on the system fonts shared by the text tests (opening fontconfig once keeps them quick), and
// small helpers to look at bitmaps.
#pragma once

#include <string>
#include <vector>

#include "text/TextShaper.h"

namespace tg::test {

struct SharedShaper {
    std::vector<std::string> log;
    TextShaper shaper{TextShaperOptions{[this](std::string_view l) { log.emplace_back(l); }, {}}};
};

inline SharedShaper& Shared() {
    // Destroyed at exit, so fontconfig's caches are released before the leak checker looks.
    static SharedShaper shared;
    return shared;
}

inline TextShaper& SystemShaper() {
    return Shared().shaper;
}

// Number of separate stretches of inked columns (a joined word is one stretch; separate letters many).
inline int InkColumnRuns(const TextBitmap& b, int threshold = 64) {
    int runs = 0;
    bool previous = false;
    for (int x = 0; x < b.width; ++x) {
        bool ink = false;
        for (int y = 0; y < b.height && !ink; ++y) ink = b.AlphaAt(x, y) > threshold;
        if (ink && !previous) ++runs;
        previous = ink;
    }
    return runs;
}

inline long InkSum(const TextBitmap& b) {
    long sum = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) sum += b.AlphaAt(x, y);
    return sum;
}

}  // namespace tg::test

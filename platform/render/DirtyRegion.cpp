/*
 * Works out which window rectangles differ between the picture kept last and the current frame.
 * SphereRect uses no stored state: it turns a sphere into a pixel rectangle of the kind footprints
 * carry. Compare walks the kept and current footprints in id order, collects the changed
 * rectangles and merges them into rects_. It does not store the new list as the kept one. That
 * takes a call to Keep, and until then each Compare still measures against the older picture.
 */
#include "render/DirtyRegion.h"

#include <algorithm>
#include <cmath>

namespace tg {

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle must not take part, or a default one at 0,0 would stretch the result to
    // the window's corner.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect DirtyRegion::SphereRect(const Mat4& m, Vec3 c, float r, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs of the cube around the sphere: i = 5 gives +r, -r, +r.
        const Vec3 corner = c + Vec3(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r);
        const Vec4 clip = m * Vec4(corner, 1.f);
        // Written as a negation so that a NaN w also takes the whole window.
        if (!(clip.w > 1e-5f)) return whole;
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        if (!std::isfinite(x) || !std::isfinite(y)) return whole;
        lx = std::min(lx, x);
        ly = std::min(ly, y);
        hx = std::max(hx, x);
        hy = std::max(hy, y);
    }
    auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * float(size); };
    const float margin = 1.f;
    // With width 800, x from -0.5 to 0.5 maps to 200 and 600, and the margin makes it 199 to 601.
    PixelRect rect{int(std::floor(px(std::max(lx, -2.f), width) - margin)),
                   int(std::floor(px(std::max(ly, -2.f), height) - margin)),
                   int(std::ceil(px(std::min(hx, 2.f), width) + margin)),
                   int(std::ceil(px(std::min(hy, 2.f), height) + margin))};
    rect.x0 = std::clamp(rect.x0, 0, width);
    rect.x1 = std::clamp(rect.x1, 0, width);
    rect.y0 = std::clamp(rect.y0, 0, height);
    rect.y1 = std::clamp(rect.y1, 0, height);
    return rect;
}

bool DirtyRegion::Compare(const std::vector<Footprint>& now, int width, int height) {
    rects_.clear();
    if (!kept_ || width != width_ || height != height_) return false;
    now_.assign(now.begin(), now.end());
    auto byId = [](const Footprint& a, const Footprint& b) { return a.id < b.id; };
    std::sort(now_.begin(), now_.end(), byId);
    auto dirty = [this](const PixelRect& r) {
        if (!r.empty()) rects_.push_back(r);
    };
    // Walk both lists in id order: a mesh in one only came or went; in both, it changed or not.
    size_t i = 0, j = 0;
    while (i < last_.size() || j < now_.size()) {
        if (j == now_.size() || (i < last_.size() && last_[i].id < now_[j].id)) {
            dirty(last_[i++].rect);
        } else if (i == last_.size() || now_[j].id < last_[i].id) {
            dirty(now_[j++].rect);
        } else {
            if (last_[i].digest != now_[j].digest || !(last_[i].rect == now_[j].rect)) {
                dirty(last_[i].rect);
                dirty(now_[j].rect);
            }
            ++i;
            ++j;
        }
    }
    // Overlapping rectangles become one; then the pair whose union grows least, until few are left.
    auto merge = [this](size_t a, size_t b) {
        // Needs a < b: erasing b then shifts only later entries, and a stays in place.
        rects_[a] = rects_[a].Union(rects_[b]);
        rects_.erase(rects_.begin() + long(b));
    };
    for (;;) {
        bool overlapped = false;
        for (size_t a = 0; a < rects_.size() && !overlapped; ++a)
            for (size_t b = a + 1; b < rects_.size() && !overlapped; ++b)
                if (rects_[a].Overlaps(rects_[b])) {
                    merge(a, b);
                    overlapped = true;
                }
        // Start over, since the grown rectangle may now reach one it missed before.
        if (overlapped) continue;
        if (rects_.size() <= size_t(kMaxRects)) break;
        size_t ba = 0, bb = 1;
        long long best = -1;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                // Pixels the union adds. Two 10x10 rectangles with a 10 pixel gap in one row cost
                // 300 - 200 = 100. Nothing overlaps here, so the result is never negative and -1
                // can mean "no pair yet".
                const long long grow =
                    rects_[a].Union(rects_[b]).area() - rects_[a].area() - rects_[b].area();
                if (best < 0 || grow < best) {
                    best = grow;
                    ba = a;
                    bb = b;
                }
            }
        merge(ba, bb);
    }
    long long area = 0;
    for (const PixelRect& r : rects_) area += r.area();
    // No two rectangles overlap by now, so the sum counts no pixel twice. On false rects_ stays
    // filled, so the return value decides.
    return double(area) <= kMaxShare * double(width) * double(height);
}

void DirtyRegion::Keep(const std::vector<Footprint>& now, int width, int height) {
    last_.assign(now.begin(), now.end());
    // Compare's walk relies on this order.
    std::sort(last_.begin(), last_.end(), [](const Footprint& a, const Footprint& b) { return a.id < b.id; });
    width_ = width;
    height_ = height;
    kept_ = true;
}

}  // namespace tg

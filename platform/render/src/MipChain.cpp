/*
 * Shrinks an 8-bit RGBA image by averaging blocks of source pixels in floating point and rounding
 * back to bytes. Below feeds Half its own last result until a level is 1 x 1, so the rounding of
 * one level carries into the next. Both sRGB conversions go through tables that are built once and
 * then only read.
 */
#include "src/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tg {

namespace {

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

struct Tables {
    std::array<float, 256> toLinear{};
    std::array<uint8_t, 4096> toSrgb{};  // linear in steps of 1/4095
    Tables() {
        for (int i = 0; i < 256; ++i) toLinear[size_t(i)] = SrgbToLinear(float(i) / 255.f);
        // The curve is steepest near black, where one step moves the result by 12.92 * 255 / 4095
        // = 0.80 of a byte value, so 4096 entries skip no output value.
        for (int i = 0; i < 4096; ++i)
            toSrgb[size_t(i)] =
                uint8_t(std::lround(std::clamp(LinearToSrgb(float(i) / 4095.f), 0.f, 1.f) * 255.f));
    }
};

// Built on the first call; the language runs this initialisation once even when threads race to
// it.
const Tables& Lut() {
    static const Tables t;
    return t;
}

}  // namespace

PixelImage MipChain::Half(const PixelImage& src, bool srgb, bool alphaIsCoverage) {
    if (src.empty() || src.rgba.size() < size_t(src.width) * size_t(src.height) * 4) return {};
    const Tables& lut = Lut();
    const int w = std::max(src.width / 2, 1), h = std::max(src.height / 2, 1);
    PixelImage out(w, h);
    // The source columns and rows each target pixel averages: two, or three where an odd edge folds in.
    auto span = [](int i, int size, int srcSize) {
        const int lo = std::min(2 * i, srcSize - 1);
        int hi = std::min(2 * i + 1, srcSize - 1);
        // With 5 source columns and 2 targets, target 0 averages columns 0 to 1 and target 1
        // averages 2 to 4; without this line column 4 would be lost.
        if (i == size - 1) hi = srcSize - 1;
        return std::pair{lo, hi};
    };
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1] = span(y, h, src.height);
        for (int x = 0; x < w; ++x) {
            const auto [x0, x1] = span(x, w, src.width);
            // Weighted by coverage, and plain for blocks that are wholly transparent.
            float sum[3] = {0.f, 0.f, 0.f}, plain[3] = {0.f, 0.f, 0.f}, alpha = 0.f, weight = 0.f;
            int n = 0;
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) {
                    const uint8_t* p = src.At(sx, sy);
                    const float a = float(p[3]) / 255.f;
                    const float k = alphaIsCoverage ? a : 1.f;
                    for (int c = 0; c < 3; ++c) {
                        const float v = srgb ? lut.toLinear[p[c]] : float(p[c]) / 255.f;
                        sum[c] += k * v;
                        plain[c] += v;
                    }
                    alpha += a;
                    weight += k;
                    ++n;
                }
            uint8_t* q = out.At(x, y);
            for (int c = 0; c < 3; ++c) {
                // One opaque red pixel among three clear ones keeps full red here and gets alpha
                // 64 below. The smallest non-zero weight is 1/255, so the plain average serves
                // only blocks with no coverage at all.
                const float v = weight > 1e-6f ? sum[c] / weight : plain[c] / float(n);
                q[c] = srgb ? lut.toSrgb[size_t(std::lround(std::clamp(v, 0.f, 1.f) * 4095.f))]
                            : uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            }
            q[3] = uint8_t(std::lround(alpha / float(n) * 255.f));
        }
    }
    return out;
}

std::vector<PixelImage> MipChain::Below(const PixelImage& image, bool srgb, bool alphaIsCoverage) {
    std::vector<PixelImage> levels;
    levels.reserve(32);  // more levels than any image has: `above` stays valid
    const PixelImage* above = &image;
    while (!above->empty() && (above->width > 1 || above->height > 1)) {
        levels.push_back(Half(*above, srgb, alphaIsCoverage));
        if (levels.back().empty()) break;
        above = &levels.back();
    }
    return levels;
}

}  // namespace tg

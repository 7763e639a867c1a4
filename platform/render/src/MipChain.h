// The smaller levels of a texture, made on the CPU: each level halves the one above with a 2 x 2 box
// filter, down to 1 x 1. Colours are averaged in linear light for sRGB images, and weighted by alpha
// where alpha is coverage (so the transparent pixels' colour does not bleed into the edges). Drivers
// that rasterise on the CPU compile a shader program for the first glGenerateMipmap of each format,
// which costs more than the filtering itself; small textures are cheaper made here on any driver.
#pragma once

#include <vector>

#include "render/PixelImage.h"

namespace tg {

class MipChain {
  public:
    // The next level: max(w / 2, 1) x max(h / 2, 1). An odd last row or column is folded into its
    // neighbours.
    static PixelImage Half(const PixelImage& image, bool srgb, bool alphaIsCoverage);
    // Every level below `image`, largest first, ending with 1 x 1 (empty for an empty or 1 x 1 image).
    static std::vector<PixelImage> Below(const PixelImage& image, bool srgb, bool alphaIsCoverage);
};

}  // namespace tg

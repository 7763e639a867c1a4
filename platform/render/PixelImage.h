// An RGBA8 picture in memory. Rows are stored in the order the maker documents (textures: bottom row
// first, matching texture coordinate v = 0; interface pictures: top row first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(std::size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

}  // namespace tg

// The named textures of materials (Material::mainTexture), drawn by code at start-up. Bottom row first
// (row 0 is v = 0). How each combines with the material colour:
//   Multiply  colour times texture              grass, wood, concrete, seats, noise, checker, lamps, ads
//   TintMask  texture alpha says where the colour goes (alpha 1 = tinted, 0 = the texture's own colour):
//             "striped" (white ball, band in the colour), "ringed" (ball in the colour, a white ring
//             round each pole), "football" (panels in the colour, default white,
//             black pentagons), "crowd" (shirts in the colour, faces and gaps their own)
//   Cutout    alpha is coverage: "net" (white cords, holes between)
#pragma once

#include <string_view>
#include <vector>

#include "render/PixelImage.h"

namespace tg {

enum class TextureBlend : uint8_t { Multiply, TintMask, Cutout };

struct TextureDesc {
    PixelImage image;
    TextureBlend blend = TextureBlend::Multiply;
    bool repeat = true;  // wraps (tiles); false clamps at the edges
};

class ProceduralTextures {
  public:
    // Fills `out` with the texture called `name`; false for an unknown name.
    static bool Make(std::string_view name, TextureDesc& out);
    static const std::vector<std::string_view>& Names();
    // How the texture called `name` combines with the colour, without making it (Multiply if unknown).
    static TextureBlend BlendOf(std::string_view name);
};

}  // namespace tg

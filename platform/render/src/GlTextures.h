// The renderer's textures by name: the materials' procedural textures (sRGB) and the interface pictures
// (Pictures.h), all mipmapped. Their pixels come from TextureDrawings (drawn when first used, or earlier
// on worker threads); each is uploaded on first use. Owns the GL texture names; needs the GL context
// current for every call, including destruction.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/ProceduralTextures.h"
#include "src/TextureDrawings.h"

namespace tg {

struct GlTexture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
    TextureBlend blend = TextureBlend::Multiply;
    bool owned = true;  // false: the id belongs to another entry
};

class GlTextures {
  public:
    using Log = std::function<void(std::string_view)>;
    // Anisotropic filtering sharpens textures seen at a slant; CPU rasterisers pay dearly for it.
    GlTextures(TextureDrawings& drawings, Log log, bool anisotropic);
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;
    ~GlTextures();

    // A material texture, or nullptr for "" and unknown names (logged once each).
    const GlTexture* Material(std::string_view name);
    // An interface picture (Pictures.h; material texture names work too), or nullptr when unknown.
    const GlTexture* Picture(std::string_view name);
    // A 1 x 1 white texture, bound where a sampler needs something.
    unsigned white() const { return white_; }

  private:
    using Drawn = TextureDrawings::Drawn;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, GlTexture, Hash, std::equal_to<>>;

    unsigned Upload(const Drawn& drawn, bool srgb) const;

    TextureDrawings& drawings_;
    Log log_;
    bool anisotropic_ = true;
    Map materials_;
    Map pictures_;
    unsigned white_ = 0;
};

}  // namespace tg

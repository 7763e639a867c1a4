// The renderer's textures by name: the materials' procedural textures (sRGB, mipmapped, made once at
// start-up) and the interface pictures (made on first use). Owns the GL texture names; needs the GL
// context current for every call, including destruction.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/PixelImage.h"
#include "render/ProceduralTextures.h"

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
    GlTextures(Log log, bool anisotropic) : log_(std::move(log)), anisotropic_(anisotropic) {}
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;
    ~GlTextures();

    // Makes and uploads every material texture.
    void Preload();
    // A material texture, or nullptr for "" and unknown names (logged once each).
    const GlTexture* Material(std::string_view name);
    // An interface picture (Pictures.h; material texture names work too), or nullptr when unknown.
    const GlTexture* Picture(std::string_view name);
    // A 1 x 1 white texture, bound where a sampler needs something.
    unsigned white() const { return white_; }

    // Uploads an image as a new texture; rows in the image's own order.
    unsigned Upload(const PixelImage& image, bool srgb, bool mipmaps, bool repeat) const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, GlTexture, Hash, std::equal_to<>>;

    Log log_;
    Map materials_;
    Map pictures_;
    unsigned white_ = 0;
    bool anisotropic_ = true;
};

}  // namespace tg

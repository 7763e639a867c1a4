// The renderer's textures by name: the materials' procedural textures (sRGB) and the interface pictures
// (Pictures.h), all mipmapped. Each is drawn by code when first used, or earlier on a worker thread once
// PrepareAhead() is called, and uploaded on first use. Owns the GL texture names; needs the GL context
// current for every call except PrepareAhead(), including destruction.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/PixelImage.h"
#include "render/ProceduralTextures.h"
#include "runtime/Prefetcher.h"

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
    GlTextures(Log log, bool anisotropic);
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;
    ~GlTextures();

    // Starts drawing, on worker threads, every texture and picture not made yet.
    void PrepareAhead();
    // A material texture, or nullptr for "" and unknown names (logged once each).
    const GlTexture* Material(std::string_view name);
    // An interface picture (Pictures.h; material texture names work too), or nullptr when unknown.
    const GlTexture* Picture(std::string_view name);
    // A 1 x 1 white texture, bound where a sampler needs something.
    unsigned white() const { return white_; }

  private:
    // An image with its smaller levels, ready to upload.
    struct Drawn {
        TextureDesc desc;
        std::vector<PixelImage> levels;  // below desc.image
        bool ok = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, GlTexture, Hash, std::equal_to<>>;

    static Drawn DrawMaterial(std::string_view name);
    static Drawn DrawPicture(std::string_view name);
    unsigned Upload(const Drawn& drawn, bool srgb) const;

    Log log_;
    bool anisotropic_ = true;
    Map materials_;
    Map pictures_;
    unsigned white_ = 0;
    Prefetcher<Drawn> drawnMaterials_;
    Prefetcher<Drawn> drawnPictures_;
};

}  // namespace tg

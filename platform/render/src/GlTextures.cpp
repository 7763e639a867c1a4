/*
 * Looks up textures by name, drawing and uploading each on first request and remembering the
 * result. Drawing (DrawMaterial, DrawPicture) is plain CPU work run through the two prefetchers,
 * while Upload() makes the GL calls on the caller's thread. Material() and Picture() share that
 * path and each fill their own map. A picture entry may borrow a material's GL name, which decides
 * who deletes it.
 */
#include "src/GlTextures.h"

#include <epoxy/gl.h>

#include "render/Pictures.h"
#include "src/MipChain.h"

namespace tg {

namespace {

std::vector<std::string_view> PictureNames() {
    std::vector<std::string_view> names;
    for (const std::string& n : Pictures::Names()) names.push_back(n);
    return names;
}

}  // namespace

GlTextures::GlTextures(Log log, bool anisotropic)
    : log_(std::move(log)),
      anisotropic_(anisotropic),
      drawnMaterials_(ProceduralTextures::Names(), &GlTextures::DrawMaterial),
      drawnPictures_(PictureNames(), &GlTextures::DrawPicture) {
    // The default minifying filter expects mipmaps, so this single-level texture needs GL_NEAREST
    // to be complete and samplable.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    white_ = id;
}

GlTextures::~GlTextures() {
    for (auto& [name, t] : materials_)
        if (t.id) glDeleteTextures(1, &t.id);
    // Entries borrowed from materials_ are skipped here, as the loop above has already deleted
    // their ids.
    for (auto& [name, t] : pictures_)
        if (t.id && t.owned) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Static and free of GL calls, since a prefetcher may run it on a worker thread; the smaller
// levels are made here too, leaving only the upload for later.
GlTextures::Drawn GlTextures::DrawMaterial(std::string_view name) {
    Drawn d;
    d.ok = ProceduralTextures::Make(name, d.desc);
    if (d.ok) d.levels = MipChain::Below(d.desc.image, true, d.desc.blend == TextureBlend::Cutout);
    return d;
}

GlTextures::Drawn GlTextures::DrawPicture(std::string_view name) {
    Drawn d;
    d.ok = Pictures::Make(name, d.desc.image);
    // Becomes GL_CLAMP_TO_EDGE in Upload(), so linear filtering at a border does not blend in the
    // opposite edge.
    d.desc.repeat = false;
    if (d.ok) d.levels = MipChain::Below(d.desc.image, false, true);
    return d;
}

unsigned GlTextures::Upload(const Drawn& drawn, bool srgb) const {
    const PixelImage& image = drawn.desc.image;
    // GL would read width * height * 4 bytes whatever the vector holds, so a short buffer is
    // refused: 256 x 256 needs 262144 bytes. Widening to size_t first keeps the product from
    // overflowing int. The returned 0 counts as "no texture" in both maps.
    if (!drawn.ok || image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the sRGB format the GPU converts colours to linear when sampling; GL_RGBA8 hands the
    // stored values over unchanged.
    const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    for (size_t i = 0; i < drawn.levels.size(); ++i) {
        const PixelImage& level = drawn.levels[i];
        glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), format, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // Names the last level present: three smaller levels give 3, none gives 0. Without it GL
    // expects a chain down to 1 x 1, and a shorter one would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(drawn.levels.size()));
    const GLint wrap = drawn.desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // CPU rasterisers blend between two mip levels at twice the price: one level is enough there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    anisotropic_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    if (anisotropic_ && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                         epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.f);
    return id;
}

void GlTextures::PrepareAhead() {
    drawnPictures_.StartAhead();
    drawnMaterials_.StartAhead();
}

// Failures are stored as well, with id 0, so a bad name is neither drawn nor logged again. Entries
// are not erased and unordered_map keeps element addresses when it rehashes, so the returned
// pointer stays valid as long as this object.
const GlTexture* GlTextures::Material(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second.id ? &it->second : nullptr;
    GlTexture t;
    if (const Drawn* drawn = drawnMaterials_.Get(name); drawn && drawn->ok) {
        t.id = Upload(*drawn, true);
        t.width = drawn->desc.image.width;
        t.height = drawn->desc.image.height;
        t.blend = drawn->desc.blend;
    } else if (log_) {
        log_("render: no texture called '" + std::string(name.substr(0, 40)) + "'; drawing untextured");
    }
    auto [pos, added] = materials_.emplace(std::string(name), t);
    return pos->second.id ? &pos->second : nullptr;
}

const GlTexture* GlTextures::Picture(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second.id ? &it->second : nullptr;
    GlTexture t;
    if (const Drawn* drawn = drawnPictures_.Get(name); drawn && drawn->ok) {
        t.id = Upload(*drawn, false);
        t.width = drawn->desc.image.width;
        t.height = drawn->desc.image.height;
    } else if (drawnMaterials_.Has(name)) {
        // A real picture wins over a material of the same name. Has() is asked first because
        // Material() would log an unknown name with its own message, on top of the one below.
        if (const GlTexture* m = Material(name)) {
            t = *m;
            t.owned = false;  // the material map deletes it
        }
    } else if (log_) {
        log_("render: no picture called '" + std::string(name.substr(0, 40)) + "'");
    }
    auto [pos, added] = pictures_.emplace(std::string(name), t);
    return pos->second.id ? &pos->second : nullptr;
}

}  // namespace tg

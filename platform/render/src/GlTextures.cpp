/*
 * Turns named pixel drawings into GL textures on first use and remembers the result in two maps.
 * Material and Picture each look in their own map first, ask TextureDrawings for the pixels on a
 * miss, and hand them to Upload. A picture name that is not among the pictures may borrow a
 * material's texture. An entry with id 0 records a failure, so later lookups of that name return
 * nullptr without another upload or log line.
 */
#include "src/GlTextures.h"

#include <epoxy/gl.h>

namespace tg {

GlTextures::GlTextures(TextureDrawings& drawings, Log log, bool anisotropic)
    : drawings_(drawings), log_(std::move(log)), anisotropic_(anisotropic) {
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
    for (auto& [name, t] : pictures_)
        if (t.id && t.owned) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextures::Upload(const Drawn& drawn, bool srgb) const {
    const PixelImage& image = drawn.desc.image;
    // GL never hands out the name 0, so callers can store it to mark an unusable texture.
    // Converting to size_t before multiplying keeps large sides from overflowing int.
    if (!drawn.ok || image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the sRGB format the GPU converts colours to linear light when sampling, while alpha
    // stays as stored.
    const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    for (size_t i = 0; i < drawn.levels.size(); ++i) {
        const PixelImage& level = drawn.levels[i];
        glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), format, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // The image itself is level 0, so levels[0] went in as mip 1, and two extra levels give a
    // maximum of 2. Left at GL's default of 1000, a chain that stops before 1 x 1 would count as
    // incomplete.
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

const GlTexture* GlTextures::Material(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second.id ? &it->second : nullptr;
    GlTexture t;
    if (const Drawn* drawn = drawings_.materials().Get(name); drawn && drawn->ok) {
        t.id = Upload(*drawn, true);
        t.width = drawn->desc.image.width;
        t.height = drawn->desc.image.height;
        t.blend = drawn->desc.blend;
    } else if (log_) {
        log_("render: no texture called '" + std::string(name.substr(0, 40)) + "'; drawing untextured");
    }
    // An unordered_map does not move its elements when it grows, so pointers returned earlier stay
    // valid as more names are added.
    auto [pos, added] = materials_.emplace(std::string(name), t);
    return pos->second.id ? &pos->second : nullptr;
}

const GlTexture* GlTextures::Picture(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second.id ? &it->second : nullptr;
    GlTexture t;
    if (const Drawn* drawn = drawings_.pictures().Get(name); drawn && drawn->ok) {
        t.id = Upload(*drawn, false);
        t.width = drawn->desc.image.width;
        t.height = drawn->desc.image.height;
    } else if (drawings_.materials().Has(name)) {
        // Material uploads the texture if needed, then both maps hold the same GL name, with the
        // material's sRGB format and blend.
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

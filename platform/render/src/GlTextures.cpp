#include "src/GlTextures.h"

#include <epoxy/gl.h>

#include "render/Pictures.h"

namespace tg {

GlTextures::~GlTextures() {
    for (auto& [name, t] : materials_)
        if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [name, t] : pictures_)
        if (t.id && t.owned) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextures::Upload(const PixelImage& image, bool srgb, bool mipmaps, bool repeat) const {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // CPU rasterisers blend between two mip levels at twice the price: one level is enough there.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        anisotropic_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        if (anisotropic_ && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                             epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.f);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

void GlTextures::Preload() {
    if (!white_) {
        PixelImage w(1, 1);
        w.rgba = {255, 255, 255, 255};
        white_ = Upload(w, false, false, true);
    }
    for (std::string_view name : ProceduralTextures::Names()) Material(name);
}

const GlTexture* GlTextures::Material(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second.id ? &it->second : nullptr;
    GlTexture t;
    TextureDesc desc;
    if (ProceduralTextures::Make(name, desc)) {
        t.id = Upload(desc.image, true, true, desc.repeat);
        t.width = desc.image.width;
        t.height = desc.image.height;
        t.blend = desc.blend;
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
    PixelImage img;
    if (Pictures::Make(name, img)) {
        t.id = Upload(img, false, true, false);
        t.width = img.width;
        t.height = img.height;
    } else if (const GlTexture* m = Material(name)) {
        t = *m;
        t.owned = false;  // the material map deletes it
    } else if (log_) {
        log_("render: no picture called '" + std::string(name.substr(0, 40)) + "'");
    }
    auto [pos, added] = pictures_.emplace(std::string(name), t);
    return pos->second.id ? &pos->second : nullptr;
}

}  // namespace tg

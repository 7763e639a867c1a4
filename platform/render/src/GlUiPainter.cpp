/*
 * Records a frame's interface as textured quads and draws them in one pass over the window. Begin
 * empties the lists, the draw calls append vertices, batches and clips in painting order, and then
 * either End draws them or Skip drops the frame when SameAsDrawn reports no change. Labels are
 * uploaded to textures while recording, so the GL context must be current then too. Textures that
 * fall out of use wait in doomed_ until End or Skip, because batches already recorded may name
 * them.
 */
#include "src/GlUiPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/GlTextures.h"
#include "src/SceneShaders.h"
#include "text/TextShaper.h"

namespace tg {

namespace {

void DeleteTexture(unsigned id) {
    GLuint name = id;
    if (name) glDeleteTextures(1, &name);
}

}  // namespace

GlUiPainter::GlUiPainter(GlTextures& textures, std::function<void(std::string_view)> log)
    : textures_(textures), log_(std::move(log)) {
    vertices_.reserve(6 * 512);
    batches_.reserve(128);
    clips_.reserve(16);
    clipStack_.reserve(16);
    doomed_.reserve(16);
}

GlUiPainter::~GlUiPainter() {
    if (ownCache_) {
        // Delete the label textures of our own cache now, while the context is still current.
        ownCache_->SetEvictCallback([](const TextureSlot& slot) { DeleteTexture(slot.texture); });
        ownCache_->Clear();
    }
    if (adopted_ && adopted_ != ownCache_.get()) {
        // An outside cache outlives us: its entries forget their textures, which we delete here.
        adopted_->SetEvictCallback(nullptr);
        adopted_->ForgetTextures();
    }
    for (unsigned id : doomed_) DeleteTexture(id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Sets up the program and a vertex array whose five attributes cover 14 floats: position 2,
// texture coordinates 2, colour 4, offset from the centre and half size 4, radius and mode 2. The
// order must match both the vertex Quad pushes and the locations in the shader. A failed build
// returns before any buffer is created.
bool GlUiPainter::Init(std::string& error) {
    if (!program_.Build("", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    screenLoc_ = program_.Uniform("uScreen");
    texLoc_ = program_.Uniform("uTex");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, radius)));
    glBindVertexArray(0);
    return true;
}

void GlUiPainter::Adopt(TextCache& cache) {
    if (adopted_ == &cache) return;
    // The old cache's callback captures this painter, so it is removed before the painter lets go
    // of that cache.
    if (adopted_) adopted_->SetEvictCallback(nullptr);
    adopted_ = &cache;
    // Textures of labels that leave the cache are deleted after this frame's drawing, since a batch
    // may still use them.
    cache.SetEvictCallback([this](const TextureSlot& slot) {
        if (slot.texture) doomed_.push_back(slot.texture);
    });
}

void GlUiPainter::SetTextCache(TextCache* cache) {
    external_ = cache;
    if (cache) Adopt(*cache);
}

TextCache* GlUiPainter::Cache() {
    if (external_) return external_;
    if (!shaper_) return nullptr;
    // A cache is tied to the shaper it was built with, so another shaper means a new cache. The
    // old textures can be deleted at once: the shaper changes only in Begin, which also empties
    // the batches, so nothing recorded in this frame uses them.
    if (!ownCache_ || ownCacheShaper_ != shaper_) {
        if (ownCache_) {
            ownCache_->SetEvictCallback([](const TextureSlot& slot) { DeleteTexture(slot.texture); });
            ownCache_->Clear();
            // Without this, Adopt would call into the cache that the next assignment destroys.
            if (adopted_ == ownCache_.get()) adopted_ = nullptr;
        }
        ownCache_ = std::make_unique<TextCache>(*shaper_);
        ownCacheShaper_ = shaper_;
    }
    Adopt(*ownCache_);
    return ownCache_.get();
}

// doomed_ is left alone here: labels dropped between frames are still deleted by the next End or
// Skip.
void GlUiPainter::Begin(int width, int height, TextShaper& shaper) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    shaper_ = &shaper;
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    clipStack_.clear();
    drawCalls_ = 0;
    uploaded_ = false;
}

namespace {

// Quads and clips are plain floats, compared as bytes.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty check keeps memcmp from being given null pointers, which is undefined even for
    // zero bytes. Values that are equal but differ in bytes, such as 0 and -0, only cost a redraw.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Must be asked after the last draw call and before End, which overwrites the drawn copies with
// the current lists. A fresh upload counts as a change even if the lists match, since GL may reuse
// a deleted texture's name for a different label.
bool GlUiPainter::SameAsDrawn() const {
    return !uploaded_ && doomed_.empty() && width_ == drawnWidth_ && height_ == drawnHeight_ &&
           SameBytes(vertices_, drawnVertices_) && batches_ == drawnBatches_ &&
           SameBytes(clips_, drawnClips_);
}

void GlUiPainter::Skip() {
    clipStack_.clear();
    for (unsigned id : doomed_) DeleteTexture(id);
    doomed_.clear();
}

void GlUiPainter::BeginPaint(Vec2) {}

void GlUiPainter::Quad(UiRect r, Color c, unsigned texture, float radius, int mode, float u0, float v0,
                       float u1, float v1) {
    if (r.empty() || c.a <= 0.f) return;
    const int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (clip >= 0 && clips_[size_t(clip)].empty()) return;  // fully clipped away
    // Only neighbouring quads with the same texture and clip share a batch; joining others would
    // change the painting order, which decides what lies on top.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip)
        batches_.push_back({texture, vertices_.size(), 0, clip});
    // One pixel of margin around shapes drawn from their distance, for the antialiased edge.
    const float pad = mode == 0 || radius > 0.f ? 1.f : 0.f;
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    const float cx = r.x + hx, cy = r.y + hy;
    // A corner cannot be rounder than half the shorter side: a 100 x 20 rectangle asking for
    // radius 30 gets 10.
    radius = std::clamp(radius, 0.f, std::min(hx, hy));
    const float x0 = r.x - pad, y0 = r.y - pad, x1 = r.x + r.width + pad, y1 = r.y + r.height + pad;
    // Texture coordinates follow the padded corners so pictures are not squeezed by the margin.
    const float du = (u1 - u0) / std::max(r.width, 1e-3f) * pad,
                dv = (v1 - v0) / std::max(r.height, 1e-3f) * pad;
    // The offset from the centre and the half size let the shader measure the distance to the
    // edge. For x = 10 and width 100 with padding, the left corner is at 9, the centre at 60, so
    // the offset is -51 against a half width of 50: one pixel outside.
    auto vtx = [&](float x, float y, float u, float v) {
        vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, x - cx, y - cy, hx, hy, radius, float(mode)});
    };
    vtx(x0, y0, u0 - du, v0 - dv);
    vtx(x1, y0, u1 + du, v0 - dv);
    vtx(x1, y1, u1 + du, v1 + dv);
    vtx(x0, y0, u0 - du, v0 - dv);
    vtx(x1, y1, u1 + du, v1 + dv);
    vtx(x0, y1, u0 - du, v1 + dv);
    batches_.back().count += 6;
}

void GlUiPainter::DrawRect(const UiRectDraw& d) {
    const GlTexture* pic = d.picture.empty() ? nullptr : textures_.Picture(d.picture);
    if (pic)
        Quad(d.rect, d.color, pic->id, d.cornerRadius, 1, 0.f, 0.f, 1.f, 1.f);
    else
        Quad(d.rect, d.color, textures_.white(), d.cornerRadius, 0, 0.f, 0.f, 1.f, 1.f);
}

void GlUiPainter::DrawText(const UiTextDraw& d) {
    if (d.utf8.empty() || d.color.a <= 0.f) return;
    TextCache* cache = Cache();
    if (!cache) return;
    CachedText& entry = cache->Get(d.utf8, d.style);
    const TextBitmap& bmp = entry.bitmap;
    if (bmp.empty() || bmp.rgba.size() < size_t(bmp.width) * size_t(bmp.height) * 4) return;
    if (entry.NeedsUpload()) {
        // Quads recorded earlier in this frame may still use the old texture, so it is replaced by
        // a new one instead of being overwritten.
        if (entry.slot.texture) doomed_.push_back(entry.slot.texture);
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp.width, bmp.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bmp.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.slot.texture = id;
        entry.slot.uploadedGeneration = entry.generation;
        uploaded_ = true;
    }
    const Vec2 origin = UiTextOrigin(d, bmp.width, bmp.height);
    // The quad has the bitmap's own size and, with mode 2 and radius 0, no margin, so one texel
    // covers one pixel.
    Quad({origin.x, origin.y, float(bmp.width), float(bmp.height)}, d.color, entry.slot.texture, 0.f, 2, 0.f,
         0.f, 1.f, 1.f);
}

void GlUiPainter::PushClip(const UiRect& r) {
    UiRect c = r;
    if (!clipStack_.empty()) {
        const UiRect& outer = clips_[size_t(clipStack_.back())];
        // Nested clips can only shrink: an outer clip spanning x 0 to 100 and an inner one
        // spanning 80 to 130 leave 80 to 100. Clips that do not meet get a size of 0, and Quad
        // then records nothing. The outer reference is read before push_back, which may move the
        // list.
        const Vec2 lo = glm::max(c.min(), outer.min()), hi = glm::min(c.max(), outer.max());
        c = {lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)};
    }
    clips_.push_back(c);
    clipStack_.push_back(int(clips_.size() - 1));
}

void GlUiPainter::PopClip() {
    // Only the stack shrinks; the rectangle stays in clips_, because batches refer to it by index
    // until End.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void GlUiPainter::End() {
    clipStack_.clear();
    if (!vertices_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the framebuffer: 0.5 over 0.5
        // gives 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        glUniform2f(screenLoc_, float(width_), float(height_));
        glUniform1i(texLoc_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const size_t bytes = vertices_.size() * sizeof(Vertex);
        if (bytes > vboCapacity_) {
            // Growing to at least double keeps reallocations rare as the interface gets larger.
            vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
        // -2 matches neither -1 (no clip) nor an index, so the first batch always sets the scissor
        // state.
        int scissorFor = -2;
        for (const Batch& b : batches_) {
            if (b.count == 0) continue;
            if (b.clip != scissorFor) {
                if (b.clip < 0) {
                    glDisable(GL_SCISSOR_TEST);
                } else {
                    const UiRect& c = clips_[size_t(b.clip)];
                    glEnable(GL_SCISSOR_TEST);
                    const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
                    const int x1 = int(std::ceil(c.x + c.width)), y1 = int(std::ceil(c.y + c.height));
                    // GL counts scissor rows from the bottom, the interface from the top: in a 720
                    // pixel high window, a clip from y 100 to 150 starts at 570. Rounding outwards
                    // keeps partly covered pixels, so x 10.4 to 30.6 becomes 10 to 31.
                    glScissor(x0, height_ - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
                }
                scissorFor = b.clip;
            }
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
            ++drawCalls_;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    for (unsigned id : doomed_) DeleteTexture(id);
    doomed_.clear();
    // Kept even for an empty frame, so that SameAsDrawn compares the next one with what was last
    // handled here.
    drawnVertices_ = vertices_;
    drawnBatches_ = batches_;
    drawnClips_ = clips_;
    drawnWidth_ = width_;
    drawnHeight_ = height_;
}

}  // namespace tg

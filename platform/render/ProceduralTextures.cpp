#include "render/ProceduralTextures.h"

#include <array>
#include <cmath>

#include "runtime/Math.h"
#include "src/Paint.h"

namespace tg {

namespace {

using namespace paint;

constexpr float kPi = 3.14159265358979323846f;

// Calls fn(x, y, u, v) for every pixel, (u, v) at the pixel centre.
template <class Fn>
void ForEach(PixelImage& img, Fn&& fn) {
    // The half-pixel offset keeps the sampling symmetric: with 128 rows, v runs from 0.0039 to
    // 0.9961 and never lands on exactly 0 or 1.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            fn(x, y, (float(x) + 0.5f) / float(img.width), (float(y) + 0.5f) / float(img.height));
}

// The unit direction a sphere's texture coordinate points at (see MeshBuilder.h).
Vec3 SphereDir(float u, float v) {
    // v runs from the bottom pole to the top one and u goes once round. For example v = 0 gives
    // (0, -1, 0), and v = 0.5 gives (0, 0, -1) at u = 0 and (1, 0, 0) at u = 0.25.
    const float theta = kPi * v, phi = 2.f * kPi * u;
    const float s = std::sin(theta);
    return {std::sin(phi) * s, -std::cos(theta), -std::cos(phi) * s};
}

// A white ball marked by a band of latitude round its equator, or by one round each pole: the band's
// middle lies `distancia` (in v) from the equator and it is `mitad` wide on each side of it; the colour
// goes inside the band (`dentro`) or everywhere but the band.
void Bandas(TextureDesc& out, float distancia, float mitad, bool dentro) {
    out.blend = TextureBlend::TintMask;
    out.repeat = true;
    PixelImage img(256, 128);
    const float texel = 1.f / 128.f;
    ForEach(img, [&](int x, int y, float, float v) {
        const float d = std::abs(std::abs(v - 0.5f) - distancia) - mitad;
        const float fuera = Smooth(-texel, texel, d);
        Put(img, x, y, {0.97f, 0.97f, 0.95f, dentro ? 1.f - fuera : fuera});
    });
    out.image = std::move(img);
}

// The band covers the middle of the ball; the caps stay white.
void Striped(TextureDesc& out) {
    Bandas(out, 0.f, 0.2f, true);
}

// A white ring round each pole, the rest in the colour: seen from a pole, a coloured ball with a white
// ring and a coloured middle.
void Ringed(TextureDesc& out) {
    Bandas(out, 0.33f, 0.07f, false);
}

// A football: the 12 black pentagons and 20 white hexagons of a truncated icosahedron, projected onto
// the sphere. Each point belongs to the face its ray from the centre crosses first.
void Football(TextureDesc& out) {
    out.blend = TextureBlend::TintMask;
    out.repeat = true;
    const float phi = (1.f + std::sqrt(5.f)) * 0.5f;
    // The corners of an icosahedron, with phi the golden ratio. Neighbouring corners are exactly 2
    // apart and the next nearest are 2 * phi = 3.24 apart, so the 1e-3 tolerance in adjacent
    // cannot confuse them.
    std::array<Vec3, 12> ico = {Vec3{0, 1, phi}, {0, -1, phi}, {0, 1, -phi}, {0, -1, -phi},
                                {1, phi, 0},     {-1, phi, 0}, {1, -phi, 0}, {-1, -phi, 0},
                                {phi, 0, 1},     {-phi, 0, 1}, {phi, 0, -1}, {-phi, 0, -1}};
    // One flat face of the solid: n is its unit normal and h the distance of its plane from the
    // centre. The pentagon planes lie at about 1.55 and the hexagon planes at about 1.51, so h
    // cannot be dropped from the comparison below.
    struct Face {
        Vec3 n;
        float h;
        bool pentagon;
    };
    std::vector<Face> faces;
    const float edge = 2.f;  // icosahedron edge length for these coordinates
    auto adjacent = [&](int a, int b) {
        return std::abs(glm::length(ico[size_t(a)] - ico[size_t(b)]) - edge) < 1e-3f;
    };
    for (int i = 0; i < 12; ++i) {
        // Any neighbour will do, because the five cut points round a corner lie in one plane. The
        // search must end, as each corner has five neighbours, and it cannot pick i itself, whose
        // distance is 0 and not 2.
        int j = 0;
        while (!adjacent(i, j)) ++j;
        const Vec3 n = glm::normalize(ico[size_t(i)]);
        // Cutting each edge a third of the way along leaves equal sides on the pentagons and
        // hexagons. This point lies on the new face, so its projection onto n gives the plane's
        // distance.
        const Vec3 corner = ico[size_t(i)] * (2.f / 3.f) + ico[size_t(j)] * (1.f / 3.f);
        faces.push_back({n, glm::dot(corner, n), true});
    }
    // Three mutually adjacent corners form one of the 20 triangles, and the order a < b < c finds
    // each of them once. Truncation leaves a hexagon in the same plane.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c)
                if (adjacent(a, b) && adjacent(b, c) && adjacent(a, c)) {
                    const Vec3 n = glm::normalize(ico[size_t(a)] + ico[size_t(b)] + ico[size_t(c)]);
                    const Vec3 corner = ico[size_t(a)] * (2.f / 3.f) + ico[size_t(b)] * (1.f / 3.f);
                    faces.push_back({n, glm::dot(corner, n), false});
                }
    // Tilt the ball a little so no pentagon sits exactly on a pole of the texture.
    const glm::mat3 tilt = glm::mat3_cast(glm::angleAxis(0.35f, glm::normalize(Vec3(1.f, 0.3f, 0.2f))));
    // Only the normals need turning; a rotation about the centre leaves each h as it was.
    for (Face& f : faces) f.n = tilt * f.n;

    PixelImage img(512, 256);
    ForEach(img, [&](int x, int y, float u, float v) {
        const Vec3 d = SphereDir(u, v);
        float best = -1e9f, second = -1e9f;
        bool pent = false;
        for (const Face& f : faces) {
            // The ray along d meets the face's plane at distance h / dot(d, n), so the largest s
            // marks the nearest face. Faces on the far side give negative values and lose.
            const float s = glm::dot(d, f.n) / f.h;
            if (s > best) {
                // The old best must move down to second before it is overwritten, or the seam
                // would be measured against the wrong face.
                second = best;
                best = s;
                pent = f.pentagon;
            } else if (s > second) {
                second = s;
            }
        }
        // Seams where two faces meet, a little wider near the poles where texels are narrower.
        const float gap = (best - second) / std::max(best, 1e-3f);
        // gap is 0 where two faces meet and grows away from the border, so the seam is full up to
        // 0.006 and gone from 0.016.
        const float seam = 1.f - Smooth(0.006f, 0.016f, gap);
        // Alpha 0 keeps the pentagons black under a tint, while the hexagons take it fully.
        Rgba c = pent ? Rgba{0.07f, 0.07f, 0.09f, 0.f} : Rgba{0.97f, 0.97f, 0.96f, 1.f};
        c = Mix(c, Rgba{0.35f, 0.35f, 0.38f, 0.f}, seam * (pent ? 0.3f : 0.8f));
        Put(img, x, y, c);
    });
    out.image = std::move(img);
}

void Grass(TextureDesc& out) {
    PixelImage img(256, 256);
    ForEach(img, [&](int x, int y, float u, float v) {
        const float broad = Fbm(u, v, 4, 4, 11u);
        // One unit of this noise covers 2 pixels in u but about 10.7 in v, which draws it out into
        // blades. The unqualified call reaches the helper in paint only because the texture
        // painter also called Noise is declared further down; moved above this function, it would
        // hide the helper.
        const float fine = Rand(x, y, 12u);
        // Short blades: streaks stretched along v.
        const float blades = Noise(u * 128.f, v * 24.f, 128, 13u);
        const float k = 0.78f + 0.12f * broad + 0.06f * blades + 0.05f * fine;
        Put(img, x, y, {k * 0.97f, k, k * 0.95f, 1.f});
    });
    out.image = std::move(img);
}

void Net(TextureDesc& out) {
    out.blend = TextureBlend::Cutout;
    PixelImage img(64, 64);
    ForEach(img, [&](int x, int y, float u, float v) {
        // One mesh cell per tile; the cords run along its edges.
        const float du = std::min(u, 1.f - u) * 64.f, dv = std::min(v, 1.f - v) * 64.f;
        const float cord = std::max(Cover(du - 3.f), Cover(dv - 3.f));
        // Rounds off the crossings. A pixel at du = dv = 3.5 is outside both cords but 4.95 from
        // the corner, so it falls just within the knot's radius of 5.
        const float knot = Cover(std::sqrt(du * du + dv * dv) - 5.f);
        Put(img, x, y, {0.98f, 0.98f, 0.98f, std::max(cord, knot)});
    });
    out.image = std::move(img);
}

void Crowd(TextureDesc& out) {
    out.blend = TextureBlend::TintMask;
    const int w = 512, h = 256, rows = 8, rowH = h / rows;
    PixelImage img(w, h);
    // Dark seats behind the people.
    ForEach(img, [&](int x, int y, float, float) {
        const int inRow = y % rowH;
        const float step = inRow < 4 ? 0.55f : 1.f;  // the riser of each row catches less light
        // Alpha 0 keeps the seats out of the tint.
        Put(img, x, y, Scale(Hex(0x2b2f3a, 0.f), step));
    });
    static const Rgba skins[] = {Hex(0xf1c8a5), Hex(0xd9a27a), Hex(0xb27a55), Hex(0x7d5236), Hex(0xe8b896)};
    static const Rgba others[] = {Hex(0xf4f4f4), Hex(0x2f3440), Hex(0xe8d25a), Hex(0xd04a3a), Hex(0x3a6fd0)};
    for (int row = 0; row < rows; ++row) {
        const int baseY = row * rowH + 4;  // the people of this row stand on its riser
        const int count = 38;
        for (int i = 0; i < count; ++i) {
            const uint32_t seed = uint32_t(row * 977 + i * 31);
            if (Rand(i, row, 21u) < 0.08f) continue;  // an empty seat
            // People stand about 13.5 pixels apart, each shifted by up to a quarter of that either
            // way.
            const float cx = (float(i) + 0.5f + (Rand(i, row, 22u) - 0.5f) * 0.5f) * float(w) / float(count);
            const float shirtH = 13.f + Rand(i, row, 23u) * 4.f;
            const float shirtW = 4.6f + Rand(i, row, 24u) * 1.4f;
            const bool ownColour = Rand(i, row, 25u) < 0.22f;
            // Most shirts are a light grey, made equal in all three channels just below, so the
            // tint sets their hue. The palette index is taken modulo a literal 5, so adding a
            // colour means changing that too.
            Rgba shirt =
                ownColour ? others[Hash(seed) % 5] : Rgba{0.82f + 0.18f * Rand(i, row, 26u), 0.f, 0.f, 1.f};
            if (!ownColour) shirt = {shirt.r, shirt.r, shirt.r, 1.f};
            const Rgba skin = skins[Hash(seed + 7u) % 5];
            const float headR = 2.9f + Rand(i, row, 27u) * 0.6f;
            const bool armsUp = Rand(i, row, 28u) < 0.18f;
            // The clamp matters in the top row: it starts at 228 and would run to 266, past the
            // 256 rows of the image, and At does no range check.
            for (int y = baseY; y < std::min(baseY + rowH + 6, h); ++y)
                for (int x = int(cx - 10); x <= int(cx + 10); ++x) {
                    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    const float body =
                        RoundBox(px, py, cx, float(baseY) + shirtH * 0.5f, shirtW, shirtH * 0.5f, 3.f);
                    float arms = 1e9f;
                    if (armsUp) {
                        arms = std::min(
                            RoundBox(px, py, cx - shirtW - 1.f, float(baseY) + shirtH + 3.f, 1.2f, 5.f, 1.f),
                            RoundBox(px, py, cx + shirtW + 1.f, float(baseY) + shirtH + 3.f, 1.2f, 5.f, 1.f));
                    }
                    const float hx = px - cx, hy = py - (float(baseY) + shirtH + headR + 0.5f);
                    const float head = std::sqrt(hx * hx + hy * hy) - headR;
                    // People near the left or right border spill over to the other side, so x = -6
                    // writes column 506. The distances still use the unwrapped x, which keeps the
                    // figure whole across the join.
                    const int xx = ((x % w) + w) % w;
                    Blend(img, xx, y, shirt, Cover(std::min(body, arms)));
                    Blend(img, xx, y, skin, Cover(head));
                    // Tinted shirts keep alpha 1 through the blend; the heads and own shirts drop to 0.
                    uint8_t* p = img.At(xx, y);
                    if (Cover(head) > 0.5f || (ownColour && Cover(body) > 0.5f)) p[3] = 0;
                }
        }
    }
    out.image = std::move(img);
}

void Seats(TextureDesc& out) {
    PixelImage img(128, 128);
    ForEach(img, [&](int x, int y, float, float) {
        const float px = float(x % 16) + 0.5f, py = float(y % 16) + 0.5f;
        const float seat = RoundBox(px, py, 8.f, 8.f, 6.f, 5.f, 2.5f);
        // Gaps stay at 0.25, while a seat brightens slightly upwards, from about 0.90 at its lower
        // edge to 0.93 at its upper one.
        const float k = 0.25f + 0.7f * Cover(seat) * (0.9f + 0.1f * py / 16.f);
        Put(img, x, y, {k, k, k, 1.f});
    });
    out.image = std::move(img);
}

void Wood(TextureDesc& out) {
    PixelImage img(256, 64);
    ForEach(img, [&](int x, int y, float u, float v) {
        // Grain runs along u (the length of a cue); rings wobble with low-frequency noise.
        const float wobble = Fbm(u, v, 3, 3, 41u);
        // Ten rings fit across v. The noise shifts their phase, which bends the lines instead of
        // leaving them straight.
        const float ring = 0.5f + 0.5f * std::sin((v * 10.f + wobble * 3.f) * 2.f * kPi);
        const float fine = Rand(x, y, 42u) * 0.04f;
        const Rgba light = Hex(0xe9c99a), dark = Hex(0xc79a63);
        Rgba c = Mix(light, dark, ring * 0.6f + fine);
        Put(img, x, y, c);
    });
    out.image = std::move(img);
}

void Concrete(TextureDesc& out) {
    PixelImage img(128, 128);
    ForEach(img, [&](int x, int y, float u, float v) {
        const float k = 0.78f + 0.14f * Fbm(u, v, 8, 4, 51u) + 0.05f * Rand(x, y, 52u);
        Put(img, x, y, {k, k, k * 1.02f, 1.f});
    });
    out.image = std::move(img);
}

void Noise(TextureDesc& out) {
    PixelImage img(128, 128);
    ForEach(img, [&](int x, int y, float u, float v) {
        const float k = 0.8f + 0.2f * Fbm(u, v, 4, 5, 61u) + 0.03f * Rand(x, y, 62u);
        Put(img, x, y, {k, k, k, 1.f});
    });
    out.image = std::move(img);
}

void Checker(TextureDesc& out) {
    PixelImage img(64, 64);
    ForEach(img, [&](int x, int y, float, float) {
        // Eight squares per side, an even number, so the pattern continues without a doubled
        // colour when the tile repeats.
        const bool on = ((x / 8) + (y / 8)) % 2 == 0;
        const float k = on ? 1.f : 0.55f;
        Put(img, x, y, {k, k, k, 1.f});
    });
    out.image = std::move(img);
}

// Floodlight heads: a grid of round lamps on a dark frame. Meant for unlit materials.
void Lamps(TextureDesc& out) {
    PixelImage img(128, 128);
    ForEach(img, [&](int x, int y, float, float) {
        const float px = float(x % 32) + 0.5f, py = float(y % 32) + 0.5f;
        const float r = std::sqrt((px - 16.f) * (px - 16.f) + (py - 16.f) * (py - 16.f));
        const float lamp = Cover(r - 11.f);
        const float glow = std::exp(-r * r / 60.f);
        // The glow only shades the lamp itself: the mix is 1.0 at its centre and about 0.87 near
        // the rim at radius 11, where glow has dropped to 0.13.
        Rgba c = Mix(Hex(0x262a33), Hex(0xfff6dc), std::max(lamp * (0.85f + 0.15f * glow), 0.f));
        Put(img, x, y, c);
    });
    out.image = std::move(img);
}

// Advertising boards: four invented sponsors' panels side by side along u.
void Ads(TextureDesc& out) {
    const int w = 1024, h = 128, panels = 4, pw = w / panels;
    PixelImage img(w, h);
    static const Rgba backs[panels] = {Hex(0xe63946), Hex(0x1d5fbf), Hex(0xffc23d), Hex(0x1b9e77)};
    static const Rgba inks[panels] = {Hex(0xffffff), Hex(0xffffff), Hex(0x1e2230), Hex(0xffffff)};
    ForEach(img, [&](int x, int y, float, float) {
        const int p = x / pw;
        const float px = float(x - p * pw) + 0.5f, py = float(y) + 0.5f;
        Rgba c = backs[p];
        // A soft vertical sheen, lighter at the top.
        c = Scale(c, 0.88f + 0.16f * py / float(h));
        // Each case leaves a signed distance here, negative inside the logo, so shapes are joined
        // with min and cut with max. The large start value means nothing is drawn yet.
        float shape = 1e9f;
        switch (p) {
            case 0:  // a ring logo and a word-like bar
                shape =
                    std::min(std::abs(std::sqrt((px - 52) * (px - 52) + (py - 64) * (py - 64)) - 30.f) - 8.f,
                             RoundBox(px, py, 160, 64, 70, 17, 8));
                break;
            case 1:  // three chevrons
                for (int k = 0; k < 3; ++k) {
                    const float cx = 60.f + float(k) * 62.f;
                    // Subtracting 0.6 of the height offset bends a vertical bar into an arrow
                    // pointing along +u: its tip is at cx and its arms end 24 pixels behind, where
                    // the cut at 40 pixels above and below stops them.
                    const float d = std::abs(px - cx + std::abs(py - 64.f) * 0.6f) - 11.f;
                    shape = std::min(shape, std::max(d, std::abs(py - 64.f) - 40.f));
                }
                break;
            case 2:  // a star and two bars
                shape = std::min(RoundBox(px, py, 170, 80, 56, 11, 6), RoundBox(px, py, 150, 48, 36, 9, 5));
                {
                    const float ang = std::atan2(py - 64.f, px - 58.f);
                    const float rr = std::sqrt((px - 58) * (px - 58) + (py - 64) * (py - 64));
                    // The outline's radius swings between 42 at the five points and 18 in the
                    // notches, with one point facing +u.
                    const float star = 30.f + 12.f * std::cos(5.f * ang);
                    shape = std::min(shape, rr - star);
                }
                break;
            default:  // a wave band
                shape = std::abs(py - 64.f - 22.f * std::sin(px / float(pw) * 2.f * kPi)) - 13.f;
                break;
        }
        c = Mix(c, inks[p], Cover(shape));
        // A thin dark frame between panels.
        const float frame = std::min({px, float(pw) - px, py, float(h) - py});
        // Applied after the logo, so the frame stays on top: fully dark within 1 pixel of the
        // panel's edge and gone from 3 pixels inwards.
        c = Mix(Hex(0x14161c), c, Smooth(1.f, 3.f, frame));
        Put(img, x, y, c);
    });
    out.image = std::move(img);
}

struct Entry {
    std::string_view name;
    void (*make)(TextureDesc&);
};

const Entry kEntries[] = {
    {"striped", Striped},   {"ringed", Ringed}, {"football", Football}, {"grass", Grass},
    {"net", Net},           {"crowd", Crowd},   {"seats", Seats},       {"wood", Wood},
    {"concrete", Concrete}, {"noise", Noise},   {"checker", Checker},   {"lamps", Lamps},
    {"ads", Ads},
};

}  // namespace

bool ProceduralTextures::Make(std::string_view name, TextureDesc& out) {
    for (const Entry& e : kEntries)
        if (e.name == name) {
            // Clears whatever a reused descriptor held, since most painters set only the image and
            // rely on the defaults for the rest. For an unknown name out is left untouched.
            out = {};
            e.make(out);
            return true;
        }
    return false;
}

TextureBlend ProceduralTextures::BlendOf(std::string_view name) {
    if (name == "net") return TextureBlend::Cutout;
    if (name == "striped" || name == "ringed" || name == "football" || name == "crowd")
        return TextureBlend::TintMask;
    return TextureBlend::Multiply;
}

const std::vector<std::string_view>& ProceduralTextures::Names() {
    // Built once on the first call. The views point at string literals, so they stay valid for the
    // whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kEntries) v.push_back(e.name);
        return v;
    }();
    return names;
}

}  // namespace tg

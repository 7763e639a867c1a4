/*
 * Draws the interface pictures (flags, icons, balls, logo, soft shadow) on the CPU, picked by
 * name. Pictures::Make sends a name to Flag, Icon, an added drawer or a built-in, and that
 * function sizes the image and paints it. Flags, icons and the logo are layered from distance
 * functions: negative is inside, min joins shapes, max keeps their overlap, and later fills cover
 * earlier ones. Coordinates run with y downwards, 1 unit high. Drawers added at run time and the
 * list of names live in function statics that Add changes and Make and Names read.
 */
#include "render/Pictures.h"

#include <cmath>
#include <string>

#include "render/ProceduralTextures.h"
#include "runtime/Math.h"
#include "src/Shapes.h"

namespace tg {

namespace {

using namespace paint;
using namespace shapes;

constexpr float kPi = 3.14159265358979323846f;

// ------------------------------------------------------------------ flags (1.5 x 1 units)

void Bands(Canvas& c, bool vertical, std::initializer_list<Rgba> colours,
           std::initializer_list<float> weights) {
    // Weights are relative: dividing by their sum turns {1, 2, 1} into the edges 0.25, 0.75 and 1,
    // so the middle band takes half the flag. There must be at least as many colours as weights,
    // because the edge index also picks the colour.
    float total = 0.f;
    for (float w : weights) total += w;
    std::vector<float> edges;
    float acc = 0.f;
    for (float w : weights) edges.push_back(acc += w / total);
    std::vector<Rgba> cols(colours);
    c.Shade([&](P p) {
        // Both directions are brought to the range 0 to 1; x needs the division because a flag is
        // 1.5 units wide.
        const float t = vertical ? p.x / 1.5f : p.y;
        for (size_t i = 0; i < edges.size(); ++i)
            if (t < edges[i]) return cols[i];
        // Reached when t is not below the last edge, which rounding in the running sum can leave
        // slightly under 1; the last band then simply continues.
        return cols.back();
    });
}

bool Flag(std::string_view code, PixelImage& out) {
    // The image is replaced before the code is looked up, so an unknown code returns false with
    // the previous contents of `out` already gone.
    out = PixelImage(96, 64);
    Canvas c(out, 1.5f);
    const Rgba white = Hex(0xffffff), red = Hex(0xd52b1e);
    if (code == "es") {
        Bands(c, false, {red, Hex(0xf1bf00), red}, {1, 2, 1});
    } else if (code == "en") {
        c.Shade([](P) { return Hex(0x012169); });
        const P a{0, 0}, b{1.5f, 1}, d{0, 1}, e{1.5f, 0};
        // The diagonals are painted twice, white with half width 0.1 and then red with 0.035, so
        // the white stays visible as a border. The upright cross below does the same and has to
        // come after, to cover the point where the diagonals meet.
        c.Fill([&](P p) { return std::min(Segment(p, a, b, 0.1f), Segment(p, d, e, 0.1f)); }, white);
        c.Fill([&](P p) { return std::min(Segment(p, a, b, 0.035f), Segment(p, d, e, 0.035f)); },
               Hex(0xc8102e));
        c.Fill(
            [&](P p) {
                // The half lengths 0.8 and 0.6 exceed the flag's own 0.75 and 0.5, so the arms run
                // off the picture and their ends never show.
                return std::min(Box(p, {0.75f, 0.5f}, {0.8f, 0.17f}), Box(p, {0.75f, 0.5f}, {0.17f, 0.6f}));
            },
            white);
        c.Fill(
            [&](P p) {
                return std::min(Box(p, {0.75f, 0.5f}, {0.8f, 0.1f}), Box(p, {0.75f, 0.5f}, {0.1f, 0.6f}));
            },
            Hex(0xc8102e));
    } else if (code == "pt") {
        // Weights 2 and 3 put the edge at 2/5 of the width, x = 0.6, which is also the centre of
        // the emblem drawn next. Changing the weights means moving the emblem too.
        Bands(c, true, {Hex(0x046a38), Hex(0xda291c)}, {2, 3});
        c.Fill([](P p) { return Ring(p, {0.6f, 0.5f}, 0.2f, 0.045f); }, Hex(0xffe900));
        c.Fill([](P p) { return Box(p, {0.6f, 0.5f}, {0.1f, 0.12f}, 0.05f); }, white);
        c.Fill([](P p) { return Box(p, {0.6f, 0.49f}, {0.07f, 0.09f}, 0.04f); }, red);
    } else if (code == "fr") {
        Bands(c, true, {Hex(0x002395), white, Hex(0xed2939)}, {1, 1, 1});
    } else if (code == "de") {
        Bands(c, false, {Hex(0x000000), Hex(0xdd0000), Hex(0xffce00)}, {1, 1, 1});
    } else if (code == "it") {
        Bands(c, true, {Hex(0x009246), white, Hex(0xce2b37)}, {1, 1, 1});
    } else if (code == "ru") {
        Bands(c, false, {white, Hex(0x0039a6), Hex(0xd52b1e)}, {1, 1, 1});
    } else if (code == "tr") {
        c.Shade([](P) { return Hex(0xe30a17); });
        c.Fill(
            [](P p) {
                // A crescent: the circle cut away is smaller and sits 0.06 to the right. On the
                // left 0.11 remains (from 0.30 to 0.41), while on the right the cut reaches 0.81,
                // just past the outer edge at 0.80, which opens the shape.
                return Cut(Circle(p, {0.55f, 0.5f}, 0.25f), Circle(p, {0.61f, 0.5f}, 0.2f));
            },
            white);
        const auto star = StarPoints({0.86f, 0.5f}, 0.11f, 0.045f, 5, -kPi / 2.f + kPi / 5.f * 0.f + 1.2566f);
        c.Fill([&](P p) { return Polygon(p, star); }, white);
    } else if (code == "ar") {
        Bands(c, false, {Hex(0xce1126), white, Hex(0x000000)}, {1, 1, 1});
        c.Fill([](P p) { return Circle(p, {0.75f, 0.5f}, 0.11f); }, Hex(0xc09300));
    } else if (code == "fa") {
        Bands(c, false, {Hex(0x239f40), white, Hex(0xda0000)}, {1, 1, 1});
        c.Fill([](P p) { return Ring(p, {0.75f, 0.5f}, 0.08f, 0.02f); }, Hex(0xda0000));
    } else if (code == "hi") {
        Bands(c, false, {Hex(0xff9933), white, Hex(0x138808)}, {1, 1, 1});
        c.Fill(
            [](P p) {
                float d = Ring(p, {0.75f, 0.5f}, 0.13f, 0.018f);
                // Each segment runs through the centre to both sides, so 12 of them at 15 degree
                // steps over half a turn give 24 spokes. Their half length equals the ring's
                // radius, 0.13, so they end on the ring.
                for (int i = 0; i < 12; ++i) {
                    const float a = float(i) * kPi / 12.f;
                    const P dir{std::cos(a), std::sin(a)};
                    d = std::min(
                        d, Segment(p, P{0.75f, 0.5f} - dir * 0.13f, P{0.75f, 0.5f} + dir * 0.13f, 0.008f));
                }
                return d;
            },
            Hex(0x000080));
    } else if (code == "pl") {
        Bands(c, false, {white, Hex(0xdc143c)}, {1, 1});
    } else if (code == "id") {
        Bands(c, false, {red, white}, {1, 1});
    } else if (code == "zh") {
        c.Shade([](P) { return Hex(0xde2910); });
        const Rgba y = Hex(0xffde00);
        const auto big = StarPoints({0.25f, 0.25f}, 0.15f, 0.06f, 5);
        c.Fill([&](P p) { return Polygon(p, big); }, y);
        const P small[4] = {{0.5f, 0.1f}, {0.6f, 0.2f}, {0.6f, 0.35f}, {0.5f, 0.45f}};
        for (P s : small) {
            const auto st = StarPoints(s, 0.05f, 0.02f, 5, 0.6f);
            c.Fill([&](P p) { return Polygon(p, st); }, y);
        }
    } else if (code == "ja") {
        c.Shade([](P) { return Hex(0xffffff); });
        c.Fill([](P p) { return Circle(p, {0.75f, 0.5f}, 0.3f); }, Hex(0xbc002d));
    } else if (code == "ko") {
        c.Shade([](P) { return Hex(0xffffff); });
        const P ctr{0.75f, 0.5f};
        c.Fill([&](P p) { return Circle(p, ctr, 0.25f); }, Hex(0x0047a0));
        // The red upper half with the two small circles of the swirl.
        c.Fill(
            [&](P p) {
                // The max with p.y - 0.5 keeps the part of the disc above its centre. The small
                // circles have half its radius, 0.125, and centres 0.125 to either side, so they
                // meet in the middle: the left one adds to the red, the right one is taken out of
                // it.
                const float top = std::max(Circle(p, ctr, 0.25f), p.y - 0.5f);
                return Cut(Union({top, Circle(p, {0.625f, 0.5f}, 0.125f)}),
                           Circle(p, {0.875f, 0.5f}, 0.125f));
            },
            Hex(0xcd2e3a));
        c.Fill([&](P p) { return Circle(p, {0.875f, 0.5f}, 0.125f); }, Hex(0x0047a0));
        const Rgba k = Hex(0x000000);
        const P corners[4] = {{0.3f, 0.2f}, {1.2f, 0.2f}, {0.3f, 0.8f}, {1.2f, 0.8f}};
        for (int i = 0; i < 4; ++i) {
            const P q = corners[i];
            // Corners 0 and 3 lie on one diagonal and 1 and 2 on the other, so each pair shares a
            // tilt and the two pairs mirror each other.
            const float ang = (i == 0 || i == 3) ? -0.59f : 0.59f;
            c.Fill(
                [&](P p) {
                    const P d = p - q;
                    // Turning the point into the bars' own frame lets them be plain upright boxes
                    // there. The three bars sit 0.045 apart with half height 0.014, leaving gaps
                    // of 0.017.
                    const float rx = d.x * std::cos(ang) - d.y * std::sin(ang);
                    const float ry = d.x * std::sin(ang) + d.y * std::cos(ang);
                    float m = 1e9f;
                    for (int b = -1; b <= 1; ++b)
                        m = std::min(m, Box({rx, ry}, {0.f, float(b) * 0.045f}, {0.08f, 0.014f}));
                    return m;
                },
                k);
        }
    } else if (code == "nl") {
        Bands(c, false, {Hex(0xae1c28), white, Hex(0x21468b)}, {1, 1, 1});
    } else {
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ icons (1 x 1 units, white)

float IconShape(std::string_view n, P p, bool& known) {
    // Set first and cleared only when no name matches, so each branch can return its distance
    // directly. A new icon needs a branch here and an entry in NamesList() to be listed.
    known = true;
    const P c{0.5f, 0.5f};
    const float w = 0.055f;  // stroke half width
    if (n == "settings") {
        const P d = p - c;
        const float a = std::atan2(d.y, d.x);
        // Scaling the cosine by 2.5 and clamping it flattens the wave into eight blunt teeth. The
        // outer radius swings between 0.25 and 0.37: at angle 0 the cosine is 1, a tooth, and at
        // 22.5 degrees it is -1, a gap.
        const float teeth = std::clamp(std::cos(a * 8.f) * 2.5f, -1.f, 1.f);
        return Cut(Len(d) - (0.31f + 0.06f * teeth), Circle(p, c, 0.12f));
    }
    if (n == "back")
        return Union({Segment(p, {0.75f, 0.5f}, {0.28f, 0.5f}, w),
                      Segment(p, {0.27f, 0.5f}, {0.5f, 0.27f}, w),
                      Segment(p, {0.27f, 0.5f}, {0.5f, 0.73f}, w)});
    if (n == "close")
        return std::min(Segment(p, {0.28f, 0.28f}, {0.72f, 0.72f}, w),
                        Segment(p, {0.72f, 0.28f}, {0.28f, 0.72f}, w));
    if (n == "sound" || n == "sound_off") {
        const float spk = Polygon(
            p, {{0.16f, 0.4f}, {0.3f, 0.4f}, {0.5f, 0.22f}, {0.5f, 0.78f}, {0.3f, 0.6f}, {0.16f, 0.6f}});
        if (n == "sound_off")
            return Union({spk, Segment(p, {0.62f, 0.38f}, {0.84f, 0.62f}, 0.045f),
                          Segment(p, {0.84f, 0.38f}, {0.62f, 0.62f}, 0.045f)});
        const float arcs =
            std::min(Ring(p, {0.42f, 0.5f}, 0.2f, 0.04f), Ring(p, {0.42f, 0.5f}, 0.34f, 0.04f));
        // Negative inside a wedge that opens to the right from the rings' shared centre. The max
        // below keeps just that part of the rings, so they read as sound waves leaving the
        // speaker.
        const float wedge = std::abs(p.y - 0.5f) - (p.x - 0.42f) * 1.1f;
        return std::min(spk, std::max(arcs, wedge));
    }
    if (n == "music")
        return Union({Circle(p, {0.33f, 0.72f}, 0.1f), Circle(p, {0.7f, 0.64f}, 0.1f),
                      Box(p, {0.41f, 0.46f}, {0.025f, 0.27f}), Box(p, {0.78f, 0.38f}, {0.025f, 0.27f}),
                      Polygon(p, {{0.385f, 0.18f}, {0.805f, 0.1f}, {0.805f, 0.22f}, {0.385f, 0.3f}})});
    // Subtracting from a distance grows the shape, here by 0.02; adding would shrink it.
    if (n == "play") return Polygon(p, {{0.32f, 0.2f}, {0.8f, 0.5f}, {0.32f, 0.8f}}) - 0.02f;
    if (n == "pause")
        return std::min(Box(p, {0.36f, 0.5f}, {0.08f, 0.28f}, 0.03f),
                        Box(p, {0.64f, 0.5f}, {0.08f, 0.28f}, 0.03f));
    if (n == "home")
        return Cut(Union({Polygon(p, {{0.5f, 0.14f}, {0.88f, 0.48f}, {0.12f, 0.48f}}),
                          Box(p, {0.5f, 0.64f}, {0.26f, 0.2f})}),
                   Box(p, {0.5f, 0.72f}, {0.07f, 0.13f}, 0.02f));
    if (n == "star") {
        // Static because this function runs for point after point of the picture, and the star's
        // corners are the same each time.
        static const std::vector<P> star = StarPoints(c, 0.4f, 0.17f, 5);
        return Polygon(p, star) - 0.01f;
    }
    // The cut applies to the round bowl alone and flattens its top at y = 0.24; the rim, from 0.14
    // to 0.26, is joined afterwards and so stays whole.
    if (n == "trophy")
        return Union({Cut(Circle(p, {0.5f, 0.3f}, 0.26f), Box(p, {0.5f, 0.1f}, {0.4f, 0.14f})),
                      Box(p, {0.5f, 0.2f}, {0.26f, 0.06f}), Ring(p, {0.24f, 0.36f}, 0.09f, 0.03f),
                      Ring(p, {0.76f, 0.36f}, 0.09f, 0.03f), Box(p, {0.5f, 0.64f}, {0.05f, 0.1f}),
                      Box(p, {0.5f, 0.8f}, {0.2f, 0.06f}, 0.02f)});
    // The shackle is a ring kept above y = 0.44, exactly the top of the body (0.64 - 0.2), so the
    // two join without a gap.
    if (n == "lock")
        return Union({Box(p, {0.5f, 0.64f}, {0.26f, 0.2f}, 0.05f),
                      std::max(Ring(p, {0.5f, 0.42f}, 0.16f, 0.045f), p.y - 0.44f)});
    if (n == "check")
        return std::min(Segment(p, {0.22f, 0.52f}, {0.42f, 0.72f}, w),
                        Segment(p, {0.42f, 0.72f}, {0.8f, 0.3f}, w));
    if (n == "coin") return std::min(Ring(p, c, 0.36f, 0.05f), Box(p, c, {0.06f, 0.18f}, 0.03f));
    // The shoulders are a large circle cut off at y = 0.85. Its top, at 0.57, stays 0.06 below the
    // head, which ends at 0.51.
    if (n == "user")
        return std::min(Circle(p, {0.5f, 0.35f}, 0.16f),
                        std::max(Circle(p, {0.5f, 0.9f}, 0.33f), p.y - 0.85f));
    if (n == "globe") {
        const P d = p - c;
        // Stretching x by 2.2 before measuring the length makes a circle of radius 0.36 into an
        // ellipse about 0.16 wide to each side. Dividing by 2.2 brings the distance back to
        // picture scale at the sides, where the 0.015 is the line's half width.
        const float ell = std::abs(Len({d.x * 2.2f, d.y}) - 0.36f) / 2.2f - 0.015f;
        return Union({Ring(p, c, 0.36f, 0.035f), std::max(ell, Len(d) - 0.36f), Box(p, c, {0.36f, 0.02f}),
                      std::max(Box(p, {0.5f, 0.32f}, {0.34f, 0.018f}), Len(d) - 0.36f),
                      std::max(Box(p, {0.5f, 0.68f}, {0.34f, 0.018f}), Len(d) - 0.36f),
                      Box(p, c, {0.02f, 0.36f})});
    }
    if (n == "info")
        return Union({Ring(p, c, 0.36f, 0.045f), Circle(p, {0.5f, 0.32f}, 0.05f),
                      Box(p, {0.5f, 0.58f}, {0.04f, 0.13f}, 0.02f)});
    if (n == "plus") return std::min(Box(p, c, {0.3f, 0.06f}, 0.03f), Box(p, c, {0.06f, 0.3f}, 0.03f));
    if (n == "minus") return Box(p, c, {0.3f, 0.06f}, 0.03f);
    if (n == "refresh") {
        const P d = p - c;
        // A ring open in its upper right quarter, with an arrow head at the top.
        const float arc = std::max(Ring(p, c, 0.28f, 0.05f), std::min(d.x, -d.y));
        // The head is centred on y = 0.22, the ring's topmost point (0.5 - 0.28), and points right
        // into the open quarter.
        return std::min(arc, Polygon(p, {{0.5f, 0.08f}, {0.66f, 0.22f}, {0.5f, 0.36f}}));
    }
    if (n == "share")
        return Union({Circle(p, {0.3f, 0.5f}, 0.1f), Circle(p, {0.72f, 0.27f}, 0.1f),
                      Circle(p, {0.72f, 0.73f}, 0.1f), Segment(p, {0.3f, 0.5f}, {0.72f, 0.27f}, 0.03f),
                      Segment(p, {0.3f, 0.5f}, {0.72f, 0.73f}, 0.03f)});
    if (n == "cart")
        return Union({Segment(p, {0.1f, 0.22f}, {0.22f, 0.22f}, 0.035f),
                      Polygon(p, {{0.22f, 0.3f}, {0.86f, 0.3f}, {0.78f, 0.6f}, {0.3f, 0.6f}}),
                      Circle(p, {0.36f, 0.76f}, 0.07f), Circle(p, {0.72f, 0.76f}, 0.07f)});
    if (n == "gift")
        return Cut(
            Union({Box(p, {0.5f, 0.62f}, {0.3f, 0.22f}, 0.03f), Box(p, {0.5f, 0.36f}, {0.35f, 0.07f}, 0.03f),
                   Ring(p, {0.4f, 0.22f}, 0.08f, 0.03f), Ring(p, {0.6f, 0.22f}, 0.08f, 0.03f)}),
            Box(p, {0.5f, 0.6f}, {0.3f, 0.02f}));
    if (n == "ad")
        return Union({Cut(Box(p, c, {0.38f, 0.28f}, 0.08f), Box(p, c, {0.32f, 0.22f}, 0.04f)),
                      Polygon(p, {{0.43f, 0.36f}, {0.64f, 0.5f}, {0.43f, 0.64f}})});
    if (n == "ball") {
        const float disc = Circle(p, c, 0.38f);
        // 0.809 is the cosine of 36 degrees. With that ratio the star's inner points fall on the
        // middle of the straight sides between its outer ones, so the "star" is a regular
        // pentagon.
        static const std::vector<P> pentagon = StarPoints(c, 0.14f, 0.14f * 0.809f, 5);
        const float pent = Polygon(p, pentagon);
        float seams = 1e9f;
        for (int i = 0; i < 5; ++i) {
            const float a = -kPi / 2.f + float(i) * 2.f * kPi / 5.f;
            const P dir{std::cos(a), std::sin(a)};
            seams = std::min(seams, Segment(p, c + dir * 0.14f, c + dir * 0.38f, 0.025f));
        }
        return Cut(disc, Union({pent, seams}));
    }
    if (n == "rotate_left" || n == "rotate_right") {
        // A curved arrow over the top of a circle, its head coming down on the side it turns to.
        const P q{n == "rotate_left" ? 1.f - p.x : p.x, p.y};
        const P o{0.46f, 0.56f};
        const float r = 0.26f;
        // The arc is kept down to y = 0.58 and the head starts at 0.54, so they overlap and no
        // seam shows.
        const float arc = std::max(Ring(q, o, r, 0.05f), q.y - (o.y + 0.02f));
        const float head = Polygon(
            q, {{o.x + r - 0.15f, o.y - 0.02f}, {o.x + r + 0.15f, o.y - 0.02f}, {o.x + r, o.y + 0.2f}});
        return std::min(arc, head);
    }
    if (n == "save") {
        // A floppy disk: the body with its corner cut, the metal shutter and the label.
        const float body = std::max(Box(p, c, {0.3f, 0.3f}, 0.04f), (p.x - 0.5f) - (p.y - 0.5f) - 0.46f);
        const float shutter = Box(p, {0.47f, 0.29f}, {0.15f, 0.09f}, 0.01f);
        const float slot = Box(p, {0.54f, 0.29f}, {0.035f, 0.055f});
        const float label = Box(p, {0.5f, 0.67f}, {0.2f, 0.12f}, 0.02f);
        // The slot lies inside the shutter, so it has to be joined after the cut; inside the Cut
        // it would vanish with the shutter.
        return std::min(Cut(body, Union({shutter, label})), slot);
    }
    if (n == "chat")
        return Union({Box(p, {0.5f, 0.44f}, {0.34f, 0.24f}, 0.1f),
                      Polygon(p, {{0.3f, 0.6f}, {0.46f, 0.6f}, {0.26f, 0.84f}})});
    if (n == "flag")
        return Union({Box(p, {0.26f, 0.52f}, {0.03f, 0.36f}),
                      Polygon(p, {{0.29f, 0.16f}, {0.8f, 0.28f}, {0.29f, 0.5f}})});
    known = false;
    // A distance far outside any shape, so an unknown name would paint nothing.
    return 1e9f;
}

bool Icon(std::string_view name, PixelImage& out) {
    bool known = false;
    // One trial call at the centre, made just to learn whether the name exists. Unlike Flag, this
    // leaves `out` untouched when it returns false.
    IconShape(name, {0.5f, 0.5f}, known);
    if (!known) return false;
    out = PixelImage(128, 128);
    Canvas c(out, 1.f);
    const std::string n(name);
    c.Fill(
        [&](P p) {
            bool k;
            return IconShape(n, p, k);
        },
        Hex(0xffffff));
    return true;
}

// ------------------------------------------------------------------ balls, logo, shadow

// A lit ball: a sphere shaded from the upper left with a highlight, its surface coloured by `surface`.
template <class Surface>
void Ball(PixelImage& out, Surface&& surface) {
    out = PixelImage(128, 128);
    Canvas c(out, 1.f);
    // Starts fully transparent, because the loop skips the pixels outside the ball.
    c.Shade([](P) { return Rgba{0.f, 0.f, 0.f, 0.f}; });
    const Vec3 light = glm::normalize(Vec3(-0.5f, 0.6f, 0.65f));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Pixel centres are mapped to -1 to 1, and y is flipped so that it points up, as the
            // normal and the light direction expect. Row 0 gives py of about 0.99, the top.
            const float px = (float(x) + 0.5f) / 64.f - 1.f, py = 1.f - (float(y) + 0.5f) / 64.f;
            // r is 1 at the rim. The ball's radius is 0.92 of the half image, which leaves a
            // margin for the soft edge.
            const float r = std::sqrt(px * px + py * py) / 0.92f;
            // 0.92 of 64 pixels is about 59, so this factor turns the distance from the rim into
            // pixels.
            const float cover = Cover((r - 1.f) * 59.f);
            if (cover <= 0.f) continue;
            // Edge pixels can have r slightly above 1 and still be partly covered; the clamp keeps
            // the square root from going negative there.
            const float z = std::sqrt(std::max(0.f, 1.f - std::min(r * r, 1.f)));
            const Vec3 n(px / 0.92f, py / 0.92f, z);
            Rgba col = surface(n);
            // The side turned away from the light keeps 0.35 of its colour instead of going black.
            const float diff = 0.35f + 0.65f * std::max(glm::dot(n, light), 0.f);
            // Blinn-Phong highlight: the normal is compared with the direction halfway between the
            // light and the viewer on +z. The power of 40 keeps the spot small.
            const float sheen =
                std::pow(std::max(glm::dot(glm::normalize(light + Vec3(0, 0, 1)), n), 0.f), 40.f);
            // Shading comes before the highlight so the spot stays white, and alpha is set last so
            // that coverage alone decides it.
            col = Scale(col, diff);
            col = Mix(col, Rgba{1, 1, 1, 1}, sheen * 0.8f);
            col.a = cover;
            Put(out, x, y, col);
        }
}

bool Logo(PixelImage& out, int size = 256) {
    out = PixelImage(size, size);
    Canvas c(out, 1.f);
    const std::vector<P> shield = {{0.5f, 0.06f}, {0.86f, 0.16f}, {0.84f, 0.52f}, {0.72f, 0.76f},
                                   {0.5f, 0.94f}, {0.28f, 0.76f}, {0.16f, 0.52f}, {0.14f, 0.16f}};
    // One outline at three offsets: grown by 0.02 for the dark rim, shrunk by 0.01 for the border
    // and by 0.05 for the field. The field markings below are clipped with the same + 0.05, so
    // they stop at the border.
    c.Fill([&](P p) { return Polygon(p, shield) - 0.02f; }, Hex(0x0f1b2d));
    c.Fill([&](P p) { return Polygon(p, shield) + 0.01f; }, Hex(0x1f9e5a));
    c.Fill([&](P p) { return Polygon(p, shield) + 0.05f; }, Hex(0x26b869));
    // Mowing stripes on the shield: bands 0.1 wide, every other one lighter.
    c.Fill(
        [&](P p) {
            // x is counted in tenths and wrapped every two, after a clamp because fmod keeps a
            // negative sign. Band centres are at 0.5, and 2.5 is the next one seen across the
            // wrap. x = 0.25 gives m = 0.5 and -0.05, the middle of a band; x = 0.35 gives 1.5 and
            // +0.05, outside.
            const float m = std::fmod(std::max(p.x, 0.f) * 10.f, 2.f);
            const float stripe = (std::min(std::abs(m - 0.5f), std::abs(m - 2.5f)) - 0.5f) / 10.f;
            return std::max(Polygon(p, shield) + 0.05f, stripe);
        },
        Rgba{1, 1, 1, 0.10f});
    c.Fill(
        [&](P p) {
            return std::max(Polygon(p, shield) + 0.05f, Ring(p, {0.5f, 0.5f}, 0.26f, 0.012f));
        },
        Hex(0xffffff, 0.8f));
    c.Fill(
        [&](P p) {
            return std::max(Polygon(p, shield) + 0.05f, Box(p, {0.5f, 0.5f}, {0.5f, 0.012f}));
        },
        Hex(0xffffff, 0.8f));
    // The ball.
    c.Fill([](P p) { return Circle(p, {0.5f, 0.5f}, 0.2f); }, Hex(0xffffff));
    const std::vector<P> pentagon = StarPoints({0.5f, 0.5f}, 0.075f, 0.075f * 0.809f, 5);
    c.Fill([&](P p) { return Polygon(p, pentagon); }, Hex(0x151820));
    for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2.f + float(i) * 2.f * kPi / 5.f;
        const P dir{std::cos(a), std::sin(a)};
        // The patches are centred on the ball's edge and clipped to it, so each shows only its
        // inner part. That part begins 0.14 from the centre, and the seam drawn next runs to 0.15
        // to meet it.
        c.Fill(
            [&](P p) {
                return std::max(Circle(p, P{0.5f, 0.5f} + dir * 0.2f, 0.06f), Circle(p, {0.5f, 0.5f}, 0.2f));
            },
            Hex(0x151820));
        c.Fill(
            [&](P p) {
                return Segment(p, P{0.5f, 0.5f} + dir * 0.075f, P{0.5f, 0.5f} + dir * 0.15f, 0.008f);
            },
            Hex(0x151820));
    }
    c.Fill([](P p) { return Ring(p, {0.5f, 0.5f}, 0.2f, 0.01f); }, Hex(0x151820));
    // A gold star above.
    const std::vector<P> star = StarPoints({0.5f, 0.19f}, 0.07f, 0.03f, 5);
    c.Fill([&](P p) { return Polygon(p, star); }, Hex(0xffc83d));
    return true;
}

bool Shadow(PixelImage& out) {
    out = PixelImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = (float(x) + 0.5f) / 32.f - 1.f, dy = (float(y) + 0.5f) / 32.f - 1.f;
            const float r2 = dx * dx + dy * dy;
            // The exponential alone would still be about 0.018 at the rim and show as a faint
            // edge; the factor 1 - r2 brings it to zero there, and the clamp keeps the corners at
            // zero. Halfway out (r2 = 0.25) alpha is about 0.28.
            Put(out, x, y, {0.f, 0.f, 0.f, std::exp(-r2 * 4.f) * Clamp01(1.f - r2)});
        }
    return true;
}

}  // namespace

std::vector<std::pair<std::string, std::function<void(PixelImage&)>>>& Pictures::Added() {
    // Built on first use, so drawers can be added even while other static objects are being
    // initialised.
    static std::vector<std::pair<std::string, std::function<void(PixelImage&)>>> added;
    return added;
}

bool Pictures::Make(std::string_view name, PixelImage& out) {
    // The prefixes are settled first: a name starting with flag_ or icon_ never reaches the added
    // drawers, so neither kind can be extended or replaced through Add().
    if (name.substr(0, 5) == "flag_") return Flag(name.substr(5), out);
    if (name.substr(0, 5) == "icon_") return Icon(name.substr(5), out);
    // Added drawers come before the built-in names below, so adding "logo" replaces the built-in
    // logo here.
    for (const auto& [added, draw] : Added())
        if (added == name) {
            // The image is passed on as the caller gave it; an added drawer has to size it itself.
            draw(out);
            return true;
        }
    if (name == "logo") return Logo(out);
    if (name == "shadow") return Shadow(out);
    if (name == "ball_solid") {
        Ball(out, [](Vec3) { return Rgba{0.96f, 0.96f, 0.96f, 1.f}; });
        return true;
    }
    if (name == "ball_striped") {
        Ball(out, [](Vec3 n) {
            return std::abs(n.y) < 0.45f ? Rgba{0.96f, 0.96f, 0.96f, 1.f} : Rgba{1.f, 1.f, 1.f, 1.f};
        });
        // Striped pictures are tinted whole by the painter; leave the caps a touch lighter than the band.
        return true;
    }
    if (name == "ball_football") {
        TextureDesc tex;
        ProceduralTextures::Make("football", tex);
        Ball(out, [&](Vec3 n) {
            // Look the texture up along the view-facing hemisphere.
            const float v = std::acos(std::clamp(-n.y, -1.f, 1.f)) / kPi;
            // u is 0 at -z and grows towards +x. The point facing the viewer (+z) gets 0.5, so the
            // middle of the texture lands in the middle of the picture; atan2 is negative on the
            // left half, which the next line wraps into 0.5 to 1.
            float u = std::atan2(n.x, -n.z) / (2.f * kPi);
            if (u < 0.f) u += 1.f;
            // The clamp matters at the far end: u = 1 would give an index equal to the width, one
            // past the last column.
            const int tx = std::clamp(int(u * float(tex.image.width)), 0, tex.image.width - 1);
            const int ty = std::clamp(int(v * float(tex.image.height)), 0, tex.image.height - 1);
            Rgba t = Get(tex.image, tx, ty);
            t.a = 1.f;
            return t;
        });
        return true;
    }
    return false;
}

void Pictures::MakeLogo(int size, PixelImage& out) {
    // Goes straight to the built-in drawing, so a "logo" registered with Add() has no effect here.
    Logo(out, size);
}

void Pictures::Add(std::string name, std::function<void(PixelImage&)> draw) {
    // Adding a name again swaps its drawer in place, so the list of names gets no second entry for
    // it.
    for (auto& [added, old] : Added())
        if (added == name) {
            old = std::move(draw);
            return;
        }
    // The name is copied into the list first, because the next line moves it away.
    NamesList().push_back(name);
    Added().emplace_back(std::move(name), std::move(draw));
}

// Refers to the live list: a later Add() may grow it and invalidate iterators and references to
// its elements.
const std::vector<std::string>& Pictures::Names() {
    return NamesList();
}

std::vector<std::string>& Pictures::NamesList() {
    static std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // Kept by hand in step with the codes in Flag(), as the next list is with IconShape(). A
        // code missing here can still be drawn by Make() but is not listed.
        for (const char* f : {"es", "en", "pt", "fr", "de", "it", "ru", "tr", "ar", "fa", "hi", "id", "pl",
                              "zh", "ja", "ko", "nl"})
            v.push_back(std::string("flag_") + f);
        for (const char* i :
             {"settings", "back", "close",  "sound",       "sound_off",    "music", "play", "pause",
              "home",     "star", "trophy", "lock",        "check",        "coin",  "user", "globe",
              "info",     "plus", "minus",  "refresh",     "share",        "cart",  "gift", "ad",
              "ball",     "chat", "flag",   "rotate_left", "rotate_right", "save"})
            v.push_back(std::string("icon_") + i);
        for (const char* b : {"ball_football", "ball_striped", "ball_solid", "logo", "shadow"})
            v.push_back(b);
        return v;
    }();
    return names;
}

}  // namespace tg

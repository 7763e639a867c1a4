// The menu's picture of a stadium, painted from its definition: the view from one touchline across the
// pitch toward the far side (the sea and its palm trees when the stadium has them, else the north
// stand), under the stadium's own sky.
#include <algorithm>
#include <cmath>

#include "Estadio.h"
#include "render/PixelImage.h"

using tg::Color;

namespace {

// Paints a stadium definition into a 256 by 144 RGBA picture, back to front: sky, ground, far
// side, floodlights, pitch, goals, end stands, then palms. Each layer covers what came before, so
// the order of the steps is the depth of the scene. Every shape ends in the canvas's single pixel
// write, which clips and blends, so shapes may run off the picture. The scatter comes from a hash
// instead of a random generator, so the same definition gives the same picture each time.
constexpr int kW = 256, kH = 144;
constexpr int kHorizonte = 62;

// The result is opaque whatever alpha the inputs carry, and `t` is clamped, so sky rows below the
// horizon simply stay at the end colour.
Color Mezcla(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

Color Escala(Color c, float k) {
    return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), c.a};
}

// A repeatable value from 0 to 1, both ends included, for a pair of integers. Callers use `a` as
// the item's index and `b` as a salt, so one item gets unrelated values for its position, size and
// so on.
float Azar(int a, int b) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65535.f;
}

class Lienzo {
  public:
    explicit Lienzo(tg::PixelImage& img) : img_(img) {}
    // Blends over the stored pixel by alpha times coverage, then marks it opaque. Colour channels
    // must lie in 0 to 1, as only the alpha is clamped before the conversion to bytes.
    void Punto(int x, int y, Color c, float cobertura = 1.f) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        const float a = std::clamp(c.a * cobertura, 0.f, 1.f);
        uint8_t* p = img_.At(x, y);
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(float(p[i]) * (1.f - a) + rgb[i] * 255.f * a));
        p[3] = 255;
    }
    // Every pixel the box touches is painted in full, with no soft edge: x from 10.5 to 13.5 fills
    // columns 10 to 13. With whole-number limits the far edge is excluded.
    void Caja(float x0, float y0, float x1, float y1, Color c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) Punto(x, y, c);
    }
    // Both radii must be above zero, as they divide. `d` is 1 on the rim, and (1 - d) times the
    // smaller radius approximates the distance to it in pixels, which softens about the last
    // pixel. A radius of 0.6 therefore never exceeds 60% coverage.
    void Disco(float cx, float cy, float rx, float ry, Color c) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
                const float d = std::sqrt(dx * dx + dy * dy);
                Punto(x, y, c, std::clamp((1.f - d) * std::min(rx, ry), 0.f, 1.f));
            }
    }
    // A line of width `g` from (x0, y0) to (x1, y1).
    void Trazo(float x0, float y0, float x1, float y1, float g, Color c) {
        const float largo = std::max(std::hypot(x1 - x0, y1 - y0), 1.f);
        // Discs are stamped about every half pixel with `g` as their radius, so the stroke spans
        // up to 2g. They overlap, so a translucent colour builds up towards solid. The minimum
        // length of 1 keeps the step finite when both ends coincide.
        for (float t = 0.f; t <= 1.f; t += 0.5f / largo)
            Disco(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, g, g, c);
    }

  private:
    tg::PixelImage& img_;
};

// A crowd of `filas` terraces in the band [x0, x1], its front row standing on `yBase`.
void Publico(Lienzo& l, float x0, float x1, float yBase, int filas, Color camiseta, Color techo) {
    static const Color pieles[] = {{0.95f, 0.78f, 0.65f, 1.f},
                                   {0.85f, 0.64f, 0.48f, 1.f},
                                   {0.7f, 0.48f, 0.33f, 1.f},
                                   {0.49f, 0.32f, 0.21f, 1.f}};
    constexpr float kFila = 6.f;
    const float arriba = yBase - kFila * float(filas);
    l.Caja(x0, arriba, x1, yBase + 1.f, {0.17f, 0.18f, 0.23f, 1.f});
    // Back row first, so each nearer row overlaps the one behind it. Row 0 stands on `yBase` and
    // each further row is 6 pixels higher.
    for (int f = filas - 1; f >= 0; --f) {
        const float y = yBase - kFila * float(f);
        for (int i = 0; float(i) * 4.f < x1 - x0; ++i) {
            // Seats are 4 pixels apart, shifted by up to half a pixel. The hash sees only seat and
            // row, so the same seat has the same shift, gap and skin tone in every stand.
            const float x = x0 + 2.f + float(i) * 4.f + (Azar(i, f) - 0.5f);
            if (Azar(i, f + 50) < 0.08f) continue;
            const Color propia = Azar(i, f + 99) < 0.2f ? Color{0.95f, 0.95f, 0.95f, 1.f} : camiseta;
            // Shirts darken towards the back: with 5 rows the front one is at full brightness and
            // the last at 0.84.
            l.Caja(x - 1.5f, y - 3.f, x + 1.5f, y,
                   Escala(propia, 0.8f + 0.2f * float(filas - f) / float(filas)));
            // The factor 3.99 keeps the index at 3 or below even when the hash returns exactly 1.
            l.Disco(x, y - 4.2f, 1.3f, 1.3f, pieles[int(Azar(i, f + 7) * 3.99f)]);
        }
    }
    l.Caja(x0 - 4.f, arriba - 7.f, x1 + 4.f, arriba - 4.f, techo);
    // Five posts, from edge to edge. `x1` must be greater than `x0`, or the step would be zero and
    // the loop would not end.
    for (float x = x0; x <= x1; x += (x1 - x0) / 4.f) l.Caja(x - 0.5f, arriba - 4.f, x + 0.5f, arriba, techo);
}

void Palmera(Lienzo& l, float x, float yPie, float alto, float lado) {
    const Color tronco{0.5f, 0.38f, 0.26f, 1.f}, hoja{0.18f, 0.5f, 0.2f, 1.f};
    const float xTop = x + lado * alto * 0.22f, yTop = yPie - alto;
    l.Trazo(x, yPie, xTop, yTop, 1.4f, tronco);
    for (int h = 0; h < 7; ++h) {
        // Seven fronds fan over the upper half circle in 30 degree steps; y grows downwards, so
        // the negative sine lifts them. Each bends at 60% of its reach and then droops: for a
        // height of 50 the first bends 12.6 pixels to the left and ends at 21.
        const float a = -3.14159f + float(h) * 3.14159f / 6.f;
        const float dx = std::cos(a) * alto * 0.42f;
        const float midY = yTop + std::sin(a) * alto * 0.12f - 2.f;
        l.Trazo(xTop, yTop, xTop + dx * 0.6f, midY, 1.2f, h % 2 ? hoja : Escala(hoja, 0.8f));
        l.Trazo(xTop + dx * 0.6f, midY, xTop + dx, midY + alto * 0.14f, 0.9f,
                h % 2 ? hoja : Escala(hoja, 0.8f));
    }
}

}  // namespace

void PintarEstadio(const DefinicionEstadio& def, tg::PixelImage& out) {
    out = tg::PixelImage(kW, kH);
    Lienzo l(out);
    // The sky, as the renderer draws it: deeper overhead, hazier at the horizon.
    const Color horizonte = def.cielo;
    const Color cenit{horizonte.r * 0.62f, horizonte.g * 0.72f, horizonte.b * 0.9f, 1.f};
    const Color bruma = Mezcla(horizonte, {1.f, 1.f, 1.f, 1.f}, 0.35f);
    for (int y = 0; y < kH; ++y) {
        // The plain sky colour falls at 70% of the way down, about row 43; above it blends to the
        // zenith, below it to the haze. Rows past the horizon are covered by the ground later.
        const float t = float(y) / float(kHorizonte);
        const Color c =
            t < 0.7f ? Mezcla(cenit, horizonte, t / 0.7f) : Mezcla(horizonte, bruma, (t - 0.7f) / 0.3f);
        l.Caja(0.f, float(y), float(kW), float(y + 1), c);
    }
    // Perceived brightness of the sky colour, with green weighing most. A sky of (0.05, 0.08, 0.2)
    // gives about 0.08, so stars appear.
    const float luz = 0.3f * horizonte.r + 0.59f * horizonte.g + 0.11f * horizonte.b;
    if (luz < 0.25f)  // stars over a night sky
        for (int i = 0; i < 60; ++i)
            l.Punto(int(Azar(i, 1) * kW), int(Azar(i, 2) * kHorizonte * 0.8f),
                    {1.f, 1.f, 1.f, 0.5f + 0.5f * Azar(i, 3)});
    // Ten clouds per unit, rounded up: a product of 3.5 draws four. Each is four overlapping discs
    // with the middle two raised.
    for (int i = 0; float(i) < def.nubes * 10.f; ++i) {
        const float cx = Azar(i, 11) * kW, cy = 8.f + Azar(i, 12) * 30.f, r = 10.f + Azar(i, 13) * 12.f;
        for (int k = 0; k < 4; ++k)
            l.Disco(cx + (float(k) - 1.5f) * r * 0.6f, cy - (k == 1 || k == 2 ? r * 0.25f : 0.f), r * 0.55f,
                    r * 0.32f, {1.f, 1.f, 1.f, 0.85f});
    }
    // The ground from the horizon down.
    l.Caja(0.f, float(kHorizonte), float(kW), float(kH), def.colorSuelo);
    // The far side: the sea and its palm trees, or the north stand.
    const DefinicionGrada* lejana = nullptr;
    const DefinicionGrada* este = nullptr;
    const DefinicionGrada* oeste = nullptr;
    // A side without a stand stays null and is skipped below; if a side is listed twice, the last
    // entry wins.
    for (const DefinicionGrada& g : def.gradas) {
        if (g.lado == LadoGrada::Norte) lejana = &g;
        if (g.lado == LadoGrada::Este) este = &g;
        if (g.lado == LadoGrada::Oeste) oeste = &g;
    }
    if (def.mar) {
        l.Caja(0.f, float(kHorizonte), float(kW), 76.f, {0.12f, 0.5f, 0.68f, 1.f});
        for (int i = 0; i < 40; ++i) {
            const float y = float(kHorizonte) + 2.f + Azar(i, 21) * 12.f, x = Azar(i, 22) * kW;
            l.Caja(x, y, x + 4.f + Azar(i, 23) * 8.f, y + 1.f, {0.8f, 0.92f, 1.f, 0.5f});
        }
        // Drawn after the glints, whose lowest ones reach into this shore strip and are hidden by
        // it.
        l.Caja(0.f, 76.f, float(kW), 78.f, {0.93f, 0.96f, 0.95f, 1.f});
    } else if (lejana) {
        Publico(l, 6.f, float(kW) - 6.f, 80.f, lejana->filas, lejana->publico, lejana->techo);
    }
    if (def.focos)
        for (float x : {14.f, float(kW) - 14.f}) {
            l.Caja(x - 1.f, 8.f, x + 1.f, 84.f, {0.3f, 0.32f, 0.38f, 1.f});
            l.Disco(x, 8.f, 22.f, 16.f, {1.f, 0.97f, 0.85f, 0.25f});
            l.Caja(x - 8.f, 4.f, x + 8.f, 11.f, {1.f, 0.97f, 0.85f, 1.f});
        }
    // The pitch in perspective, its length across the picture, with mowing stripes and its lines.
    const float yLejos = 86.f, yCerca = 150.f;
    // The pitch's left edge at row y; the right edge is its mirror. It runs from 60 at row 86 to
    // -20 at row 150, so it leaves the picture at row 134 and the near touchline is never in view.
    auto borde = [&](float y) { return 60.f - (y - yLejos) / (yCerca - yLejos) * 80.f; };
    const Color cesped{0.36f, 0.66f, 0.3f, 1.f};
    for (int y = int(yLejos); y < kH; ++y) {
        const float x0 = borde(float(y)), x1 = float(kW) - x0;
        for (int x = std::max(0, int(x0)); x < std::min(kW, int(x1)); ++x) {
            // Measured from the unclipped edge, so the 12 stripes widen with the row and converge
            // towards the far side: about 11 pixels each at row 86, 17 at row 112.
            const float u = (float(x) - x0) / (x1 - x0);
            l.Punto(x, y, Escala(cesped, int(u * 12.f) % 2 ? 1.f : 0.88f));
        }
    }
    const Color blanco{1.f, 1.f, 1.f, 0.9f};
    l.Trazo(borde(yLejos), yLejos, float(kW) - borde(yLejos), yLejos, 0.6f, blanco);
    l.Trazo(borde(yLejos), yLejos, borde(float(kH)), float(kH), 0.6f, blanco);
    l.Trazo(float(kW) - borde(yLejos), yLejos, float(kW) - borde(float(kH)), float(kH), 0.6f, blanco);
    l.Trazo(kW * 0.5f, yLejos, kW * 0.5f, float(kH), 0.6f, blanco);
    for (int i = 0; i < 90; ++i) {
        const float a = float(i) / 90.f * 6.2832f;
        l.Disco(kW * 0.5f + std::cos(a) * 30.f, 112.f + std::sin(a) * 13.f, 0.6f, 0.6f, blanco);
    }
    // The two goals at the ends.
    for (float s : {-1.f, 1.f}) {
        // Two pixels outside the goal line at row 112, where the pitch edge is 27.5: x is 25.5 on
        // the left and 230.5 on the right. The bar below extends away from the pitch.
        const float x = kW * 0.5f + s * (kW * 0.5f - borde(112.f)) + s * 2.f;
        l.Caja(x - 1.f, 100.f, x + 1.f, 118.f, {1.f, 1.f, 1.f, 1.f});
        l.Caja(x - (s < 0 ? 0.f : 1.f) - 6.f * (s < 0 ? 1.f : 0.f), 100.f, x + (s > 0 ? 6.f : 0.f), 101.5f,
               {1.f, 1.f, 1.f, 1.f});
    }
    // The end stands, half seen at the picture's sides.
    if (oeste) Publico(l, 0.f, 26.f, 118.f, oeste->filas, oeste->publico, oeste->techo);
    if (este) Publico(l, float(kW) - 26.f, float(kW), 118.f, este->filas, este->publico, este->techo);
    for (int i = 0; i < def.palmeras; ++i) {
        // Spreads the palms evenly from 14 to 242: three stand at 14, 128 and 242. The minimum
        // divisor of 1 lets a single palm stand at 14 without dividing by zero.
        const float x = 14.f + float(i) * (float(kW) - 28.f) / float(std::max(def.palmeras - 1, 1));
        Palmera(l, x, 82.f, 46.f + 6.f * float(i % 3), i % 2 ? 1.f : -1.f);
    }
}

/*
 * Turns UTF-8 labels into sizes, run positions or white alpha bitmaps, using SDL_ttf and HarfBuzz
 * script tags. Measure, Layout and Render share one path: Prepare cleans the text, chooses fonts
 * and direction, splits it at newlines, wraps each paragraph and lays out lines made of
 * single-font runs. Only Render asks for pixels, which the runs hold until they are composed.
 * Measure remembers its results, and the two fitting searches rely on that while they try sizes.
 * The fonts, the shape counter and the remembered sizes are state shared by the calls on one
 * shaper.
 */
#include "text/TextShaper.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "src/CharClass.h"
#include "src/FontLibrary.h"
#include "src/Paragraph.h"
#include "src/Utf8.h"

namespace tg {

using textdetail::FontLibrary;
using textdetail::LogicalRun;
using textdetail::Paragraph;

namespace {

// Requested sizes are clamped to 1..512, both when shaping and when searching for a fitting size.
constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxCodePoints = 4096;  // longer text is cut: UI labels are far shorter
constexpr int kMaxBitmapSide = 8192;     // the largest texture a renderer can be expected to take

void DefaultLog(std::string_view line) {
    // The explicit length is needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[tacogol] %.*s\n", int(line.size()), line.data());
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool IsCjkGroup(FontGroup g) {
    return g == FontGroup::ChineseSimplified || g == FontGroup::Japanese || g == FontGroup::Korean;
}

// Gives the four-letter script tag for a run. The run's own HarfBuzz script wins; without one the
// font group decides, and the three CJK groups share "Hani".
std::string ScriptTag(const LogicalRun& run) {
    if (run.hbScript != 0) {
        // hb_tag_to_string writes four characters and no terminator, so the zeroed fifth byte ends
        // the string.
        char tag[5] = {};
        hb_tag_to_string(hb_tag_t(run.hbScript), tag);
        return tag;
    }
    switch (run.group) {
        case FontGroup::Arabic:
            return "Arab";
        case FontGroup::Devanagari:
            return "Deva";
        case FontGroup::Latin:
            return "Latn";
        default:
            return "Hani";
    }
}

// Cleans decoded text: tabs become spaces, other control characters are dropped, '\n' is kept as the
// paragraph separator.
std::u32string Clean(std::u32string text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp == '\t') cp = ' ';
        if (cp == '\n') {
            out.push_back(cp);
            continue;
        }
        // Carriage returns are dropped here, so "a\r\nb" becomes "a\nb" and makes two paragraphs,
        // not three. The Unicode line and paragraph separators are dropped too and do not break
        // the line.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) continue;
        out.push_back(cp);
    }
    return out;
}

}  // namespace

struct TextShaper::Impl {
    // The choices that hold for a whole text: they are made once in Prepare and then passed
    // unchanged to each line and run.
    struct Context {
        TextDirection direction = TextDirection::LeftToRight;
        FontGroup cjk = FontGroup::ChineseSimplified;
        FontGroup primary = FontGroup::Latin;
        int size = 16;
        FontWeight weight = FontWeight::Regular;
    };
    // A run of one font and direction with its measured box. It owns its rendered surface, which
    // stays null when only sizes were wanted or nothing could be drawn, so a Run can be moved but
    // not copied.
    struct Run {
        LogicalRun logical;
        std::string utf8;
        int width = 0;
        int height = 0;
        int ascent = 0;  // baseline from the top of the run's box
        SurfacePtr surface;
    };
    struct Line {
        std::vector<Run> runs;  // visual order
        int width = 0;
        int ascent = 0;
        int descent = 0;
    };
    // The finished layout. Its runs hold their own UTF-8 copies, so it can outlive the decoded
    // text that Prepare worked on.
    struct Prepared {
        Context ctx;
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
    };

    explicit Impl(TextShaperOptions options)
        : log(options.log ? std::move(options.log) : LogFn(DefaultLog)),
          fonts(options.fontDirectory, [this](std::string_view l) { log(l); }) {}

    // Must stay declared before fonts: members are built in this order, and the font library
    // receives a callback that uses log. That callback also captures this, so an Impl must not
    // change its address.
    LogFn log;
    FontLibrary fonts;
    uint64_t shapes = 0;
    // Sizes measured before, by text and style: best-fit labels measure several sizes of the same
    // text, and a language shown again measures the same texts again.
    std::unordered_map<std::string, TextMetrics> measured;
    static constexpr size_t kMaxMeasured = 4096;
    // These two flags limit each warning to once per shaper, however often the label is laid out.
    bool loggedTooLong = false;
    bool loggedTooLarge = false;

    bool Covers(FontGroup g, char32_t cp, FontWeight w) { return fonts.Covers(fonts.Face(g, w), cp); }

    // The font for a group at the context's size, falling back to the Latin font.
    TTF_Font* FontFor(FontGroup group, const Context& ctx) {
        // The result is still null when the Latin font cannot be opened either, so callers have to
        // check it.
        TTF_Font* font = fonts.Open(fonts.Face(group, ctx.weight), ctx.size);
        if (font == nullptr && group != FontGroup::Latin)
            font = fonts.Open(fonts.Face(FontGroup::Latin, ctx.weight), ctx.size);
        return font;
    }

    // Splits a line into runs in logical order. Their begin and end are indexes into this line,
    // not into the whole text, so they may only be applied to the same view.
    std::vector<LogicalRun> SplitLine(std::u32string_view line, const Context& ctx) {
        return Paragraph::Split(line, ctx.direction, ctx.cjk, ctx.primary,
                                [this, &ctx](FontGroup g, char32_t cp) { return Covers(g, cp, ctx.weight); });
    }

    // Shapes one run: its size only, or its pixels too.
    void ShapeRun(Run& run, const Context& ctx, bool rasterise) {
        TTF_Font* font = FontFor(run.logical.group, ctx);
        // The run keeps a zero width and height here, so it takes no room in its line.
        if (font == nullptr || run.utf8.empty()) return;
        // Direction and script are settings of the font object, which other runs may share, so
        // both are set again before each measurement or rendering. Odd bidi levels read right to
        // left.
        TTF_SetFontDirection(font, run.logical.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptTag(run.logical).c_str());
        ++shapes;
        int w = 0, h = 0;
        const size_t cps = run.logical.end - run.logical.begin;
        // A rough estimate of the width that decides whether to measure before rendering. At 16
        // pixels, 341 code points give 8184 and are rendered directly, while 342 give 8208, over
        // 8192, and are measured first.
        const bool mayBeHuge = double(cps) * double(ctx.size) * 1.5 > double(kMaxBitmapSide);
        if (!rasterise || mayBeHuge) {
            if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) w = h = 0;
            if (rasterise && (w > kMaxBitmapSide || h > kMaxBitmapSide)) {
                if (!loggedTooLarge)
                    log("text: a label is larger than the largest bitmap; the rest is not drawn");
                loggedTooLarge = true;
                // The measured size is kept although no surface is made, so the runs after this
                // one still land in their proper place.
                rasterise = false;
            }
        }
        if (rasterise) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            // Render reads alpha from the top byte of 32-bit pixels, so any other format is
            // converted first. If the conversion fails, s becomes null and the run is treated as
            // having nothing to draw.
            if (s != nullptr && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = converted;
            }
            run.surface.reset(s);
            if (s != nullptr) {
                w = s->w;
                h = s->h;
            } else {
                w = h = 0;  // zero-width text (only joiners) or out of memory: nothing to draw
            }
        }
        const int fontHeight = TTF_FontHeight(font);
        run.width = w;
        // The box is never lower than the font's line height. With a font height of 20, an ascent
        // of 15 and a rendered height of 26, the run gets height 26 and ascent 21, which leaves
        // the descent at 5 as before.
        run.height = std::max(h, fontHeight);
        // SDL_ttf grows the box above the ascent when marks stack higher than the font's ascent.
        run.ascent = TTF_FontAscent(font) + std::max(0, h - fontHeight);
    }

    // Adds up the run widths of a line without rendering. The sum does not depend on the order of
    // the runs, so the visual reordering is left out.
    int Width(std::u32string_view line, const Context& ctx) {
        int width = 0;
        for (const LogicalRun& lr : SplitLine(line, ctx)) {
            Run run;
            run.logical = lr;
            run.utf8 = textdetail::EncodeUtf8(line.substr(lr.begin, lr.end - lr.begin));
            ShapeRun(run, ctx, false);
            width += run.width;
        }
        return width;
    }

    Line LayoutLine(std::u32string_view line, const Context& ctx, bool rasterise) {
        Line out;
        std::vector<LogicalRun> logical = SplitLine(line, ctx);
        // Splitting gives reading order; from here on the runs go from left to right on screen,
        // which the x positions in Layout and Render depend on.
        Paragraph::ReorderVisual(logical);
        for (const LogicalRun& lr : logical) {
            Run run;
            run.logical = lr;
            run.utf8 = textdetail::EncodeUtf8(line.substr(lr.begin, lr.end - lr.begin));
            ShapeRun(run, ctx, rasterise);
            out.width += run.width;
            out.ascent = std::max(out.ascent, run.ascent);
            out.descent = std::max(out.descent, run.height - run.ascent);
            out.runs.push_back(std::move(run));
        }
        if (out.runs.empty()) {  // blank line: the height of the main font
            if (TTF_Font* font = FontFor(ctx.primary, ctx)) {
                out.ascent = TTF_FontAscent(font);
                out.descent = TTF_FontHeight(font) - out.ascent;
            }
        }
        return out;
    }

    // Greedy word wrap of one paragraph into [begin, end) ranges. The end of each line is found with an
    // exponential then binary search over the break opportunities, so long text costs O(n log n) shaping.
    std::vector<std::pair<size_t, size_t>> Wrap(std::u32string_view p, const Context& ctx, int wrapWidth) {
        using textdetail::BidiClass;
        using textdetail::Classify;
        const size_t n = p.size();
        // Marks characters that belong to the one before them, so that a line is not cut between a
        // base and its mark.
        std::vector<bool> attach(n + 1, false);
        for (size_t i = 0; i < n; ++i) attach[i] = Classify(p[i]).bidi == BidiClass::Attach;
        // breaks: positions b (a line may end before p[b]), ascending, always ending with n.
        std::vector<size_t> breaks;
        // In "ab cd" the break falls after the space, so breaks becomes {3, 5}. Without spaces, a
        // break is allowed only beside a CJK character, and not where the punctuation rules forbid
        // it.
        for (size_t b = 1; b < n; ++b) {
            bool ok = false;
            if (textdetail::IsBreakSpace(p[b - 1])) {
                ok = true;
            } else if (!textdetail::IsBreakSpace(p[b]) && !attach[b] &&
                       (textdetail::IsCjkBreakable(p[b - 1]) || textdetail::IsCjkBreakable(p[b]))) {
                ok = !textdetail::IsNoBreakBefore(p[b]) && !textdetail::IsNoBreakAfter(p[b - 1]);
            }
            if (ok) breaks.push_back(b);
        }
        breaks.push_back(n);

        auto trimEnd = [&](size_t begin, size_t end) {
            while (end > begin && textdetail::IsBreakSpace(p[end - 1])) --end;
            return end;
        };
        auto fitsTo = [&](size_t begin, size_t end) {
            // Spaces at the end of a line do not count towards its width, and a range of nothing
            // but spaces fits without being measured.
            const size_t e = trimEnd(begin, end);
            return e == begin || Width(p.substr(begin, e - begin), ctx) <= wrapWidth;
        };
        // Largest k in [0, count) with fits(k), fits being true then false; -1 when fits(0) is false.
        auto lastFitting = [](size_t count, const auto& fits) -> long {
            if (count == 0 || !fits(size_t(0))) return -1;
            size_t lo = 0, hi = count, step = 1;
            // The step doubles until a probe fails, then the gap is halved. With 10 candidates of
            // which index 5 is the last to fit, it probes 0, 1, 3 and 7, then 5 and 6, and returns
            // 5. Short lines in a long paragraph therefore never measure the whole rest.
            while (lo + step < count) {
                if (!fits(lo + step)) {
                    hi = lo + step;
                    break;
                }
                lo += step;
                step *= 2;
            }
            while (hi - lo > 1) {
                const size_t mid = lo + (hi - lo) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            return long(lo);
        };

        std::vector<std::pair<size_t, size_t>> lines;
        size_t start = 0;
        while (start < n) {
            // Spaces left over from a break are skipped at the start of later lines, while the
            // first line keeps its indent.
            if (!lines.empty())
                while (start < n && textdetail::IsBreakSpace(p[start])) ++start;
            if (start >= n) break;
            // How many characters fit at all bounds the break opportunities worth measuring.
            const long fit = lastFitting(n - start, [&](size_t i) { return fitsTo(start, start + 1 + i); });
            const size_t limit = std::min(n, start + 1 + size_t(std::max(fit, 0L)) + 4);
            // Only breaks strictly after start are considered, which guarantees that each line
            // moves forward.
            const size_t first =
                size_t(std::upper_bound(breaks.begin(), breaks.end(), start) - breaks.begin());
            const size_t last =
                size_t(std::upper_bound(breaks.begin(), breaks.end(), limit) - breaks.begin());
            // For "ab cd" in a box that holds four characters, fit is 3 and the limit is 5, so
            // both breaks are tried. The one at 3 fits and the one at 5 does not, which gives the
            // lines "ab" and "cd".
            const long k = lastFitting(last > first ? last - first : 0,
                                       [&](size_t i) { return fitsTo(start, breaks[first + i]); });
            size_t end = 0;
            if (k >= 0) {
                end = breaks[first + size_t(k)];
            } else {
                // One word wider than the box: cut it between characters, never before a mark.
                end = start + 1 + size_t(std::max(fit, 0L));
                while (end < n && attach[end]) ++end;
            }
            lines.emplace_back(start, trimEnd(start, end));
            // Continues from the untrimmed end; the trimmed spaces belong to neither line.
            start = end;
        }
        if (lines.empty()) lines.emplace_back(0, 0);
        return lines;
    }

    Prepared Prepare(std::string_view utf8, const TextStyle& style, bool rasterise) {
        Prepared out;
        std::u32string text = Clean(textdetail::DecodeUtf8(utf8));
        if (text.size() > kMaxCodePoints) {
            if (!loggedTooLong) log("text: a label longer than 4096 characters was cut");
            loggedTooLong = true;
            text.resize(kMaxCodePoints);
        }
        // The result has no lines and zero size, which the callers turn into empty metrics, layout
        // or bitmap.
        if (text.empty() || !fonts.AnyFace()) return out;

        Context& ctx = out.ctx;
        ctx.size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
        ctx.weight = style.weight;
        // Direction and fonts are decided from the whole text, so all paragraphs of a label share
        // them even if one of them is in another script.
        ctx.direction = Paragraph::BaseDirection(text);
        ctx.cjk = textdetail::CjkGroupOf(text);
        ctx.primary = DetectScript(textdetail::EncodeUtf8(text)).font;
        // Keeps the main font in line with the CJK font used for the Han runs of the same text.
        if (IsCjkGroup(ctx.primary)) ctx.primary = ctx.cjk;

        const int wrapWidth = std::max(0, style.wrapWidth);
        size_t begin = 0;
        // The comparison includes the end so that a trailing newline yields a last blank line:
        // "a\n" gives two lines.
        while (begin <= text.size()) {
            size_t end = text.find(U'\n', begin);
            if (end == std::u32string::npos) end = text.size();
            const std::u32string_view para(text.data() + begin, end - begin);
            // An empty paragraph skips wrapping and goes to LayoutLine, which gives it the height
            // of the main font.
            if (wrapWidth > 0 && !para.empty()) {
                for (auto [b, e] : Wrap(para, ctx, wrapWidth))
                    out.lines.push_back(LayoutLine(para.substr(b, e - b), ctx, rasterise));
            } else {
                out.lines.push_back(LayoutLine(para, ctx, rasterise));
            }
            if (end == text.size()) break;
            begin = end + 1;
        }
        for (const Line& line : out.lines) {
            out.width = std::max(out.width, line.width);
            out.height += line.ascent + line.descent;
        }
        return out;
    }

    // Gives the left edge of a line inside the widest one. For a width of 100 and a line of 60 the
    // slack is 40: Center gives 20, Start gives 0 for left-to-right text and 40 for right-to-left,
    // and End the reverse.
    int LineX(const Prepared& p, const Line& line, TextAlign align) const {
        const int slack = p.width - line.width;
        const bool rtl = p.ctx.direction == TextDirection::RightToLeft;
        switch (align) {
            case TextAlign::Center:
                return slack / 2;
            case TextAlign::End:
                return rtl ? 0 : slack;
            case TextAlign::Start:
                break;
        }
        return rtl ? slack : 0;
    }
};

TextShaper::TextShaper(TextShaperOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
TextShaper::~TextShaper() = default;

bool TextShaper::HasFonts() const {
    return impl_->fonts.AnyFace();
}
bool TextShaper::PrepareFontsStep() {
    return impl_->fonts.PrepareStep();
}

// Counts runs sent to the font for measuring or rendering. A size that Measure remembers adds
// nothing.
uint64_t TextShaper::ShapeCount() const {
    return impl_->shapes;
}

TextMetrics TextShaper::Measure(std::string_view utf8, const TextStyle& style) {
    // Alignment moves lines about but does not change the metrics.
    std::string key;
    key.reserve(utf8.size() + 16);
    // The numbers come first, each closed by a colon, and the text last, so colons inside the text
    // cannot make two keys collide.
    key.append(std::to_string(style.pixelSize)).push_back(':');
    key.append(std::to_string(int(style.weight))).push_back(':');
    key.append(std::to_string(style.wrapWidth)).push_back(':');
    key.append(utf8);
    if (auto it = impl_->measured.find(key); it != impl_->measured.end()) return it->second;
    const Impl::Prepared p = impl_->Prepare(utf8, style, false);
    TextMetrics m;
    // Text without any width, such as a lone newline, reports zero for everything, just as Render
    // returns an empty bitmap for it.
    if (p.width > 0 && p.height > 0) {
        m.width = std::min(p.width, kMaxBitmapSide);
        m.height = std::min(p.height, kMaxBitmapSide);
        m.baseline = p.lines.front().ascent;
        m.lines = int(p.lines.size());
    }
    // When full, the whole table is dropped rather than single entries, so the sizes in use are
    // simply measured again.
    if (impl_->measured.size() >= Impl::kMaxMeasured) impl_->measured.clear();
    impl_->measured.emplace(std::move(key), m);
    return m;
}

// Reports lines and runs without pixels. Unlike Measure, it does not cap the size at the bitmap
// limit or remember the result, so each call shapes the text again.
TextLayout TextShaper::Layout(std::string_view utf8, const TextStyle& style) {
    const Impl::Prepared p = impl_->Prepare(utf8, style, false);
    TextLayout out;
    out.direction = p.ctx.direction;
    out.width = p.width;
    out.height = p.height;
    int y = 0;
    for (const Impl::Line& line : p.lines) {
        TextLayout::Line l;
        l.x = impl_->LineX(p, line, style.align);
        l.y = y;
        l.width = line.width;
        l.height = line.ascent + line.descent;
        l.baseline = line.ascent;
        // Run positions count from the line's own left edge; the alignment offset is only in l.x.
        int x = 0;
        for (const Impl::Run& run : line.runs) {
            TextLayout::Run r;
            r.utf8 = run.utf8;
            r.script = run.logical.script;
            r.font = run.logical.group;
            r.level = run.logical.level;
            r.direction = run.logical.level % 2 ? TextDirection::RightToLeft : TextDirection::LeftToRight;
            r.x = x;
            r.width = run.width;
            x += run.width;
            l.runs.push_back(std::move(r));
        }
        y += l.height;
        out.lines.push_back(std::move(l));
    }
    return out;
}

TextBitmap TextShaper::Render(std::string_view utf8, const TextStyle& style) {
    const Impl::Prepared p = impl_->Prepare(utf8, style, true);
    TextBitmap bmp;
    if (p.width <= 0 || p.height <= 0) return bmp;
    bmp.width = std::min(p.width, kMaxBitmapSide);
    bmp.height = std::min(p.height, kMaxBitmapSide);
    bmp.baseline = p.lines.front().ascent;
    bmp.lines = int(p.lines.size());
    bmp.rgba.assign(size_t(bmp.width) * size_t(bmp.height) * 4, 0);
    // Colour is white even where alpha is 0, so glyph edges do not darken when the bitmap is
    // filtered.
    for (size_t i = 0; i < bmp.rgba.size(); i += 4) bmp.rgba[i] = bmp.rgba[i + 1] = bmp.rgba[i + 2] = 255;

    int lineTop = 0;
    for (const Impl::Line& line : p.lines) {
        int x = impl_->LineX(p, line, style.align);
        for (const Impl::Run& run : line.runs) {
            SDL_Surface* s = run.surface.get();
            if (s != nullptr && SDL_LockSurface(s) == 0) {
                // Lines up the baselines: with a line ascent of 15 and a run ascent of 12, the run
                // starts 3 rows down.
                const int top = lineTop + line.ascent - run.ascent;
                for (int sy = 0; sy < s->h; ++sy) {
                    const int y = top + sy;
                    if (y < 0 || y >= bmp.height) continue;
                    // Rows are found through the pitch because a surface may have padding after
                    // each row.
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(s->pixels) + size_t(sy) * size_t(s->pitch));
                    for (int sx = 0; sx < s->w; ++sx) {
                        const int px = x + sx;
                        if (px < 0 || px >= bmp.width) continue;
                        const uint32_t a = row[sx] >> 24;
                        if (a == 0) continue;
                        uint8_t& dst = bmp.rgba[(size_t(y) * size_t(bmp.width) + size_t(px)) * 4 + 3];
                        // Overlapping pixels add up without passing 255: 128 over 128 gives 128 +
                        // (128 * 127 + 127) / 255 = 192.
                        dst = uint8_t(a + (uint32_t(dst) * (255 - a) + 127) / 255);  // "over"
                    }
                }
                SDL_UnlockSurface(s);
            }
            // Advances even when the run has no surface, which leaves a gap of its measured width.
            x += run.width;
        }
        lineTop += line.ascent + line.descent;
    }

    int first = -1, last = -1;
    // Finds the first and last rows with any coverage. One hit settles a row, so the inner loop
    // stops there.
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            if (bmp.rgba[(size_t(y) * size_t(bmp.width) + size_t(x)) * 4 + 3] != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    if (first >= 0) {
        bmp.inkTop = first;
        bmp.inkBottom = last + 1;
    }
    return bmp;
}

// Finds a size at which the text fits maxWidth on unwrapped lines, never above the style's own
// size. If even minSize is too wide, minSize is returned all the same, so the caller may still
// have to clip.
int TextShaper::FitSize(std::string_view utf8, const TextStyle& style, int maxWidth, int minSize) {
    TextStyle s = style;
    s.wrapWidth = 0;
    const int top = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    minSize = std::clamp(minSize, 1, top);
    auto fits = [&](int size) {
        s.pixelSize = size;
        return Measure(utf8, s).width <= maxWidth;
    };
    s.pixelSize = top;
    const int full = Measure(utf8, s).width;
    if (full <= maxWidth) return top;
    if (maxWidth <= 0) return minSize;
    // Width grows about linearly with size: start from the proportional guess, then step to the edge.
    // One above the guess is tried first, so that in the usual case the last size measured is the
    // answer, whose glyphs are then still loaded for drawing.
    const int guess = std::clamp(int(double(top) * double(maxWidth) / double(full)), minSize, top - 1);
    // If size 40 is 400 wide and 210 is allowed, the guess is 21 and 22 is tried first. When it
    // fits, the search climbs until the next size fails; otherwise it steps down from 21.
    if (guess + 1 < top && fits(guess + 1)) {
        int size = guess + 1;
        while (size + 1 < top && fits(size + 1)) ++size;
        return size;
    }
    int size = guess;
    while (size > minSize && !fits(size)) --size;
    return size;
}

int TextShaper::FitSizeWrapped(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight,
                               int minSize) {
    TextStyle s = style;
    // A wrap width of 0 would turn wrapping off, so a box without width is wrapped at 1 instead.
    s.wrapWidth = std::max(1, boxWidth);
    const int top = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    minSize = std::clamp(minSize, 1, top);
    auto fits = [&](int size) {
        s.pixelSize = size;
        const TextMetrics m = Measure(utf8, s);
        // The width is checked as well, because a single character wider than the box is still
        // given a line.
        return m.width <= boxWidth && m.height <= boxHeight;
    };
    if (fits(top)) return top;
    int lo = minSize, hi = top - 1;  // largest fitting size in [lo, hi], minSize if none
    int best = minSize;
    // Halving assumes that if one size fits, the smaller ones do too. From 10 to 39 the first try
    // is 24; if it fits, the search goes on in 25 to 39.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace tg

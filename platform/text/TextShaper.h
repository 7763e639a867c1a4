// Turns UI strings into shaped, rasterised text. Each string is split into runs by script; each run is
// shaped by HarfBuzz (through SDL_ttf) with the Noto font for its script: Arabic and Persian right to left
// and joined, Hindi with its Devanagari conjuncts, Chinese/Japanese/Korean with Noto Sans CJK, Latin,
// Cyrillic and Greek with Noto Sans. Runs are laid out in visual order for the paragraph direction, which
// comes from the first strong character (a small bidi for UI text, not the full Unicode algorithm).
//
// Needs no display: only the font library is initialised. Not thread-safe: use one shaper per thread
// (normally just the main thread). A shaper with no usable font renders empty bitmaps and measures zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/TextBitmap.h"
#include "text/TextLayout.h"
#include "text/TextLog.h"
#include "text/TextMetrics.h"
#include "text/TextStyle.h"

namespace tg {

struct TextShaperOptions {
    LogFn log;  // default: standard error, prefixed "[tacogol] "
    // Empty: the system fonts, found through fontconfig. Otherwise only the fonts in this folder are
    // considered (tests use it to run with a missing font or with no font at all).
    std::string fontDirectory;
};

class TextShaper {
  public:
    explicit TextShaper(TextShaperOptions options = {});
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // False when no font at all could be found or opened.
    bool HasFonts() const;

    TextBitmap Render(std::string_view utf8, const TextStyle& style);
    // Same size as Render, without rasterising.
    TextMetrics Measure(std::string_view utf8, const TextStyle& style);
    // Lines and runs with their positions (what Render draws).
    TextLayout Layout(std::string_view utf8, const TextStyle& style);

    // Largest pixel size <= style.pixelSize (and >= minSize) at which the text, on one line, is at most
    // maxWidth pixels wide. Returns minSize when even that is too wide. style.wrapWidth is ignored.
    int FitSize(std::string_view utf8, const TextStyle& style, int maxWidth, int minSize = 6);
    // Largest pixel size <= style.pixelSize (and >= minSize) at which the text wrapped to boxWidth is at
    // most boxHeight tall and no line overflows boxWidth. Returns minSize when nothing fits.
    int FitSizeWrapped(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight,
                       int minSize = 6);

    // Finds and opens one more of the fonts of every script, so that the first text in a script not
    // shown yet does not wait for it; false once all are open. Meant for idle frames.
    bool PrepareFontsStep();
    // Number of runs shaped so far (each measure or render of a run counts one). Lets caches be tested.
    uint64_t ShapeCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg

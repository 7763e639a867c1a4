/*
 * Finds a font for a (group, weight) pair through fontconfig and hands it out as an index into
 * faces_. Face answers from chosen_ or runs Discover, which asks for the closest match and
 * registers it through AddFace. The file itself is opened only when Open or PrepareStep needs it,
 * and later sizes reuse that one TTF_Font. Faces are only ever appended, so an index stays valid
 * for the library's lifetime. Failures are logged once and remembered, and they show up as -1 or
 * null.
 */
#include "FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace tg::textdetail {

namespace {

struct GroupFont {
    const char* family;
    const char* lang;
    char32_t probe;  // a character every font of this group must have
    const char* what;
};

// A group without a case of its own gets the Latin entry.
GroupFont GroupFontOf(FontGroup g) {
    switch (g) {
        case FontGroup::Latin:
            return {"Noto Sans", "en", U'A', "Latin"};
        case FontGroup::Arabic:
            return {"Noto Sans Arabic", "ar", U'\u0628', "Arabic"};
        case FontGroup::Devanagari:
            return {"Noto Sans Devanagari", "hi", U'\u0915', "Devanagari"};
        case FontGroup::ChineseSimplified:
            return {"Noto Sans CJK SC", "zh-cn", U'\u4E2D', "Chinese"};
        case FontGroup::Japanese:
            return {"Noto Sans CJK JP", "ja", U'\u3042', "Japanese"};
        case FontGroup::Korean:
            return {"Noto Sans CJK KR", "ko", U'\uAC00', "Korean"};
    }
    return {"Noto Sans", "en", U'A', "Latin"};
}

// Returns a copy because the string belongs to the pattern, which Discover destroys soon after. A
// missing value gives an empty string, which for the path means no font.
std::string GetString(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || value == nullptr) return {};
    return reinterpret_cast<const char*>(value);
}

}  // namespace

// A library that fails to start leaves ttfReady_ false or config_ null; Discover checks both and
// answers -1, so construction itself still completes.
FontLibrary::FontLibrary(const std::string& fontDirectory, LogFn log) : log_(std::move(log)) {
    if (TTF_Init() == 0) {
        ttfReady_ = true;
    } else {
        LogOnce("text: font rasteriser could not start; text will not be drawn");
    }
    if (fontDirectory.empty()) {
        config_ = FcInitLoadConfigAndFonts();
    } else {
        // Only the font files of that folder (no system fonts, no cache written anywhere).
        config_ = FcConfigCreate();
        std::vector<std::string> files;
        std::error_code ec;
        // The error_code overloads report an unreadable folder through ec instead of throwing; the
        // loop then ends and the log line below is written.
        std::filesystem::directory_iterator it(fontDirectory, ec);
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::string ext = it->path().extension().string();
            for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") files.push_back(it->path().string());
            if (files.size() >= 256) break;
        }
        if (ec) LogOnce("text: the font folder could not be read");
        // Directory order is unspecified; sorting gives fontconfig the files it collected in a
        // fixed order.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            if (config_ != nullptr)
                FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
    }
    if (config_ == nullptr) LogOnce("text: fontconfig could not start; text will not be drawn");
}

// Fonts must be closed before TTF_Quit shuts the rasteriser down, and TTF_Quit must pair with a
// TTF_Init that succeeded.
FontLibrary::~FontLibrary() {
    for (FaceInfo& f : faces_) {
        if (f.charset != nullptr) FcCharSetDestroy(f.charset);
        if (f.font != nullptr) TTF_CloseFont(f.font);
    }
    if (config_ != nullptr) FcConfigDestroy(config_);
    if (ttfReady_) TTF_Quit();
}

// Repeats are recognised by the whole text, so the same problem with another family still gets its
// own line.
void FontLibrary::LogOnce(const std::string& line) {
    if (logged_.insert(line).second && log_) log_(line);
}

// One lookup is enough: fontconfig offers its closest font whatever the family, so Latin Regular
// fails only when nothing matches at all. This finds a face but does not open it.
bool FontLibrary::AnyFace() {
    return Face(FontGroup::Latin, FontWeight::Regular) >= 0;
}

int FontLibrary::Face(FontGroup group, FontWeight weight) {
    const auto key = std::make_pair(int(group), int(weight));
    auto it = chosen_.find(key);
    // A stored -1 is a hit too, so a failed search is not repeated.
    if (it != chosen_.end()) return it->second;
    // Mark first so that a fallback to the Latin group cannot recurse into this one.
    chosen_[key] = -1;
    const int face = Discover(group, weight);
    chosen_[key] = face;
    return face;
}

int FontLibrary::Discover(FontGroup group, FontWeight weight) {
    if (!ttfReady_ || config_ == nullptr) return -1;
    const GroupFont want = GroupFontOf(group);

    FcPattern* pattern = FcPatternCreate();
    FcCharSet* probe = FcCharSetCreate();
    // Asking for the sample character steers the match towards fonts that really contain the
    // script.
    FcCharSetAddChar(probe, FcChar32(want.probe));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(want.lang));
    FcPatternAddCharSet(pattern, FC_CHARSET, probe);
    FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(probe);

    FaceInfo info;
    bool covers = false;
    if (match != nullptr) {
        info.path = GetString(match, FC_FILE);
        info.family = GetString(match, FC_FAMILY);
        int index = 0;
        // The low 16 bits are the face number inside a collection; the upper bits carry a variable
        // font's named instance.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) info.index = index & 0xFFFF;
        int matchedWeight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        // Bold is synthesised when the match is lighter than demibold: Regular (80) is below 180
        // and gets it, a real Bold (200) does not. A match that reports no weight counts as
        // Regular.
        info.syntheticBold = weight == FontWeight::Bold && matchedWeight < FC_WEIGHT_DEMIBOLD;
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr) {
            // Takes a reference that outlives the match. It is released in AddFace for a
            // duplicate, below when there is no path, or in the destructor.
            info.charset = FcCharSetCopy(charset);
            covers = FcCharSetHasChar(charset, FcChar32(want.probe));
        }
        FcPatternDestroy(match);
    }

    // Without a file the search falls back in steps that always end: Arabic Bold, Latin Bold,
    // Latin Regular, then -1.
    if (info.path.empty()) {
        if (info.charset != nullptr) FcCharSetDestroy(info.charset);
        if (group != FontGroup::Latin) {
            const int latin = Face(FontGroup::Latin, weight);
            LogOnce(std::string("text: no font for ") + want.what +
                    (latin >= 0 ? "; using the Latin font" : ""));
            return latin;
        }
        if (weight == FontWeight::Bold) return Face(FontGroup::Latin, FontWeight::Regular);
        LogOnce("text: no font found; text will not be drawn");
        return -1;
    }
    // A substitute is accepted even if it lacks the sample character; covers only changes the log
    // wording.
    if (strcasecmp(info.family.c_str(), want.family) != 0) {
        LogOnce(std::string("text: font \"") + want.family + "\" not found; using \"" + info.family + "\"" +
                (covers ? "" : std::string(", which lacks ") + want.what));
    }
    return AddFace(std::move(info));
}

// Takes over info.charset. Groups that resolve to the same file share one face, and so its current
// size; syntheticBold is part of the comparison because the style is set on the TTF_Font itself.
int FontLibrary::AddFace(FaceInfo info) {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].path == info.path && faces_[i].index == info.index &&
            faces_[i].syntheticBold == info.syntheticBold) {
            if (info.charset != nullptr) FcCharSetDestroy(info.charset);
            return int(i);
        }
    }
    faces_.push_back(std::move(info));
    return int(faces_.size() - 1);
}

bool FontLibrary::Covers(int face, char32_t cp) const {
    if (face < 0 || size_t(face) >= faces_.size()) return false;
    const FaceInfo& f = faces_[size_t(face)];
    // Once opening has failed the face claims no characters, so a coverage check can move text to
    // another font.
    if (f.openFailed) return false;
    if (f.charset == nullptr) return true;  // unknown coverage: let the font try
    return FcCharSetHasChar(f.charset, FcChar32(cp));
}

std::string FontLibrary::FamilyOf(int face) const {
    if (face < 0 || size_t(face) >= faces_.size()) return {};
    return faces_[size_t(face)].family;
}

TTF_Font* FontLibrary::OpenFile(FaceInfo& info, int pixelSize) {
    if (info.openFailed) return nullptr;
    // SDL_ttf takes points, which equal pixels at its default 72 DPI.
    TTF_Font* font = TTF_OpenFontIndex(info.path.c_str(), pixelSize, info.index);
    if (font == nullptr) {
        // Sticky: later calls return null without touching the file again.
        info.openFailed = true;
        LogOnce("text: font \"" + info.family + "\" could not be opened");
        return nullptr;
    }
    if (info.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontKerning(font, 1);
    // Light hinting snaps to the pixel grid vertically only, as desktops do by default: shapes stay
    // true at every size, and glyphs load several times faster than with full hinting.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

bool FontLibrary::PrepareStep() {
    // Relies on Korean being the last FontGroup, with values running from 0. The counter splits
    // into group and weight: 5 gives group 5 / 2 = 2 and weight 5 % 2 = 1, Bold.
    constexpr int kGroups = int(FontGroup::Korean) + 1, kWeights = 2;
    if (prepared_ >= kGroups * kWeights) return false;
    const auto group = FontGroup(prepared_ / kWeights);
    const auto weight = FontWeight(prepared_ % kWeights);
    // Advanced before the work, so a pair without a usable font is not tried again.
    ++prepared_;
    const int face = Face(group, weight);
    // A face already open keeps its size. The 32 is only a starting size, since Open resizes on
    // demand.
    if (face >= 0 && faces_[size_t(face)].font == nullptr) Open(face, 32);
    return prepared_ < kGroups * kWeights;
}

// Sizes 16, 16, 24 cost one open and one resize. The library keeps ownership of the returned font,
// so callers must not close it.
TTF_Font* FontLibrary::Open(int face, int pixelSize) {
    if (face < 0 || size_t(face) >= faces_.size()) return nullptr;
    FaceInfo& info = faces_[size_t(face)];
    if (info.font == nullptr) {
        info.font = OpenFile(info, pixelSize);
        info.size = pixelSize;
    } else if (info.size != pixelSize) {
        if (TTF_SetFontSize(info.font, pixelSize) != 0) {
            LogOnce("text: font \"" + info.family + "\" could not be resized");
            // info.size keeps its old value here, so the next call for this size tries the resize
            // again.
            return nullptr;
        }
        info.size = pixelSize;
    }
    return info.font;
}

}  // namespace tg::textdetail

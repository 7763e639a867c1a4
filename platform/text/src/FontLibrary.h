// The fonts the shaper draws with: found through fontconfig by family, language and a sample character of
// each script, opened with SDL_ttf per pixel size. Discovery is done once per (group, weight); opened fonts
// are kept in a small least-recently-used set. A group whose font is missing logs one line and uses the
// closest font fontconfig offers (or the Latin one); with no font at all nothing is drawn.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/Script.h"
#include "text/TextLog.h"
#include "text/TextStyle.h"

// The libraries' own opaque types, declared so that this header does not pull their headers in.
typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;
typedef struct _FcCharSet FcCharSet;

namespace tg::textdetail {

class FontLibrary {
  public:
    FontLibrary(const std::string& fontDirectory, LogFn log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Index of the face used for this group and weight, or -1 when there is none at all.
    int Face(FontGroup group, FontWeight weight);
    // Does the face have a glyph for the code point? False for -1.
    bool Covers(int face, char32_t cp) const;
    bool AnyFace();

    // The face opened at a pixel size; null if it cannot be opened. Valid until the next Open call.
    TTF_Font* Open(int face, int pixelSize);

    std::string FamilyOf(int face) const;

  private:
    struct FaceInfo {
        std::string path;
        int index = 0;
        std::string family;
        bool syntheticBold = false;
        FcCharSet* charset = nullptr;
        bool openFailed = false;
    };
    struct OpenFont {
        int face;
        int size;
        TTF_Font* font;
    };

    int Discover(FontGroup group, FontWeight weight);
    int AddFace(FaceInfo info);
    void LogOnce(const std::string& line);

    LogFn log_;
    std::set<std::string> logged_;
    bool ttfReady_ = false;
    FcConfig* config_ = nullptr;
    std::vector<FaceInfo> faces_;
    std::map<std::pair<int, int>, int> chosen_;  // (group, weight) -> face or -1
    std::list<OpenFont> open_;                   // front = most recently used
    static constexpr size_t kMaxOpenFonts = 24;
};

}  // namespace tg::textdetail

// The fonts the shaper draws with: found through fontconfig by family, language and a sample character of
// each script, opened with SDL_ttf. Discovery is done once per (group, weight). Each face is opened once
// and resized in place for every pixel size asked for: opening costs far more than resizing (some
// milliseconds for a CJK collection, where fitting a label tries several sizes), and a resized font
// measures and draws exactly as one opened at that size. A group whose font is missing logs one line and uses
// the closest font fontconfig offers (or the Latin one); with no font at all nothing is drawn.
#pragma once

#include <cstdint>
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

    // The face at a pixel size; null if it cannot be opened. Valid until the next Open call for the
    // same face (which may resize it).
    TTF_Font* Open(int face, int pixelSize);

    std::string FamilyOf(int face) const;

    // Finds and opens the face of the next (group, weight) not prepared yet; false when none is left.
    bool PrepareStep();

  private:
    struct FaceInfo {
        std::string path;
        int index = 0;
        std::string family;
        bool syntheticBold = false;
        FcCharSet* charset = nullptr;
        bool openFailed = false;
        TTF_Font* font = nullptr;  // opened on first use, at `size`
        int size = 0;
    };

    int Discover(FontGroup group, FontWeight weight);
    int AddFace(FaceInfo info);
    TTF_Font* OpenFile(FaceInfo& info, int pixelSize);
    void LogOnce(const std::string& line);

    LogFn log_;
    std::set<std::string> logged_;
    bool ttfReady_ = false;
    FcConfig* config_ = nullptr;
    std::vector<FaceInfo> faces_;
    std::map<std::pair<int, int>, int> chosen_;  // (group, weight) -> face or -1
    int prepared_ = 0;                           // (group, weight) pairs PrepareStep has done
};

}  // namespace tg::textdetail

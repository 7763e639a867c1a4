// The interface pictures, drawn by code on first use (top row first, straight alpha, sRGB):
//   flag_<lang>     96 x 64 flags for the languages: es en pt fr de it ru tr ar fa hi id pl zh ja ko nl
//   icon_<name>     128 x 128 white glyphs on transparent, tinted by the painter's colour:
//                   settings back close sound sound_off music play pause home star trophy lock check
//                   coin user globe info plus minus refresh share cart gift ad ball chat flag
//   ball_football, ball_striped, ball_solid   128 x 128 balls in colour (striped and solid in white,
//                   for tinting)
//   logo            256 x 256 the game's emblem (a shield with a football), in colour
//   shadow          64 x 64 a soft round shadow
// Material texture names (ProceduralTextures.h) may be used as pictures too. The game adds pictures of
// its own (the stadiums' thumbnails, painted from the stadiums) with Add, before the renderer starts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/PixelImage.h"

namespace tg {

class Pictures {
  public:
    // Fills `out` with the picture called `name`; false for an unknown name.
    static bool Make(std::string_view name, PixelImage& out);
    // The emblem drawn at `size` x `size` pixels (the shapes are resolution independent), for the
    // desktop icons in every size.
    static void MakeLogo(int size, PixelImage& out);
    static const std::vector<std::string>& Names();
    // A picture drawn by `draw` under `name` (a second Add of the same name replaces the first).
    static void Add(std::string name, std::function<void(PixelImage&)> draw);

  private:
    static std::vector<std::string>& NamesList();
    static std::vector<std::pair<std::string, std::function<void(PixelImage&)>>>& Added();
};

}  // namespace tg

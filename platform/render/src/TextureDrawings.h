// The pixels of the renderer's textures, drawn by code on the CPU: the materials' procedural textures
// and the interface pictures (Pictures.h), each with its smaller levels, ready to upload. Each is drawn
// when first asked for, or earlier on worker threads. Needs no GL context, so a program can start drawing
// what its first frame shows while its window is still opening.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "render/PixelImage.h"
#include "render/ProceduralTextures.h"
#include "runtime/Prefetcher.h"

namespace tg {

class TextureDrawings {
  public:
    // An image with its smaller levels.
    struct Drawn {
        TextureDesc desc;
        std::vector<PixelImage> levels;  // below desc.image
        bool ok = false;
    };

    TextureDrawings();

    // Starts drawing, on worker threads, every texture and picture not made yet.
    void PrepareAhead();
    // Starts drawing these pictures at once, spread over a few worker threads.
    void PreparePictures(std::span<const std::string> names);

    Prefetcher<Drawn>& materials() { return materials_; }
    Prefetcher<Drawn>& pictures() { return pictures_; }

  private:
    static Drawn DrawMaterial(std::string_view name);
    static Drawn DrawPicture(std::string_view name);

    Prefetcher<Drawn> materials_;
    Prefetcher<Drawn> pictures_;
};

}  // namespace tg

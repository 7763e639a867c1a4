/*
 * Supplies two prefetchers with their name lists and drawing functions, one for materials and one
 * for pictures. Each drawing function makes the full image first, then derives the smaller levels
 * from it.
 */
#include "src/TextureDrawings.h"

#include <algorithm>
#include <thread>

#include "render/Pictures.h"
#include "src/MipChain.h"

namespace tg {

namespace {

// The views borrow their characters from the strings in Pictures::Names(), which must outlive
// them.
std::vector<std::string_view> PictureNames() {
    std::vector<std::string_view> names;
    for (const std::string& n : Pictures::Names()) names.push_back(n);
    return names;
}

// Workers for the pictures of a first frame: a few, so the big ones do not queue behind each other,
// and never more than the machine has cores.
constexpr size_t kMaxPictureWorkers = 4;

}  // namespace

TextureDrawings::TextureDrawings()
    : materials_(ProceduralTextures::Names(), &TextureDrawings::DrawMaterial),
      pictures_(PictureNames(), &TextureDrawings::DrawPicture) {}

TextureDrawings::Drawn TextureDrawings::DrawMaterial(std::string_view name) {
    Drawn d;
    d.ok = ProceduralTextures::Make(name, d.desc);
    // Alpha weighs the colours only for cutouts; in other materials it may not mean coverage.
    if (d.ok) d.levels = MipChain::Below(d.desc.image, true, d.desc.blend == TextureBlend::Cutout);
    return d;
}

TextureDrawings::Drawn TextureDrawings::DrawPicture(std::string_view name) {
    Drawn d;
    d.ok = Pictures::Make(name, d.desc.image);
    d.desc.repeat = false;
    // Unlike materials, pictures are averaged as stored, without going through linear light.
    if (d.ok) d.levels = MipChain::Below(d.desc.image, false, true);
    return d;
}

void TextureDrawings::PrepareAhead() {
    pictures_.StartAhead();
    materials_.StartAhead();
}

void TextureDrawings::PreparePictures(std::span<const std::string> names) {
    const size_t cores = std::max<size_t>(std::thread::hardware_concurrency(), 1);
    // Ten names on eight cores give four workers with 3, 3, 2 and 2 names. An empty list gives
    // none, and the loop with the modulo never runs.
    const size_t workers = std::min({kMaxPictureWorkers, cores, names.size()});
    std::vector<std::vector<std::string>> shares(workers);
    for (size_t i = 0; i < names.size(); ++i) shares[i % workers].push_back(names[i]);
    for (std::vector<std::string>& share : shares) pictures_.Start(std::move(share));
}

}  // namespace tg

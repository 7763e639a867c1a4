// The code-drawn textures and interface pictures: every listed name is made at its size, unknown names
// are refused, and the pictures that carry meaning (ball band, football panels, net holes) have it.
#include <gtest/gtest.h>

#include <string>

#include "render/Pictures.h"
#include "render/ProceduralTextures.h"

namespace tg {
namespace {

// Makes textures and pictures by name and reads their pixels directly. Both sources work alike:
// Names() lists what exists, and Make() fills the caller's object and returns whether it knew the
// name, so that result is checked along with the pixels. Textures also carry a blend mode, which
// BlendOf() has to report identically from the name alone. A small helper samples alpha at texture
// coordinates, because in some textures the pattern itself is held in alpha.
TEST(ProceduralTextures, EveryNameIsMadeAndDeclaresItsBlend) {
    for (std::string_view name : ProceduralTextures::Names()) {
        SCOPED_TRACE(std::string(name));
        TextureDesc d;
        ASSERT_TRUE(ProceduralTextures::Make(name, d));
        ASSERT_FALSE(d.image.empty());
        EXPECT_EQ(d.image.rgba.size(), size_t(d.image.width) * size_t(d.image.height) * 4);
        EXPECT_EQ(ProceduralTextures::BlendOf(name), d.blend);
    }
    TextureDesc d;
    EXPECT_FALSE(ProceduralTextures::Make("no-such-texture", d));
    EXPECT_FALSE(ProceduralTextures::Make("", d));
    // An unknown name still yields a blend mode, even though Make() refuses it.
    EXPECT_EQ(ProceduralTextures::BlendOf("no-such-texture"), TextureBlend::Multiply);
}

float AlphaAt(const PixelImage& img, float u, float v) {
    // Coordinates run from 0 to 1 and must not be negative. At exactly 1 the product equals the
    // width, one past the last column, so it is clamped: 256 becomes 255 in an image 256 wide.
    const int x = std::min(int(u * float(img.width)), img.width - 1),
              y = std::min(int(v * float(img.height)), img.height - 1);
    return img.At(x, y)[3] / 255.f;
}

TEST(ProceduralTextures, StripedBallHasAColouredBandAndWhiteCaps) {
    TextureDesc d;
    ASSERT_TRUE(ProceduralTextures::Make("striped", d));
    // Several places around the ball, because the band and the caps must not depend on u. Alpha
    // tells how much of the ball's colour shows.
    for (float u : {0.f, 0.3f, 0.77f}) {
        EXPECT_GT(AlphaAt(d.image, u, 0.5f), 0.99f) << "the equator takes the ball's colour";
        EXPECT_LT(AlphaAt(d.image, u, 0.05f), 0.01f) << "the bottom cap stays white";
        EXPECT_LT(AlphaAt(d.image, u, 0.95f), 0.01f) << "the top cap stays white";
    }
}

TEST(ProceduralTextures, FootballIsMostlyWhiteWithBlackPatches) {
    TextureDesc d;
    ASSERT_TRUE(ProceduralTextures::Make("football", d));
    size_t dark = 0, light = 0;
    for (size_t i = 0; i < d.image.rgba.size(); i += 4) {
        // The three channels are summed, so the limits are three times a level: an average below
        // 60 is dark, above 200 light, and anything between counts as neither.
        const int lum = d.image.rgba[i] + d.image.rgba[i + 1] + d.image.rgba[i + 2];
        if (lum < 3 * 60) ++dark;
        if (lum > 3 * 200) ++light;
    }
    const double n = double(d.image.rgba.size() / 4);
    // 12 pentagons cover about a seventh of a truncated icosahedron's surface (more on the texture,
    // which stretches near the poles).
    EXPECT_GT(dark / n, 0.08);
    EXPECT_LT(dark / n, 0.35);
    EXPECT_GT(light / n, 0.5);
}

TEST(ProceduralTextures, NetHasHoles) {
    TextureDesc d;
    ASSERT_TRUE(ProceduralTextures::Make("net", d));
    // The middle of the image is a hole, while the left edge at the same height is thread.
    EXPECT_LT(AlphaAt(d.image, 0.5f, 0.5f), 0.01f);
    EXPECT_GT(AlphaAt(d.image, 0.01f, 0.5f), 0.99f);
}

TEST(Pictures, EveryNameIsMadeAndUnknownOnesAreRefused) {
    for (const std::string& name : Pictures::Names()) {
        SCOPED_TRACE(name);
        PixelImage img;
        ASSERT_TRUE(Pictures::Make(name, img));
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4);
        size_t visible = 0;
        // Starting at 3 in steps of 4 visits just the alpha bytes, and each pixel that is not
        // fully transparent adds one.
        for (size_t i = 3; i < img.rgba.size(); i += 4) visible += img.rgba[i] > 0;
        EXPECT_GT(visible, 0u) << "an empty picture";
    }
    PixelImage img;
    // Bare prefixes, known prefixes with unknown endings and near misses such as logo2 are
    // included, so matching only the start of a name would fail here.
    for (const char* bad :
         {"", "icon_", "icon_nonsense", "flag_xx", "stadium_9", "stadium_", "stadium_10", "logo2"})
        EXPECT_FALSE(Pictures::Make(bad, img)) << bad;
}

TEST(Pictures, FlagsCoverTheGamesLanguages) {
    for (const char* lang :
         {"es", "en", "pt", "ja", "zh", "fr", "it", "de", "ru", "ar", "hi", "ko", "nl", "pl", "tr", "fa"}) {
        PixelImage img;
        EXPECT_TRUE(Pictures::Make(std::string("flag_") + lang, img)) << lang;
        // Flags are opaque rectangles (the painter rounds their corners).
        EXPECT_EQ(img.At(0, 0)[3], 255) << lang;
        EXPECT_EQ(img.At(img.width - 1, img.height - 1)[3], 255) << lang;
    }
}

}  // namespace
}  // namespace tg

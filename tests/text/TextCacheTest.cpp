/*
 * Checks the cache that keeps drawn text from frame to frame, from lookup through eviction to the
 * texture upload. The shaper's ShapeCount is the witness: if it stands still across a call, the
 * answer came from the cache. The shaper is shared, so the tests compare counts taken before and
 * after a call and do not rely on absolute values. They also play the renderer's part, writing
 * texture ids into the slots of entries and watching which ids come back through the evict
 * callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "text/TextCache.h"
#include "text/TextShaper.h"

namespace tg {
namespace {

class TextCacheTest : public ::testing::Test {
  protected:
    TextShaper& shaper = test::SystemShaper();
    std::vector<TextureSlot> evicted;

    // The callback holds this, so a tracked cache must not outlive the fixture; the caches here
    // are locals of the test bodies.
    void Track(TextCache& cache) {
        cache.SetEvictCallback([this](const TextureSlot& slot) { evicted.push_back(slot); });
    }
};

TEST_F(TextCacheTest, HitDoesNotShapeAgain) {
    TextCache cache(shaper);
    const TextStyle style{24};
    const uint64_t before = shaper.ShapeCount();
    const CachedText& first = cache.Get("Jugar", style);
    const uint64_t afterFirst = shaper.ShapeCount();
    // Only growth is required, which leaves open how many shapings one miss takes.
    EXPECT_GT(afterFirst, before);
    EXPECT_FALSE(first.bitmap.empty());
    for (int frame = 0; frame < 10; ++frame) cache.Get("Jugar", style);
    EXPECT_EQ(shaper.ShapeCount(), afterFirst);
    EXPECT_EQ(cache.stats().hits, 10u);
    EXPECT_EQ(cache.stats().misses, 1u);
}

TEST_F(TextCacheTest, EveryKeyFieldMakesADistinctEntry) {
    TextCache cache(shaper);
    const TextStyle base{24};
    // Each copy differs from base in one field, so a key that left that field out would merge two
    // entries. With base and the text that has a trailing space this makes six entries.
    TextStyle bigger = base, bold = base, wrapped = base, centred = base;
    bigger.pixelSize = 25;
    bold.weight = FontWeight::Bold;
    wrapped.wrapWidth = 50;
    centred.align = TextAlign::Center;
    for (const TextStyle& s : {base, bigger, bold, wrapped, centred}) cache.Get("Ajustes", s);
    cache.Get("Ajustes ", base);
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_EQ(cache.stats().misses, 6u);
}

TEST_F(TextCacheTest, MeasureThenGetShapesOnceEach) {
    TextCache cache(shaper);
    const TextStyle style{24};
    const uint64_t start = shaper.ShapeCount();
    const TextMetrics m = cache.Measure("Salir", style);
    const uint64_t afterMeasure = shaper.ShapeCount();
    EXPECT_GT(afterMeasure, start);
    EXPECT_EQ(cache.Measure("Salir", style).width, m.width);
    EXPECT_EQ(shaper.ShapeCount(), afterMeasure);
    const CachedText& e = cache.Get("Salir", style);
    EXPECT_EQ(e.bitmap.width, m.width);
    EXPECT_EQ(e.bitmap.height, m.height);
    // Get may shape again after Measure, since a bitmap is needed now. The count is therefore
    // taken afresh here, and from this point neither call may shape.
    const uint64_t afterGet = shaper.ShapeCount();
    cache.Get("Salir", style);
    cache.Measure("Salir", style);
    EXPECT_EQ(shaper.ShapeCount(), afterGet);
}

TEST_F(TextCacheTest, EvictsLeastRecentlyUsedByCount) {
    TextCache cache(shaper, 3);
    Track(cache);
    const TextStyle style{16};
    // The ids stand for uploaded textures and tell which entry was evicted.
    cache.Get("a", style).slot.texture = 1;
    cache.Get("b", style).slot.texture = 2;
    cache.Get("c", style).slot.texture = 3;
    // The order from oldest to newest goes from a, b, c to b, c, a, so adding d to the full cache
    // drops b, whose texture is 2.
    cache.Get("a", style);  // a is now the most recent; b is the oldest
    cache.Get("d", style);
    EXPECT_EQ(cache.size(), 3u);
    ASSERT_EQ(evicted.size(), 1u);
    EXPECT_EQ(evicted[0].texture, 2u);
    const uint64_t shapes = shaper.ShapeCount();
    cache.Get("a", style);
    cache.Get("c", style);
    EXPECT_EQ(shaper.ShapeCount(), shapes);  // still cached
    // This has to come last, because bringing b back evicts another entry.
    cache.Get("b", style);
    EXPECT_GT(shaper.ShapeCount(), shapes);  // was evicted
}

TEST_F(TextCacheTest, EvictsByBytes) {
    const TextStyle style{32};
    // Measured on the shaper directly, so the cache starts empty. The three texts differ by an
    // accent or a letter and are nearly equal in size: a budget of two and a half bitmaps holds
    // two of them but not a third, while the limit of 100 entries stays out of play.
    const size_t one = shaper.Render("Partida rápida", style).ByteSize();
    TextCache cache(shaper, 100, one * 2 + one / 2);
    cache.Get("Partida rápida", style);
    cache.Get("Partida rapida", style);
    EXPECT_EQ(cache.size(), 2u);
    cache.Get("Partida rapide", style);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.bytes(), one * 2 + one / 2);
    EXPECT_EQ(cache.stats().evictions, 1u);
}

TEST_F(TextCacheTest, OversizedEntryStaysUntilReplaced) {
    // The entry just asked for is kept even when it alone exceeds the budget, as the caller holds
    // a reference to it. The next text pushes it out, so the size stays at 1.
    TextCache cache(shaper, 10, 1);  // every bitmap is over budget
    const CachedText& e = cache.Get("Grande", TextStyle{40});
    EXPECT_FALSE(e.bitmap.empty());
    EXPECT_EQ(cache.size(), 1u);
    cache.Get("Otra", TextStyle{40});
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextCacheTest, GenerationTellsTheRendererWhenToUpload) {
    // With room for one entry, any other text forces an eviction.
    TextCache cache(shaper, 1);
    Track(cache);
    const TextStyle style{20};
    CachedText& e = cache.Get("Marcador", style);
    EXPECT_NE(e.generation, 0u);
    EXPECT_TRUE(e.NeedsUpload());
    // An upload is recorded by storing the entry's generation next to the texture id; NeedsUpload
    // is false once they match.
    e.slot = TextureSlot{42, e.generation};
    EXPECT_FALSE(cache.Get("Marcador", style).NeedsUpload());
    // Copied out now, because the next Get evicts the entry that e refers to.
    const uint32_t oldGeneration = e.generation;

    cache.Get("Otro", style);  // evicts Marcador: its texture must be released
    ASSERT_EQ(evicted.size(), 1u);
    EXPECT_EQ(evicted[0].texture, 42u);
    const CachedText& again = cache.Get("Marcador", style);
    EXPECT_TRUE(again.NeedsUpload());
    // A new generation keeps a slot recorded for the old bitmap from passing as current.
    EXPECT_NE(again.generation, oldGeneration);
}

TEST_F(TextCacheTest, ClearReleasesTexturesAndForgetKeepsBitmaps) {
    TextCache cache(shaper);
    Track(cache);
    cache.Get("Uno", TextStyle{20}).slot.texture = 7;
    cache.Get("Dos", TextStyle{20}).slot.texture = 8;
    cache.Get("Tres", TextStyle{20});  // never uploaded: no callback for it

    // Forgetting drops the ids without calling back, as when the textures are already gone, and
    // keeps the bitmaps, so a new upload needs no shaping.
    cache.ForgetTextures();
    EXPECT_TRUE(evicted.empty());
    const uint64_t shapes = shaper.ShapeCount();
    EXPECT_TRUE(cache.Get("Uno", TextStyle{20}).NeedsUpload());
    EXPECT_EQ(shaper.ShapeCount(), shapes);

    cache.Get("Uno", TextStyle{20}).slot.texture = 9;
    cache.Clear();
    // Only Uno was given a texture again. Dos lost its id in ForgetTextures and Tres had none, so
    // a single callback is due.
    ASSERT_EQ(evicted.size(), 1u);
    EXPECT_EQ(evicted[0].texture, 9u);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextCacheTest, EmptyTextIsCachedToo) {
    TextCache cache(shaper);
    EXPECT_TRUE(cache.Get("", TextStyle{20}).bitmap.empty());
    // An empty bitmap must still count as a hit, or a blank label would be shaped on every frame.
    const uint64_t shapes = shaper.ShapeCount();
    EXPECT_TRUE(cache.Get("", TextStyle{20}).bitmap.empty());
    EXPECT_FALSE(cache.Get("", TextStyle{20}).NeedsUpload());  // nothing to upload for a blank label
    EXPECT_EQ(shaper.ShapeCount(), shapes);
}

}  // namespace
}  // namespace tg

// Keeps the bitmaps of recently drawn labels so a label is shaped once, not every frame. Keyed by
// (text, style) — style holds the size, weight, wrap width and alignment. Bounded by entry count and by
// bitmap bytes; the least recently used entry goes first.
//
// Each entry has a slot the renderer owns: it stores its GPU texture id there along with the generation
// of the bitmap it uploaded. When the entry's bitmap is produced again the generation changes, so
// `NeedsUpload()` says when to re-upload. When an entry is evicted or cleared, the eviction callback
// receives the slot so the renderer can delete the texture. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/TextBitmap.h"
#include "text/TextMetrics.h"
#include "text/TextStyle.h"

namespace tg {

class TextShaper;

struct TextureSlot {
    uint32_t texture = 0;             // renderer's id (a GL texture name); 0 = none
    uint32_t uploadedGeneration = 0;  // generation of the bitmap that texture holds
};

struct CachedText {
    TextMetrics metrics;
    TextBitmap bitmap;  // empty until the entry is first drawn (Measure does not rasterise)
    bool rendered = false;
    uint32_t generation = 0;  // changes each time `bitmap` is produced; never 0 once rendered
    TextureSlot slot;

    // True when the renderer should (re)create its texture. Never for an empty bitmap (blank label).
    bool NeedsUpload() const {
        return rendered && !bitmap.empty() && (slot.texture == 0 || slot.uploadedGeneration != generation);
    }
};

class TextCache {
  public:
    struct Stats {
        uint64_t hits = 0;
        uint64_t misses = 0;
        uint64_t evictions = 0;
    };
    using EvictFn = std::function<void(const TextureSlot&)>;

    // The shaper must outlive the cache.
    explicit TextCache(TextShaper& shaper, size_t maxEntries = 512, size_t maxBytes = 32u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's entry with its bitmap. The reference stays valid until the next Get/Measure/Clear.
    CachedText& Get(std::string_view utf8, const TextStyle& style);
    // Size only; shares the entry with Get, so measuring then drawing shapes once for the measure and
    // once for the pixels, and later frames shape nothing.
    TextMetrics Measure(std::string_view utf8, const TextStyle& style);

    // Called with the slot of every entry that leaves the cache (eviction or Clear).
    void SetEvictCallback(EvictFn fn) { onEvict_ = std::move(fn); }
    // Drop everything (language change). Calls the eviction callback for each entry.
    void Clear();
    // The GPU context was lost: forget every texture id without calling back; bitmaps stay.
    void ForgetTextures();

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    const Stats& stats() const { return stats_; }

  private:
    struct Key {
        std::string text;
        TextStyle style;
    };
    struct KeyView {
        std::string_view text;
        TextStyle style;
    };
    struct KeyHash {
        size_t operator()(const KeyView& k) const;
    };
    struct KeyEq {
        bool operator()(const KeyView& a, const KeyView& b) const {
            return a.text == b.text && a.style == b.style;
        }
    };
    struct Node {
        Key key;
        CachedText value;
    };
    using List = std::list<Node>;

    Node& Find(std::string_view utf8, const TextStyle& style);
    void Trim(const Node* keep);
    void Evict(List::iterator it);

    TextShaper& shaper_;
    size_t maxEntries_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    uint32_t nextGeneration_ = 1;
    List entries_;  // front = most recently used
    // Keys view the strings held by the list nodes (list nodes never move).
    std::unordered_map<KeyView, List::iterator, KeyHash, KeyEq> index_;
    Stats stats_;
    EvictFn onEvict_;
};

}  // namespace tg

/*
 * Looks up labels in a hash index that points into a recency-ordered list, and fills entries
 * lazily from the shaper. Get and Measure both go through Find, which moves or inserts the entry
 * at the front, and then trim from the back. The index keys view strings owned by the list nodes,
 * so an index entry has to go before its node does.
 */
#include "text/TextCache.h"

#include <functional>

#include "text/TextShaper.h"

namespace tg {

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(size_t(k.style.pixelSize));
    mix(size_t(k.style.weight));
    mix(size_t(k.style.wrapWidth));
    mix(size_t(k.style.align));
    return h;
}

TextCache::TextCache(TextShaper& shaper, size_t maxEntries, size_t maxBytes)
    : shaper_(shaper), maxEntries_(maxEntries == 0 ? 1 : maxEntries), maxBytes_(maxBytes) {}

TextCache::~TextCache() {
    Clear();
}

TextCache::Node& TextCache::Find(std::string_view utf8, const TextStyle& style) {
    auto found = index_.find(KeyView{utf8, style});
    if (found != index_.end()) {
        ++stats_.hits;
        entries_.splice(entries_.begin(), entries_, found->second);
        return entries_.front();
    }
    ++stats_.misses;
    entries_.push_front(Node{Key{std::string(utf8), style}, CachedText{}});
    Node& node = entries_.front();
    // The key must view the node's own string, not the caller's text, which may be gone after this
    // call.
    index_.emplace(KeyView{node.key.text, node.key.style}, entries_.begin());
    return node;
}

CachedText& TextCache::Get(std::string_view utf8, const TextStyle& style) {
    Node& node = Find(utf8, style);
    // Also true for an entry that so far has only been measured, so a cache hit can still render
    // here.
    if (!node.value.rendered) {
        node.value.bitmap = shaper_.Render(utf8, style);
        node.value.metrics = TextMetrics{node.value.bitmap.width, node.value.bitmap.height,
                                         node.value.bitmap.baseline, node.value.bitmap.lines};
        node.value.rendered = true;
        node.value.generation = nextGeneration_++;
        // On wrap-around 0 is skipped, since a fresh slot uses it for its uploaded generation.
        if (nextGeneration_ == 0) nextGeneration_ = 1;
        bytes_ += node.value.bitmap.ByteSize();
        Trim(&node);
    }
    return node.value;
}

TextMetrics TextCache::Measure(std::string_view utf8, const TextStyle& style) {
    const size_t before = stats_.misses;
    Node& node = Find(utf8, style);
    // Only an entry created by this call needs measuring; an older one already got its metrics
    // from Measure or Get.
    if (stats_.misses != before && !node.value.rendered) {
        node.value.metrics = shaper_.Measure(utf8, style);
        Trim(&node);
    }
    return node.value.metrics;
}

void TextCache::Trim(const Node* keep) {
    while (!entries_.empty() && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        auto victim = std::prev(entries_.end());
        // The kept entry sits at the front, so it is the victim only when nothing else is left.
        if (&*victim == keep) break;  // the newest entry stays even if it alone is over budget
        Evict(victim);
    }
}

void TextCache::Evict(List::iterator it) {
    ++stats_.evictions;
    bytes_ -= it->value.bitmap.ByteSize();
    if (onEvict_ && it->value.slot.texture != 0) onEvict_(it->value.slot);
    index_.erase(KeyView{it->key.text, it->key.style});
    entries_.erase(it);
}

void TextCache::Clear() {
    // Clearing reports textures but does not count as evictions in the stats.
    for (Node& node : entries_) {
        if (onEvict_ && node.value.slot.texture != 0) onEvict_(node.value.slot);
    }
    index_.clear();
    entries_.clear();
    bytes_ = 0;
}

void TextCache::ForgetTextures() {
    for (Node& node : entries_) node.value.slot = TextureSlot{};
}

}  // namespace tg

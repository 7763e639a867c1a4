/*
 * Merges the components of one object into a single JSON entry: WidgetEntry finds or creates it
 * and settles its kind by rank, and the Put helpers add rounded values.
 */
#include "src/WidgetDump.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tg::ui {

namespace {
int RankOf(const std::string& kind) {
    static const char* const kRanked[] = {"rect", "canvas", "image", "text"};  // everything else: 4
    static const int kRanks[] = {0, 1, 2, 3};
    for (size_t i = 0; i < std::size(kRanked); ++i)
        if (kind == kRanked[i]) return kRanks[i];
    return 4;
}
}  // namespace

nlohmann::json& WidgetEntry(nlohmann::json& entry, const char* kind, int rank) {
    nlohmann::json& w = entry["widget"];
    // Any other type of value under the key is replaced, losing what it held.
    if (!w.is_object()) w = nlohmann::json::object();
    // On a tie the first kind stays: over a stored "image" (2), rank 2 changes nothing and rank 3
    // replaces it.
    if (!w.contains("kind") || !w["kind"].is_string() || RankOf(w["kind"].get<std::string>()) < rank)
        w["kind"] = kind;
    return w;
}

double Round2(float v) {
    // JSON has no number for NaN or infinity, so they are written as 0.
    if (!std::isfinite(v)) return 0.0;
    return std::round(double(v) * 100.0) / 100.0;
}

void PutRect(nlohmann::json& widget, const char* key, const UiRect& r) {
    widget[key] = {{"x", Round2(r.x)}, {"y", Round2(r.y)}, {"w", Round2(r.width)}, {"h", Round2(r.height)}};
}

void PutColor(nlohmann::json& widget, const char* key, const Color& c) {
    widget[key] = {Round2(c.r), Round2(c.g), Round2(c.b), Round2(c.a)};
}

void PutVec2(nlohmann::json& widget, const char* key, Vec2 v) {
    widget[key] = {Round2(v.x), Round2(v.y)};
}

void PutIfAbsent(nlohmann::json& widget, const char* key, bool value) {
    if (!widget.contains(key)) widget[key] = value;
}

}  // namespace tg::ui

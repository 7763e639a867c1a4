// Helpers for the widgets' state-dump entries (private to the module). Every interface component of an
// object merges into one object entry["widget"].
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "runtime/Math.h"
#include "ui/UiRect.h"

namespace tg::ui {

// entry["widget"], created when missing; sets its kind when `rank` beats the kind already there.
nlohmann::json& WidgetEntry(nlohmann::json& entry, const char* kind, int rank);
// Numbers rounded to a hundredth so dumps stay readable and stable.
double Round2(float v);
void PutRect(nlohmann::json& widget, const char* key, const UiRect& rect);
void PutColor(nlohmann::json& widget, const char* key, const Color& color);
void PutVec2(nlohmann::json& widget, const char* key, Vec2 v);
// Writes widget[key] = value only when the key is not there yet (fields of less specific widgets).
void PutIfAbsent(nlohmann::json& widget, const char* key, bool value);

}  // namespace tg::ui

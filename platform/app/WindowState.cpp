/*
 * Turns the window's size and full-screen flag into a small JSON object and back. Load gives a
 * state when size limit, JSON shape and number types all pass, and nullopt otherwise. Save writes
 * a temporary file and moves it into place, so the old state stays until the new one is complete.
 */
#include "WindowState.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>

#include "prefs/XdgDirs.h"

namespace tg {

namespace fs = std::filesystem;

namespace {

// The sizes the window accepts (render/Window.h).
constexpr int kMinWidth = 320, kMaxWidth = 7680, kMinHeight = 240, kMaxHeight = 4320;
// A state file is a few dozen bytes; anything much larger is not ours.
constexpr std::uintmax_t kMaxFileSize = 4096;

}  // namespace

fs::path WindowState::DefaultPath() {
    const fs::path state = XdgStateHome();
    return state.empty() ? fs::path() : state / "tacogol" / "window.json";
}

std::optional<WindowState> WindowState::Load(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // A missing file sets ec, and the size limit is checked before any content is read into
    // memory.
    if (ec || size > kMaxFileSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Without exceptions, bad text parses to a discarded value, which fails the object check
    // below.
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    const auto w = j.find("width"), h = j.find("height"), f = j.find("fullscreen");
    if (w == j.end() || h == j.end() || !w->is_number_integer() || !h->is_number_integer())
        return std::nullopt;
    WindowState s;
    // Clamping in 64 bits before narrowing keeps large numbers from wrapping: 5000000000 gives
    // 7680, 100 gives 320.
    s.width = int(std::clamp<int64_t>(w->get<int64_t>(), kMinWidth, kMaxWidth));
    s.height = int(std::clamp<int64_t>(h->get<int64_t>(), kMinHeight, kMaxHeight));
    s.fullscreen = f != j.end() && f->is_boolean() && f->get<bool>();
    return s;
}

bool WindowState::Save(const fs::path& file) const {
    if (file.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return false;
    const nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // A temporary name of this process and call, so two runs saving at once never write the same file.
    static std::atomic<unsigned> calls{0};
    const fs::path tmp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(calls++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump() << '\n';
        // Flushing brings a write error into the stream state before the rename can replace the
        // old file.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace tg

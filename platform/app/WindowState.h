// The window's size and full-screen state, kept between runs of the game in
// $XDG_STATE_HOME/tacogol/window.json (~/.local/state/tacogol/window.json by default).
//
// The size kept is the last windowed size, also while full screen, so leaving full screen on the next
// run goes back to it. A missing, unreadable or damaged file reads as nothing kept; sizes outside what
// the window accepts are clamped. Saving writes a temporary file beside the state and renames it over
// the old one, so two runs ending at once leave one whole state, never a mixture.
#pragma once

#include <filesystem>
#include <optional>

namespace tg {

struct WindowState {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    // $XDG_STATE_HOME/tacogol/window.json; empty without a home folder.
    static std::filesystem::path DefaultPath();
    static std::optional<WindowState> Load(const std::filesystem::path& file);
    // False when the file could not be written (the game goes on; the state is simply not kept).
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace tg

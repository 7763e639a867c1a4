/*
 * Hands out the services that were plugged in and falls back when one was not: an in-memory store,
 * default settings, or just recording the request.
 */
#include "Services.h"

#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"

namespace tg {

Services::Services(World& world) : System(world) {}
// Defined here because unique_ptr needs the complete PreferencesStore, which the header only
// declares.
Services::~Services() = default;

PreferencesStore& Services::prefs() {
    if (prefs_) return *prefs_;
    if (!fallbackPrefs_) fallbackPrefs_ = std::make_unique<PreferencesStore>(PreferencesStore::InMemory());
    return *fallbackPrefs_;
}

const Settings& Services::settings() const {
    return settings_ ? *settings_ : Settings::Defaults();
}

bool Services::OpenLink(std::string_view url) {
    if (!Settings::IsWebLink(url)) {
        world().console().Engine("refused to open a link that is not an http(s) address");
        return false;
    }
    // Recorded before the opener runs, so it is set even when opening fails; a refused link leaves
    // the previous one.
    lastLink_ = std::string(url);
    if (headless_ || !opener_) {
        world().console().Engine("link: " + lastLink_);
        return true;
    }
    return opener_(url);
}

bool Services::CopyToClipboard(std::string_view text) {
    lastCopied_ = std::string(text);
    world().console().Engine("copied to the clipboard");
    if (headless_ || !clipboard_) return true;
    return clipboard_(text);
}

void Services::SetFullscreen(bool on) {
    fullscreen_ = on;
    if (fullscreenSwitch_) fullscreenSwitch_(on);
}

}  // namespace tg

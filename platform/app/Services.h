// The platform services a running game reaches through its world: the preferences store, the settings,
// the link opener, the clipboard and whether the run is headless. The program (or a test) fills them in
// before the first scene loads; game code gets them with Services::Of(world).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/System.h"
#include "runtime/World.h"

namespace tg {

class PreferencesStore;
class Settings;

class Services : public System {
  public:
    explicit Services(World& world);
    ~Services() override;
    static Services& Of(World& world) { return world.GetSystem<Services>(); }

    // Never null once the program has started; tests that do not set one get an in-memory store.
    PreferencesStore& prefs();
    const Settings& settings() const;
    void SetPrefs(PreferencesStore* prefs) { prefs_ = prefs; }
    void SetSettings(const Settings* settings) { settings_ = settings; }

    bool headless() const { return headless_; }
    void SetHeadless(bool headless) { headless_ = headless; }

    // Opens an http(s) address in the system's browser or store application. Anything else is refused
    // with a log line. Headless runs only log what would have been opened.
    bool OpenLink(std::string_view url);
    using LinkOpener = std::function<bool(std::string_view)>;
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    // The last address handed to the opener (tests and automation read it).
    const std::string& lastOpenedLink() const { return lastLink_; }

    // Puts text on the system's clipboard. Headless runs, and runs with no clipboard, only keep it.
    bool CopyToClipboard(std::string_view text);
    using ClipboardWriter = std::function<bool(std::string_view)>;
    void SetClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    // The last text copied (tests and automation read it).
    const std::string& lastCopiedText() const { return lastCopied_; }

    // The game asks to end (the menu's quit): the program ends its run after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Full screen on or off; a window run hands its window's switch, other runs only keep the wish.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreenSwitch(std::function<void(bool)> sw) { fullscreenSwitch_ = std::move(sw); }

  private:
    PreferencesStore* prefs_ = nullptr;
    const Settings* settings_ = nullptr;
    std::unique_ptr<PreferencesStore> fallbackPrefs_;
    bool headless_ = true;
    LinkOpener opener_;
    std::string lastLink_;
    ClipboardWriter clipboard_;
    std::string lastCopied_;

    bool quitRequested_ = false;
    bool fullscreen_ = false;
    std::function<void(bool)> fullscreenSwitch_;
};

}  // namespace tg

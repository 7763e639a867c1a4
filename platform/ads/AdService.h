// The game's advertising service: the operations a phone advertising SDK offers, served on the desktop
// by the game's own promotional cards. Interstitials are loaded (completing later, on the main thread,
// with an advertisement or an error), tested, shown full screen with a close control that appears after
// a short delay, and destroyed; a banner of the standard 320 x 50 size is created at the bottom of the
// screen, loaded with a request carrying keywords, and destroyed.
//
// Loads complete `loadDelay` seconds of game time after the request (settings "ads.loadDelay"); with
// "ads.failLoads" every load completes with an error. The sample identifiers below are the ones test
// builds use; any other identifier is treated as a production unit and served the same cards.
//
// On screen (AdOverlay): the interstitial being shown covers the whole screen above every canvas and
// takes every pointer until it is closed or destroyed; the loaded banner is a strip at the bottom centre.
// Both stay up across scene loads. Nothing here pauses the game: the clock, physics and delayed calls
// run on while an interstitial is up. The cards show the house ads given with SetHouseAds, in turn.
// The automation dump gets a section "ads" with what is on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/HouseAd.h"
#include "runtime/Math.h"
#include "runtime/System.h"

namespace tg {

struct AdRequest {
    std::vector<std::string> keywords;
};

// Handles are generational: a destroyed ad's handle stays invalid forever.
struct InterstitialHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(InterstitialHandle, InterstitialHandle) = default;
};
struct BannerHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(BannerHandle, BannerHandle) = default;
};

enum class BannerPosition { Bottom, Top };

class AdOverlay;

class AdService : public System {
  public:
    static constexpr const char* kSampleInterstitialId = "tacogol-sample-interstitial-0001";
    static constexpr const char* kSampleBannerId = "tacogol-sample-banner-0001";
    static constexpr float kBannerWidth = 320.f;  // density-independent pixels
    static constexpr float kBannerHeight = 50.f;
    static constexpr double kCloseDelay = 2.0;  // seconds before an interstitial can be closed

    explicit AdService(World& world);
    ~AdService() override;

    void SetLoadDelay(double seconds) { loadDelay_ = seconds; }
    void SetFailLoads(bool fail) { failLoads_ = fail; }

    // Initialisation; `done` runs on the main thread at the next frame.
    void Initialize(std::function<void()> done = {});
    bool initialized() const { return initialized_; }

    // --- interstitials ---
    using InterstitialDone = std::function<void(InterstitialHandle ad, const std::string& error)>;
    // Starts a load; `done` runs later on the main thread with a handle (error empty) or an error.
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialDone done);
    bool CanShowInterstitial(InterstitialHandle ad) const;
    // Shows it full screen; false when it cannot be shown (not loaded, shown already, destroyed).
    bool ShowInterstitial(InterstitialHandle ad);
    void DestroyInterstitial(InterstitialHandle ad);
    // The interstitial on screen (if any), whether its close control is showing yet, and closing it.
    InterstitialHandle showingInterstitial() const { return showing_; }
    bool closeControlVisible() const;
    void CloseInterstitial();

    // --- banners ---
    BannerHandle CreateBanner(const std::string& adUnitId, BannerPosition position = BannerPosition::Bottom);
    void LoadBanner(BannerHandle banner, const AdRequest& request);
    void DestroyBanner(BannerHandle banner);
    // A created banner that has received an advertisement (drawn at the bottom of the screen).
    bool bannerVisible() const;
    BannerHandle banner() const { return banner_; }

    // --- what the cards show ---
    // The creatives served from now on: each interstitial shown takes the next card of `interstitials`,
    // each banner created the next of `banners`. An empty list keeps the current cards of that kind.
    void SetHouseAds(std::vector<HouseAd> interstitials, std::vector<HouseAd> banners);
    // The card of the interstitial on screen / of the visible banner; nullptr when there is none.
    const HouseAd* interstitialCard() const;
    const HouseAd* bannerCard() const;

    // What is on screen, for drawing and for the state dump.
    struct Stats {
        int interstitialLoads = 0, interstitialShows = 0, interstitialDestroys = 0;
        int bannerCreates = 0, bannerLoads = 0, bannerDestroys = 0;
        std::string lastInterstitialUnit, lastBannerUnit;
        std::vector<std::string> lastBannerKeywords;
    };
    const Stats& stats() const { return stats_; }
    // Number of interstitials alive (loaded or loading, not destroyed).
    size_t liveInterstitials() const;

    void LateFrame(float dt) override;
    void OnSceneUnload() override {}

  private:
    struct Interstitial {
        uint32_t id;
        std::string unit;
        bool loaded = false;
        bool shown = false;
        double completeAt = 0.0;
        bool fails = false;
        InterstitialDone done;
    };
    Interstitial* FindInterstitial(InterstitialHandle ad);
    const Interstitial* FindInterstitial(InterstitialHandle ad) const;
    // Brings the on-screen layer in line with the state above.
    void Present();

    double loadDelay_ = 0.5;
    bool failLoads_ = false;
    bool initialized_ = false;
    std::function<void()> initDone_;
    bool initPending_ = false;
    uint32_t nextId_ = 1;
    std::vector<Interstitial> interstitials_;
    InterstitialHandle showing_;
    double showingSince_ = 0.0;
    BannerHandle banner_;
    bool bannerLoaded_ = false;
    double bannerLoadAt_ = -1.0;
    Stats stats_;
    std::vector<HouseAd> interstitialCards_, bannerCards_;  // never empty
    size_t showingCard_ = 0, bannerCardIndex_ = 0;
    std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace tg

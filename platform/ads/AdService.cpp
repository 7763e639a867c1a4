/*
 * Simulates an ad network on the game clock. Load requests only record a due time; LateFrame
 * completes those that are due, runs their callbacks and then passes the current state to the
 * overlay. Showing, closing and destroying change that state directly, and the screen follows at
 * the next Present. Interstitials live in a list until they are destroyed or fail to load, while
 * there is at most one banner at a time.
 */
#include "AdService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdOverlay.h"
#include "runtime/World.h"

namespace tg {

// Both card lists start with one entry, which keeps the index and modulo operations on them valid
// before SetHouseAds is called. The overlay's close callback leads back to CloseInterstitial.
AdService::AdService(World& world)
    : System(world),
      interstitialCards_{HouseAd{
          .headline = "TacoGol", .body = "Pool football on your table", .action = "Play", .picture = "logo"}},
      bannerCards_{HouseAd{.headline = "TacoGol"}},
      overlay_(std::make_unique<AdOverlay>(world, [this] { CloseInterstitial(); })) {
    world.SetDumpSection("ads", [this](nlohmann::json& out) {
        out["interstitialShowing"] = bool(showing_);
        out["closeControl"] = closeControlVisible();
        out["bannerVisible"] = bannerVisible();
        out["liveInterstitials"] = interstitials_.size();
        if (const HouseAd* card = interstitialCard()) out["interstitialCard"] = card->headline;
        if (const HouseAd* card = bannerCard()) out["bannerCard"] = card->headline;
    });
}

AdService::~AdService() = default;

// Indexes are clamped because an ad may be on screen during the swap: with card 2 showing and a
// new list of one card, the index becomes 0 and the visible ad changes to that card.
void AdService::SetHouseAds(std::vector<HouseAd> interstitials, std::vector<HouseAd> banners) {
    if (!interstitials.empty()) {
        interstitialCards_ = std::move(interstitials);
        showingCard_ = std::min(showingCard_, interstitialCards_.size() - 1);
    }
    if (!banners.empty()) {
        bannerCards_ = std::move(banners);
        bannerCardIndex_ = std::min(bannerCardIndex_, bannerCards_.size() - 1);
    }
}

const HouseAd* AdService::interstitialCard() const {
    return showing_ ? &interstitialCards_[showingCard_] : nullptr;
}

const HouseAd* AdService::bannerCard() const {
    return bannerVisible() ? &bannerCards_[bannerCardIndex_] : nullptr;
}

void AdService::Present() {
    overlay_->Present(interstitialCard(), closeControlVisible(), bannerCard());
}

void AdService::Initialize(std::function<void()> done) {
    initDone_ = std::move(done);
    initPending_ = true;
}

AdService::Interstitial* AdService::FindInterstitial(InterstitialHandle ad) {
    for (auto& i : interstitials_)
        if (i.id == ad.id) return &i;
    return nullptr;
}

const AdService::Interstitial* AdService::FindInterstitial(InterstitialHandle ad) const {
    for (auto& i : interstitials_)
        if (i.id == ad.id) return &i;
    return nullptr;
}

// A request made at time 10 with a delay of 0.5 is due at 10.5. Whether it fails is fixed now, so
// a later SetFailLoads does not affect it; an empty unit id also fails.
void AdService::LoadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialDone done) {
    ++stats_.interstitialLoads;
    stats_.lastInterstitialUnit = adUnitId;
    Interstitial i;
    i.id = nextId_++;
    i.unit = adUnitId;
    i.completeAt = world().time() + loadDelay_;
    i.fails = failLoads_ || adUnitId.empty();
    i.done = std::move(done);
    interstitials_.push_back(std::move(i));
}

bool AdService::CanShowInterstitial(InterstitialHandle ad) const {
    const Interstitial* i = FindInterstitial(ad);
    return i && i->loaded && !i->shown;
}

bool AdService::ShowInterstitial(InterstitialHandle ad) {
    Interstitial* i = FindInterstitial(ad);
    if (!i || !i->loaded || i->shown) return false;
    i->shown = true;
    // The count is read before it is incremented, so with three cards successive shows use cards
    // 0, 1, 2 and then 0 again.
    showingCard_ = size_t(stats_.interstitialShows) % interstitialCards_.size();
    ++stats_.interstitialShows;
    showing_ = ad;
    showingSince_ = world().time();
    return true;
}

void AdService::DestroyInterstitial(InterstitialHandle ad) {
    auto it =
        std::find_if(interstitials_.begin(), interstitials_.end(), [&](auto& i) { return i.id == ad.id; });
    if (it == interstitials_.end()) return;
    ++stats_.interstitialDestroys;
    interstitials_.erase(it);
    // Destroying the ad on screen also ends its showing; the overlay drops it at the next Present.
    if (showing_ == ad) showing_ = {};
}

bool AdService::closeControlVisible() const {
    // The small tolerance keeps rounding in the clock from delaying the button by a frame.
    return bool(showing_) && world().time() >= showingSince_ + kCloseDelay - 1e-6;
}

// Does nothing before the close delay has passed. The closed ad stays in the list, marked as
// shown, so it cannot be shown again and still needs DestroyInterstitial.
void AdService::CloseInterstitial() {
    if (!closeControlVisible()) return;
    showing_ = {};
    Present();  // the screen is uncovered at once, not at the end of the frame
}

size_t AdService::liveInterstitials() const {
    return interstitials_.size();
}

// Replaces any current banner; the old handle no longer matches, so later calls with it are
// ignored. Nothing is visible until LoadBanner completes.
BannerHandle AdService::CreateBanner(const std::string& adUnitId, BannerPosition) {
    bannerCardIndex_ = size_t(stats_.bannerCreates) % bannerCards_.size();
    ++stats_.bannerCreates;
    stats_.lastBannerUnit = adUnitId;
    banner_ = BannerHandle{nextId_++};
    bannerLoaded_ = false;
    bannerLoadAt_ = -1.0;
    return banner_;
}

// Loading again keeps a visible banner up until the new load completes. A bannerLoadAt_ of -1
// means that no load is pending.
void AdService::LoadBanner(BannerHandle banner, const AdRequest& request) {
    if (!banner || banner != banner_) return;
    ++stats_.bannerLoads;
    stats_.lastBannerKeywords = request.keywords;
    bannerLoadAt_ = world().time() + loadDelay_;
}

void AdService::DestroyBanner(BannerHandle banner) {
    if (!banner || banner != banner_) return;
    ++stats_.bannerDestroys;
    banner_ = {};
    bannerLoaded_ = false;
    bannerLoadAt_ = -1.0;
}

bool AdService::bannerVisible() const {
    return bool(banner_) && bannerLoaded_;
}

void AdService::LateFrame(float) {
    const double now = world().time() + 1e-6;
    if (initPending_) {
        initPending_ = false;
        initialized_ = true;
        // The callback is moved out and the flag cleared first, so it may call Initialize again
        // for the next frame.
        if (auto done = std::move(initDone_)) done();
    }
    if (banner_ && bannerLoadAt_ >= 0.0 && now >= bannerLoadAt_) {
        bannerLoadAt_ = -1.0;
        bannerLoaded_ = !failLoads_;
    }
    // Completions run after the list is scanned: a completion may start or destroy loads.
    std::vector<std::pair<InterstitialHandle, InterstitialDone>> finished;
    std::vector<std::pair<InterstitialHandle, InterstitialDone>> failed;
    for (auto& i : interstitials_) {
        if (i.loaded || !i.done || now < i.completeAt) continue;
        if (i.fails)
            failed.emplace_back(InterstitialHandle{i.id}, std::move(i.done));
        else {
            i.loaded = true;
            finished.emplace_back(InterstitialHandle{i.id}, std::move(i.done));
        }
        i.done = nullptr;
    }
    for (auto& [h, done] : failed) {
        // A failed load leaves the list before its callback runs, and the callback gets an empty
        // handle.
        std::erase_if(interstitials_, [&](auto& i) { return i.id == h.id; });
        done({}, "no fill: the ad service could not serve an interstitial");
    }
    // An earlier callback in this frame may have destroyed this ad, so it is looked up again.
    for (auto& [h, done] : finished)
        if (FindInterstitial(h)) done(h, "");
    // Comes last so that an ad shown from a callback appears in the same frame.
    Present();
}

}  // namespace tg

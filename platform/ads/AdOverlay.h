// The ad service's advertisements on screen: one layer of widgets painted above every other canvas (sort
// order kSortOrder) that survives scene loads, so an interstitial shown as a scene opens stays up over the
// new scene and the banner stays for the whole match.
//
//   interstitial  a full-screen card (it takes every pointer: nothing under it can be pressed) showing a
//                 house ad, with an "Ad" badge; its close button appears once the service allows it;
//   banner        a strip of the standard 320 x 50 reference units (scaled with the interface, like
//                 density-independent pixels on a phone) at the bottom centre of the screen.
//
// The layer's objects are built the first time there is something to show, then kept (inactive while
// nothing is shown); a world that never shows an ad never has them. If game code destroys them they are
// built again when next needed. Object names are fixed (kInterstitialName, ...) so automation can find
// and press the close button.
#pragma once

#include <functional>

#include "ads/HouseAd.h"
#include "runtime/Ref.h"

namespace tg {

class Image;
class Text;
class World;

class AdOverlay {
  public:
    static constexpr int kSortOrder = 30000;
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr const char* kInterstitialName = "AdInterstitial";
    static constexpr const char* kCloseName = "AdInterstitialClose";
    static constexpr const char* kBannerName = "AdBanner";

    // `onClose` runs when the close button is clicked (inside the interface's input dispatch).
    AdOverlay(World& world, std::function<void()> onClose);

    // Brings the layer in line with what the service shows: the interstitial's creative (null: none
    // showing) and whether its close button may show yet, and the banner's creative (null: no banner
    // on screen). Cheap when nothing changed.
    void Present(const HouseAd* interstitial, bool closeVisible, const HouseAd* banner);

  private:
    void Build();

    World& world_;
    std::function<void()> onClose_;
    ObjectRef root_, interstitial_, close_, banner_;
    Ref<Text> title_, body_, action_, bannerText_;
    Ref<Image> picture_, actionPill_;
};

}  // namespace tg

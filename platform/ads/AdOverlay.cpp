/*
 * Draws house ads with two groups of widgets under one canvas root: a banner strip and a
 * full-screen interstitial with a card. Present is the way in: it builds the widgets when
 * something must be shown and one of them is missing, copies the texts, colours and picture of the
 * given ads into them, then switches the groups on or off. The widgets are held through refs that
 * are tested before use, since other code may destroy them between calls. A click on the close
 * button only runs the callback given at construction; hiding the card takes a later Present.
 */
#include "ads/AdOverlay.h"

#include "ads/AdService.h"
#include "runtime/World.h"
#include "ui/UiBuilder.h"

namespace tg {

namespace {

constexpr Color kBackdrop{0.01f, 0.03f, 0.03f, 1.f};
constexpr Color kCard{0.07f, 0.11f, 0.15f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kInk{0.08f, 0.1f, 0.12f, 1.f};
constexpr Color kBannerStrip{0.96f, 0.97f, 0.95f, 1.f};
constexpr Color kBadge{0.f, 0.f, 0.f, 0.55f};        // on the light banner strip
constexpr Color kControl{0.22f, 0.27f, 0.31f, 1.f};  // badge and close button on the dark backdrop

// Text starts at `size` and may shrink to 8 to fit its box, but never grows past `size`, because
// maxSize is the same value. The text itself is left empty for the caller to set.
TextDef Label(float size, Color color, bool bold) {
    return TextDef{.text = "",
                   .fontSize = size,
                   .color = color,
                   .bold = bold,
                   .bestFit = true,
                   .minSize = 8.f,
                   .maxSize = size};
}

// Present may run every frame, so the text is set only when it differs; a label that no longer
// exists is skipped.
void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get(); t && t->text() != text) t->SetText(text);
}

// Compares with the object's own active flag, not with its state in the hierarchy, so a child of a
// hidden parent still gets the right flag.
void Show(const ObjectRef& o, bool shown) {
    if (GameObject* g = o.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

AdOverlay::AdOverlay(World& world, std::function<void()> onClose)
    : world_(world), onClose_(std::move(onClose)) {}

// Makes the whole layer from nothing and refills every ref, so a partly destroyed layer is
// replaced rather than repaired. It leaves all groups hidden and the ad texts empty; Present fills
// them straight afterwards.
void AdOverlay::Build() {
    // Anything left of an earlier layer (partly destroyed by game code) goes first.
    if (GameObject* old = root_.get()) world_.Destroy(*old);
    UiBuilder ui(world_);
    GameObject& root = ui.AddCanvas(kRootName, CanvasDef{.sortOrder = kSortOrder});
    root.SetSurviveSceneLoads(true);
    root_ = &root;

    // The banner comes first so that an interstitial covers it.
    GameObject& banner =
        ui.AddImage(kBannerName, root,
                    RectTransformDef::At({0.5f, 0.f}, {0.f, 0.f},
                                         {AdService::kBannerWidth, AdService::kBannerHeight}, {0.5f, 0.f}),
                    ImageDef{.color = kBannerStrip});
    ui.AddImage("AdBannerLogo", banner, RectTransformDef::At({0.f, 0.5f}, {26.f, 0.f}, {40.f, 40.f}),
                ImageDef{.picture = "logo", .raycastTarget = false});
    GameObject& bannerText =
        ui.AddText("AdBannerText", banner, RectTransformDef::At({0.f, 0.5f}, {165.f, 0.f}, {226.f, 40.f}),
                   Label(19.f, kInk, true));
    bannerText_ = bannerText.GetComponent<Text>();
    GameObject& bannerBadge =
        ui.AddImage("AdBannerBadge", banner, RectTransformDef::At({1.f, 1.f}, {-17.f, -10.f}, {26.f, 16.f}),
                    ImageDef{.color = kBadge, .cornerRadius = 4.f, .raycastTarget = false});
    ui.AddText("AdBannerBadgeText", bannerBadge, RectTransformDef::Fill(), Label(11.f, kWhite, true))
        .GetComponent<Text>()
        ->SetText("Ad");
    banner_ = &banner;

    // The interstitial: a backdrop over the whole screen (it takes every pointer), the card, the badge
    // and the close button.
    GameObject& inter =
        ui.AddImage(kInterstitialName, root, RectTransformDef::Fill(), ImageDef{.color = kBackdrop});
    GameObject& card = ui.AddImage("AdInterstitialCard", inter,
                                   RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {820.f, 560.f}),
                                   ImageDef{.color = kCard, .cornerRadius = 28.f, .raycastTarget = false});
    // No picture or size change is made here beyond the frame; Present sets the artwork and hides
    // this object when the ad names none.
    picture_ = ui.AddImage("AdInterstitialPicture", card,
                           RectTransformDef::At({0.5f, 1.f}, {0.f, -150.f}, {780.f, 260.f}),
                           ImageDef{.cornerRadius = 18.f, .raycastTarget = false})
                   .GetComponent<Image>();
    ui.AddImage("AdInterstitialLogo", card,
                RectTransformDef::At({0.5f, 1.f}, {-300.f, -270.f}, {120.f, 120.f}),
                ImageDef{.picture = "logo", .raycastTarget = false});
    title_ = ui.AddText("AdInterstitialTitle", card,
                        RectTransformDef::At({0.5f, 0.5f}, {30.f, -45.f}, {660.f, 72.f}),
                        Label(56.f, kWhite, true))
                 .GetComponent<Text>();
    body_ = ui.AddText("AdInterstitialBody", card,
                       RectTransformDef::At({0.5f, 0.5f}, {0.f, -115.f}, {740.f, 46.f}),
                       Label(30.f, kWhite, false))
                .GetComponent<Text>();
    // The pill gets no colour here, because it takes the accent of each ad in Present. Its text is
    // a child, so hiding the pill hides the text with it.
    GameObject& pill = ui.AddImage("AdInterstitialAction", card,
                                   RectTransformDef::At({0.5f, 0.f}, {0.f, 62.f}, {340.f, 72.f}),
                                   ImageDef{.cornerRadius = 36.f, .raycastTarget = false});
    actionPill_ = pill.GetComponent<Image>();
    action_ =
        ui.AddText("AdInterstitialActionText", pill, RectTransformDef::Fill(6.f), Label(32.f, kInk, true))
            .GetComponent<Text>();
    GameObject& badge = ui.AddImage("AdInterstitialBadge", inter,
                                    RectTransformDef::At({0.f, 1.f}, {60.f, -44.f}, {76.f, 36.f}),
                                    ImageDef{.color = kControl, .cornerRadius = 8.f, .raycastTarget = false});
    ui.AddText("AdInterstitialBadgeText", badge, RectTransformDef::Fill(), Label(22.f, kWhite, true))
        .GetComponent<Text>()
        ->SetText("Ad");
    // goesBack makes this button a target for DesktopInput::Back, so the back action closes the ad
    // by the same click path as the pointer. While the button is inactive, Back passes over it.
    GameObject& close =
        ui.AddButton(kCloseName, inter, RectTransformDef::At({1.f, 1.f}, {-56.f, -56.f}, {72.f, 72.f}),
                     ButtonDef{.goesBack = true}, ImageDef{.color = kControl, .cornerRadius = 36.f});
    ui.AddImage("AdInterstitialCloseIcon", close, RectTransformDef::Fill(16.f),
                ImageDef{.picture = "icon_close", .raycastTarget = false});
    // The handler captures this overlay, so the overlay has to be alive whenever the button can be
    // clicked. An empty callback is allowed and makes the click do nothing.
    close.GetComponent<Button>()->onClick.push_back([this] {
        if (onClose_) onClose_();
    });
    close_ = &close;
    interstitial_ = &inter;

    // The children start hidden so that nothing shows before Present has put content in them and
    // chosen which ones to activate.
    close.SetActive(false);
    inter.SetActive(false);
    banner.SetActive(false);
}

// A null ad hides its group, and its old content stays in the widgets until the next ad of that
// kind overwrites it. The pointers are used only during this call; nothing here keeps them.
void AdOverlay::Present(const HouseAd* interstitial, bool closeVisible, const HouseAd* banner) {
    // Each widget used below is checked, so losing a single label is enough to rebuild the layer,
    // and the dereferences after this point need no checks of their own.
    const bool complete = root_ && interstitial_ && close_ && banner_ && title_ && body_ && action_ &&
                          bannerText_ && picture_ && actionPill_;
    if (!complete) {
        if (!interstitial && !banner) return;  // nothing to show: build nothing
        Build();
    }
    if (interstitial) {
        SetText(title_, interstitial->headline);
        SetText(body_, interstitial->body);
        SetText(action_, interstitial->action);
        title_->SetColor(interstitial->accent);
        actionPill_->SetColor(interstitial->accent);
        // An ad without an action text would otherwise show an empty coloured pill.
        actionPill_->gameObject().SetActive(!interstitial->action.empty());
        if (picture_->picture() != interstitial->picture) picture_->SetPicture(interstitial->picture);
        picture_->gameObject().SetActive(!interstitial->picture.empty());
    }
    if (banner) SetText(bannerText_, banner->headline);
    // The flags are set from the inside out, so the close button and the groups are already right
    // when the root becomes active. With no ads at all the root is hidden too, and the layer is
    // kept for reuse.
    Show(close_, interstitial && closeVisible);
    Show(interstitial_, interstitial != nullptr);
    Show(banner_, banner != nullptr);
    Show(root_, interstitial || banner);
}

}  // namespace tg

// The ad service on screen: the interstitial card covers every canvas and takes the input until its close
// button (which appears after the delay) is pressed; the banner is the standard strip at the bottom
// centre, scaled like the interface; both stay up across scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "runtime/World.h"
#include "text/TextShaper.h"
#include "ui/RecordingUiPainter.h"
#include "ui/UISystem.h"
#include "ui/UiAutomation.h"
#include "ui/UiBuilder.h"

namespace tg {
namespace {

// Built on first use and shared by the tests of this program. Each fixture gives its UI system a
// pointer to it, so it has to outlive them all, which a function static does.
TextShaper& SharedShaper() {
    static TextShaper shaper{TextShaperOptions{[](std::string_view) {}, {}}};
    return shaper;
}

class AdScreen : public ::testing::Test {
  protected:
    AdScreen() {
        world.console().SetEcho(false);
        ui.SetTextShaper(&SharedShaper());
    }

    // The callback writes to a local by reference, so the answer has to come while this function
    // is still running; the 0.6 s advance is what delivers it. The handle stays empty if the load
    // fails.
    InterstitialHandle LoadOne() {
        InterstitialHandle got;
        ads.LoadInterstitial(AdService::kSampleInterstitialId, {},
                             [&got](InterstitialHandle h, const std::string&) { got = h; });
        world.AdvanceSeconds(0.6);
        return got;
    }
    // Returns void because a failed ASSERT leaves only the function it stands in: the calling test
    // goes on, with the failure recorded.
    void ShowOne() {
        const InterstitialHandle h = LoadOne();
        ASSERT_TRUE(ads.ShowInterstitial(h));
        world.Advance(0.02);
    }
    void ShowBanner() {
        ads.LoadBanner(ads.CreateBanner(AdService::kSampleBannerId), AdRequest{{"football"}});
        world.AdvanceSeconds(0.6);
    }
    // Paints and answers the commands drawn for the object `name`.
    std::vector<const RecordingUiPainter::Command*> Painted(const char* name) {
        ui.Paint(painter);
        return painter.From(name);
    }
    // Index of the first / last command drawn for `name` in the last paint; -1 when none.
    int First(const char* name) const {
        // Commands are held in paint order, so a higher index means painted later, on top.
        // Comparing one object's First with another's Last therefore proves that the whole of the
        // first covers the second.
        const auto& c = painter.commands();
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i].source == name) return int(i);
        return -1;
    }
    int Last(const char* name) const {
        const auto& c = painter.commands();
        // The index is unsigned, so it is tested before it is lowered: three commands give 2, 1,
        // 0, and an empty list never enters the loop instead of wrapping round.
        for (size_t i = c.size(); i-- > 0;)
            if (c[i].source == name) return int(i);
        return -1;
    }

    // Members are initialised in the order they are declared, and the references and the builder
    // below are made from the world, so it has to stay first.
    World world;
    AdService& ads = world.GetSystem<AdService>();
    UISystem& ui = world.GetSystem<UISystem>();
    UiBuilder build{world};
    RecordingUiPainter painter;
};

void ExpectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 0.51f);
    EXPECT_NEAR(got.y, want.y, 0.51f);
    EXPECT_NEAR(got.width, want.width, 0.51f);
    EXPECT_NEAR(got.height, want.height, 0.51f);
}

TEST_F(AdScreen, InterstitialCoversEveryCanvasAndTakesTheInputUntilItIsClosed) {
    // The game's own interface, on a high sort order of its own.
    GameObject& canvas = build.AddCanvas("GameCanvas", CanvasDef{.sortOrder = 100});
    int clicks = 0;
    build.AddButton("Under", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {300.f, 120.f}))
        .GetComponent<Button>()
        ->onClick.push_back([&] { ++clicks; });
    world.Advance(0.02);
    EXPECT_EQ(world.Find(AdOverlay::kRootName), nullptr) << "no ad layer until there is an ad to show";

    ShowOne();
    ASSERT_EQ(Painted(AdOverlay::kInterstitialName).size(), 1u);
    ExpectRect(painter.From(AdOverlay::kInterstitialName)[0]->rect, {0.f, 0.f, 1280.f, 720.f});
    EXPECT_GT(First(AdOverlay::kInterstitialName), Last("Under")) << "the card is painted over the game";
    EXPECT_NE(painter.FindText(ads.interstitialCard()->headline), nullptr);
    EXPECT_TRUE(painter.From(AdOverlay::kCloseName).empty()) << "no close control before the delay";
    // The point tested is the game button's own. Requiring a hit inside the ad layer shows that
    // the card takes the input there, not merely that the button fails to get it.
    const UiHit hit = ui.HitTest(ui.ScreenPointOf(*world.Find("Under")));
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.object->IsDescendantOf(*world.Find(AdOverlay::kRootName)));
    EXPECT_FALSE(UiAutomation::Of(world).Click("Under").ok) << "the game's button is covered";
    EXPECT_FALSE(UiAutomation::Of(world).Click(AdOverlay::kCloseName).ok);
    EXPECT_EQ(clicks, 0);

    // ShowOne has already run a short frame since the show, so adding the full delay brings the
    // clock past the moment the close button appears.
    world.AdvanceSeconds(AdService::kCloseDelay);
    EXPECT_EQ(Painted(AdOverlay::kCloseName).size(), 1u);
    ASSERT_TRUE(UiAutomation::Of(world).Click(AdOverlay::kCloseName).ok);
    EXPECT_FALSE(ads.showingInterstitial());
    // No frame runs between the click and this paint, so the card has to go within the click
    // itself.
    EXPECT_TRUE(Painted(AdOverlay::kInterstitialName).empty()) << "closing uncovers the screen at once";
    ASSERT_TRUE(UiAutomation::Of(world).Click("Under").ok);
    EXPECT_EQ(clicks, 1);
}

struct Window {
    const char* name;
    float width, height;
};

class BannerPlace : public AdScreen, public ::testing::WithParamInterface<Window> {};

TEST_P(BannerPlace, StandardStripAtTheBottomCentreScaledLikeTheInterface) {
    const Window win = GetParam();
    world.SetScreenSize({win.width, win.height});
    const BannerHandle b = ads.CreateBanner(AdService::kSampleBannerId);
    ads.LoadBanner(b, {});
    world.Advance(0.02);
    EXPECT_TRUE(Painted(AdOverlay::kBannerName).empty()) << "nothing shows before the banner has an ad";
    world.AdvanceSeconds(0.6);
    const auto strip = Painted(AdOverlay::kBannerName);
    ASSERT_EQ(strip.size(), 1u);
    // The interface is laid out for 1280x720 and the smaller ratio wins, so the strip fits both
    // ways. At 1024x768 the ratios are 0.8 and 1.07, so s = 0.8 and the strip is 256x40 at (384,
    // 728); at 2560x1080 height decides, with s = 1.5.
    const float s = std::min(win.width / 1280.f, win.height / 720.f);
    ExpectRect(strip[0]->rect, {win.width * 0.5f - 160.f * s, win.height - 50.f * s, 320.f * s, 50.f * s});
    EXPECT_NE(painter.FindText(ads.bannerCard()->headline), nullptr);
    ads.DestroyBanner(b);
    world.Advance(0.02);
    EXPECT_TRUE(Painted(AdOverlay::kBannerName).empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerPlace,
                         ::testing::Values(Window{"reference", 1280.f, 720.f},
                                           Window{"full_hd", 1920.f, 1080.f},
                                           Window{"four_by_three", 1024.f, 768.f},
                                           Window{"ultrawide", 2560.f, 1080.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdScreen, BothStayUpAcrossSceneLoadsUntilTheServiceTakesThemDown) {
    for (int i = 1; i <= 2; ++i)
        world.RegisterScene(i, "scene" + std::to_string(i),
                            [](World& w) { UiBuilder(w).AddCanvas("SceneCanvas"); });
    world.LoadSceneNow(1);
    ShowBanner();
    const InterstitialHandle shown = LoadOne();
    ASSERT_TRUE(ads.ShowInterstitial(shown));
    world.Advance(0.02);

    // The address is kept so that the check after the load proves the same layer object survived,
    // not that a new one with the same name replaced it.
    const GameObject* layer = world.Find(AdOverlay::kRootName);
    world.LoadSceneNow(2);
    // Painted straight after the load, before any frame of the new scene: no gap uncovers it.
    EXPECT_EQ(Painted(AdOverlay::kInterstitialName).size(), 1u);
    EXPECT_EQ(painter.From(AdOverlay::kBannerName).size(), 1u);
    EXPECT_EQ(world.Find(AdOverlay::kRootName), layer);
    world.Advance(0.02);
    EXPECT_EQ(ads.showingInterstitial(), shown);

    // Taking the interstitial down must leave the banner alone, as the two share one layer.
    ads.DestroyInterstitial(shown);
    world.Advance(0.02);
    EXPECT_TRUE(Painted(AdOverlay::kInterstitialName).empty())
        << "a destroyed interstitial leaves the screen";
    EXPECT_EQ(painter.From(AdOverlay::kBannerName).size(), 1u);
}

TEST_F(AdScreen, HouseAdsAreShownInTurnAndReportedInTheDump) {
    ads.SetHouseAds({HouseAd{.headline = "Local"}, HouseAd{.headline = "Online"}},
                    {HouseAd{.headline = "Strip"}});
    std::vector<std::string> shown;
    // Three shows with two cards, so the third has to wrap round to the first.
    for (int i = 0; i < 3; ++i) {
        ShowOne();
        // The result is dropped on purpose: the call is made for its paint, since FindText below
        // reads the commands of the last one.
        Painted(AdOverlay::kInterstitialName);
        for (const char* h : {"Local", "Online"})
            if (painter.FindText(h)) shown.push_back(h);
        nlohmann::json dump;
        world.DumpSections(dump);
        EXPECT_TRUE(dump["ads"]["interstitialShowing"].get<bool>());
        EXPECT_EQ(dump["ads"]["interstitialCard"], shown.back());
        // Clears the screen for the next round, whose ShowOne expects its show to be accepted.
        ads.DestroyInterstitial(ads.showingInterstitial());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Local", "Online", "Local"}));
    ads.SetHouseAds({}, {});  // empty lists keep the cards
    ShowBanner();
    EXPECT_EQ(ads.bannerCard()->headline, "Strip");
}

TEST_F(AdScreen, LayerDestroyedByGameCodeIsBuiltAgainWhenNeeded) {
    ShowOne();
    // Only the objects are destroyed; the service is not told to close anything, so it still has
    // an interstitial to show and the layer has to come back within the two frames that follow.
    world.Destroy(*world.Find(AdOverlay::kRootName));
    world.Advance(0.02);
    world.Advance(0.02);
    EXPECT_EQ(Painted(AdOverlay::kInterstitialName).size(), 1u);
    ASSERT_NE(world.Find(AdOverlay::kRootName), nullptr);
}

}  // namespace
}  // namespace tg

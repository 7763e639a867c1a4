// The ad service: loads complete later on the main thread, shows and banners follow the SDK's rules.
#include <gtest/gtest.h>

#include "ads/AdService.h"
#include "runtime/World.h"

namespace tg {
namespace {

struct Ads : ::testing::Test {
    World world;
    AdService& ads = world.GetSystem<AdService>();
    InterstitialHandle got;
    std::string error;
    int completions = 0;
    // The callback stores each answer in the fixture, so the latest one overwrites the last. The
    // count is needed because an empty handle alone could mean either a failed load or no answer
    // yet.
    AdService::InterstitialDone Done() {
        return [this](InterstitialHandle h, const std::string& e) {
            ++completions;
            got = h;
            error = e;
        };
    }
};

TEST_F(Ads, InterstitialLoadCompletesAfterTheDelayAndShowsOnce) {
    ads.LoadInterstitial(AdService::kSampleInterstitialId, {}, Done());
    // The two advances bracket the default delay: no answer at 0.4 s, one by 0.6 s.
    world.AdvanceSeconds(0.4);
    EXPECT_EQ(completions, 0) << "completion is asynchronous";
    world.AdvanceSeconds(0.2);
    ASSERT_EQ(completions, 1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(ads.CanShowInterstitial(got));
    EXPECT_TRUE(ads.ShowInterstitial(got));
    EXPECT_FALSE(ads.CanShowInterstitial(got)) << "an interstitial is shown once";
    EXPECT_FALSE(ads.closeControlVisible());
    // Closing this early is ignored, and the same call works once the delay has passed.
    ads.CloseInterstitial();
    EXPECT_EQ(ads.showingInterstitial(), got) << "cannot close before the close control appears";
    world.AdvanceSeconds(AdService::kCloseDelay);
    EXPECT_TRUE(ads.closeControlVisible());
    ads.CloseInterstitial();
    EXPECT_FALSE(ads.showingInterstitial());
}

TEST_F(Ads, FailingLoadsReportAnErrorAndNoAdvertisement) {
    ads.SetFailLoads(true);
    ads.LoadInterstitial("unit", {}, Done());
    world.AdvanceSeconds(1);
    // A failed load still answers, exactly once, with an empty handle and an error text.
    ASSERT_EQ(completions, 1);
    EXPECT_FALSE(got);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ads.liveInterstitials(), 0u);
}

TEST_F(Ads, DestroyedInterstitialIsGoneAndItsLoadNeverCompletes) {
    ads.LoadInterstitial("unit", {}, Done());
    world.AdvanceSeconds(1);
    const InterstitialHandle first = got;
    ads.DestroyInterstitial(first);
    EXPECT_FALSE(ads.CanShowInterstitial(first));
    EXPECT_FALSE(ads.ShowInterstitial(first));
    ads.LoadInterstitial("unit", {}, Done());
    // The second load has not answered, so its handle is not known yet; the test relies on ids
    // being given out in sequence and takes the one after the first. The count then stays at 1,
    // from the first load.
    ads.DestroyInterstitial(InterstitialHandle{first.id + 1});
    world.AdvanceSeconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Ads, BannerShowsAfterItsLoadAndGoesWhenDestroyed) {
    const BannerHandle b = ads.CreateBanner(AdService::kSampleBannerId);
    EXPECT_FALSE(ads.bannerVisible());
    ads.LoadBanner(b, AdRequest{{"football"}});
    world.AdvanceSeconds(1);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.stats().lastBannerKeywords, std::vector<std::string>{"football"});
    ads.DestroyBanner(b);
    EXPECT_FALSE(ads.bannerVisible());
    ads.DestroyBanner(b);  // twice is harmless
    // The repeated call is not counted.
    EXPECT_EQ(ads.stats().bannerDestroys, 1);
}

}  // namespace
}  // namespace tg

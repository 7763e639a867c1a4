// The advertising manager on the game-controller object: identifiers by mode, the build's settings, the
// reloads that show requests schedule, removing the banner when the menu opens, and the ownership of the
// advertising handles when answers arrive late.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Anuncios.h"

namespace tg::test {
namespace {

struct Modo {
    const char* name;
    bool prueba;
    const char* interstitial;
    const char* banner;
};

class Identificadores : public Anuncios, public ::testing::WithParamInterface<Modo> {};

TEST_P(Identificadores, ModeChoosesTheUnitsOfEveryRequest) {
    const Modo m = GetParam();
    CrearControlador();
    EXPECT_EQ(am->idPruebaInstertitial, AdService::kSampleInterstitialId);
    EXPECT_EQ(am->idPruebaBanner, AdService::kSampleBannerId);
    am->ModoPrueba = m.prueba;  // a scene setting, read at the first frame
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(am->idInstertitial, m.interstitial);
    EXPECT_EQ(am->idBanner, m.banner);
    EXPECT_EQ(svc().stats().lastInterstitialUnit, m.interstitial);
    am->LoadAd();
    EXPECT_EQ(svc().stats().lastBannerUnit, m.banner);
    w.AdvanceSeconds(10.5);  // the reload after a show request uses the same unit
    am->ShowInterstitialAd();
    w.AdvanceSeconds(10.1);
    EXPECT_EQ(svc().stats().interstitialLoads, 2);
    EXPECT_EQ(svc().stats().lastInterstitialUnit, m.interstitial);
}

INSTANTIATE_TEST_SUITE_P(Ads, Identificadores,
                         ::testing::Values(Modo{"test_mode", true, AdService::kSampleInterstitialId,
                                                AdService::kSampleBannerId},
                                           Modo{"production", false, "tacogol-interstitial-production",
                                                "tacogol-banner-production"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Anuncios, BuildSettingsGiveUnitsKeywordAndFailingLoads) {
    // A name of this process's own: two builds' suites may run side by side.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tacogol_ads_settings_test_" + std::to_string(getpid()) + ".json");
    std::ofstream(file)
        << R"({"ads": {"testMode": false, "interstitialId": "unit-i-7", "bannerId": "unit-b-7",
                                       "bannerKeyword": "futbolin", "failLoads": true, "loadDelay": 1.5}})";
    settings = Settings::FromFile(file);
    std::filesystem::remove(file);
    CrearControlador();
    EXPECT_FALSE(am->ModoPrueba);
    w.AdvanceSeconds(1.4);
    EXPECT_EQ(svc().stats().lastInterstitialUnit, "unit-i-7");
    EXPECT_EQ(Lineas("Interstitial Load Error"), 0u) << "the answer takes the configured delay";
    w.AdvanceSeconds(0.2);
    EXPECT_EQ(Lineas("Interstitial Load Error"), 1u);
    EXPECT_EQ(Lineas("Interstitial Load Ok"), 0u);
    EXPECT_FALSE(am->interstitialAd);
    am->ShowInterstitialAd();
    EXPECT_EQ(Lineas(AdsManager::kNoListo), 1u);
    EXPECT_FALSE(svc().showingInterstitial());
    am->LoadAd();
    EXPECT_EQ(svc().stats().lastBannerUnit, "unit-b-7");
    EXPECT_EQ(svc().stats().lastBannerKeywords, std::vector<std::string>{"futbolin"});
}

TEST_F(Anuncios, TwoShowRequestsWithinTenSecondsScheduleTwoReloadsEachReplacingTheHeldOne) {
    CrearControlador();
    w.AdvanceSeconds(1.0);
    ASSERT_EQ(Lineas("Interstitial Load Ok"), 1u);
    const InterstitialHandle a = am->interstitialAd;
    ASSERT_TRUE(a);

    am->ShowInterstitialAd();  // t0
    EXPECT_EQ(svc().showingInterstitial(), a);
    w.AdvanceSeconds(3.0);
    am->ShowInterstitialAd();  // t0 + 3: the held one has been shown already
    EXPECT_EQ(Lineas(AdsManager::kNoListo), 1u);
    EXPECT_EQ(svc().stats().interstitialShows, 1);

    w.AdvanceSeconds(6.9);  // t0 + 9.9
    EXPECT_EQ(svc().stats().interstitialLoads, 1);
    w.AdvanceSeconds(0.2);  // t0 + 10.1: the first reload destroys `a` (still on screen) and loads anew
    EXPECT_EQ(svc().stats().interstitialLoads, 2);
    EXPECT_EQ(svc().stats().interstitialDestroys, 1);
    EXPECT_FALSE(svc().showingInterstitial());
    EXPECT_FALSE(svc().CanShowInterstitial(a));
    w.AdvanceSeconds(0.6);
    const InterstitialHandle b = am->interstitialAd;
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);

    w.AdvanceSeconds(2.4);  // t0 + 13.1: the second reload destroys `b`
    EXPECT_EQ(svc().stats().interstitialLoads, 3);
    EXPECT_EQ(svc().stats().interstitialDestroys, 2);
    EXPECT_FALSE(svc().CanShowInterstitial(b));
    w.AdvanceSeconds(0.6);
    EXPECT_TRUE(am->interstitialAd);
    EXPECT_NE(am->interstitialAd, b);
    EXPECT_EQ(svc().liveInterstitials(), 1u) << "only the held interstitial is alive";
    EXPECT_EQ(Lineas("Interstitial Load Ok"), 3u);
    EXPECT_FALSE(am->IsInvoking("LoadInterstitialAd"));
}

struct Vuelta {
    const char* name;
    bool conBanner;
};

class VueltaAlMenu : public Anuncios, public ::testing::WithParamInterface<Vuelta> {};

TEST_P(VueltaAlMenu, RemovesTheBannerAndSaysSoEvenWithoutOne) {
    CrearControlador();
    w.AdvanceSeconds(1.0);
    if (GetParam().conBanner) {
        am->LoadAd();
        w.AdvanceSeconds(1.0);
        ASSERT_TRUE(svc().bannerVisible());
    }
    const InterstitialHandle held = am->interstitialAd;
    w.LoadScene(kMenuDePrueba);
    w.AdvanceSeconds(0.1);

    EXPECT_EQ(Lineas("Destroy Banner"), 1u);
    EXPECT_FALSE(am->bannerView);
    EXPECT_FALSE(svc().banner());
    EXPECT_EQ(svc().stats().bannerDestroys, GetParam().conBanner ? 1 : 0);
    // The menu's own copy of the game-controller object gave way without touching the ads.
    EXPECT_EQ(w.FindObjectsWithTag("GameController"), std::vector<GameObject*>{gc});
    EXPECT_EQ(am->interstitialAd, held);
    EXPECT_TRUE(svc().CanShowInterstitial(held));
    EXPECT_EQ(w.Find(AdOverlay::kBannerName), nullptr) << "no strip on the menu";
}

INSTANTIATE_TEST_SUITE_P(Ads, VueltaAlMenu,
                         ::testing::Values(Vuelta{"with_banner", true}, Vuelta{"without_banner", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Anuncios, AnswerArrivingAfterTheManagerIsGoneIsLetGo) {
    // A manager on an object of its own, so that destroying it leaves the game controller alone.
    w.LoadSceneNow(kEscenaInicio);
    GameObject& o = w.CreateObject("Anuncios");
    o.AddComponent<AdsManager>();
    w.AdvanceSeconds(0.1);  // the first load is on its way
    o.GetComponent<AdsManager>()->LoadAd();
    w.Destroy(o);
    w.AdvanceSeconds(1.0);
    EXPECT_EQ(Lineas("Interstitial Load Ok"), 0u);
    EXPECT_EQ(svc().liveInterstitials(), 0u);
    EXPECT_FALSE(svc().banner()) << "the banner goes with its owner";
    EXPECT_EQ(Lineas("Destroy Banner"), 0u);
}

TEST_F(Anuncios, AnswerToAReplacedLoadIsLetGoAndTheNewestIsHeld) {
    CrearControlador();
    svc().SetLoadDelay(3.0);   // the manager took the settings' delay when it woke
    w.AdvanceSeconds(1.0);     // first load answers at about 3 s
    am->LoadInterstitialAd();  // a reload while it is on its way: answers at about 4 s
    w.AdvanceSeconds(2.2);
    EXPECT_EQ(Lineas("Interstitial Load Ok"), 1u);
    EXPECT_FALSE(am->interstitialAd) << "the replaced load's interstitial is not held";
    EXPECT_EQ(svc().liveInterstitials(), 1u) << "only the newest load is alive";
    w.AdvanceSeconds(1.0);
    EXPECT_EQ(Lineas("Interstitial Load Ok"), 2u);
    EXPECT_TRUE(am->interstitialAd);
    EXPECT_EQ(svc().liveInterstitials(), 1u);
}

}  // namespace
}  // namespace tg::test

/*
 * Drives interstitials and a bottom banner through the world's advertising service. Awake copies
 * the settings into the fields, Start picks the identifiers and requests the first interstitial,
 * and each show request queues the next load. A load's answer comes back through a callback and is
 * kept only if its number still equals cargaActual_. An empty handle means nothing is held;
 * identifiers and banner are also made on demand, so a call that comes before Start still finds
 * them.
 */
#include "AdsManager.h"

#include "AnunciosPropios.h"
#include "app/Services.h"
#include "prefs/Settings.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

AdsManager::AdsManager()
    : idPruebaInstertitial(tg::AdService::kSampleInterstitialId),
      idPruebaBanner(tg::AdService::kSampleBannerId) {
    SetRunsWhilePaused(true);  // advertising keeps its own timers under a paused match
    // ShowInterstitialAd passes this same name to Invoke; the two strings must match for the
    // delayed reload.
    Method("LoadInterstitialAd", &AdsManager::LoadInterstitialAd);
    Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
    Method("LoadAd", &AdsManager::LoadAd);
    Method("CreateBannerView", &AdsManager::CreateBannerView);
    Method("DestroyAd", &AdsManager::DestroyAd);
}

tg::AdService& AdsManager::ads() const {
    return world().GetSystem<tg::AdService>();
}

void AdsManager::Awake() {
    const tg::Settings& settings = tg::Services::Of(world()).settings();
    ModoPrueba = settings.GetBool("ads.testMode");
    idProduccionInstertitial = settings.GetString("ads.interstitialId");
    idProduccionBanner = settings.GetString("ads.bannerId");
    palabraClave_ = settings.GetString("ads.bannerKeyword");
    ads().SetFailLoads(settings.GetBool("ads.failLoads"));
    ads().SetLoadDelay(settings.GetDouble("ads.loadDelay"));
    InstalarAnunciosPropios(world());
}

void AdsManager::Start() {
    ads().Initialize();  // its completion report is not needed
    ElegirIdentificadores();
    LoadInterstitialAd();
}

void AdsManager::OnDestroy() {
    // The service may already be gone when the whole world is torn down.
    tg::AdService* service = world().FindSystem<tg::AdService>();
    if (!service) return;
    if (interstitialAd) service->DestroyInterstitial(interstitialAd);
    if (bannerView) service->DestroyBanner(bannerView);
    interstitialAd = {};
    bannerView = {};
}

void AdsManager::ElegirIdentificadores() {
    idBanner = ModoPrueba ? idPruebaBanner : idProduccionBanner;
    idInstertitial = ModoPrueba ? idPruebaInstertitial : idProduccionInstertitial;
}

void AdsManager::LoadInterstitialAd() {
    if (interstitialAd) {
        ads().DestroyInterstitial(interstitialAd);
        // Emptied before the request, so a show request during the load takes the kNoListo path
        // instead of using a destroyed handle.
        interstitialAd = {};
    }
    if (idInstertitial.empty()) ElegirIdentificadores();
    // With load 1 pending, a second call makes cargaActual_ 2: answer 1 is then destroyed on
    // arrival and answer 2 kept if it succeeded, whichever comes first.
    const uint64_t carga = ++cargaActual_;
    // The answer comes later, on the main thread; this object may be gone by then.
    tg::AdService* service = &ads();
    // Lets the callback see that the manager is gone; the service pointer is captured separately
    // so an orphaned interstitial can still be destroyed.
    tg::Ref<AdsManager> self(this);
    service->LoadInterstitial(idInstertitial, tg::AdRequest{},
                              [self, service, carga](tg::InterstitialHandle ad, const std::string& error) {
                                  if (AdsManager* m = self.get())
                                      m->AlCargarInterstitial(carga, ad, error);
                                  else if (ad)
                                      service->DestroyInterstitial(ad);
                              });
}

void AdsManager::AlCargarInterstitial(uint64_t carga, tg::InterstitialHandle ad, const std::string& error) {
    const bool ok = ad && error.empty();
    Log(ok ? "Interstitial Load Ok" : "Interstitial Load Error");
    if (carga != cargaActual_) {
        // A newer load replaced this one (its interstitial was never held): let it go.
        if (ad) ads().DestroyInterstitial(ad);
        return;
    }
    // A handle that arrives with an error counts as a failure and is destroyed here, since nothing
    // will hold it.
    if (!ok && ad) ads().DestroyInterstitial(ad);
    interstitialAd = ok ? ad : tg::InterstitialHandle{};
}

void AdsManager::ShowInterstitialAd() {
    InstalarAnunciosPropios(world());  // the cards follow the current language
    if (interstitialAd && ads().CanShowInterstitial(interstitialAd))
        ads().ShowInterstitial(interstitialAd);
    else
        Log(kNoListo);
    // After a show request at 30 s the reload runs at 40 s and destroys the held interstitial,
    // shown or not.
    Invoke("LoadInterstitialAd", kRecarga);
}

void AdsManager::LoadAd() {
    InstalarAnunciosPropios(world());  // the strip follows the current language
    if (!bannerView) CreateBannerView();
    tg::AdRequest request;
    if (!palabraClave_.empty()) request.keywords.push_back(palabraClave_);
    ads().LoadBanner(bannerView, request);
}

void AdsManager::CreateBannerView() {
    // Guarded so that a first creation writes no "Destroy Banner" line.
    if (bannerView) DestroyAd();
    if (idBanner.empty()) ElegirIdentificadores();
    bannerView = ads().CreateBanner(idBanner, tg::BannerPosition::Bottom);
}

void AdsManager::DestroyAd() {
    Log("Destroy Banner");
    if (bannerView) {
        ads().DestroyBanner(bannerView);
        bannerView = {};
    }
}

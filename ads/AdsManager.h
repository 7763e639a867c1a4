// The game's advertising: a full-screen interstitial when a match scene opens and when a match has a
// winner, and a banner at the bottom of the screen during a match, removed when the menu opens.
//
// It sits on the game-controller object (tag "GameController"), which survives scene loads, and lives as
// long as that object; its scene-start step runs once, in the first scene of that object. The match
// controllers and the menu reach it through that object:
//     gameController->GetComponent<AdsManager>()
// AdsManager owns both advertising handles: it destroys an interstitial before loading the next and the
// banner before creating a new one or when asked to remove it; when its object is destroyed it lets go
// of both (without console lines).
//
// Settings of the build (read when the object wakes, so a test or a scene may change the fields after
// AddComponent and before the first frame): "ads.testMode" -> ModoPrueba, "ads.interstitialId" and
// "ads.bannerId" -> the production identifiers, "ads.bannerKeyword" -> the banner request's keyword,
// "ads.failLoads" and "ads.loadDelay" -> how the advertising service answers loads.
//
// Console lines, exactly: "Interstitial Load Ok", "Interstitial Load Error", kNoListo (a show request
// without a ready interstitial) and "Destroy Banner".
//
// Loads overlap when reloads come close together; the answer to a load that a newer load has replaced
// still writes its line but is destroyed at once, so only the newest load's interstitial is ever held.
#pragma once

#include <cstdint>
#include <string>

#include "ads/AdService.h"
#include "runtime/Behaviour.h"

class AdsManager : public tg::Behaviour {
  public:
    // The could-not-show line.
    static constexpr const char* kNoListo = "Interstitial no esta listo";
    // Seconds from a show request to the reload it schedules.
    static constexpr double kRecarga = 10.0;

    AdsManager();

    // --- fields, in the game's order ---
    bool ModoPrueba = true;                 // test mode: the sample identifiers are used
    std::string idInstertitial;             // interstitial unit in use, chosen at start
    std::string idPruebaInstertitial;       // the service's published sample interstitial unit
    std::string idProduccionInstertitial;   // the game's production interstitial unit (a setting)
    std::string idBanner;                   // banner unit in use, chosen at start
    std::string idPruebaBanner;             // the service's published sample banner unit
    std::string idProduccionBanner;         // the game's production banner unit (a setting)
    tg::InterstitialHandle interstitialAd;  // the loaded interstitial, if any
    tg::BannerHandle bannerView;            // the current banner, if any

    void Awake() override;
    // Initialises the advertising service, chooses the identifiers, loads the first interstitial.
    void Start() override;
    void OnDestroy() override;

    // Destroys the held interstitial and loads a new one (also the delayed call "LoadInterstitialAd").
    void LoadInterstitialAd();
    // Shows the held interstitial when it can be shown (otherwise writes kNoListo); either way schedules
    // "LoadInterstitialAd" kRecarga seconds later. Never waits: the game goes on at once.
    void ShowInterstitialAd();
    // Makes sure a banner exists and loads an advertisement into it (request with the keyword).
    void LoadAd();
    // Creates the banner (destroying the held one first): standard size, bottom of the screen.
    void CreateBannerView();
    // Writes "Destroy Banner" (always) and destroys the held banner, if any.
    void DestroyAd();

  private:
    tg::AdService& ads() const;
    // idBanner and idInstertitial from ModoPrueba. Done at start, and earlier when a match asks for ads
    // before the first frame of this object (its Start has not run yet).
    void ElegirIdentificadores();
    void AlCargarInterstitial(uint64_t carga, tg::InterstitialHandle ad, const std::string& error);

    std::string palabraClave_;  // the banner request's keyword ("ads.bannerKeyword"); empty: none
    uint64_t cargaActual_ = 0;  // number of the newest interstitial load
};

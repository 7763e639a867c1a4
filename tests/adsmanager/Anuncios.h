// A world with the game's content, a game-controller object carrying the advertising manager (as the
// game's template makes it), a stand-in first scene and a stand-in menu whose start removes the banner
// the way the menu does. Headless, on the virtual clock, console lines recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/ControladorDePrueba.h"
#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "ads/AdsManager.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "runtime/World.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"

namespace tg::test {

inline constexpr int kEscenaInicio = 90;  // where the game-controller object is first created
inline constexpr int kMenuDePrueba = 91;  // stands in for the menu (scene 0)

inline TextShaper& SharedShaper() {
    static TextShaper shaper{TextShaperOptions{[](std::string_view) {}, {}}};
    return shaper;
}

// Builds the game-controller object: tag "GameController", ControladorJuego, then AdsManager.
inline GameObject& ObjetoControlador(World& w) {
    GameObject& gc = CrearControladorJuego(w).gameObject();
    gc.AddComponent<AdsManager>();
    return gc;
}

// The menu's start step for the advertising: remove the banner through the game controller's object.
class QuitarBannerAlEmpezar : public Behaviour {
  public:
    void Start() override {
        if (GameObject* gc = FindWithTag("GameController"))
            if (auto* ads = gc->GetComponent<AdsManager>()) ads->DestroyAd();
    }
};

class Anuncios : public ::testing::Test {
  protected:
    Anuncios() {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        Services::Of(w).SetPrefs(&prefs);
        Services::Of(w).SetSettings(&settings);
        w.GetSystem<UISystem>().SetTextShaper(&SharedShaper());
        RegisterGameContent(w);
        w.RegisterScene(kEscenaInicio, "inicio", [](World&) {});
        // Like the real menu scene, it carries its own copy of the game-controller object, which gives way
        // to the one that already exists.
        w.RegisterScene(kMenuDePrueba, "menu", [](World& world) {
            ObjetoControlador(world);
            world.CreateObject("Menu").AddComponent<QuitarBannerAlEmpezar>();
        });
    }

    // Opens the first scene and creates the game-controller object in it (its Start runs next frame).
    void CrearControlador(int numeroBolas = 1, int goles = 3) {
        w.LoadSceneNow(kEscenaInicio);
        GameObject& o = ObjetoControlador(w);
        gc = &o;
        juego = o.GetComponent<ControladorJuego>();
        juego->NumeroBolas = numeroBolas;
        juego->GolesParaGanar = goles;
        am = o.GetComponent<AdsManager>();
    }

    AdService& svc() { return w.GetSystem<AdService>(); }
    size_t Lineas(const std::string& line) { return w.console().Count(line); }
    UiScriptHost& host() {
        if (!host_) host_ = std::make_unique<UiScriptHost>(w);
        return *host_;
    }

    World w{5};
    PreferencesStore prefs = PreferencesStore::InMemory();
    Settings settings;  // the compiled-in defaults unless a test reads a file
    GameObject* gc = nullptr;
    ControladorJuego* juego = nullptr;
    AdsManager* am = nullptr;

  private:
    std::unique_ptr<UiScriptHost> host_;
};

}  // namespace tg::test

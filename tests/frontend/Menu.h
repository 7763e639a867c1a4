// The real menu scene (scene 0), headless on the virtual clock, driven through its widgets the way a
// player's finger would, with the preferences in memory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "frontend/CtrlMenuPrincipal.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "runtime/World.h"
#include "text/TextShaper.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UISystem.h"

namespace tg::test {

// Settings whose advertisement loads fail: no interstitial covers the screens under test.
inline const Settings& SinAnuncios() {
    static const Settings s = [] {
        const std::filesystem::path f = std::filesystem::temp_directory_path() /
                                        ("tacogol-menu-noads-" + std::to_string(::getpid()) + ".json");
        std::ofstream(f) << R"({"ads": {"failLoads": true}})";
        Settings loaded = Settings::FromFile(f);
        std::filesystem::remove(f);
        return loaded;
    }();
    return s;
}

// One shaper on the system fonts for every test (opening fontconfig once).
inline TextShaper& Shaper() {
    static TextShaper shaper{TextShaperOptions{[](std::string_view) {}, {}}};
    return shaper;
}

class Menu : public ::testing::Test {
  protected:
    World w{5};
    PreferencesStore prefs = PreferencesStore::InMemory();

    // Builds the game's content and opens the menu; `idioma` is stored first when given.
    void Abrir(const char* idioma = nullptr) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        w.GetSystem<UISystem>().SetTextShaper(&Shaper());
        Services::Of(w).SetPrefs(&prefs);
        if (!conAnuncios_) Services::Of(w).SetSettings(&SinAnuncios());
        if (idioma) prefs.SetString("Idioma", idioma);
        RegisterGameContent(w);
        w.LoadSceneNow(0);
        w.AdvanceSeconds(0.1);
    }
    // Loads `scene` at the end of a frame, as a button of the game does.
    void Cargar(int scene) {
        w.LoadScene(scene);
        w.AdvanceSeconds(0.1);
    }

    CtrlMenuPrincipal& menu() { return *w.Find("CtrlMenuPrincipal")->GetComponent<CtrlMenuPrincipal>(); }
    ControladorJuego& juego() { return *w.FindWithTag("GameController")->GetComponent<ControladorJuego>(); }
    size_t Controladores() { return w.FindObjectsWithTag("GameController").size(); }

    UiScriptHost& host() {
        if (!host_) host_ = std::make_unique<UiScriptHost>(w);
        return *host_;
    }
    void Click(const std::string& name) {
        const ActionResult r = host().Click(name);
        ASSERT_TRUE(r.ok) << r.error;
        w.Advance(0.02);
    }
    void Type(const std::string& name, const std::string& text) {
        const ActionResult r = host().Type(name, text);
        ASSERT_TRUE(r.ok) << r.error;
        w.Advance(0.02);
    }
    bool Visible(const char* name) { return w.Find(name) != nullptr; }
    std::string Texto(const char* name) {
        GameObject* o = w.Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<" + std::string(name) + " not shown>";
    }
    Image* Imagen(const char* name) {
        GameObject* o = w.Find(name);
        return o ? o->GetComponent<Image>() : nullptr;
    }

    // Tests that bring their own settings.
    void ConAjustes(const Settings& s) {
        Services::Of(w).SetSettings(&s);
        conAnuncios_ = true;
    }

  private:
    std::unique_ptr<UiScriptHost> host_;
    bool conAnuncios_ = false;
};

}  // namespace tg::test

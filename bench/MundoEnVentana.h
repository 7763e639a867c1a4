// A game world drawn in a real window, for the window benchmarks: the preferences and settings the
// game reads, one text shaper shared by the interface and the renderer, the screen the size of the
// window, and the game's content registered (no scene loaded yet). The window and the renderer are
// the caller's and outlive it; the world goes before the text caches it draws with.
#pragma once

#include <cstdint>

#include "app/GameContent.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/World.h"
#include "text/TextCache.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"

struct MundoEnVentana {
    tg::TextShaper shaper;
    tg::TextCache cache{shaper};
    tg::World world;

    MundoEnVentana(tg::Window& window, tg::Renderer& renderer, tg::PreferencesStore& prefs, uint64_t seed)
        : world(seed) {
        world.console().SetEcho(false);
        tg::Services::Of(world).SetPrefs(&prefs);
        tg::Services::Of(world).SetSettings(&tg::Settings::Defaults());
        world.GetSystem<tg::UISystem>().SetTextShaper(&shaper);
        renderer.SetTextCache(&cache);
        world.SetScreenSize({float(window.width()), float(window.height())});
        RegisterGameContent(world);
    }
};

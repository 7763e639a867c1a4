// A local match on the real scene 3, headless on the virtual clock, with helpers to place balls and
// strike them the way a player's controls would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ControladorDePrueba.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "game/ControladorJuego.h"
#include "local/BolaEntrenamiento.h"
#include "local/ControladorPartidoEntrenamiento.h"
#include "local/PlayerCtrlEntrenamiento.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

namespace tg::test {

class PartidoLocal : public ::testing::Test {
  protected:
    World w{11};
    PreferencesStore prefs = PreferencesStore::InMemory();
    ControladorJuego* juego = nullptr;

    // Builds the game controller with these settings and loads scene 3 (no game controller with
    // conController false, as when the scene runs on its own).
    void Abrir(int numeroBolas = 3, int goles = 3, bool conController = true) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        Services::Of(w).SetPrefs(&prefs);
        RegisterGameContent(w);
        if (conController) {
            juego = &CrearControladorJuego(w);
            juego->NumeroBolas = numeroBolas;
            juego->GolesParaGanar = goles;
            juego->NombrePlayer1 = "Ana";
            juego->NombrePlayer2 = "Beto";
        }
        w.LoadSceneNow(3);
        w.AdvanceSeconds(0.1);
    }

    ControladorPartidoEntrenamiento& c() {
        return *w.Find("ControladorPartido")->GetComponent<ControladorPartidoEntrenamiento>();
    }
    PlayerCtrlEntrenamiento& p(int i) { return i == 1 ? *c().player1 : *c().player2; }
    std::vector<GameObject*> Bolas(int owner) {
        std::vector<GameObject*> out;
        for (GameObject* b : w.FindObjectsWithTag("Bola"))
            if (auto* bola = b->GetComponent<BolaEntrenamiento>(); bola && bola->playerCtrl == &p(owner))
                out.push_back(b);
        return out;
    }
    bool Visible(const char* name) { return w.Find(name) != nullptr; }
    const std::vector<std::string>& lineas() { return w.console().recorded(); }

    // Everything below acts through the match screen, as a player's finger would.
    UiScriptHost& host() {
        if (!host_) host_ = std::make_unique<UiScriptHost>(w);
        return *host_;
    }
    void Ok(const ActionResult& r) { ASSERT_TRUE(r.ok) << r.error; }

    // Waits out the screen blocker that covers the table while it is set up.
    void EsperarBloqueo() {
        if (w.Find("BloqueoPantalla")) w.AdvanceSeconds(4.0);
    }

    // The active player drags its selected ball to (x, z) and presses the place-ball button.
    void Colocar(float x, float z) {
        EsperarBloqueo();
        ASSERT_TRUE(c().playerActivo->BolaSeleccionada) << "no ball to place";
        Ok(host().Aim({x, 0.f, z}));
        w.AdvanceSeconds(0.06);  // the ball follows the handle; its new overlaps are reported
        Ok(host().Click("ButtonColocarBola"));
        w.AdvanceSeconds(0.02);
    }

    // Places every ball: player 1 on the left half at the given z, player 2 on the right half.
    void ColocarTodas(const std::vector<Vec3>& p1, const std::vector<Vec3>& p2) {
        for (size_t i = 0; i < std::max(p1.size(), p2.size()); ++i) {
            if (i < p1.size()) Colocar(p1[i].x, p1[i].z);
            if (i < p2.size()) Colocar(p2[i].x, p2[i].z);
        }
    }

    // Changes ball until the one at `desde` is selected, aims at `hacia` by dragging on the table,
    // sets the power and presses the strike button.
    void Tirar(Vec3 desde, Vec3 hacia, float potencia = 300.f) {
        EsperarBloqueo();
        PlayerCtrlEntrenamiento& a = *c().playerActivo;
        for (int guard = 0; guard < 10; ++guard) {
            if (a.BolaSeleccionada && glm::distance(a.BolaSeleccionada->position(), desde) < 0.2f) break;
            Ok(host().Click("CambiarBolaBtn"));
            w.Advance(0.02);
        }
        ASSERT_LT(glm::distance(a.BolaSeleccionada->position(), desde), 0.2f)
            << "no ball of the shooter there";
        Ok(host().Aim(hacia));
        Ok(host().Slider("SliderPotencia", potencia));
        Ok(host().Click("GolpearBolaBtn"));
        w.Advance(0.02);
    }

    // Player 1 strikes its ball at `desde` into the near cushion, missing the football: a foul, and
    // 2 s after the judgement player 2 is to move.
    void FallarYPasar(Vec3 desde) {
        Tirar(desde, {desde.x, 0, -3.f}, 60);
        w.AdvanceSeconds(8.5);
        ASSERT_EQ(c().playerActivo.get(), &p(2));
    }
    // The save button's call, as a press of it makes.
    void Guardar() {
        w.Find("ControladorPartido")->GetComponents<tg::Behaviour>()[1]->CallMethod("GuardarDatos");
    }

  private:
    std::unique_ptr<UiScriptHost> host_;
};

}  // namespace tg::test

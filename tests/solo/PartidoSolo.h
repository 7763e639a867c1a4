// A single-player match on the real scene 2, headless on the virtual clock, with helpers that act through
// the match screen as the human's finger would, and a scripted human that plays a whole match.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/ControladorDePrueba.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "app/UiScriptHost.h"
#include "game/ControladorJuego.h"
#include "physics/Body.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "solo/BolaUnJugador.h"
#include "solo/CtrlPartidoUnJugador.h"
#include "solo/PlayerBot.h"
#include "solo/PlayerCtrlUnJugador.h"
#include "ui/Button.h"

namespace tg::test {

// Spots on the human's half (-x) that are valid placements, tried in order.
inline const std::vector<Vec3> kSitiosHumano{
    {-1.5f, 0, 0.f},  {-2.f, 0, -1.8f},  {-2.f, 0, 1.8f},  {-2.8f, 0, 0.6f},  {-2.8f, 0, -0.6f},
    {-1.3f, 0, 1.3f}, {-1.3f, 0, -1.3f}, {-3.3f, 0, 1.6f}, {-3.3f, 0, -1.6f}, {-2.2f, 0, 0.f}};

class MundoSolo {
  public:
    explicit MundoSolo(uint64_t seed = 11) : w(seed) {}

    World w;
    PreferencesStore prefs = PreferencesStore::InMemory();
    PreferencesStore* almacen = &prefs;  // the store the match reads and writes (another world's to resume)
    ControladorJuego* juego = nullptr;

    // Builds the game controller with these settings and loads scene 2 (no game controller with
    // conController false, as when the scene runs on its own).
    void Abrir(int numeroBolas = 3, int goles = 3, bool conController = true, bool cargar = false,
               const std::function<void(ControladorJuego&)>& ajustes = {}) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        Services::Of(w).SetPrefs(almacen);
        RegisterGameContent(w);
        if (conController) {
            juego = &CrearControladorJuego(w);
            juego->NumeroBolas = numeroBolas;
            juego->GolesParaGanar = goles;
            juego->NombrePlayer1 = "Ana";
            juego->NombrePlayer2 = "Beto";
            juego->CargarPartida = cargar;
            if (ajustes) ajustes(*juego);
        }
        w.LoadSceneNow(2);
        w.AdvanceSeconds(0.1);
    }

    // The computer plays the fixed rule of its choice (a drawn layout, the clear ball nearest
    // PuntoFutbol2, aim at PuntoFutbol, force 300), which the normal level no longer plays by itself: it
    // thinks no shot over. Set again after a scene load, which makes a new computer.
    void ReglaFija() { bot().Presupuesto = 0; }

    CtrlPartidoUnJugador& c() { return *w.Find("ControladorPartido")->GetComponent<CtrlPartidoUnJugador>(); }
    PlayerCtrlUnJugador& humano() { return *c().player1; }
    PlayerBot& bot() { return *c().playerBot; }
    bool HumanoActivo() { return c().HumanoActivo(); }
    bool BotActivo() { return c().playerActivo.get() == &bot().gameObject(); }
    std::vector<GameObject*> Bolas(const LadoUnJugador& lado) {
        std::vector<GameObject*> out;
        for (GameObject* b : w.FindObjectsWithTag("Bola"))
            if (auto* bola = b->GetComponent<BolaUnJugador>();
                bola && bola->playerCtrl.get() == &lado.gameObject())
                out.push_back(b);
        return out;
    }
    bool Visible(const char* name) { return w.Find(name) != nullptr; }
    const std::vector<std::string>& lineas() { return w.console().recorded(); }

    UiScriptHost& host() {
        if (!host_) host_ = std::make_unique<UiScriptHost>(w);
        return *host_;
    }

    void EsperarBloqueo() {
        if (w.Find("BloqueoPantalla")) w.AdvanceSeconds(4.0);
    }

    // The human drags its selected ball to (x, z) and presses the place-ball button when the spot is
    // valid; false when it is not (the ball stays unplaced).
    bool Colocar(Vec3 at) {
        EsperarBloqueo();
        if (!humano().BolaSeleccionada) return false;
        if (!host().Aim(at).ok) return false;
        w.AdvanceSeconds(0.06);
        auto* bola = humano().BolaSeleccionada->GetComponent<BolaUnJugador>();
        if (!bola || !bola->PosicionValida) return false;
        const bool ok = host().Click("ButtonColocarBola").ok;
        w.AdvanceSeconds(0.02);
        return ok;
    }

    // The human places its current ball on the first free valid spot of kSitiosHumano.
    bool ColocarEnSitioLibre() {
        for (const Vec3& at : kSitiosHumano)
            if (Colocar(at)) return true;
        return false;
    }

    // Places every ball: the human on the given spots, the computer by itself in between.
    void ColocarTodas(const std::vector<Vec3>& sitios) {
        for (const Vec3& at : sitios) {
            ASSERT_TRUE(HumanoActivo());
            ASSERT_TRUE(Colocar(at)) << "spot " << at.x << "," << at.z << " refused";
            w.AdvanceSeconds(1.1);  // the computer puts its ball down one second into its turn
        }
    }

    // The human strikes its selected ball at `hacia` with this power through the screen's controls.
    bool Tirar(Vec3 hacia, float potencia = 300.f) {
        if (!host().Aim(hacia).ok) return false;
        if (!host().Slider("SliderPotencia", potencia).ok) return false;
        const bool ok = host().Click("GolpearBolaBtn").ok;
        w.Advance(0.02);
        return ok;
    }

    // Turns the cue of the human's selected ball along table direction `d` and strikes with this power. A
    // drag on the screen lands the cue a few degrees off the point it was aimed at (the table seen at a
    // slant), so the finger corrects its aim as a player would, by how far off the cue came.
    bool GolpearHacia(Vec3 d, float potencia) {
        GameObject* bola = humano().BolaSeleccionada.get();
        GameObject* palo = w.Find("Palo");
        if (!bola || !palo) return false;
        const Vec3 b = bola->position();
        const float quiero = std::atan2(d.z, d.x);
        float apunto = quiero;
        for (int i = 0; i < 4; ++i) {
            if (!host().Aim(b + Vec3(std::cos(apunto), 0.f, std::sin(apunto)) * 1.5f).ok) return false;
            w.Advance(0.02);
            const Vec3 f = palo->forward();
            const float sale = std::atan2(f.z, f.x);
            float error = quiero - sale;
            error = std::atan2(std::sin(error), std::cos(error));
            if (std::fabs(error) < 0.002f) break;
            apunto += error;
        }
        if (!host().Slider("SliderPotencia", potencia).ok) return false;
        const bool ok = host().Click("GolpearBolaBtn").ok;
        w.Advance(0.02);
        return ok;
    }

    // Selects the human's ball `b` with the change-ball button.
    bool ElegirBola(GameObject* b) {
        for (int i = 0; i < 8 && humano().BolaSeleccionada.get() != b; ++i)
            if (!host().Click("CambiarBolaBtn").ok) return false;
        return humano().BolaSeleccionada.get() == b;
    }

    // Whether the human's strike button is up and working (the human's shot is ready to take).
    bool TiroListo() {
        GameObject* b = w.Find("GolpearBolaBtn");
        return b && b->GetComponent<Button>()->interactable() && HumanoActivo() && c().BolasPosicionadas;
    }

  private:
    std::unique_ptr<UiScriptHost> host_;
};

class PartidoSolo : public ::testing::Test, public MundoSolo {};

// Plays the match on to its end, or `limite` seconds of game time, with `jugador` on the human's side:
// its Colocar() when a ball of its is to be put down, its Tirar() when its shot is ready (each false
// when it could not act, and the match then goes on a moment).
template <class Jugador>
void JugarHastaElFinal(MundoSolo& m, Jugador& jugador, double limite) {
    m.EsperarBloqueo();
    while (m.w.time() < limite && !m.c().partidoTerminado()) {
        CtrlPartidoUnJugador& c = m.c();
        if (m.HumanoActivo() && !c.BolasPosicionadas && !m.humano().PlayerBolasPosicionadas) {
            if (!jugador.Colocar()) m.w.AdvanceSeconds(0.1);
            continue;
        }
        if (m.TiroListo() && c.BolaFutbol) {
            if (!jugador.Tirar()) m.w.AdvanceSeconds(0.1);
            continue;
        }
        m.w.AdvanceSeconds(0.1);
    }
}

// An integer from the environment (a measure's size or seed), `porDefecto` when unset.
inline int EnteroDelEntorno(const char* nombre, int porDefecto) {
    const char* v = std::getenv(nombre);
    return v && *v ? std::atoi(v) : porDefecto;
}

}  // namespace tg::test

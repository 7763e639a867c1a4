// Players of the online menu: each a world of its own with the real menu scene (scene 0), headless on
// the virtual clock, its network client on one in-memory room service, all stepped together and driven
// through their widgets the way a finger would. The same steps give the same run every time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../frontend/Menu.h"
#include "../support/LoopbackNetwork.h"
#include "lobby/NetManager.h"
#include "net/NetSystem.h"

namespace tg::test {

struct Jugador {
    explicit Jugador(net::LoopbackNetwork& red, uint64_t seed) : w(seed) {
        w.console().SetEcho(false);
        w.console().SetRecording(true);
        w.GetSystem<UISystem>().SetTextShaper(&Shaper());
        Services::Of(w).SetPrefs(&prefs);
        Services::Of(w).SetSettings(&SinAnuncios());
        std::unique_ptr<net::LoopbackTransport> t = red.CreateTransport();
        transporte = t.get();
        w.GetSystem<net::NetSystem>().Attach(std::make_unique<net::NetClient>(
            std::move(t), [](std::string_view) {}, [&red] { return red.now(); }));
        RegisterGameContent(w);
        w.LoadSceneNow(0);
    }

    World w;
    net::LoopbackTransport* transporte = nullptr;  // owned by the client
    PreferencesStore prefs = PreferencesStore::InMemory();
    std::unique_ptr<UiScriptHost> host_;

    net::NetClient& cliente() { return *w.GetSystem<net::NetSystem>().client(); }
    ControladorJuego& juego() { return *w.FindWithTag("GameController")->GetComponent<ControladorJuego>(); }
    NetManager& lobby() { return *w.FindWithTag("GameController")->GetComponent<NetManager>(); }
    UiScriptHost& ui() {
        if (!host_) host_ = std::make_unique<UiScriptHost>(w);
        return *host_;
    }

    bool Visible(std::string_view name) const { return w.Find(name) != nullptr; }
    std::string Texto(std::string_view name) const {
        GameObject* o = w.Find(name);
        Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text() : "<" + std::string(name) + " not shown>";
    }
    // The texts of the entries of a list container, in order.
    std::vector<std::string> Entradas(std::string_view contenedor) const {
        std::vector<std::string> out;
        if (GameObject* c = w.Find(contenedor))
            for (GameObject* e : c->children())
                if (e->alive())
                    if (Text* t = e->GetComponentInChildren<Text>(true)) out.push_back(t->text());
        return out;
    }
    size_t Lineas(std::string_view line) { return w.console().Count(line); }
};

class Lobby : public ::testing::Test {
  protected:
    net::LoopbackNetwork red{{}, [](std::string_view) {}};
    std::deque<Jugador> jugadores;  // stable addresses

    Jugador& Nuevo() {
        Jugador& j = jugadores.emplace_back(red, 11 + jugadores.size());
        Frames(5);
        return j;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            red.Step(0.02);
            for (Jugador& j : jugadores) j.w.Advance(0.02);
        }
    }
    void Segundos(double s) { Frames(int(s / 0.02 + 0.5)); }
    void Click(Jugador& j, const std::string& name) {
        const ActionResult r = j.ui().Click(name);
        ASSERT_TRUE(r.ok) << r.error;
        Frames(5);
    }
    void Type(Jugador& j, const std::string& name, const std::string& text) {
        const ActionResult r = j.ui().Type(name, text);
        ASSERT_TRUE(r.ok) << r.error;
        Frames(5);
    }
    // Opens the lobby with that nickname.
    void AlLobby(Jugador& j, const std::string& apodo) {
        Click(j, "OnlineBtn");
        Type(j, "InputNickName", apodo);
    }
    // The host's room, created from the lobby.
    Jugador& Anfitrion(const std::string& sala = "Sala de Ana") {
        Jugador& a = Nuevo();
        AlLobby(a, "Ana");
        Type(a, "InputNombreSala", sala);
        Click(a, "CrearSalaBtn");
        return a;
    }
    // A guest who finds the room in the list and joins it.
    Jugador& Invitado(const std::string& apodo = "Beto") {
        Jugador& b = Nuevo();
        AlLobby(b, apodo);
        Click(b, "SalaSlot");
        return b;
    }
};

}  // namespace tg::test

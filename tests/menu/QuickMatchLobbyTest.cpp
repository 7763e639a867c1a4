// The quick match as a player meets it in the online lobby, through the real menu scene of two or
// three worlds on the in-memory room service: the wait with its count-up and its cancel button (Escape
// too), the rival found within two seconds of the second player asking, and the match started by the
// earlier player's client as a room start is (the toss, then both load the online match with the
// game's default match and the one stadium the host drew).
#include "Lobby.h"
#include "app/DesktopInput.h"
#include "net/NetClient.h"

namespace tg::test {
namespace {

using QuickMatchLobby = Lobby;

TEST_F(QuickMatchLobby, TheWaitCountsUpAndTheRivalFoundStartsTheMatchAsARoomStartDoes) {
    Jugador& a = Nuevo();
    Jugador& b = Nuevo();
    AlLobby(a, "Ana");
    AlLobby(b, "Beto");
    // The host's own choices in the menu are not those of a quick match.
    a.juego().GolesParaGanar = 5;
    a.juego().NumeroBolas = 3;
    a.juego().ColorP1 = 4;

    Click(a, "PartidaRapidaBtn");
    ASSERT_TRUE(a.Visible("PanelPartidaRapida"));
    EXPECT_TRUE(a.Visible("CancelarPartidaRapidaBtn"));
    EXPECT_EQ(a.Texto("BuscandoRivalTexto"), "Buscando rival…");
    EXPECT_EQ(a.Texto("TiempoEsperaRapida"), "Esperando: 0 s");
    Segundos(3.0);
    EXPECT_EQ(a.Texto("TiempoEsperaRapida"), "Esperando: 3 s");
    EXPECT_TRUE(a.cliente().inQuickMatch());
    EXPECT_FALSE(a.cliente().inRoom());

    Click(b, "PartidaRapidaBtn");
    double hasta = 0.1;  // the click's own frames
    while (!(a.Visible("MonedaGO") && b.Visible("MonedaGO")) && hasta < 3.0) {
        Frames(1);
        hasta += 0.02;
    }
    EXPECT_LE(hasta, 2.0) << "the rival found and the toss on both within two seconds";
    for (Jugador* j : {&a, &b}) {
        EXPECT_FALSE(j->Visible("PanelPartidaRapida"));
        ASSERT_TRUE(j->cliente().inRoom());
        EXPECT_TRUE(j->Visible("SorteoText"));
        EXPECT_EQ(j->cliente().room()->members.size(), 2u);
    }
    EXPECT_TRUE(a.cliente().isHost()) << "the earlier one hosts";
    EXPECT_EQ(a.cliente().room()->name, b.cliente().room()->name);
    EXPECT_EQ(b.juego().PlayerGanador, a.juego().PlayerGanador);
    EXPECT_EQ(a.juego().GolesParaGanar, NetManager::kGolesRapida);
    EXPECT_EQ(a.juego().NumeroBolas, NetManager::kBolasRapida);
    EXPECT_EQ(a.juego().ColorP1, NetManager::kColorP1Rapida);
    EXPECT_EQ(b.juego().ColorP2, NetManager::kColorP2Rapida);
    const int estadio = a.juego().EstadioIndex;
    EXPECT_GE(estadio, 0);
    EXPECT_LT(estadio, int(a.juego().ImgEstadioList.size()));

    // Eight seconds after the toss both load the online match, which takes the host's match.
    Segundos(9.0);
    for (Jugador* j : {&a, &b}) {
        ASSERT_NE(j->cliente().room(), nullptr);
        EXPECT_EQ(j->cliente().room()->scene, NetManager::kEscenaOnline);
        EXPECT_EQ(j->w.sceneIndex(), NetManager::kEscenaOnline);
    }
    Segundos(2.0);
    EXPECT_EQ(b.juego().EstadioIndex, estadio);
}

TEST_F(QuickMatchLobby, APlayerWhoCancelsIsLeftOutAndTheNextTwoMeet) {
    Jugador& a = Nuevo();
    Jugador& b = Nuevo();
    Jugador& c = Nuevo();
    AlLobby(a, "Ana");
    AlLobby(b, "Beto");
    AlLobby(c, "Ceci");
    Click(a, "PartidaRapidaBtn");
    Click(a, "CancelarPartidaRapidaBtn");
    EXPECT_FALSE(a.Visible("PanelPartidaRapida"));
    EXPECT_TRUE(a.Visible("PanelLobby"));
    EXPECT_FALSE(a.cliente().inQuickMatch());
    // Escape is the wait's way out too, not the lobby's.
    Click(a, "PartidaRapidaBtn");
    EXPECT_TRUE(DesktopInput::Of(a.w).Back());
    Frames(5);
    EXPECT_FALSE(a.Visible("PanelPartidaRapida"));
    EXPECT_TRUE(a.Visible("PanelLobby"));
    EXPECT_FALSE(a.cliente().inQuickMatch());

    Click(b, "PartidaRapidaBtn");
    Segundos(1.0);
    EXPECT_FALSE(b.cliente().inRoom()) << "nobody else waits";
    Click(c, "PartidaRapidaBtn");
    Segundos(1.0);
    for (Jugador* j : {&b, &c}) {
        ASSERT_TRUE(j->cliente().inRoom());
        EXPECT_TRUE(j->Visible("PanelSala"));
        EXPECT_TRUE(j->Visible("AvisoRivalEncontrado"));
    }
    EXPECT_TRUE(b.cliente().isHost());
    EXPECT_FALSE(a.cliente().inRoom());
    EXPECT_TRUE(a.Visible("PanelLobby"));
    EXPECT_TRUE(a.Entradas("PanelSalasUI").empty()) << "a quick match's room is not listed";
}

// A guest the quick match sent to another node's room finds the room gone (its host left during the
// move): it waits in the queue again, as it asked to, and meets the next player who asks. A join of
// a room by name that fails only says so.
TEST_F(QuickMatchLobby, AGuestWhoseRivalLeftDuringTheMoveWaitsAgainAndMeetsTheNext) {
    Jugador& a = Nuevo();
    Jugador& b = Nuevo();
    AlLobby(a, "Ana");
    AlLobby(b, "Beto");
    b.lobby().OnJoinRoomFailed(net::NetReason::NoSuchRoom);
    Frames(3);
    EXPECT_FALSE(b.cliente().inQuickMatch()) << "a plain join that fails queues nobody";
    EXPECT_FALSE(b.Visible("PanelPartidaRapida"));

    // As the client tells it: the pairing found, then the room on the other node gone.
    b.lobby().OnQuickMatchFound(false);
    b.lobby().OnJoinRoomFailed(net::NetReason::NoSuchRoom);
    Segundos(0.5);
    EXPECT_TRUE(b.Visible("PanelPartidaRapida")) << "waiting again";
    EXPECT_TRUE(b.cliente().inQuickMatch());
    EXPECT_EQ(b.Lineas("partida rapida: el rival ya no esta; otra vez en la cola"), 1u);

    Click(a, "PartidaRapidaBtn");
    Segundos(1.0);
    for (Jugador* j : {&a, &b}) {
        ASSERT_TRUE(j->cliente().inRoom());
        EXPECT_FALSE(j->Visible("PanelPartidaRapida"));
    }
    EXPECT_TRUE(b.cliente().isHost()) << "the one who waited longer hosts";
}

}  // namespace
}  // namespace tg::test

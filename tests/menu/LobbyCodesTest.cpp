// What a player reads and types in the online lobby, through the real menu scene of two or three
// worlds on the in-memory room service: each room's host, members, goals and balls, an empty lobby that
// says so, the nickname remembered for the next visit, and the invite code shown, copied and typed by a
// friend (a wrong one told in the lobby).
#include "Lobby.h"
#include "app/Services.h"
#include "net/NetClient.h"
#include "ui/InputField.h"

namespace tg::test {
namespace {

using LobbyCodes = Lobby;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

TEST_F(LobbyCodes, RoomEntriesTellHostMembersGoalsAndBallsAndAnEmptyLobbySaysSo) {
    Jugador& b = Nuevo();
    AlLobby(b, "Beto");
    EXPECT_TRUE(b.Visible("SinSalasTexto"));
    EXPECT_EQ(b.Texto("SinSalasTexto"), "Todavía no hay salas abiertas: crea una o únete con un código.");

    Jugador& a = Nuevo();
    a.juego().GolesParaGanar = 4;  // as the host left its menu's stepper
    AlLobby(a, "Ana");
    Type(a, "InputNombreSala", "Sala de Ana");
    Click(a, "CrearSalaBtn");
    Frames(5);
    EXPECT_EQ(b.Entradas("PanelSalasUI"), std::vector<std::string>{"Sala de Ana"});
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 1/2 · 4 goles · 5 bolas");
    EXPECT_FALSE(b.Visible("SinSalasTexto"));

    // In another language the details are that language's.
    Click(b, "SalirLobbyBtn");
    b.prefs.SetString("Idioma", "Ingles");
    b.w.LoadSceneNow(0);
    Frames(5);
    Click(b, "OnlineBtn");
    Frames(5);
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 1/2 · 4 goals · 5 balls");

    // The room closes: the lobby is empty again.
    Click(a, "SalirSalaBtn");
    Frames(5);
    EXPECT_TRUE(b.Entradas("PanelSalasUI").empty());
    EXPECT_TRUE(b.Visible("SinSalasTexto"));
}

// The host sets the match up in the room panel after creating the room: every lobby's entry follows it,
// a guest who joins sees it too, and the guest (who has no steppers) changes nothing.
TEST_F(LobbyCodes, TheHostsChangesInTheRoomPanelReachEveryLobbysEntry) {
    Jugador& b = Nuevo();
    AlLobby(b, "Beto");
    Jugador& a = Anfitrion();
    Frames(5);
    ASSERT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 1/2 · 3 goles · 5 bolas");
    Click(a, "RestarGolesSalaBtn");
    Click(a, "RestarBolasSalaBtn");
    Click(a, "RestarBolasSalaBtn");
    Frames(5);
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 1/2 · 2 goles · 3 bolas");
    // At the stepper's end nothing more changes: the room keeps the game's range.
    Click(a, "RestarBolasSalaBtn");
    Frames(5);
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 1/2 · 2 goles · 3 bolas");
    EXPECT_EQ(a.juego().NumeroBolas, 3);

    // A second watcher, and a guest in the room whose own settings differ: the host's match stays.
    Jugador& c = Nuevo();
    c.juego().GolesParaGanar = 5;
    AlLobby(c, "Ceci");
    Frames(5);
    EXPECT_EQ(c.Texto("SalaSlotDetalle"), "Ana · 1/2 · 2 goles · 3 bolas");
    Click(c, "SalaSlot");
    Frames(5);
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 2/2 · 2 goles · 3 bolas");
    Click(a, "SumarGolesSalaBtn");
    Frames(5);
    EXPECT_EQ(b.Texto("SalaSlotDetalle"), "Ana · 2/2 · 3 goles · 3 bolas");
}

TEST_F(LobbyCodes, TheNicknameIsRememberedAndThereOnTheNextVisit) {
    Jugador& a = Nuevo();
    AlLobby(a, "Ana");
    EXPECT_EQ(a.prefs.GetString("NickName"), "Ana");
    EXPECT_EQ(a.cliente().nickname(), "Ana");
    // The menu again (a later run reads the same store): the field holds it, and the room shows it.
    a.w.LoadSceneNow(0);
    Frames(5);
    Click(a, "OnlineBtn");
    EXPECT_EQ(a.w.Find("InputNickName")->GetComponent<InputField>()->text(), "Ana");
    Click(a, "CrearSalaBtn");
    EXPECT_EQ(a.Entradas("PanelJugadoresUI"), std::vector<std::string>{"Ana"});
}

TEST_F(LobbyCodes, TheCodeIsShownCopiedAndTypedByAFriendWhoJoins) {
    Jugador& a = Anfitrion();
    ASSERT_TRUE(a.Visible("PanelSala"));
    const std::string code = a.cliente().room()->code;
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(a.Texto("InfoSalaCodigo"), code);
    Click(a, "CopiarCodigoBtn");
    EXPECT_EQ(Services::Of(a.w).lastCopiedText(), code);
    EXPECT_TRUE(a.Visible("AvisoCodigoCopiado"));

    Jugador& b = Nuevo();
    AlLobby(b, "Beto");
    Type(b, "InputCodigoSala", Lower(code));
    Click(b, "UnirsePorCodigoBtn");
    Frames(5);
    ASSERT_TRUE(b.Visible("PanelSala"));
    EXPECT_EQ(b.Texto("InfoSalaNombre"), "Sala de Ana");
    EXPECT_EQ(b.Texto("InfoSalaCodigo"), code);
    EXPECT_EQ(a.Entradas("PanelJugadoresUI"), (std::vector<std::string>{"Ana", "Beto"}));
    EXPECT_EQ(b.Entradas("PanelJugadoresUI"), (std::vector<std::string>{"Ana", "Beto"}));
}

TEST_F(LobbyCodes, AWrongCodeIsToldInTheLobbyAndJoinsNothing) {
    Jugador& a = Anfitrion();
    const std::string code = a.cliente().room()->code;
    const char* wrong[] = {"ZZ", code == "222222" ? "333333" : "222222"};  // no code at all; no room's
    for (const char* typed : wrong) {
        SCOPED_TRACE(typed);
        Jugador& b = Nuevo();
        AlLobby(b, "Beto");
        Type(b, "InputCodigoSala", typed);
        Click(b, "UnirsePorCodigoBtn");
        Frames(5);
        EXPECT_TRUE(b.Visible("AvisoCodigoNoValido"));
        EXPECT_EQ(b.Texto("AvisoCodigoNoValido"), "Ese código no es de ninguna sala abierta.");
        EXPECT_TRUE(b.Visible("PanelLobby"));
        EXPECT_FALSE(b.cliente().inRoom());
    }
    EXPECT_EQ(a.Entradas("PanelJugadoresUI"), std::vector<std::string>{"Ana"});
}

}  // namespace
}  // namespace tg::test

// The online lobby and rooms of the menu, through the real menu scene of two (or three) worlds on the
// in-memory room service: the room list, the member list, who sees which settings and buttons, the
// shared second colour, the coin toss drawn by the host alone, and every failure reaching the player.
#include "Lobby.h"
#include "net/NetClient.h"
#include "scenes/PlantillaControladorJuego.h"
#include "settings/ClavesModoOnline.h"
#include "ui/UiAutomation.h"

namespace tg::test {
namespace {

using net::RoomInfo;

// What each member of a room sees: the host alone, the host with a guest in, the guest.
struct Vista {
    const char* objeto;
    bool anfitrionSolo, anfitrion, invitado;
};
constexpr Vista kVistas[] = {
    // Goals to win, ball count, the first colour and the stadium are the host's choice.
    {"GolesParaGanar", true, true, false},
    {"NumeroBolas", true, true, false},
    {"ColorBolasP1", true, true, false},
    {"PanelEstadio", true, true, false},
    // The second colour is the guest's, told that the host chooses the rest.
    {"ColorBolasP2", false, false, true},
    {"AjustesAnfitrionTexto", false, false, true},
    // The start and resume buttons come to the host with the second member; a guest never has them.
    {"IniciarBtn", false, true, false},
    {"CargarSalaBtn", false, true, false},
    {"Mensaje2 (En espera...) (2)", true, false, false},
    {"Mensaje (En espera...)", false, false, true},
};

TEST_F(Lobby, HostAndGuestMeetInARoomAndSeeTheirOwnSettings) {
    Jugador& a = Anfitrion();
    EXPECT_EQ(a.Lineas("Sala creada: Sala de Ana"), 1u);
    ASSERT_TRUE(a.Visible("PanelSala"));
    EXPECT_FALSE(a.Visible("PanelLobby"));
    EXPECT_FALSE(a.Visible("MenuPrincipal"));
    EXPECT_EQ(a.Texto("InfoSalaNombre"), "Sala de Ana");
    EXPECT_EQ(a.Entradas("PanelJugadoresUI"), std::vector<std::string>{"Ana"});
    for (const Vista& v : kVistas)
        EXPECT_EQ(a.Visible(v.objeto), v.anfitrionSolo) << "host alone: " << v.objeto;

    // The host has a saved online match, so its resume button comes with the start button.
    a.prefs.SetInt(claves::kPlayerGanadorOnline, 2);
    Jugador& b = Nuevo();
    AlLobby(b, "Beto");
    EXPECT_EQ(b.Entradas("PanelSalasUI"), std::vector<std::string>{"Sala de Ana"});
    EXPECT_GE(b.Lineas("Hay una sala en roomlist"), 1u);
    EXPECT_GE(b.Lineas("Se actualizaron las salas"), 1u);
    Click(b, "SalaSlot");
    EXPECT_EQ(b.Lineas("entro a sala :Sala de Ana"), 1u) << "the entry's text is the room's name";
    ASSERT_TRUE(b.Visible("PanelSala"));
    EXPECT_EQ(b.Entradas("PanelJugadoresUI"), (std::vector<std::string>{"Ana", "Beto"}));
    EXPECT_EQ(a.Entradas("PanelJugadoresUI"), (std::vector<std::string>{"Ana", "Beto"}));
    for (const Vista& v : kVistas) {
        EXPECT_EQ(a.Visible(v.objeto), v.anfitrion) << "host: " << v.objeto;
        EXPECT_EQ(b.Visible(v.objeto), v.invitado) << "guest: " << v.objeto;
    }
}

TEST_F(Lobby, TheGuestsSecondColourReachesBothGameControllers) {
    Jugador& a = Anfitrion();
    Jugador& b = Invitado();
    ASSERT_EQ(b.juego().ColorP2, 1);
    Click(b, "ColorSiguienteP2SalaBtn");
    Click(b, "ColorSiguienteP2SalaBtn");
    EXPECT_EQ(b.juego().ColorP2, 3);
    EXPECT_EQ(a.juego().ColorP2, 3);
    Click(b, "ColorAnteriorP2SalaBtn");
    EXPECT_EQ(a.juego().ColorP2, 2);
    EXPECT_EQ(b.juego().ColorP2, 2);

    // Both send in one frame: the server's order decides, the same on both.
    a.lobby().SetColorPlayer2(5);
    b.lobby().SetColorPlayer2(6);
    Frames(5);
    EXPECT_EQ(a.juego().ColorP2, b.juego().ColorP2);
    // An index from the other client beyond the colour list is kept inside it.
    b.lobby().SetColorPlayer2(99);
    Frames(5);
    EXPECT_EQ(a.juego().ColorP2, int(a.juego().ColoresList.size()) - 1);
}

TEST_F(Lobby, TheHostStartsTheTossDrawsTheWinnerAloneAndBothLoadTheMatch) {
    Jugador& a = Anfitrion();
    Jugador& b = Invitado();
    EXPECT_FALSE(a.Visible("CargarSalaBtn")) << "no saved online match to resume";
    Click(a, "IniciarBtn");
    // Both show the coin with the same winner and loser, the room's nicknames.
    for (Jugador* j : {&a, &b}) {
        EXPECT_TRUE(j->Visible("MonedaGO"));
        EXPECT_TRUE(j->Visible("SorteoText"));
        EXPECT_FALSE(j->Visible("TarjetaJugadores")) << "the member list's panel goes";
        EXPECT_FALSE(j->Visible("InfoSala"));
    }
    const int ganador = a.juego().PlayerGanador;
    ASSERT_TRUE(ganador == 1 || ganador == 2);
    EXPECT_EQ(b.juego().PlayerGanador, ganador);
    const std::string nombre = ganador == 1 ? "Ana" : "Beto", otro = ganador == 1 ? "Beto" : "Ana";
    for (Jugador* j : {&a, &b}) {
        EXPECT_EQ(j->Texto("PlayerGanador"), nombre);
        EXPECT_EQ(j->Texto("PlayerPerdedor"), otro);
    }
    EXPECT_FALSE(a.Visible("PanelEstadio")) << "the host's stadium choice is over";

    // Eight seconds later the host closes the room and both load the online match.
    Segundos(7.5);
    EXPECT_TRUE(a.cliente().room()->open);
    Segundos(1.0);
    for (Jugador* j : {&a, &b}) {
        ASSERT_NE(j->cliente().room(), nullptr);
        EXPECT_EQ(j->cliente().room()->scene, NetManager::kEscenaOnline);
        EXPECT_FALSE(j->cliente().room()->open);
        if (j->w.HasScene(NetManager::kEscenaOnline)) {
            EXPECT_EQ(j->w.sceneIndex(), NetManager::kEscenaOnline);
        }
    }
    // Back in the menu while still in the room (a match that could not start): the room's panel.
    a.w.LoadScene(0);
    b.w.LoadScene(0);
    Frames(5);
    for (Jugador* j : {&a, &b}) {
        EXPECT_TRUE(j->Visible("PanelSala"));
        EXPECT_FALSE(j->Visible("MenuPrincipal"));
        EXPECT_FALSE(j->Visible("MonedaGO"));
        EXPECT_EQ(j->Entradas("PanelJugadoresUI"), (std::vector<std::string>{"Ana", "Beto"}));
    }
    EXPECT_TRUE(a.Visible("IniciarBtn"));
    EXPECT_FALSE(b.Visible("IniciarBtn"));
}

TEST_F(Lobby, AMemberWhoJoinsAfterACalledOffTossSeesTheRoomAndTheNextTossNamesIt) {
    Jugador& a = Anfitrion();
    Jugador& b = Invitado();
    Click(a, "IniciarBtn");
    // The guest drops out (the coin covers its buttons): the toss is off, and another player takes its
    // place. The calls of the old toss reach the newcomer from the room's buffer, the host's "no winner"
    // last.
    red.Sever(b.transporte->peer());
    Frames(5);
    EXPECT_TRUE(b.Visible("AvisoConexionPerdida"));
    Jugador& c = Invitado("Caro");
    ASSERT_TRUE(c.cliente().inRoom());
    EXPECT_EQ(c.juego().PlayerGanador, 0);
    EXPECT_FALSE(c.Visible("MonedaGO")) << "a replayed toss that was called off";
    EXPECT_TRUE(c.Visible("TarjetaJugadores"));
    EXPECT_FALSE(a.Visible("AvisoSorteoCancelado")) << "old news once a new member is in";

    // The host starts again: members 1 and 3 now, and the toss names them both.
    ASSERT_TRUE(a.Visible("IniciarBtn"));
    Click(a, "IniciarBtn");
    const int ganador = a.juego().PlayerGanador;
    ASSERT_TRUE(ganador == 1 || ganador == 3) << ganador;
    EXPECT_EQ(c.juego().PlayerGanador, ganador);
    for (Jugador* j : {&a, &c}) {
        EXPECT_TRUE(j->Visible("MonedaGO"));
        EXPECT_EQ(j->Texto("PlayerGanador"), ganador == 1 ? "Ana" : "Caro");
        EXPECT_EQ(j->Texto("PlayerPerdedor"), ganador == 1 ? "Caro" : "Ana");
    }
    Segundos(8.5);
    EXPECT_EQ(c.cliente().room()->scene, NetManager::kEscenaOnline);
}

// The toss needs both members: whoever leaves while the coin is in the air, by the button or by a
// lost connection, the one who stays is back in the room with the reason, and nothing loads.
TEST_F(Lobby, AMemberWhoLeavesDuringTheTossCallsItOffForTheOneWhoStays) {
    struct Caso {
        const char* sala;
        bool seVaElAnfitrion, perdido;
    };
    const Caso casos[] = {
        {"Guest leaves", false, false},
        {"Guest lost", false, true},
        {"Host leaves", true, false},
        {"Host lost", true, true},
    };
    for (const Caso& k : casos) {
        Jugador& a = Anfitrion(k.sala);
        Jugador& b = Nuevo();
        AlLobby(b, "Beto");
        b.juego().EntrarSala(k.sala);
        Frames(5);
        ASSERT_TRUE(a.Visible("IniciarBtn")) << k.sala;
        Click(a, "IniciarBtn");
        ASSERT_TRUE(b.Visible("MonedaGO")) << k.sala;
        Jugador& sale = k.seVaElAnfitrion ? a : b;
        Jugador& queda = k.seVaElAnfitrion ? b : a;
        if (k.perdido)
            red.Sever(sale.transporte->peer());
        else
            sale.juego().SalirSala();
        Frames(5);
        ASSERT_TRUE(queda.cliente().isHost()) << k.sala;
        EXPECT_FALSE(queda.Visible("MonedaGO")) << k.sala;
        EXPECT_TRUE(queda.Visible("PanelSala")) << k.sala;
        EXPECT_TRUE(queda.Visible("TarjetaJugadores")) << k.sala;
        EXPECT_TRUE(queda.Visible("PanelEstadio")) << k.sala << ": the host's settings are back";
        EXPECT_FALSE(queda.Visible("IniciarBtn")) << k.sala;
        ASSERT_TRUE(queda.Visible("AvisoSorteoCancelado")) << k.sala;
        EXPECT_NE(queda.Texto("AvisoSorteoCancelado"), "") << k.sala << ": translated";
        EXPECT_EQ(queda.Lineas("Sorteo anulado"), 1u) << k.sala;
        Segundos(9);
        EXPECT_EQ(queda.cliente().room()->scene, -1) << k.sala << ": no match for one";
        queda.juego().SalirSala();
        Frames(5);
    }
}

// The host leaves and the guest takes its place: the room's panel is laid out for the host, the room
// takes a new second player, and the new host starts the match.
TEST_F(Lobby, TheGuestWhoBecomesHostGetsTheHostsPanel) {
    struct Caso {
        const char* sala;
        bool perdido;
    };
    for (const Caso& k : {Caso{"Left by button", false}, Caso{"Host lost", true}}) {
        Jugador& a = Anfitrion(k.sala);
        Jugador& b = Nuevo();
        AlLobby(b, "Beto");
        b.juego().EntrarSala(k.sala);
        Frames(5);
        if (k.perdido)
            red.Sever(a.transporte->peer());
        else
            Click(a, "SalirSalaBtn");
        Frames(5);
        ASSERT_TRUE(b.cliente().isHost()) << k.sala;
        EXPECT_EQ(b.Entradas("PanelJugadoresUI"), std::vector<std::string>{"Beto"}) << k.sala;
        for (const Vista& v : kVistas)
            EXPECT_EQ(b.Visible(v.objeto), v.anfitrionSolo) << k.sala << ", new host alone: " << v.objeto;
        EXPECT_TRUE(b.cliente().room()->open) << k.sala << ": a second player can come in";
        b.prefs.SetInt(claves::kPlayerGanadorOnline, 2);  // a saved online match to offer beside the start

        Jugador& c = Nuevo();
        AlLobby(c, "Caro");
        c.juego().EntrarSala(k.sala);
        Frames(5);
        ASSERT_TRUE(c.cliente().inRoom()) << k.sala;
        for (const Vista& v : kVistas) {
            EXPECT_EQ(b.Visible(v.objeto), v.anfitrion) << k.sala << ", new host: " << v.objeto;
            EXPECT_EQ(c.Visible(v.objeto), v.invitado) << k.sala << ", its guest: " << v.objeto;
        }
        Click(b, "IniciarBtn");
        const int ganador = b.juego().PlayerGanador;
        EXPECT_TRUE(ganador == 2 || ganador == 3) << k.sala << ": " << ganador;
        for (Jugador* j : {&b, &c}) {
            EXPECT_EQ(j->Texto("PlayerGanador"), ganador == 2 ? "Beto" : "Caro") << k.sala;
            EXPECT_EQ(j->Texto("PlayerPerdedor"), ganador == 2 ? "Caro" : "Beto") << k.sala;
        }
        Segundos(8.5);
        EXPECT_EQ(c.cliente().room()->scene, NetManager::kEscenaOnline) << k.sala;
    }
}

TEST_F(Lobby, TheRoomListShowsOnlyTheOpenVisibleRoomsOfTheLatestNotice) {
    Jugador& a = Nuevo();
    AlLobby(a, "Ana");
    struct Caso {
        const char* nombre;
        std::vector<RoomInfo> salas;
        std::vector<std::string> lista;
    };
    const Caso casos[] = {
        {"three open rooms",
         {{"A", 1, 2, true, true}, {"B", 1, 2, true, true}, {"C", 2, 2, true, true}},
         {"A", "B", "C"}},
        {"one room replaces them", {{"D", 1, 2, true, true}}, {"D"}},
        {"closed and hidden rooms", {{"E", 1, 2, false, true}, {"F", 1, 2, true, false}}, {}},
        {"no room at all", {}, {}},
    };
    for (const Caso& c : casos) {
        a.w.console().ClearRecorded();
        a.lobby().OnRoomListUpdate(c.salas);
        Frames(1);
        EXPECT_EQ(a.Entradas("PanelSalasUI"), c.lista) << c.nombre;
        EXPECT_EQ(a.Lineas("Hay una sala en roomlist"), c.salas.size()) << c.nombre;
        ASSERT_EQ(a.Lineas("Se actualizaron las salas"), 1u) << c.nombre;
        EXPECT_EQ(a.w.console().recorded().back(), "Se actualizaron las salas") << c.nombre;
    }
}

// More rooms than the card holds: the list scrolls inside it, by the wheel and by a drag that starts on
// an entry (which then joins nothing), and only the entries in view can be pressed.
TEST_F(Lobby, ALongRoomListScrollsInsideItsCardAndOnlyEntriesInViewJoin) {
    Jugador& a = Nuevo();
    AlLobby(a, "Ana");
    std::vector<RoomInfo> salas;
    for (int i = 1; i <= 9; ++i) salas.push_back({"Sala " + std::to_string(i), 1, 2, true, true});
    a.lobby().OnRoomListUpdate(salas);
    Frames(1);
    ASSERT_EQ(a.Entradas("PanelSalasUI").size(), 9u);
    GameObject* panel = a.w.Find("PanelSalasUI");
    ASSERT_NE(panel, nullptr);
    auto entrada = [&](int i) { return panel->children()[size_t(i - 1)]; };
    auto& ui = UiAutomation::Of(a.w);
    // Pressing an entry asks to join its room (none of these exists on the service).
    auto entra = [&](int i) {
        a.w.console().ClearRecorded();
        const bool ok = ui.Click(*entrada(i)).ok;
        Frames(2);
        return ok && a.Lineas("entro a sala :Sala " + std::to_string(i)) == 1u;
    };
    const UiRect tarjeta = a.w.Find("TarjetaSalas")->GetComponent<tg::Image>()->ScreenRect();
    auto dentro = [&](int i) {
        const UiRect r = entrada(i)->GetComponent<tg::Image>()->ScreenRect();
        return r.y >= tarjeta.y && r.y + r.height <= tarjeta.y + tarjeta.height;
    };

    // At the top: the first five in view, the last ones below the card and out of reach.
    EXPECT_TRUE(entra(1));
    EXPECT_TRUE(entra(5));
    EXPECT_FALSE(entra(7));
    EXPECT_FALSE(entra(9));
    // The wheel over the list brings the last ones up.
    UISystem& sistema = a.w.GetSystem<UISystem>();
    const Vec2 lista = sistema.ScreenPointOf(*a.w.Find("ListaSalas"));
    EXPECT_TRUE(sistema.Scroll(lista, -20.f));
    Frames(1);
    EXPECT_TRUE(dentro(9));
    EXPECT_TRUE(entra(9));
    EXPECT_FALSE(entra(1));
    // A drag that starts on an entry scrolls back up and joins nothing.
    a.w.console().ClearRecorded();
    const Vec2 desde = sistema.ScreenToReference(sistema.ScreenPointOf(*entrada(6)));
    ASSERT_TRUE(ui.Drag(*entrada(6), desde + Vec2(0.f, 600.f)).ok);
    Frames(2);
    EXPECT_EQ(a.Lineas("entro a sala :"), 0u);
    EXPECT_TRUE(entra(1));
    EXPECT_FALSE(entra(9));

    // Scrolled to the end, a shorter list comes back into view whole.
    sistema.Scroll(lista, -20.f);
    a.lobby().OnRoomListUpdate({salas[0], salas[1]});
    Frames(1);
    EXPECT_TRUE(entra(1));
    EXPECT_TRUE(entra(2));
}

TEST_F(Lobby, RefusedRoomsShowTheReasonAndKeepTheLobby) {
    Jugador& a = Anfitrion("Mesa");
    Invitado();
    Jugador& c = Nuevo();
    AlLobby(c, "Caro");
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        const char* aviso;
    };
    const Caso casos[] = {
        {"name taken",
         [&] {
             Type(c, "InputNombreSala", "Mesa");
             Click(c, "CrearSalaBtn");
         },
         "AvisoNombreOcupado"},
        {"room full", [&] { Click(c, "SalaSlot"); }, "AvisoSalaLlena"},
        {"no such room", [&] { c.juego().EntrarSala("Nadie"); }, "AvisoSalaNoExiste"},
    };
    for (const Caso& k : casos) {
        k.accion();
        Frames(5);
        EXPECT_TRUE(c.Visible("PanelLobby")) << k.nombre;
        EXPECT_FALSE(c.Visible("PanelSala")) << k.nombre;
        EXPECT_TRUE(c.Visible(k.aviso)) << k.nombre;
        for (const char* otro : {"AvisoNombreOcupado", "AvisoSalaLlena", "AvisoSalaNoExiste"})
            if (std::string_view(otro) != k.aviso) {
                EXPECT_FALSE(c.Visible(otro)) << k.nombre;
            }
        EXPECT_FALSE(c.Texto(k.aviso).empty()) << "translated text: " << k.nombre;
    }
    // A closed room refuses too (the host's match has started).
    a.cliente().SetRoomFlags(false, std::nullopt);
    Frames(5);
    c.juego().EntrarSala("Mesa");
    Frames(5);
    EXPECT_TRUE(c.Visible("AvisoSalaCerrada") || c.Visible("AvisoSalaLlena"));
    // A room that takes the player clears the notice.
    Type(c, "InputNombreSala", "Otra");
    Click(c, "CrearSalaBtn");
    EXPECT_TRUE(c.Visible("PanelSala"));
    Click(c, "SalirSalaBtn");
    EXPECT_EQ(c.Lineas("Salir de Sala"), 1u);
    EXPECT_TRUE(c.Visible("PanelLobby"));
    EXPECT_FALSE(c.Visible("AvisoLobby"));
}

TEST_F(Lobby, NoServerShowsTheFailureAndTryingAgainWorks) {
    red.SetListening(false);
    Jugador& a = Nuevo();
    Segundos(1);
    Click(a, "OnlineBtn");
    Segundos(1);
    EXPECT_TRUE(a.Visible("MenuPrincipal"));
    EXPECT_FALSE(a.Visible("PanelLobby"));
    EXPECT_TRUE(a.Visible("AvisoSinServidor"));
    EXPECT_NE(a.Texto("AvisoSinServidor"), "") << "translated";
    EXPECT_NE(a.Texto("MensajeDeConexion"), "Modo Online contectado!");

    red.SetListening(true);
    Click(a, "OnlineBtn");
    Segundos(1);
    EXPECT_TRUE(a.Visible("PanelLobby")) << "the second press connects and enters the lobby";
    EXPECT_FALSE(a.Visible("AvisoSinServidor"));
    Click(a, "SalirLobbyBtn");
    EXPECT_EQ(a.Lineas("SalirLobby"), 1u);
    EXPECT_TRUE(a.Visible("MenuPrincipal"));
    EXPECT_EQ(a.Texto("MensajeDeConexion"), "Modo Online contectado!");
}

TEST_F(Lobby, ALostServerSendsTheRoomBackToTheMainPanelWithTheReason) {
    Jugador& a = Anfitrion();
    Jugador& b = Invitado();
    Click(a, "IniciarBtn");
    red.Sever(a.transporte->peer());
    Frames(10);
    EXPECT_TRUE(a.Visible("MenuPrincipal"));
    EXPECT_FALSE(a.Visible("PanelSala"));
    EXPECT_FALSE(a.Visible("MonedaGO")) << "the toss of a lost room goes";
    EXPECT_TRUE(a.Visible("AvisoConexionPerdida"));
    EXPECT_EQ(a.Lineas("Salir de Sala"), 1u);
    Segundos(9);
    EXPECT_EQ(b.w.sceneIndex(), 0) << "no match loads without its host";
    // And the player gets back in.
    Click(a, "OnlineBtn");
    Segundos(1);
    EXPECT_TRUE(a.Visible("PanelLobby"));
}

TEST_F(Lobby, OfflineModesStartWithNoServerAndLeaveTheService) {
    Jugador& a = Nuevo();
    ASSERT_TRUE(a.cliente().connected());
    Click(a, "LocalBtn");
    Click(a, "JugarLocalBtn");
    Segundos(8.5);
    EXPECT_EQ(a.w.sceneIndex(), 3);
    EXPECT_FALSE(a.cliente().connected()) << "an offline mode disconnects first";

    red.SetListening(false);
    Jugador& b = Nuevo();
    Click(b, "UnJugadorBtn");
    Click(b, "JugarUnJugadorBtn");
    Segundos(8.5);
    EXPECT_EQ(b.w.sceneIndex(), 2);
}

TEST_F(Lobby, LeavingTheRoomOutsideTheMenuSwitchesNoPanel) {
    Jugador& a = Anfitrion();
    a.w.LoadScene(3);
    Frames(3);
    a.juego().SalirSala();
    Frames(5);
    EXPECT_EQ(a.Lineas("Salir de Sala"), 1u);
    EXPECT_FALSE(a.cliente().inRoom());
    EXPECT_EQ(a.w.sceneIndex(), 3);
}

TEST_F(Lobby, AGuestNeverLoadsTheMatchAndConnectingTwiceChangesNothing) {
    Anfitrion();
    Jugador& b = Invitado();
    b.lobby().InvokeLoadLevel();
    Frames(5);
    EXPECT_EQ(b.cliente().room()->scene, -1);
    EXPECT_TRUE(b.cliente().room()->open);
    const std::string id = b.cliente().userId();
    b.lobby().ConectarServidor();
    Frames(5);
    EXPECT_TRUE(b.cliente().inRoom());
    EXPECT_EQ(b.cliente().userId(), id);
}

TEST_F(Lobby, ASecondGameControllerDestroysItselfButStillLeavesTheRoom) {
    Jugador& a = Anfitrion();
    ControladorJuego* primero = &a.juego();
    ASSERT_NE(a.w.Instantiate(kPlantillaControladorJuego), nullptr);
    Frames(5);
    EXPECT_EQ(a.Lineas("Äbandonar Sala"), 1u);
    EXPECT_FALSE(a.cliente().inRoom());
    EXPECT_EQ(a.w.FindObjectsWithTag("GameController").size(), 1u);
    EXPECT_EQ(&a.juego(), primero);
    EXPECT_EQ(a.Lineas("Salir de Sala"), 1u) << "the first one's lobby manager still hears the service";
}

}  // namespace
}  // namespace tg::test

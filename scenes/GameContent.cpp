// Registers the game's scenes and templates with the world.
#include "app/GameContent.h"

#include "EscenaLocal.h"
#include "EscenaMenu.h"
#include "EscenaOnline.h"
#include "EscenaUnJugador.h"
#include "Estadio.h"
#include "app/DesktopInput.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "render/Pictures.h"
#include "runtime/World.h"

void RegisterGameContent(tg::World& world) {
    RegistrarEscenaMenu(world);
    RegistrarEscenaOnline(world);
    RegistrarEscenaLocal(world);
    RegistrarEscenaUnJugador(world);
    // The menu's pictures of the stadiums, painted from their definitions.
    for (size_t i = 0; i < Estadios().size(); ++i)
        tg::Pictures::Add(CuadroEstadio(int(i)),
                          [i](tg::PixelImage& out) { PintarEstadio(Estadios()[i], out); });
    // The match screen's widgets that the wheel, the keyboard and a game controller work (PantallaPartido).
    tg::DesktopInput::Of(world).SetBindings({.turnLeft = "GirarIzqBtn",
                                             .turnRight = "GirarDrchBtn",
                                             .aiming = "GolpearBolaBtn",
                                             .power = "SliderPotencia",
                                             .strike = {"GolpearBolaBtn", "ButtonColocarBola"},
                                             .strikeKey = "GolpearBolaBtn",
                                             .placeKey = "ButtonColocarBola",
                                             .nextBallKey = "CambiarBolaBtn"});
}

std::optional<std::string> GameLanguage(std::string_view word, std::string& accepted) {
    // The own names are the ones the language chooser shows, from the text files.
    const TextosIdiomas textos = TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(), {});
    std::array<std::string, kNumeroIdiomas> nombres;
    for (int i = 0; i < kNumeroIdiomas; ++i) nombres[size_t(i)] = textos.Nombre(i);
    const int idioma = IdiomaDePalabra(word, nombres);
    if (idioma < 0) {
        accepted = PalabrasDeIdiomas(nombres);
        return std::nullopt;
    }
    return kIdiomasInterfaz[size_t(idioma)].valor;
}

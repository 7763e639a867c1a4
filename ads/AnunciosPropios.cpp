/*
 * Builds the service's house advertisements: cards with text, action, picture and accent colour,
 * and banner strips with only a headline. Mensaje picks each text during the call, so the lists
 * hold finished strings in one language. They do not change by themselves afterwards, which is why
 * AdsManager calls this again before showing an interstitial or loading a banner.
 */
#include "AnunciosPropios.h"

#include <vector>

#include "ads/AdService.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"

void InstalarAnunciosPropios(tg::World& world) {
    // The argument order is Spanish, Portuguese, English in every call; swapped texts would still
    // compile and appear under the wrong language.
    auto m = [&](const char* es, const char* pt, const char* en) { return Mensaje(world, es, pt, en); };
    const std::string jugar = m("Jugar ahora", "Jogar agora", "Play now");
    std::vector<tg::HouseAd> tarjetas{
        {.headline = m("Partido local", "Partida local", "Local match"),
         .body =
             m("Dos jugadores, una mesa: ¿quién marca primero?",
               "Dois jogadores, uma mesa: quem marca primeiro?", "Two players, one table: who scores first?"),
         .action = jugar,
         .picture = "stadium_0",
         .accent = {0.45f, 0.9f, 0.4f, 1.f}},
        {.headline = m("Un jugador", "Um jogador", "Single player"),
         .body = m("Desafía al ordenador en tres estadios", "Desafie o computador em três estádios",
                   "Take on the computer in three stadiums"),
         .action = jugar,
         .picture = "stadium_2",
         .accent = {1.f, 0.78f, 0.18f, 1.f}},
        {.headline = m("Guarda y sigue", "Salve e continue", "Save and carry on"),
         .body = m("Deja el partido a medias y retómalo luego", "Pare a partida no meio e continue depois",
                   "Stop a match halfway, finish it later"),
         .action = jugar,
         .picture = "stadium_1",
         .accent = {0.35f, 0.75f, 1.f, 1.f}},
    };
    // Fields not named here keep the defaults of HouseAd.
    std::vector<tg::HouseAd> banners{
        {.headline = m("TacoGol: ¡dos jugadores, una mesa!", "TacoGol: dois jogadores, uma mesa!",
                       "TacoGol: two players, one table!")},
        {.headline = m("TacoGol: juega contra el ordenador", "TacoGol: jogue contra o computador",
                       "TacoGol: play the computer")},
    };
    world.GetSystem<tg::AdService>().SetHouseAds(std::move(tarjetas), std::move(banners));
}

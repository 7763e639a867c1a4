// The stadiums around the table, as data: each one is a definition (its ground, stands, sky, floodlights,
// palm trees, sea) read by one builder, and the same definition paints the menu's picture of it. The
// stadiums are decoration only: nothing in them is a collider, so every stadium plays the same table.
#pragma once

#include <string>
#include <vector>

#include "runtime/Math.h"

namespace tg {
class GameObject;
class World;
struct PixelImage;
}  // namespace tg

// The side of the table a stand faces the pitch from; north is +z (the far side in the top view).
enum class LadoGrada { Norte, Sur, Este, Oeste };

struct DefinicionGrada {
    LadoGrada lado;
    int filas;          // terraces of people, front to back
    tg::Color publico;  // the shirts of the crowd
    tg::Color techo;    // the roof
    float largo = 1.f;  // the stand's length as a share of the side it stands along, plus a margin
};

struct DefinicionEstadio {
    std::string nombre;  // the decoration object's name ("EstadioClasico", ...)
    std::string suelo;   // the name of the ground around the pitch ("Alrededor", "Arena")
    std::string texturaSuelo;
    tg::Color colorSuelo;
    tg::Color cielo;    // the sky at the horizon (the renderer deepens it overhead)
    float nubes = 0.f;  // cloud cover, 0 clear ... 1 overcast
    std::vector<DefinicionGrada> gradas;
    bool focos = false;  // four floodlight towers at the corners
    int palmeras = 0;    // palm trees along the south side
    bool mar = false;    // the sea beyond the south side
};

// The stadiums in their index order (the match settings' stadium index).
const std::vector<DefinicionEstadio>& Estadios();

// Builds one stadium's decoration under `raiz`, switched off.
tg::GameObject& ConstruirEstadio(tg::World& w, tg::GameObject* raiz, const DefinicionEstadio& def);

// The menu's picture of a stadium (256 x 144, top row first): its sky, its stands in their colours, its
// ground, pitch, floodlights, palm trees and sea, from the same definition the builder reads.
void PintarEstadio(const DefinicionEstadio& def, tg::PixelImage& out);

// The picture's name for stadium `indice` ("stadium_<n>").
std::string CuadroEstadio(int indice);

#include "Estadio.h"

#include <algorithm>
#include <cmath>

#include "Pieza.h"
#include "match/MedidasMesa.h"
#include "render/MeshRenderer.h"
#include "render/PixelImage.h"
#include "runtime/World.h"

using namespace mesa;
using tg::GameObject;
using tg::Material;
using tg::MeshKind;
using tg::Vec3;

namespace {

// Where the stands stand: the long sides (north, south) and the ends (east, west), on the ground at
// the height of the cloth.
constexpr float kLejos = kAncho * 0.5f + 1.0f;
constexpr float kFondo = kLargo * 0.5f + 1.3f;
constexpr float kSuelo = -kRadioBola;

const char* NombreLado(LadoGrada lado) {
    switch (lado) {
        case LadoGrada::Norte:
            return "Norte";
        case LadoGrada::Sur:
            return "Sur";
        case LadoGrada::Este:
            return "Este";
        case LadoGrada::Oeste:
            return "Oeste";
    }
    return "";
}

// A stand's roof, cantilevered over its back rows so the front ones stay in view from above: a sheet
// that falls gently toward the back, cross beams on it, a darker edge along the pitch side and a dark
// underside (what a low camera sees), on columns at the back.
void Techo(tg::World& w, GameObject& grada, const std::string& name, const DefinicionGrada& d, float largo,
           float alto, float fondoGrada) {
    const float fondo = fondoGrada * 0.7f + 0.5f;
    GameObject& techo = w.CreateObject(name + "Techo", &grada);
    techo.SetLocalPosition({0.f, alto, fondoGrada + 0.3f - fondo * 0.5f});
    techo.SetLocalEulerAngles({7.f, 0.f, 0.f});
    const tg::Color c = d.techo;
    const tg::Color viga{c.r * 0.62f, c.g * 0.62f, c.b * 0.64f, 1.f};
    const tg::Color borde{c.r * 0.45f, c.g * 0.46f, c.b * 0.5f, 1.f};
    // The roof's shadow would fall behind the stand, out of the sun's map; a beam's or a column's alone
    // would draw stray lines across the ground, so none of it casts one.
    auto pieza = [&](GameObject* padre, const std::string& nombre, MeshKind tipo, Vec3 pos, Vec3 medida,
                     const Material& m) {
        Pieza(w, padre, nombre, tipo, pos, medida, m).GetComponent<tg::MeshRenderer>()->castShadows = false;
    };
    pieza(&techo, name + "TechoChapa", MeshKind::Box, {0.f, 0.f, 0.f}, {largo + 0.4f, 0.05f, fondo},
          Material::Metal(c, 0.45f));
    pieza(&techo, name + "TechoBajo", MeshKind::Box, {0.f, -0.05f, 0.f},
          {largo + 0.36f, 0.04f, fondo - 0.04f}, Material::Metal({0.2f, 0.21f, 0.24f, 1.f}, 0.7f));
    pieza(&techo, name + "TechoBorde", MeshKind::Box, {0.f, -0.02f, -fondo * 0.5f},
          {largo + 0.44f, 0.16f, 0.1f}, Material::Metal(borde, 0.4f));
    const int vigas = std::max(2, int(largo / 1.4f));
    for (int v = 0; v <= vigas; ++v) {
        const float x = -largo * 0.5f + largo * float(v) / float(vigas);
        pieza(&techo, name + "TechoViga" + std::to_string(v), MeshKind::Box, {x, 0.05f, 0.02f},
              {0.07f, 0.06f, fondo + 0.02f}, Material::Metal(viga, 0.4f));
        if (v % 2 == 0)
            pieza(&grada, name + "Pilar" + std::to_string(v), MeshKind::Cylinder,
                  {x, alto * 0.5f, fondoGrada + 0.15f}, {0.08f, alto, 0.08f}, Material::Metal(viga, 0.5f));
    }
}

// A grandstand along one side: stepped terraces of crowd, a roof, advertising boards in front. The crowd
// texture holds eight rows of people; each terrace shows one row at its true shape (a person about as
// tall as the terrace), so from the top camera the crowd reads as people, not as coloured noise.
void Grada(tg::World& w, GameObject* parent, const DefinicionGrada& d) {
    const bool lateral = d.lado == LadoGrada::Norte || d.lado == LadoGrada::Sur;
    const float largo = (lateral ? kLargo : kAncho) + d.largo;
    static constexpr float kGiro[] = {0.f, 180.f, 90.f, -90.f};
    const Vec3 centros[] = {
        {0.f, kSuelo, kLejos}, {0.f, kSuelo, -kLejos}, {kFondo, kSuelo, 0.f}, {-kFondo, kSuelo, 0.f}};
    const int i = int(d.lado);
    const std::string name = std::string("Grada") + NombreLado(d.lado);
    GameObject& g = w.CreateObject(name, parent);
    g.SetLocalPosition(centros[i]);
    g.SetLocalEulerAngles({0.f, kGiro[i], 0.f});
    constexpr float kAltoFila = 0.32f, kFondoFila = 0.45f;
    // One texture row (512 x 32 texels) is 16 terrace heights wide.
    constexpr float kAnchoTextura = kAltoFila * 16.f;
    for (int f = 0; f < d.filas; ++f) {
        Material gente = Material::Textured("crowd", d.publico, 0.9f);
        // Each terrace a touch different, so the rows do not repeat one above the other.
        gente.tiling = {largo / (kAnchoTextura * (1.f + 0.07f * float(f))), 1.f / 8.f};
        const float y = 0.25f + kAltoFila * float(f);
        Pieza(w, &g, name + "Fila" + std::to_string(f), MeshKind::Box, {0.f, y, kFondoFila * float(f)},
              {largo, kAltoFila, kFondoFila}, gente);
    }
    Material publicidad = Material::Textured("ads", {1.f, 1.f, 1.f, 1.f}, 0.4f);
    publicidad.tiling = {largo / 2.f, 1.f};
    Pieza(w, &g, name + "Vallas", MeshKind::Box, {0.f, 0.05f, -0.5f}, {largo, 0.28f, 0.05f}, publicidad);
    Techo(w, g, name, d, largo, kAltoFila * float(d.filas) + 0.7f, kFondoFila * float(d.filas));
}

void Foco(tg::World& w, GameObject* parent, const std::string& name, Vec3 base) {
    Pieza(w, parent, name + "Torre", MeshKind::Cylinder, base + Vec3(0.f, 1.8f, 0.f), {0.12f, 3.6f, 0.12f},
          Material::Metal({0.55f, 0.57f, 0.6f, 1.f}));
    Material luz = Material::Textured("lamps", {1.f, 0.97f, 0.85f, 1.f});
    luz.unlit = true;
    Pieza(w, parent, name + "Luces", MeshKind::Box, base + Vec3(0.f, 3.7f, 0.f), {0.9f, 0.5f, 0.1f}, luz);
}

// A palm tree: a trunk of four segments that leans more toward the pitch as it rises, a crown of long
// tapering fronds that droop from the top in two bends, and coconuts under them. `n` varies the height, lean
// and turn.
void Palmera(tg::World& w, GameObject* parent, const std::string& name, Vec3 base, int n) {
    GameObject& palmera = w.CreateObject(name, parent);
    palmera.SetLocalPosition(base);
    palmera.SetLocalEulerAngles({0.f, float((n * 67) % 50) - 25.f, 0.f});
    const float alto = 2.0f + 0.25f * float(n % 3);
    const float inclinacion = 7.f + 3.f * float(n % 2);  // degrees per segment, toward +z
    const Material tronco = Material::Textured("wood", {0.52f, 0.4f, 0.28f, 1.f}, 0.85f);
    constexpr int kTramos = 4;
    Vec3 punta{0.f, 0.f, 0.f};
    for (int t = 0; t < kTramos; ++t) {
        const float giro = inclinacion * float(t + 1);
        const float largo = alto / float(kTramos);
        const float rad = giro * 3.14159265f / 180.f;
        const Vec3 eje{0.f, std::cos(rad), std::sin(rad)};
        const float grosor = 0.17f - 0.02f * float(t);
        GameObject& tramo = Pieza(w, &palmera, name + "Tronco" + std::to_string(t), MeshKind::Cylinder,
                                  punta + eje * (largo * 0.5f), {grosor, largo * 1.04f, grosor}, tronco);
        tramo.SetLocalEulerAngles({giro, 0.f, 0.f});
        punta = punta + eje * largo;
    }
    GameObject& copa = w.CreateObject(name + "Copa", &palmera);
    copa.SetLocalPosition(punta);
    // Fronds all round the top, each a long leaf that rises a little, bends and hangs its tapering tip:
    // a rounded inner blade and a pointed outer one, flat, in three greens.
    const Material hojas[] = {Material::Plastic({0.2f, 0.55f, 0.22f, 1.f}, 0.75f),
                              Material::Plastic({0.14f, 0.42f, 0.17f, 1.f}, 0.8f),
                              Material::Plastic({0.32f, 0.6f, 0.2f, 1.f}, 0.75f)};
    constexpr int kHojas = 10;
    for (int h = 0; h < kHojas; ++h) {
        const std::string hn = name + "Hoja" + std::to_string(h);
        GameObject& giro = w.CreateObject(hn, &copa);
        giro.SetLocalEulerAngles(
            {0.f, 360.f / float(kHojas) * (float(h) + 0.3f * float((h * 7 + n) % 3)) + float(n * 23), 0.f});
        const float largo = 0.95f + 0.12f * float((h * 3 + n) % 3);
        GameObject& base1 = w.CreateObject(hn + "Base", &giro);
        base1.SetLocalEulerAngles({0.f, 0.f, 24.f - float((h * 5 + n) % 4) * 9.f});
        const Material& m = hojas[(h + n) % 3];
        // A capsule lies along y: turned a quarter about z it lies along x (its width on z).
        GameObject& dentro = Pieza(w, &base1, hn + "Dentro", MeshKind::Capsule, {largo * 0.3f, 0.f, 0.f},
                                   {0.025f, largo * 0.3f, 0.3f}, m);
        dentro.SetLocalEulerAngles({0.f, 0.f, -90.f});
        GameObject& codo = w.CreateObject(hn + "Codo", &base1);
        codo.SetLocalPosition({largo * 0.55f, 0.f, 0.f});
        codo.SetLocalEulerAngles({0.f, 0.f, -34.f});
        GameObject& punta = Pieza(w, &codo, hn + "Punta", MeshKind::Cone, {largo * 0.28f, 0.f, 0.f},
                                  {0.02f, largo * 0.6f, 0.26f}, m);
        punta.SetLocalEulerAngles({0.f, 0.f, -90.f});
    }
    // The heart of the crown, where the fronds meet.
    Pieza(w, &copa, name + "Corazon", MeshKind::Sphere, {0.f, 0.02f, 0.f}, {0.3f, 0.2f, 0.3f},
          Material::Plastic({0.3f, 0.33f, 0.15f, 1.f}, 0.8f));
    for (int c = 0; c < 3; ++c) {
        const float a = 2.1f * float(c) + float(n);
        GameObject& coco = Pieza(w, &copa, name + "Coco" + std::to_string(c), MeshKind::Sphere,
                                 {0.09f * std::cos(a), -0.1f, 0.09f * std::sin(a)}, Vec3(0.11f),
                                 Material::Plastic({0.4f, 0.28f, 0.14f, 1.f}, 0.7f));
        coco.GetComponent<tg::MeshRenderer>()->castShadows = false;
    }
}

// Where the palm trees stand along the south side: evenly from one corner flag's end to the other.
float XPalmera(int i, int total) {
    if (total <= 1) return 0.f;
    return -kLargo * 0.5f - 1.f + float(i) * (kLargo + 2.f) / float(total - 1);
}

}  // namespace

const std::vector<DefinicionEstadio>& Estadios() {
    static const std::vector<DefinicionEstadio> estadios = {
        // 0: the classic ground by day, green and white, full stands on every side, a few clouds.
        {.nombre = "EstadioClasico",
         .suelo = "Alrededor",
         .texturaSuelo = "grass",
         .colorSuelo = {0.22f, 0.45f, 0.2f, 1.f},
         .cielo = {0.62f, 0.8f, 0.98f, 1.f},
         .nubes = 0.45f,
         .gradas = {{LadoGrada::Norte, 5, {0.9f, 0.9f, 0.95f, 1.f}, {0.85f, 0.86f, 0.9f, 1.f}, 2.f},
                    {LadoGrada::Sur, 4, {0.2f, 0.65f, 0.3f, 1.f}, {0.85f, 0.86f, 0.9f, 1.f}, 2.f},
                    {LadoGrada::Este, 3, {0.95f, 0.8f, 0.2f, 1.f}, {0.85f, 0.86f, 0.9f, 1.f}, 1.f},
                    {LadoGrada::Oeste, 3, {0.2f, 0.4f, 0.9f, 1.f}, {0.85f, 0.86f, 0.9f, 1.f}, 1.f}}},
        // 1: the night ground, dark stands under four floodlight towers and a clear night sky.
        {.nombre = "EstadioNocturno",
         .suelo = "Alrededor",
         .texturaSuelo = "concrete",
         .colorSuelo = {0.3f, 0.32f, 0.36f, 1.f},
         .cielo = {0.1f, 0.13f, 0.3f, 1.f},
         .nubes = 0.f,
         .gradas = {{LadoGrada::Norte, 6, {0.75f, 0.15f, 0.2f, 1.f}, {0.15f, 0.16f, 0.2f, 1.f}, 2.f},
                    {LadoGrada::Sur, 6, {0.9f, 0.9f, 0.9f, 1.f}, {0.15f, 0.16f, 0.2f, 1.f}, 2.f}},
         .focos = true},
        // 2: the beach ground at sunset: sand, palm trees and the sea on one side, a low stand on the
        // other, a warm sky with long clouds.
        {.nombre = "EstadioPlaya",
         .suelo = "Arena",
         .texturaSuelo = "noise",
         .colorSuelo = {0.93f, 0.84f, 0.62f, 1.f},
         .cielo = {1.f, 0.74f, 0.52f, 1.f},
         .nubes = 0.35f,
         .gradas = {{LadoGrada::Norte, 3, {0.95f, 0.5f, 0.3f, 1.f}, {0.95f, 0.95f, 0.9f, 1.f}, 0.f}},
         .palmeras = 6,
         .mar = true},
    };
    return estadios;
}

GameObject& ConstruirEstadio(tg::World& w, GameObject* raiz, const DefinicionEstadio& def) {
    GameObject& e = w.CreateObject(def.nombre, raiz);
    // The ground ends where the sea begins; elsewhere it runs under the stands and on past them, far
    // enough that a tall window's camera, high above the table, still sees ground all round.
    const float sur = def.mar ? kLejos + 2.6f : kAncho * 0.5f + 14.f, norte = kAncho * 0.5f + 14.f;
    Material suelo = Material::Textured(def.texturaSuelo, def.colorSuelo, 0.95f);
    suelo.tiling = {4.f, 4.f};
    Pieza(w, &e, def.suelo, MeshKind::Box, {0.f, kSuelo - 0.12f, (norte - sur) * 0.5f},
          {kLargo + 28.f, 0.2f, norte + sur}, suelo);
    if (def.mar) {
        // Out to the horizon, so the sky meets the water and not the edge of the world.
        Material agua = Material::Textured("noise", {0.12f, 0.5f, 0.68f, 1.f}, 0.12f);
        agua.tiling = {24.f, 10.f};
        Pieza(w, &e, "Mar", MeshKind::Box, {0.f, kSuelo - 0.1f, -(sur + 30.f)}, {160.f, 0.1f, 60.f}, agua);
        // The wet strip where the waves run up the sand.
        Pieza(w, &e, "Orilla", MeshKind::Box, {0.f, kSuelo - 0.035f, -(sur + 0.25f)}, {160.f, 0.02f, 0.5f},
              Material::Plastic({0.93f, 0.96f, 0.95f, 1.f}, 0.3f));
    }
    for (const DefinicionGrada& g : def.gradas) Grada(w, &e, g);
    if (def.focos)
        for (float sx : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f})
                Foco(w, &e, std::string("Foco") + (sx < 0 ? "O" : "E") + (sz < 0 ? "S" : "N"),
                     {sx * (kFondo + 0.6f), kSuelo, sz * (kLejos + 0.6f)});
    for (int i = 0; i < def.palmeras; ++i)
        Palmera(w, &e, "Palmera" + std::to_string(i), {XPalmera(i, def.palmeras), kSuelo, -(kLejos + 1.5f)},
                i);
    e.SetActive(false);
    return e;
}

std::string CuadroEstadio(int indice) {
    return "stadium_" + std::to_string(indice);
}

#include "Mesa.h"

#include <cmath>
#include <string>

#include "CieloEstadio.h"
#include "EncuadreMesa.h"
#include "Estadio.h"
#include "Pieza.h"
#include "match/MedidasMesa.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "runtime/Camera.h"
#include "runtime/World.h"

using namespace mesa;
using tg::Color;
using tg::GameObject;
using tg::Material;
using tg::MeshKind;
using tg::Vec3;

namespace {

// Lowering the cloth by one ball radius puts the centre of a resting ball at exactly y = 0. The
// zones and the centre circle are centred on that plane, so changing this height means moving them
// too.
constexpr float kSuelo = -kRadioBola;  // height of the cloth

// A static solid box with its look; `tag` names what the rules and the sounds see.
GameObject& Muro(tg::World& w, GameObject* parent, const std::string& name, Vec3 pos, Vec3 size,
                 const Material& m, const char* tag) {
    GameObject& o = w.CreateObject(name, parent);
    o.SetTag(tag);
    o.SetLocalPosition(pos);
    // The collider carries the real size because this object keeps scale 1. The same size goes to
    // the child's scale below, so the solid box and the visible one coincide.
    o.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = size});
    GameObject& look = Pieza(w, &o, name + "Vista", MeshKind::Box, {0.f, 0.f, 0.f}, size, m);
    (void)look;
    return o;
}

// An invisible forbidden volume for placing balls. Every zone gets the same tag as the centre
// circle, so code that tests the tag treats them all alike. It is a trigger, so balls in play roll
// through it, and it is no ray target, so a ray aimed at the cloth isn't stopped by it.
GameObject& Zona(tg::World& w, GameObject* parent, const std::string& name, Vec3 pos, Vec3 size) {
    GameObject& o = w.CreateObject(name, parent);
    o.SetTag("CirculoCollider");
    o.SetLocalPosition(pos);
    o.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = size, .isTrigger = true, .raycastTarget = false});
    return o;
}

// One goal at the end `lado` (-1 for -x, +1 for +x). The goal object itself holds what the rules
// switch on and off: the back of the net (its box collider) and the trigger volume inside. The frame,
// the posts (tag "Palo", always solid) and the net's look stand beside it, always there.
GameObject& Arco(tg::World& w, GameObject* parent, const std::string& name, float lado, GameObject*& red) {
    const Material blanco = Material::Plastic({0.97f, 0.97f, 0.97f, 1.f}, 0.3f);
    Material malla = Material::Textured("net", {1.f, 1.f, 1.f, 1.f}, 0.8f);
    malla.tiling = {6.f, 3.f};
    const float alto = 0.5f, poste = 0.06f;
    // Multiplying by `lado` mirrors the whole goal: with -1 the line lies at -kLargo/2 and the
    // back of the net kFondoArco further toward -x, with +1 the same distances run toward +x.
    const float linea = lado * kLargo * 0.5f;
    const float fondo = linea + lado * kFondoArco;
    const float yMedio = kSuelo + alto * 0.5f;

    // Switching this object off takes the trigger with it, since the trigger is its child.
    // Whatever must survive that belongs under the separate view object instead.
    GameObject& arco = w.CreateObject(name, parent);
    // The box is 0.06 thick and shifted outward by half of that, so its inner face lies exactly at
    // the back of the net.
    arco.SetLocalPosition({fondo + lado * 0.03f, yMedio, 0.f});
    arco.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = {0.06f, alto, kAnchoArco}});
    // The trigger starts one ball radius past the goal line: the football must be over the line.
    red = &w.CreateObject(name + "Red", &arco);
    // The trigger fills what is left of the goal's depth after the first ball radius, so it ends
    // flush with the back of the net. This needs kFondoArco to be larger than kRadioBola, or the
    // box would have no depth.
    const float dentro = kFondoArco - kRadioBola;
    // World position, not local: the parent already sits at the back of the net, and a local value
    // would add that offset a second time.
    red->SetPosition({linea + lado * (kRadioBola + dentro * 0.5f), yMedio, 0.f});
    red->AddComponent<tg::BoxCollider>(
        tg::BoxDef{.size = {dentro, alto, kAnchoArco}, .isTrigger = true, .raycastTarget = false});

    // Left at the origin on purpose of its children: they can be given table coordinates directly,
    // with local and world setters giving the same result.
    GameObject& vista = w.CreateObject(name + "Vista", parent);
    Pieza(w, &vista, name + "RedFondo", MeshKind::Box, {fondo + lado * 0.03f, yMedio, 0.f},
          {0.02f, alto, kAnchoArco}, malla);
    // The back of the net stays solid while the goal is switched off, so nothing rolls off the table.
    GameObject& fondoSolido = w.CreateObject(name + "FondoSolido", &vista);
    // Reaches from 0.03 to 0.09 behind the net's back, while the switchable box covers 0 to 0.06.
    // With the goal on, the ball meets the switchable box first; with it off, it stops 0.03
    // deeper. The extra 0.1 of width brings it level with the outer faces of the side nets.
    fondoSolido.SetLocalPosition({fondo + lado * 0.06f, yMedio, 0.f});
    fondoSolido.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = {0.06f, alto, kAnchoArco + 0.1f}});
    for (float s : {-1.f, 1.f}) {
        // Half the goal width plus half a post puts the post's inner face at the edge of the
        // mouth, so the full kAnchoArco stays open between the two posts.
        const float z = s * (kAnchoArco * 0.5f + poste * 0.5f);
        GameObject& p = w.CreateObject(name + (s < 0 ? "PaloIzq" : "PaloDrch"), &vista);
        p.SetTag("Palo");
        p.SetPosition({linea, yMedio, z});
        p.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = {poste, alto, poste}});
        Pieza(w, &p, p.name() + "Vista", MeshKind::Cylinder, {0.f, 0.f, 0.f}, {poste, alto, poste}, blanco);
        GameObject& lateral = w.CreateObject(name + (s < 0 ? "RedIzq" : "RedDrch"), &vista);
        lateral.SetTag("Palo");
        // The side net is 0.04 thick and centred 0.03 outside the mouth, so it covers 0.01 to 0.05
        // beyond the edge and doesn't narrow the goal. It carries the posts' tag, so a hit on it
        // counts as a hit on a post for code that tests the tag.
        lateral.SetPosition({(linea + fondo) * 0.5f, yMedio, s * (kAnchoArco * 0.5f + 0.03f)});
        lateral.AddComponent<tg::BoxCollider>(tg::BoxDef{.size = {kFondoArco, alto, 0.04f}});
        Pieza(w, &lateral, lateral.name() + "Vista", MeshKind::Box, {0.f, 0.f, 0.f},
              {kFondoArco, alto, 0.02f}, malla);
    }
    // The crossbar and the net's roof have no collider: they are only looks, and a ball that rises
    // that high passes through them.
    GameObject& travesano = w.CreateObject(name + "Travesano", &vista);
    travesano.SetPosition({linea, kSuelo + alto, 0.f});
    GameObject& tv = Pieza(w, &travesano, name + "TravesanoVista", MeshKind::Cylinder, {0.f, 0.f, 0.f},
                           {poste, kAnchoArco + 2 * poste, poste}, blanco);
    // The cylinder's length runs along its own y axis; a quarter turn about x lays it along z,
    // across the mouth. The length includes both post widths, so the bar covers the tops of the
    // posts.
    tv.SetLocalEulerAngles({90.f, 0.f, 0.f});
    Pieza(w, &vista, name + "RedTecho", MeshKind::Box, {(linea + fondo) * 0.5f, kSuelo + alto, 0.f},
          {kFondoArco, 0.02f, kAnchoArco}, malla);
    return arco;
}

// The plain name goes to the cloth, not to the mast, and the cloth is what comes back, so finding
// a flag by name gives the part that can be coloured. Neither part has a collider, so balls pass
// through a flag.
GameObject& Bandera(tg::World& w, GameObject* parent, const std::string& name, float x, float z) {
    const float alto = 0.75f;
    GameObject& mastil = Pieza(w, parent, name + "Mastil", MeshKind::Cylinder, {x, kSuelo + alto * 0.5f, z},
                               {0.035f, alto, 0.035f}, Material::Plastic({0.95f, 0.95f, 0.92f, 1.f}));
    (void)mastil;
    // The cloth always hangs toward the middle of the pitch: to the right of a mast at negative x,
    // to the left of one at positive x.
    GameObject& tela =
        Pieza(w, parent, name, MeshKind::Box, {x + (x < 0 ? 0.12f : -0.12f), kSuelo + alto - 0.1f, z},
              {0.22f, 0.15f, 0.01f}, Material::Plastic({1.f, 1.f, 1.f, 1.f}, 0.7f));
    return tela;
}

}  // namespace

// Call it once per ball, after the ball has its name, because the visible child takes its name
// from it. The ball starts as a kinematic trigger, so it can be dragged over the table without
// pushing anything; a mode must make it solid and dynamic before it can be struck.
void PrepararBola(tg::World& world, GameObject& ball) {
    ball.SetTag("Bola");
    // Not a ray target: the ball under the finger must not catch the ray that places it.
    ball.AddComponent<tg::SphereCollider>(
        tg::SphereDef{.radius = kRadioBola, .isTrigger = true, .raycastTarget = false});
    // Damping, friction and bounce use the same constants as the football, and only the mass
    // differs. Continuous collision keeps a fast ball from skipping through thin parts such as the
    // 0.04 side nets between two steps.
    ball.AddComponent<tg::Body>(tg::BodyDef{.mass = kMasaBola,
                                            .linearDamping = kAmortiguacion,
                                            .angularDamping = kAmortiguacionGiro,
                                            .useGravity = false,
                                            .isKinematic = true,
                                            .maxAngularSpeed = kVelocidadAngularMaxima,
                                            .friction = kFriccion,
                                            .rollingFriction = kFriccionRodadura,
                                            .restitution = kRebote,
                                            .continuousCollision = true});
    GameObject& look = world.CreateObject(ball.name() + "Vista", &ball);
    // Only the child is scaled, to the ball's diameter, so the collider's radius on the ball
    // itself stays in world units.
    look.SetLocalScale(Vec3(2.f * kRadioBola));
    look.AddComponent<tg::MeshRenderer>(MeshKind::Sphere,
                                        Material::Plastic({0.85f, 0.85f, 0.85f, 1.f}, 0.2f));
}

Mesa ConstruirMesa(tg::World& w) {
    Mesa m;
    m.raiz = &w.CreateObject("Mesa");

    GameObject& sol = w.CreateObject("Sol", m.raiz);
    sol.SetEulerAngles({52.f, 35.f, 0.f});
    sol.AddComponent<tg::Light>();

    // The cloth and the cushions.
    GameObject& cesped = Pieza(w, m.raiz, "Cesped", MeshKind::Pitch, {0.f, kSuelo, 0.f},
                               {kLargo + 2.f * kFondoArco, 1.f, kAncho},
                               Material::Textured("grass", {0.36f, 0.66f, 0.3f, 1.f}, 0.9f));
    cesped.AddComponent<tg::BoxCollider>(tg::BoxDef{.center = {0.f, -0.1f, 0.f}, .size = {1.f, 0.2f, 1.f}});
    const Material borde = Material::Plastic({0.12f, 0.32f, 0.16f, 1.f}, 0.6f);
    const float yBorde = kSuelo + kAltoBorde * 0.5f;
    const float largoTotal = kLargo + 2.f * kFondoArco + 2.f * kGrosorBorde;
    for (float s : {-1.f, 1.f})
        Muro(w, m.raiz, s < 0 ? "BordeSur" : "BordeNorte",
             {0.f, yBorde, s * (kAncho * 0.5f + kGrosorBorde * 0.5f)}, {largoTotal, kAltoBorde, kGrosorBorde},
             borde, "Borde");
    const float tramo = (kAncho - kAnchoArco) * 0.5f;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            Muro(
                w, m.raiz, std::string("BordeFondo") + (sx < 0 ? "O" : "E") + (sz < 0 ? "S" : "N"),
                {sx * (kLargo * 0.5f + kGrosorBorde * 0.5f), yBorde, sz * (kAnchoArco * 0.5f + tramo * 0.5f)},
                {kGrosorBorde, kAltoBorde, tramo}, borde, "Borde");

    m.arco1 = &Arco(w, m.raiz, "Arco1", -1.f, m.redArco1);
    m.arco2 = &Arco(w, m.raiz, "Arco2", 1.f, m.redArco2);

    // Placement zones: the centre circle and each player's half (on while the other player places).
    m.circulo = &w.CreateObject("CirculoColliderPosicion", m.raiz);
    m.circulo->SetTag("CirculoCollider");
    m.circulo->AddComponent<tg::SphereCollider>(
        tg::SphereDef{.radius = kRadioCirculo, .isTrigger = true, .raycastTarget = false});
    const float mitad = kLargo * 0.5f + kFondoArco;
    m.zonaP1 = &Zona(w, m.raiz, "Pl1ColliderPosicion", {-mitad * 0.5f, 0.f, 0.f}, {mitad, 1.f, kAncho});
    m.zonaP2 = &Zona(w, m.raiz, "Pl2ColliderPosicion", {mitad * 0.5f, 0.f, 0.f}, {mitad, 1.f, kAncho});
    m.zonaP1->SetActive(false);
    // Off the pitch itself no ball may be put down: the goal mouths and the cushions are forbidden zones
    // too, always on (in play only a ball being placed again after a foul is a trigger that sees them).
    const float fondoZona = kFondoArco + kGrosorBorde;
    for (float s : {-1.f, 1.f}) {
        Zona(w, m.raiz, s < 0 ? "ZonaFondo1" : "ZonaFondo2",
             {s * (kLargo * 0.5f + fondoZona * 0.5f), 0.f, 0.f},
             {fondoZona, 1.f, kAncho + 2.f * kGrosorBorde});
        Zona(w, m.raiz, s < 0 ? "ZonaBandaSur" : "ZonaBandaNorte",
             {0.f, 0.f, s * (kAncho * 0.5f + kGrosorBorde * 0.5f)}, {kLargo, 1.f, kGrosorBorde});
    }

    m.bolasEnMesa = &w.CreateObject("BolasEnMesa");

    m.futbol = &w.CreateObject("BolaFutbol");
    m.futbol->SetTag("BolaFutbol");
    m.futbol->AddComponent<tg::SphereCollider>(tg::SphereDef{.radius = kRadioBola});
    m.futbol->AddComponent<tg::Body>(tg::BodyDef{.mass = kMasaFutbol,
                                                 .linearDamping = kAmortiguacion,
                                                 .angularDamping = kAmortiguacionGiro,
                                                 .useGravity = true,
                                                 .isKinematic = true,
                                                 .maxAngularSpeed = kVelocidadAngularMaxima,
                                                 .friction = kFriccion,
                                                 .rollingFriction = kFriccionRodadura,
                                                 .restitution = kRebote,
                                                 .continuousCollision = true});
    GameObject& balon = w.CreateObject("BolaFutbolVista", m.futbol);
    balon.SetLocalScale(Vec3(2.f * kRadioBola));
    balon.AddComponent<tg::MeshRenderer>(MeshKind::Sphere,
                                         Material::Textured("football", {1.f, 1.f, 1.f, 1.f}, 0.35f));

    // The cue: level, rolled 90 degrees about its own axis; the visible stick lies behind the ball.
    m.palo = &w.CreateObject("Palo");
    m.palo->SetEulerAngles({0.f, 90.f, 90.f});
    GameObject& taco = w.CreateObject("PaloVista", m.palo);
    const float largoTaco = 2.4f;
    taco.SetLocalPosition({0.f, 0.f, -(largoTaco * 0.5f + kRadioBola + 0.06f)});
    taco.SetLocalEulerAngles({90.f, 0.f, 0.f});
    taco.SetLocalScale({0.05f, largoTaco, 0.05f});
    taco.AddComponent<tg::MeshRenderer>(MeshKind::Cylinder,
                                        Material::Textured("wood", {0.85f, 0.65f, 0.4f, 1.f}, 0.4f));
    taco.SetActive(false);  // shown when a shot is prepared

    m.flechaBola = &Pieza(w, nullptr, "FlechaBola", MeshKind::Cone, {1000.f, 0.f, 0.f}, {0.14f, 0.2f, 0.14f},
                          Material::Unlit({1.f, 0.85f, 0.2f, 1.f}));
    m.flechaBola->GetComponent<tg::MeshRenderer>()->castShadows = false;
    m.indicadorFutbol =
        &Pieza(w, nullptr, "IndicadorFutbol", MeshKind::Cylinder, {1000.f, 0.f, 0.f}, {0.5f, 0.005f, 0.5f},
               Material{.color = {1.f, 1.f, 1.f, 0.35f}, .unlit = true, .alpha = 0.35f});
    m.indicadorFutbol->GetComponent<tg::MeshRenderer>()->castShadows = false;

    const float xEsquina = kLargo * 0.5f - 0.05f, zEsquina = kAncho * 0.5f - 0.05f;
    Bandera(w, m.raiz, "BanderaP1", -xEsquina, zEsquina);
    Bandera(w, m.raiz, "Bandera2P1", -xEsquina, -zEsquina);
    Bandera(w, m.raiz, "BanderaP2", xEsquina, zEsquina);
    Bandera(w, m.raiz, "Bandera2P2", xEsquina, -zEsquina);

    for (const DefinicionEstadio& def : Estadios()) m.estadios.push_back(&ConstruirEstadio(w, m.raiz, def));

    // Cameras: the aiming camera looks down on the whole pitch.
    m.cam1 = &w.CreateObject("Cam1");
    m.cam1->SetTag("MainCamera");
    // Both look toward -z, so player 1's end (-x) is on the left of the screen.
    m.cam1->SetPosition({0.f, 7.6f, 2.4f});
    m.cam1->LookAt({0.f, kSuelo, 0.15f});
    m.cam1->AddComponent<tg::Camera>(tg::CameraDef{.fieldOfView = 50.f, .nearClip = 0.1f, .farClip = 60.f});
    m.cam1->AddComponent<EncuadreMesa>(Vec3{0.f, kSuelo, 0.15f}, EncuadreMesa::PuntosMesa());
    m.cam2 = &w.CreateObject("Cam2");
    // The 3D view: over the near touchline, across the pitch as a match is filmed (player 1's end on the
    // left, as from above), looking down at about 48 degrees; it backs away up that line, over the stand
    // there, until the whole pitch shows clear of the controls.
    const Vec3 mira{0.f, kSuelo, -0.3f};
    m.cam2->SetPosition({0.f, 3.6f, kAncho * 0.5f + 0.6f});
    m.cam2->LookAt(mira);
    // The lens of the top camera: from across the pitch no ball comes near enough to be drawn out of round.
    m.cam2->AddComponent<tg::Camera>(tg::CameraDef{.fieldOfView = 50.f, .nearClip = 0.1f, .farClip = 80.f});
    m.cam2->AddComponent<EncuadreMesa>(mira, EncuadreMesa::PuntosMesa(), Vec3{0.f, 1.f, 0.12f});
    m.cam2->SetActive(false);
    // Each stadium brings its sky to both cameras when it is switched on; until then, the first one's.
    for (size_t i = 0; i < m.estadios.size(); ++i) {
        const DefinicionEstadio& def = Estadios()[i];
        m.estadios[i]->AddComponent<CieloEstadio>(def.cielo, def.nubes,
                                                  std::vector<tg::ObjectRef>{m.cam1, m.cam2});
    }
    for (GameObject* cam : {m.cam1, m.cam2}) {
        cam->GetComponent<tg::Camera>()->def().clearColor = Estadios()[0].cielo;
        cam->GetComponent<tg::Camera>()->def().clouds = Estadios()[0].nubes;
    }
    return m;
}

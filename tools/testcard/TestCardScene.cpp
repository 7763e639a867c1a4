/*
 * Builds a fixed scene from primitive meshes: a pitch with goals, cushions, flags, balls and a
 * cue, inside a stadium in one of three looks. BuildScene picks the colours once and passes them
 * to the helpers that need them; the helpers share the pitch constants and place nearly everything
 * through Mesh. The origin is the centre of the pitch, x runs along it, y up and z across. Nothing
 * is random, so the same arguments give the same scene. Both cameras are created every time, and
 * the view only decides which one is active.
 */
#include "TestCardScene.h"

#include <cmath>
#include <string>

#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "runtime/Camera.h"
#include "runtime/World.h"

namespace testcard {

using namespace tg;

namespace {

// These are full sizes, so code that needs an edge halves them: the goal lines are at x -8 and 8,
// the side lines at z -5 and 5.
constexpr float kLength = 16.f;  // pitch, x
constexpr float kWidth = 10.f;   // pitch, z
// Half of this, 0.28, is the height of a ball's centre when it rests on the pitch.
constexpr float kBall = 0.56f;   // player ball diameter

// Takes 0xRRGGBB and ignores the bits above; alpha comes separately. For example 0x4caf50 gives
// 76, 175 and 80 over 255, about 0.30, 0.69 and 0.31.
Color Hex(uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}

// Position, scale and angles (in degrees) are local to the parent when there is one. The object is
// returned so that callers can go on adjusting it, for instance to turn its shadows off.
GameObject& Mesh(World& w, const std::string& name, MeshKind kind, Vec3 pos, Vec3 scale, const Material& m,
                 Vec3 euler = Vec3(0.f), GameObject* parent = nullptr) {
    GameObject& o = w.CreateObject(name, parent);
    o.SetLocalPosition(pos);
    o.SetLocalScale(scale);
    o.SetLocalEulerAngles(euler);
    o.AddComponent<MeshRenderer>(kind, m);
    return o;
}

// The cushion and stadium colours of one look; standAlt is used for the stand on the +z side, and
// night switches BuildScene to its own light settings.
struct StadiumLook {
    Color ground, cushion, stand, standAlt, roof, sky;
    bool night;
};

StadiumLook Look(int stadium) {
    switch (stadium) {
        case 1:
            return {Hex(0x3b6e35), Hex(0x8c2f2a), Hex(0xc0392b), Hex(0xf5d35a),
                    Hex(0x3d3434), Hex(0xf3a77a), false};
        case 2:
            return {Hex(0x244a2c), Hex(0x30285a), Hex(0x6b3fa0), Hex(0x2ec4b6),
                    Hex(0x1c1f2e), Hex(0x141a38), true};
        // Also catches numbers out of range, which therefore get the same look as stadium 0.
        default:
            return {Hex(0x3f7a3a), Hex(0x1d4f8c), Hex(0x2f63c0), Hex(0xe9eef5),
                    Hex(0xdfe4ea), Hex(0xa9cdf0), false};
    }
}

// The side is -1 or 1. The parent object sits on the goal line and the parts are placed relative
// to it, so only the depth needs the sign.
void Goal(World& w, float side) {
    const float x = side * kLength * 0.5f;
    // The mouth must stay equal to the one in Cushions, or the goal will no longer fill the
    // opening between the end cushions.
    const float mouth = 2.6f, height = 1.0f, depth = 0.9f, post = 0.09f;
    const Material white = Material::Plastic(Hex(0xf7f7f7), 0.3f);
    GameObject& g = w.CreateObject(side < 0 ? "GoalLeft" : "GoalRight");
    g.SetLocalPosition({x, 0.f, 0.f});
    Mesh(w, "PostA", MeshKind::Cylinder, {0.f, height * 0.5f, -mouth * 0.5f}, {post, height, post}, white, {},
         &g);
    Mesh(w, "PostB", MeshKind::Cylinder, {0.f, height * 0.5f, mouth * 0.5f}, {post, height, post}, white, {},
         &g);
    // The cylinder's length is along y, so a quarter turn about x lays it across the goal. Adding
    // one post thickness makes it reach the outer faces of both posts.
    Mesh(w, "Bar", MeshKind::Cylinder, {0.f, height, 0.f}, {post, mouth + post, post}, white,
         {90.f, 0.f, 0.f}, &g);
    Material net = Material::Textured("net", Hex(0xffffff), 0.8f);
    net.tiling = {mouth / 0.12f, height / 0.12f};
    // Points away from the pitch for either goal: the left net ends at x -8.9 and the right one at
    // 8.9.
    const float back = side * depth;
    // A plane lies flat, so the quarter turn about z stands its local x upright; that is why the
    // height is the x scale here.
    Mesh(w, "NetBack", MeshKind::Plane, {back, height * 0.5f, 0.f}, {height, 1.f, mouth}, net,
         {0.f, 0.f, 90.f}, &g);
    // A copy, so that the new tiling does not alter the back net: 0.9 / 0.12 = 7.5 repeats by
    // about 8.3.
    Material netSide = net;
    netSide.tiling = {depth / 0.12f, height / 0.12f};
    Mesh(w, "NetSideA", MeshKind::Plane, {back * 0.5f, height * 0.5f, -mouth * 0.5f}, {depth, 1.f, height},
         netSide, {90.f, 0.f, 0.f}, &g);
    Mesh(w, "NetSideB", MeshKind::Plane, {back * 0.5f, height * 0.5f, mouth * 0.5f}, {depth, 1.f, height},
         netSide, {90.f, 0.f, 0.f}, &g);
    Material netTop = net;
    netTop.tiling = {depth / 0.12f, mouth / 0.12f};
    Mesh(w, "NetTop", MeshKind::Plane, {back * 0.5f, height, 0.f}, {depth, 1.f, mouth}, netTop, {}, &g);
    // The goal's floor, a darker box behind the line.
    Mesh(w, "GoalFloor", MeshKind::Box, {back * 0.5f, 0.01f, 0.f}, {depth, 0.02f, mouth},
         Material::Plastic(Hex(0x2e7d32), 0.9f), {}, &g);
}

// Each pass of the outer loop places one long cushion and the two halves of one end. The inner
// faces lie on the pitch edges, and the long cushions are 2 * t longer than the pitch so that they
// also fill the corners.
void Cushions(World& w, const StadiumLook& look) {
    const float h = 0.34f, t = 0.32f, mouth = 2.6f;
    Material m = Material::Plastic(look.cushion, 0.45f);
    Material top = Material::Plastic(Hex(0xf4f4f4), 0.4f);
    for (float s : {-1.f, 1.f}) {
        const float z = s * (kWidth * 0.5f + t * 0.5f);
        Mesh(w, "CushionLong", MeshKind::Box, {0.f, h * 0.5f, z}, {kLength + 2 * t, h, t}, m);
        // The 0.02 thick strip is centred 0.01 above the cushion, so its underside rests on the
        // cushion's top.
        Mesh(w, "CushionLongTop", MeshKind::Box, {0.f, h + 0.01f, z}, {kLength + 2 * t, 0.02f, t}, top);
        // Each half is (10 - 2.6) / 2 = 3.7 long and centred at z 3.15 from the middle, so it runs
        // from the goal mouth at 1.3 to the corner at 5.
        const float seg = (kWidth - mouth) * 0.5f;
        for (float u : {-1.f, 1.f}) {
            const float x = s * (kLength * 0.5f + t * 0.5f);
            const float zz = u * (mouth * 0.5f + seg * 0.5f);
            Mesh(w, "CushionEnd", MeshKind::Box, {x, h * 0.5f, zz}, {t, h, seg}, m);
            Mesh(w, "CushionEndTop", MeshKind::Box, {x, h + 0.01f, zz}, {t, 0.02f, seg}, top);
        }
    }
}

// The four passes use up the four cloth colours exactly; a further flag would need another entry
// in the array.
void Flags(World& w) {
    const Color cloth[4] = {Hex(0xffd23f), Hex(0xff5a36), Hex(0xffd23f), Hex(0xff5a36)};
    int i = 0;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            const Vec3 base{sx * (kLength * 0.5f - 0.12f), 0.f, sz * (kWidth * 0.5f - 0.12f)};
            Mesh(w, "FlagPole", MeshKind::Cylinder, base + Vec3(0.f, 0.6f, 0.f), {0.04f, 1.2f, 0.04f},
                 Material::Plastic(Hex(0xf2f2f2), 0.3f));
            // The shift is half the cloth's width towards the middle of the pitch, so one edge
            // meets the pole; the product of the signs mirrors the turn from corner to corner.
            Mesh(w, "FlagCloth", MeshKind::Box, base + Vec3(-sx * 0.2f, 1.05f, 0.f), {0.4f, 0.26f, 0.015f},
                 Material::Plastic(cloth[i++], 0.8f), {0.f, sx * sz * 20.f, 0.f});
            Mesh(w, "FlagTop", MeshKind::Sphere, base + Vec3(0.f, 1.21f, 0.f), Vec3(0.06f),
                 Material::Plastic(Hex(0xf2f2f2), 0.3f));
        }
}

void Balls(World& w) {
    const Color red = Hex(0xe53935), blue = Hex(0x1e63d6);
    // Two formations, a 1-2-1 diamond and three forwards each.
    const Vec2 spots[7] = {{-6.6f, 0.f},   {-4.6f, -2.0f}, {-4.6f, 2.0f}, {-3.4f, 0.f},
                           {-1.6f, -3.0f}, {-1.2f, 0.8f},  {-1.8f, 3.2f}};
    // The second component of a spot is z. Blue takes the opposite point with z reduced to 90%:
    // (-1.2, 0.8) becomes (1.2, -0.72). The angles vary with the index so that the balls do not
    // all show the same side.
    for (int i = 0; i < 7; ++i) {
        Material solid = Material::Plastic(red, 0.18f);
        GameObject& a =
            Mesh(w, "RedBall" + std::to_string(i), MeshKind::Sphere, {spots[i].x, kBall * 0.5f, spots[i].y},
                 Vec3(kBall), solid, {0.f, float(i) * 40.f, 0.f});
        (void)a;
        Material striped = Material::Plastic(blue, 0.18f);
        striped.mainTexture = "striped";
        Mesh(w, "BlueBall" + std::to_string(i), MeshKind::Sphere,
             {-spots[i].x, kBall * 0.5f, -spots[i].y * 0.9f}, Vec3(kBall), striped,
             {20.f + float(i) * 17.f, float(i) * 50.f, 10.f});
    }
    // A fifteenth ball: the keeper's spare in gold, striped.
    Material gold = Material::Plastic(Hex(0xffb300), 0.2f);
    gold.mainTexture = "striped";
    Mesh(w, "GoldBall", MeshKind::Sphere, {0.9f, kBall * 0.5f, -2.2f}, Vec3(kBall), gold, {70.f, 30.f, 0.f});
    Material football = Material::Textured("football", Hex(0xffffff), 0.35f);
    Mesh(w, "Football", MeshKind::Sphere, {0.f, 0.22f, 0.f}, Vec3(0.44f), football, {15.f, 40.f, 0.f});
}

void Cue(World& w) {
    // Lying behind the red ball at (-1.2, 0.8), aimed at it, butt raised a little.
    GameObject& cue = w.CreateObject("Cue");
    // Repeats the sixth entry of spots in Balls, so the two must be changed together.
    const Vec3 target{-1.2f, kBall * 0.5f, 0.8f};
    const Vec3 dir = glm::normalize(Vec3(0.85f, -0.07f, 0.5f));
    const float len = 5.2f;
    // Steps back from the ball's centre by its radius, a 0.25 gap and half the shaft: 0.28 + 0.25
    // + 2.6 = 3.13. The ferrule and tip reach 0.125 past the shaft, which leaves 0.125 of clear
    // space.
    cue.SetLocalPosition(target - dir * (kBall * 0.5f + 0.25f + len * 0.5f));
    // The right-hand rotation applies first and turns the cylinder's y axis to forward, then the
    // look rotation aims it. Local +y therefore points at the ball, and the butt parts below have
    // negative y.
    cue.SetLocalRotation(LookRotation(dir) * QuatFromEuler({90.f, 0.f, 0.f}));
    Material wood = Material::Textured("wood", Hex(0xffffff), 0.35f);
    wood.tiling = {1.f, 6.f};
    Mesh(w, "Shaft", MeshKind::Cylinder, {0.f, 0.f, 0.f}, {0.075f, len, 0.075f}, wood, {}, &cue);
    Mesh(w, "Butt", MeshKind::Cylinder, {0.f, -len * 0.5f + 0.7f, 0.f}, {0.095f, 1.4f, 0.095f},
         Material::Plastic(Hex(0x1b1d24), 0.3f), {}, &cue);
    // Centred near the front end of the butt, which is at -1.2, and slightly thicker so that it
    // covers the joint.
    Mesh(w, "Ring", MeshKind::Cylinder, {0.f, -len * 0.5f + 1.42f, 0.f}, {0.097f, 0.06f, 0.097f},
         Material::Metal(Hex(0xd4af37), 0.3f), {}, &cue);
    Mesh(w, "Ferrule", MeshKind::Cylinder, {0.f, len * 0.5f + 0.04f, 0.f}, {0.07f, 0.08f, 0.07f},
         Material::Plastic(Hex(0xf5f5f0), 0.4f), {}, &cue);
    Mesh(w, "Tip", MeshKind::Cylinder, {0.f, len * 0.5f + 0.1f, 0.f}, {0.068f, 0.05f, 0.068f},
         Material::Plastic(Hex(0x2f6fd6), 0.9f), {}, &cue);
}

void Stadium(World& w, const StadiumLook& look) {
    // The ground around the table and a running track band.
    Material ground = Material::Textured("grass", look.ground, 0.95f);
    ground.tiling = {14.f, 14.f};
    // Kept just below the pitch at y 0, since two planes at the same height would flicker.
    Mesh(w, "Ground", MeshKind::Plane, {0.f, -0.02f, 0.f}, {70.f, 1.f, 70.f}, ground);
    // Advertising boards just outside the cushions.
    Material ads = Material::Textured("ads");
    ads.unlit = true;
    const float boardH = 0.55f, gap = 1.3f;
    for (float s : {-1.f, 1.f}) {
        // Each pair of boards works on its own copy because the long and short ones repeat the
        // picture a different number of times.
        Material a = ads;
        a.tiling = {5.f, 1.f};
        Mesh(w, "Boards", MeshKind::Box, {0.f, boardH * 0.5f, s * (kWidth * 0.5f + gap)},
             {kLength + 3.f, boardH, 0.1f}, a);
        Material b = ads;
        b.tiling = {2.f, 1.f};
        Mesh(w, "Boards", MeshKind::Box, {s * (kLength * 0.5f + gap + 0.6f), boardH * 0.5f, 0.f},
             {0.1f, boardH, kWidth + 2.6f}, b);
    }
    // Stands: a sloped bank of crowd on each side with a front wall, a back wall and, except on the
    // side the match camera looks over, a roof.
    Material concrete = Material::Textured("concrete", Hex(0x9aa0a8), 0.9f);
    Material roof = Material::Plastic(look.roof, 0.5f);
    // Sides 0 and 1 are the long ones at -z and +z; sides 2 and 3 are the ends at -x and +x.
    for (int side = 0; side < 4; ++side) {
        const bool longSide = side < 2;
        const float s = (side % 2 == 0) ? -1.f : 1.f;
        const float span = longSide ? kLength + 9.f : kWidth + 7.f;
        const float start = longSide ? kWidth * 0.5f + 2.4f : kLength * 0.5f + 3.0f;
        const float run = 6.f, rise = 3.4f, front = 0.7f;
        // Outward direction of this side, and the way up the bank.
        const Vec3 out = longSide ? Vec3(0.f, 0.f, s) : Vec3(s, 0.f, 0.f);
        // The bank rises 3.4 over a run of 6. The facing vector is perpendicular to the slope (-6
        // * 3.4 + 3.4 * 6 = 0) and leans towards the pitch, so the visible side of the plane faces
        // the play.
        const Vec3 upSlope = glm::normalize(out * run + Vec3(0.f, rise, 0.f));
        const Vec3 facing = glm::normalize(-out * rise + Vec3(0.f, run, 0.f));
        const float slopeLen = std::sqrt(run * run + rise * rise);
        Material m = Material::Textured("crowd", side == 1 ? look.standAlt : look.stand, 0.9f);
        m.tiling = {span / 13.f, slopeLen / 6.f};
        GameObject& bank = w.CreateObject("Stand");
        // The centre is halfway along the run and the rise, so the lower edge meets the front
        // wall's top at 0.7 and the upper edge is at 4.1.
        bank.SetLocalPosition(out * (start + run * 0.5f) + Vec3(0.f, front + rise * 0.5f, 0.f));
        bank.SetLocalRotation(LookRotation(upSlope, facing));
        bank.SetLocalScale({span, 1.f, slopeLen});
        bank.AddComponent<MeshRenderer>(MeshKind::Plane, m).castShadows = false;
        const Vec3 along = longSide ? Vec3(span, 0.f, 0.f) : Vec3(0.f, 0.f, span);
        const Vec3 thin = out * 0.3f;
        // The outward vector is negative on two sides, and abs turns the sum into a positive size.
        // The wall is 0.3 thick and ends exactly where the bank starts.
        Mesh(w, "StandFront", MeshKind::Box, out * (start - 0.15f) + Vec3(0.f, front * 0.5f, 0.f),
             glm::abs(along + thin) + Vec3(0.f, front, 0.f), concrete)
            .GetComponent<MeshRenderer>()
            ->castShadows = false;
        Mesh(w, "StandBack", MeshKind::Box,
             out * (start + run + 0.3f) + Vec3(0.f, (front + rise + 1.2f) * 0.5f, 0.f),
             glm::abs(along + out * 0.6f) + Vec3(0.f, front + rise + 1.2f, 0.f), concrete)
            .GetComponent<MeshRenderer>()
            ->castShadows = false;
        // The view camera stands at z -13.5 and height 7, and a roof here at 5.7 would cut across
        // its view of the pitch.
        if (side == 0) continue;
        // Subtracting abs(out) cancels the extra 1 in the outward direction, so only the length
        // gains an overhang. For side 1 the size is 26 by 0.25 by 7.2.
        Mesh(w, "Roof", MeshKind::Box, out * (start + run * 0.55f) + Vec3(0.f, front + rise + 1.6f, 0.f),
             glm::abs(along + out * (run * 1.1f + 0.6f)) + Vec3(1.f, 0.25f, 1.f) - glm::abs(out), roof)
            .GetComponent<MeshRenderer>()
            ->castShadows = false;
    }
    // Floodlights at the four corners, their lamp heads turned to the pitch.
    Material mast = Material::Metal(Hex(0x9ea4ad), 0.4f);
    Material lamps = Material::Textured("lamps");
    lamps.unlit = true;
    lamps.tiling = {2.f, 1.f};
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            const Vec3 base{sx * (kLength * 0.5f + 9.f), 0.f, sz * (kWidth * 0.5f + 9.f)};
            Mesh(w, "Mast", MeshKind::Cylinder, base + Vec3(0.f, 6.f, 0.f), {0.3f, 12.f, 0.3f}, mast)
                .GetComponent<MeshRenderer>()
                ->castShadows = false;
            GameObject& head =
                Mesh(w, "LampHead", MeshKind::Box, base + Vec3(0.f, 12.4f, 0.f), {2.4f, 1.2f, 0.3f}, lamps);
            // The box is thin along its forward axis, so aiming it at the origin turns the broad
            // lamp face to the pitch.
            head.LookAt(Vec3(0.f, 0.f, 0.f));
            head.GetComponent<MeshRenderer>()->castShadows = false;
        }
}

}  // namespace

void BuildScene(World& world, View view, int stadium) {
    const StadiumLook look = Look(stadium);
    // Lives until the function returns, so all the objects below are created within it.
    World::BuildScope scope(world);

    GameObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(LookRotation(glm::normalize(Vec3(0.55f, -1.f, 0.7f))));
    LightDef def;
    // The day looks keep the defaults of LightDef.
    if (look.night) {
        def.color = Hex(0xeef2ff);
        def.intensity = 2.2f;
        def.skyColor = Hex(0x5a6aa8);
        def.groundColor = Hex(0x243022);
        def.ambientIntensity = 0.7f;
    }
    sun.AddComponent<Light>(def);

    Material grass = Material::Plastic(Hex(0x4caf50), 0.92f);
    Mesh(world, "Pitch", MeshKind::Pitch, {0.f, 0.f, 0.f}, {kLength, 1.f, kWidth}, grass);
    Cushions(world, look);
    Goal(world, -1.f);
    Goal(world, 1.f);
    Flags(world);
    Balls(world);
    Cue(world);
    Stadium(world, look);

    CameraDef topDef;
    topDef.fieldOfView = 38.f;
    topDef.clearColor = look.sky;
    topDef.depth = 0;
    GameObject& top = world.CreateObject("TopCamera");
    top.SetTag("MainCamera");
    top.SetLocalPosition({0.f, 17.5f, -3.2f});
    // The camera looks down less than 10 degrees from vertical, almost parallel to the y axis, so
    // +z is given as up to fix which way the picture is turned.
    top.LookAt({0.f, 0.f, -0.25f}, Vec3(0.f, 0.f, 1.f));
    top.AddComponent<Camera>(topDef);
    // Both cameras test the same view, so at most one is active; the tag stays on this one even
    // when it is off.
    top.SetActive(view == View::Top);

    CameraDef viewDef;
    viewDef.fieldOfView = 46.f;
    viewDef.clearColor = look.sky;
    viewDef.depth = 1;
    GameObject& cam3d = world.CreateObject("ViewCamera");
    cam3d.SetLocalPosition({-3.5f, 7.0f, -13.5f});
    cam3d.LookAt({0.5f, 0.f, 0.f});
    cam3d.AddComponent<Camera>(viewDef);
    cam3d.SetActive(view == View::Match3D);
}

}  // namespace testcard

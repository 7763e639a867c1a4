// What a frame would draw, worked out without GL: active objects only, cameras by depth, draw order,
// culling, the shadow map's area and casters, contact shadows, and the still-frame digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/RenderRegistry.h"
#include "render/RenderSelection.h"
#include "runtime/Camera.h"
#include "runtime/World.h"

namespace tg {
namespace {

// Builds small worlds and checks what RenderSelection works out from them, without drawing
// anything. The fixture owns one world and one selection; its helpers add meshes and cameras and
// turn the selection's indices back into object names. A test typically sets up objects, calls
// Collect with the world and an aspect ratio, then reads the views, items, light, shadows or
// signature. Those results describe the last Collect, so a test collects again after a change
// before it reads them.
class RenderSelectionTest : public ::testing::Test {
  protected:
    // The world owns the object, and the returned reference lets a test hide, change or destroy it
    // later. With a parent, position and scale are relative to that parent.
    GameObject& Mesh(const std::string& name, MeshKind kind, Vec3 pos, Vec3 scale = Vec3(1.f),
                     Material m = Material{}, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetLocalPosition(pos);
        o.SetLocalScale(scale);
        o.AddComponent<MeshRenderer>(kind, m);
        return o;
    }
    GameObject& Cam(const std::string& name, int depth, Vec3 pos = {0.f, 10.f, -10.f}) {
        GameObject& o = world.CreateObject(name);
        o.SetLocalPosition(pos);
        // Turned only after it is placed, because the direction to the origin depends on the
        // position. A camera at (0, 0, -10) ends up looking along +z.
        o.LookAt({0.f, 0.f, 0.f});
        CameraDef def;
        def.depth = depth;
        o.AddComponent<Camera>(def);
        return o;
    }
    // The draws of a view are indices into items(). Names are kept in draw order, since that order
    // is what several tests compare.
    std::vector<std::string> Drawn(size_t view = 0) const {
        std::vector<std::string> names;
        const ViewSelection& v = sel.view(view);
        for (uint32_t i : v.draws) names.push_back(sel.items()[i].renderer->gameObject().name());
        return names;
    }
    // Sorted by name, so a test can compare which meshes were collected without relying on the
    // order of collection.
    std::vector<std::string> Items() const {
        std::vector<std::string> names;
        for (const DrawItem& it : sel.items()) names.push_back(it.renderer->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Declared before sel, so sel is destroyed first, while the objects its items point to still
    // exist.
    World world;
    RenderSelection sel;
};

using Names = std::vector<std::string>;

TEST_F(RenderSelectionTest, OnlyActiveObjectsDraw) {
    Cam("Cam", 0);
    Mesh("Shown", MeshKind::Sphere, {0, 0, 0});
    Mesh("Hidden", MeshKind::Sphere, {1, 0, 0}).SetActive(false);
    GameObject& group = world.CreateObject("Group");
    Mesh("InHiddenGroup", MeshKind::Box, {2, 0, 0}, Vec3(1.f), {}, &group);
    group.SetActive(false);
    GameObject& gone = Mesh("Destroyed", MeshKind::Box, {3, 0, 0});
    // No Advance follows, so the mesh has to drop out of the selection as soon as Destroy is
    // called, not one step later.
    world.Destroy(gone);
    sel.Collect(world, 16.f / 9.f);
    EXPECT_EQ(Items(), Names({"Shown"}));
    // The box inside was active itself all along; switching its parent back on is enough to make
    // it draw.
    group.SetActive(true);
    sel.Collect(world, 16.f / 9.f);
    EXPECT_EQ(Items(), Names({"InHiddenGroup", "Shown"}));
}

TEST_F(RenderSelectionTest, CamerasOfActiveObjectsInDepthOrder) {
    Cam("Overlay", 5);
    Cam("Top", -1);
    Cam("Match3D", 2).SetActive(false);
    Cam("AlsoFirstDepth", -1);  // same depth as Top: the older one goes first
    sel.Collect(world, 1.f);
    ASSERT_EQ(sel.viewCount(), 3u);
    EXPECT_EQ(sel.view(0).camera->gameObject().name(), "Top");
    EXPECT_EQ(sel.view(1).camera->gameObject().name(), "AlsoFirstDepth");
    EXPECT_EQ(sel.view(2).camera->gameObject().name(), "Overlay");
    // The match switches cameras by activating their objects.
    world.Find("Overlay")->SetActive(false);
    world.Find("Top")->SetActive(false);
    GameObject* match = nullptr;
    // Match3D is still inactive here, so finding it also shows that objects() lists inactive
    // objects.
    for (GameObject* o : world.objects())
        if (o->name() == "Match3D") match = o;
    ASSERT_NE(match, nullptr);
    match->SetActive(true);
    sel.Collect(world, 1.f);
    ASSERT_EQ(sel.viewCount(), 2u);
    EXPECT_EQ(sel.view(0).camera->gameObject().name(), "AlsoFirstDepth");
    EXPECT_EQ(sel.view(1).camera->gameObject().name(), "Match3D");
}

TEST_F(RenderSelectionTest, NoCameraMeansNoViews) {
    Mesh("Ball", MeshKind::Sphere, {0, 0, 0});
    sel.Collect(world, 1.f);
    EXPECT_EQ(sel.viewCount(), 0u);
    // Meshes are collected whether or not a camera exists; only the draws belong to a view.
    EXPECT_EQ(sel.items().size(), 1u);
}

TEST_F(RenderSelectionTest, OpaqueNearToFarThenBlendedFarToNear) {
    Cam("Cam", 0, {0.f, 0.f, -10.f});
    Mesh("Far", MeshKind::Sphere, {0, 0, 8});
    Mesh("Near", MeshKind::Sphere, {0, 0, -5});
    Material glass;
    glass.alpha = 0.5f;
    Mesh("GlassNear", MeshKind::Box, {0, 1, -6}, Vec3(1.f), glass);
    Mesh("GlassFar", MeshKind::Box, {0, 1, 6}, Vec3(1.f), glass);
    Mesh("Middle", MeshKind::Sphere, {0, 0, 0});
    sel.Collect(world, 1.f);
    // Seen from z = -10, the opaque spheres are 5, 10 and 18 deep, and the glass boxes 16 and 4.
    // Blended meshes mix with what is already drawn, so they come after the opaque ones and back
    // to front, which puts GlassNear last although it is the closest of all.
    EXPECT_EQ(Drawn(), Names({"Near", "Middle", "Far", "GlassFar", "GlassNear"}));
    // Opaque draws fill the front of the list, so this count is also the index where the blended
    // ones begin.
    EXPECT_EQ(sel.view(0).opaqueCount, 3u);
}

TEST_F(RenderSelectionTest, SortingOrderComesFirstAmongBlended) {
    Cam("Cam", 0, {0.f, 0.f, -10.f});
    Material glass;
    glass.alpha = 0.5f;
    Mesh("FarBlended", MeshKind::Box, {0, 0, 6}, Vec3(1.f), glass);
    GameObject& top = Mesh("NearOnTop", MeshKind::Box, {0, 0, -6}, Vec3(1.f), glass);
    GameObject& late = Mesh("NearButLast", MeshKind::Box, {0, 1, -6}, Vec3(1.f), glass);
    // In a straight line from the eye this box is about 4.1 away and NearOnTop 4, so distance
    // alone gives no reason to draw it last. The sorting order does.
    late.GetComponent<MeshRenderer>()->sortingOrder = 1;
    (void)top;
    sel.Collect(world, 1.f);
    EXPECT_EQ(Drawn(), Names({"FarBlended", "NearOnTop", "NearButLast"}));
}

TEST_F(RenderSelectionTest, MeshesOutsideTheViewAreSkipped) {
    Cam("Cam", 0, {0.f, 0.f, -10.f});  // looks along +z
    Mesh("Ahead", MeshKind::Sphere, {0, 0, 0});
    Mesh("Behind", MeshKind::Sphere, {0, 0, -20});
    Mesh("FarLeft", MeshKind::Sphere, {200, 0, 0});
    // The centre lies behind the eye, but scaled by 40 the plane spans z from -32 to 8, so culling
    // has to go by the extent and not by the centre.
    Mesh("BigAndPartlyInView", MeshKind::Plane, {0, 0, -12}, Vec3(40.f));
    // It sits right in front of the camera, so only its zero scale can rule it out.
    Mesh("ZeroScale", MeshKind::Sphere, {0, 0, 0}, Vec3(0.f));
    sel.Collect(world, 16.f / 9.f);
    Names drawn = Drawn();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, Names({"Ahead", "BigAndPartlyInView"}));
}

TEST_F(RenderSelectionTest, SphereInViewTable) {
    // The eye is at the origin and looks along -z, with a 60 degree field of view. At depth 10 the
    // view reaches 10 * tan(30) = 5.77 to each side, so a centre at x = 6.5 is (6.5 - 5.77) *
    // cos(30) = 0.63 outside the side plane, less than its radius of 1. At depth 150 a radius of
    // 60 reaches back to 90, in front of the far plane at 100.
    const Mat4 vp = glm::perspective(glm::radians(60.f), 1.f, 0.1f, 100.f) *
                    glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0));
    struct Case {
        Vec3 c;
        float r;
        bool in;
    } cases[] = {
        {{0, 0, -10}, 1.f, true},     // straight ahead
        {{0, 0, 10}, 1.f, false},     // behind
        {{0, 0, 0.5f}, 1.f, true},    // around the eye
        {{0, 0, -150}, 1.f, false},   // past the far plane
        {{0, 0, -150}, 60.f, true},   // ... but big enough to reach back in
        {{20, 0, -10}, 1.f, false},   // off to the side
        {{6.5f, 0, -10}, 1.f, true},  // just over the edge of the view
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderSelection::SphereInView(vp, c.c, c.r), c.in) << c.c.x << "," << c.c.z;
}

TEST_F(RenderSelectionTest, LightIsTheFirstActiveOneOrTheDefault) {
    sel.Collect(world, 1.f);
    // Compared by address: without a light in the world, light() refers to the default object
    // itself and not to a copy of it.
    EXPECT_EQ(&sel.light(), &Light::Default());
    EXPECT_NEAR(glm::length(sel.lightDirection()), 1.f, 1e-5f);
    EXPECT_LT(sel.lightDirection().y, 0.f) << "the default sun shines downwards";

    // The inactive light is created first, so choosing the oldest one without checking its state
    // would give 0.1 instead of 3.
    GameObject& off = world.CreateObject("OffSun");
    LightDef dim;
    dim.intensity = 0.1f;
    off.AddComponent<Light>(dim);
    off.SetActive(false);
    GameObject& sun = world.CreateObject("Sun");
    sun.SetLocalEulerAngles({90.f, 0.f, 0.f});  // forward points straight down
    LightDef bright;
    bright.intensity = 3.f;
    sun.AddComponent<Light>(bright);
    sel.Collect(world, 1.f);
    EXPECT_EQ(sel.light().intensity, 3.f);
    EXPECT_NEAR(sel.lightDirection().y, -1.f, 1e-5f);
}

TEST_F(RenderSelectionTest, ShadowMapCoversThePitchAndSkipsReceiversOnly) {
    Mesh("Pitch", MeshKind::Pitch, {0, 0, 0}, {16.f, 1.f, 10.f});
    // If this plane counted towards the shadow area, the radius would have to grow to about 100.
    Mesh("Ground", MeshKind::Plane, {0, -0.1f, 0}, {200.f, 1.f, 200.f});
    Mesh("Ball", MeshKind::Sphere, {1, 0.3f, 1}, Vec3(0.6f));
    Material net = Material::Textured("net");
    Mesh("Net", MeshKind::Plane, {8.5f, 0.5f, 0}, {1.f, 1.f, 3.f}, net);
    GameObject& noShadow = Mesh("Decoration", MeshKind::Box, {2, 0.5f, 2});
    noShadow.GetComponent<MeshRenderer>()->castShadows = false;
    // Nothing switches its shadow off; it is left out because x = 300 is far beyond the area's
    // radius.
    Mesh("FarAway", MeshKind::Box, {300, 0, 0});
    sel.Collect(world, 1.f);
    const ShadowArea& area = sel.shadowArea();
    ASSERT_TRUE(area.enabled);
    EXPECT_NEAR(area.center.x, 0.f, 1e-4f);
    EXPECT_NEAR(area.center.z, 0.f, 1e-4f);
    EXPECT_GE(area.radius, 8.f);  // half the pitch's length, at least
    // A circle through the pitch's corners has a radius of sqrt(8 * 8 + 5 * 5) = 9.4, which fits
    // under this bound, while one that holds the ground plane does not.
    EXPECT_LT(area.radius, 12.f);
    Names casters;
    for (uint32_t i : sel.shadowCasters()) casters.push_back(sel.items()[i].renderer->gameObject().name());
    EXPECT_EQ(casters, Names({"Ball"}));
}

TEST_F(RenderSelectionTest, ShadowAreaFromTheLightOrOff) {
    Mesh("Ball", MeshKind::Sphere, {0, 0.3f, 0});
    GameObject& sun = world.CreateObject("Sun");
    LightDef def;
    // A centre and radius set on the light are used exactly as given. There is no pitch in this
    // world to fit an area to.
    def.shadowCenter = {5.f, 0.f, 5.f};
    def.shadowRadius = 3.f;
    Light& light = sun.AddComponent<Light>(def);
    sel.Collect(world, 1.f);
    EXPECT_TRUE(sel.shadowArea().enabled);
    EXPECT_EQ(sel.shadowArea().center, Vec3(5.f, 0.f, 5.f));
    EXPECT_EQ(sel.shadowArea().radius, 3.f);
    // Editing the definition in place is enough; the next Collect reads it again.
    light.def().shadows = false;
    sel.Collect(world, 1.f);
    EXPECT_FALSE(sel.shadowArea().enabled);
    EXPECT_TRUE(sel.shadowCasters().empty());
}

TEST_F(RenderSelectionTest, ContactShadowsOnlyForBallsOverThePitch) {
    Mesh("Pitch", MeshKind::Pitch, {0, 0.2f, 0}, {16.f, 1.f, 10.f});
    Mesh("Resting", MeshKind::Sphere, {2, 0.5f, 1}, Vec3(0.6f));
    Mesh("InTheAir", MeshKind::Sphere, {-2, 2.5f, 0}, Vec3(0.6f));
    Mesh("OffThePitch", MeshKind::Sphere, {20, 0.5f, 0}, Vec3(0.6f));
    Mesh("Box", MeshKind::Box, {0, 0.5f, 0});
    sel.Collect(world, 1.f);
    const auto& c = sel.contactShadows();
    // The other two fail on one condition each: x = 20 is past the pitch's half length of 8, and
    // the box is not a sphere.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].ground.x, 2.f, 1e-4f);
    EXPECT_NEAR(c[0].ground.y, 0.2f, 1e-4f);
    EXPECT_NEAR(c[0].radius, 0.3f, 1e-5f);
    // Height is the gap between the ball's underside and the pitch. A scale of 0.6 gives a radius
    // of 0.3, so here it is 0.5 - 0.3 - 0.2 = 0.
    EXPECT_NEAR(c[0].height, 0.f, 1e-4f);
    EXPECT_NEAR(c[1].height, 2.5f - 0.3f - 0.2f, 1e-4f);
}

TEST_F(RenderSelectionTest, SignatureChangesExactlyWhenThePictureWould) {
    Cam("Cam", 0);
    GameObject& ball = Mesh("Ball", MeshKind::Sphere, {0, 0.3f, 0});
    GameObject& hidden = Mesh("Hidden", MeshKind::Box, {1, 0, 0});
    hidden.SetActive(false);
    sel.Collect(world, 1.f);
    const uint64_t still = sel.signature();
    sel.Collect(world, 1.f);
    EXPECT_EQ(sel.signature(), still) << "nothing changed";
    hidden.GetComponent<MeshRenderer>()->material().color.r = 0.f;
    sel.Collect(world, 1.f);
    EXPECT_EQ(sel.signature(), still) << "an inactive mesh changed";

    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    MeshRenderer& r = *ball.GetComponent<MeshRenderer>();
    GameObject& cam = *world.Find("Cam");
    GameObject& sunObject = world.CreateObject("Sun");
    Light& sun = sunObject.AddComponent<Light>();
    sel.Collect(world, 1.f);
    const uint64_t lit = sel.signature();
    EXPECT_NE(lit, still) << "a light came on";
    // Switched off before the table runs, so that its cases start from the unlit picture whose
    // digest is in still.
    sunObject.SetActive(false);
    sel.Collect(world, 1.f);
    EXPECT_EQ(sel.signature(), still) << "the light went off again";
    const std::vector<Change> changes = {
        {"moved",
         [&] {
             // A hundredth of a unit already has to count as a different picture.
             ball.SetLocalPosition({0, 0.3f, 0.01f});
         },
         [&] {
             ball.SetLocalPosition({0, 0.3f, 0});
         }},
        {"colour", [&] { r.material().color.g = 0.5f; }, [&] { r.material().color.g = 1.f; }},
        {"texture", [&] { r.material().mainTexture = "striped"; }, [&] { r.material().mainTexture.clear(); }},
        {"kind", [&] { r.SetKind(MeshKind::Box); }, [&] { r.SetKind(MeshKind::Sphere); }},
        {"shown", [&] { hidden.SetActive(true); }, [&] { hidden.SetActive(false); }},
        {"camera",
         [&] {
             cam.SetLocalPosition({0, 11, -10});
         },
         [&] {
             cam.SetLocalPosition({0, 10, -10});
         }},
        {"sun",
         [&] {
             sunObject.SetActive(true);
             // The undo only hides the sun and leaves the intensity at 2, which is enough because
             // an inactive light does not enter the signature.
             sun.def().intensity = 2.f;
         },
         [&] { sunObject.SetActive(false); }},
        {"clear colour", [&] { cam.GetComponent<Camera>()->def().clearColor.r = 1.f; },
         [&] { cam.GetComponent<Camera>()->def().clearColor = CameraDef{}.clearColor; }},
    };
    (void)lit;
    // An undo must restore the picture fully, or the next case would start from a different one.
    // Getting the old value back also shows that the digest depends on the present state and not
    // on how many edits led to it.
    for (const Change& c : changes) {
        c.apply();
        sel.Collect(world, 1.f);
        EXPECT_NE(sel.signature(), still) << c.what;
        c.undo();
        sel.Collect(world, 1.f);
        EXPECT_EQ(sel.signature(), still) << c.what << " undone";
    }
    // Nothing in the world differs here; only the aspect ratio goes from 1 to 2.
    sel.Collect(world, 2.f);
    EXPECT_NE(sel.signature(), still) << "window shape";
}

TEST_F(RenderSelectionTest, RegistryForgetsDestroyedRenderers) {
    GameObject& a = Mesh("A", MeshKind::Sphere, {0, 0, 0});
    Mesh("B", MeshKind::Sphere, {0, 0, 0});
    ASSERT_EQ(world.GetSystem<RenderRegistry>().renderers().size(), 2u);
    world.Destroy(a);
    // The registry is checked only after the world has run a step, whereas OnlyActiveObjectsDraw
    // covers the selection before one.
    world.Advance(0.02);
    EXPECT_EQ(world.GetSystem<RenderRegistry>().renderers().size(), 1u);
    sel.Collect(world, 1.f);
    EXPECT_EQ(Items(), Names({"B"}));
}

}  // namespace
}  // namespace tg

// Materials are values: the game keeps lists of them and copies them onto renderers.
#include <gtest/gtest.h>

#include <vector>

#include "render/MeshRenderer.h"
#include "runtime/World.h"

namespace tg {
namespace {

// Checks that a material behaves as a plain value: a renderer's copy can be edited without
// touching the list it came from, and equality compares contents rather than identity. The first
// test edits one renderer through the reference that material() returns, then looks at the other
// renderer and at the list. The other tests change one field at a time and check what the
// ready-made looks set.
TEST(Material, CopiesAreIndependentValues) {
    const std::vector<Material> teamColours = {Material::Plastic({0.9f, 0.2f, 0.2f, 1.f}),
                                               Material::Plastic({0.1f, 0.4f, 0.9f, 1.f})};
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    auto& ra = a.AddComponent<MeshRenderer>(MeshKind::Sphere);
    auto& rb = b.AddComponent<MeshRenderer>(MeshKind::Sphere);
    ra.SetMaterial(teamColours[1]);
    rb.SetMaterial(teamColours[1]);
    ra.material().mainTexture = "striped";
    ra.material().color.r = 0.5f;

    EXPECT_EQ(ra.material().mainTexture, "striped");
    EXPECT_EQ(rb.material(), teamColours[1]) << "changing one renderer's material changed another's";
    EXPECT_EQ(teamColours[1].mainTexture, "") << "changing a renderer's material changed the list";
    EXPECT_NE(ra.material(), rb.material());
    // The same two edits on the second renderer make both materials equal again, so it does not
    // matter which renderer holds them.
    rb.material().mainTexture = "striped";
    rb.material().color.r = 0.5f;
    EXPECT_EQ(ra.material(), rb.material());
}

TEST(Material, EqualityLooksAtEveryField) {
    const Material base = Material::Textured("football");
    // Each copy differs from the base in a single value, so a field left out of the comparison
    // fails under its own index.
    std::vector<Material> changed(8, base);
    changed[0].color.g = 0.f;
    changed[1].mainTexture = "grass";
    changed[2].tiling.y = 2.f;
    changed[3].roughness = 0.9f;
    changed[4].metallic = 1.f;
    changed[5].unlit = true;
    changed[6].alpha = 0.5f;
    changed[7].color.a = 0.f;
    for (size_t i = 0; i < changed.size(); ++i) EXPECT_NE(changed[i], base) << "field " << i;
    EXPECT_EQ(Material::Textured("football"), base);
}

TEST(Material, ReadyMadeLooks) {
    EXPECT_EQ(Material::Metal({1, 1, 1, 1}).metallic, 1.f);
    EXPECT_TRUE(Material::Unlit({1, 1, 1, 1}).unlit);
    EXPECT_EQ(Material::Plastic({1, 0, 0, 1}, 0.3f).roughness, 0.3f);
    EXPECT_EQ(Material{}.alpha, 1.f);
}

}  // namespace
}  // namespace tg

// How a mesh looks: a plain value, so the game can keep lists of materials (team colours, ball sets) and
// copy them onto renderers. No GL here; the renderer turns a material into shader settings each frame.
//
// Colours are given as seen on screen (sRGB, channels in [0, 1]); the renderer lights in linear space.
// Named textures are made by the renderer at start-up (see ProceduralTextures.h for the list and how
// each one combines with `color`). An unknown name draws untextured and is logged once.
#pragma once

#include <string>

#include "runtime/Math.h"

namespace tg {

struct Material {
    Color color{1.f, 1.f, 1.f, 1.f};
    // "" none, "striped" (white ball with a band of `color`), "ringed" (ball of `color` with a white
    // ring round each pole), "football", "grass", "net", "crowd",
    // "wood", "ads", "seats", "concrete", "lamps", "checker", "noise".
    std::string mainTexture;
    // Texture repeats across the mesh's texture coordinates (u, v).
    Vec2 tiling{1.f, 1.f};
    float roughness = 0.5f;  // 0 mirror-like ... 1 matte
    float metallic = 0.f;    // 0 plastic, paint, cloth ... 1 metal
    bool unlit = false;      // colour (times texture) as is: lamps, signs, the sky
    float alpha = 1.f;       // below 1 the mesh is blended over what is behind it

    friend bool operator==(const Material&, const Material&) = default;

    // A few ready-made looks the scene code starts from.
    static Material Plastic(Color c, float roughness = 0.25f) {
        Material m;
        m.color = c;
        m.roughness = roughness;
        return m;
    }
    static Material Metal(Color c, float roughness = 0.35f) {
        Material m;
        m.color = c;
        m.roughness = roughness;
        m.metallic = 1.f;
        return m;
    }
    static Material Unlit(Color c) {
        Material m;
        m.color = c;
        m.unlit = true;
        return m;
    }
    static Material Textured(std::string texture, Color c = {1.f, 1.f, 1.f, 1.f}, float roughness = 0.6f) {
        Material m;
        m.color = c;
        m.mainTexture = std::move(texture);
        m.roughness = roughness;
        return m;
    }
};

}  // namespace tg

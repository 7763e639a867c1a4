// A visible piece of the table or a stadium: an object with a mesh of `size` at `pos` under `parent`.
#pragma once

#include <string>

#include "render/Material.h"
#include "render/MeshKind.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"

inline tg::GameObject& Pieza(tg::World& w, tg::GameObject* parent, const std::string& name, tg::MeshKind kind,
                             tg::Vec3 pos, tg::Vec3 size, const tg::Material& m) {
    tg::GameObject& o = w.CreateObject(name, parent);
    o.SetLocalPosition(pos);
    o.SetLocalScale(size);
    o.AddComponent<tg::MeshRenderer>(kind, m);
    return o;
}

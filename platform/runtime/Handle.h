// Generational handles: a slot index plus the generation of the thing that lived in that slot when the
// handle was made. A destroyed thing bumps its slot's generation, so old handles test as gone instead of
// pointing at whatever took the slot next. The zero handle is null. A handle also names the world that
// made it (every world of the process has its own id), so a handle of one world is never valid in another,
// even in a world built later at the same address.
#pragma once

#include <cstdint>
#include <functional>

namespace tg {

struct ObjectHandle {
    uint32_t index = 0;  // slot + 1; 0 means null
    uint32_t generation = 0;
    uint32_t world = 0;  // id of the world that made it

    explicit operator bool() const { return index != 0; }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

}  // namespace tg

template <>
struct std::hash<tg::ObjectHandle> {
    size_t operator()(const tg::ObjectHandle& h) const noexcept {
        return (size_t(h.index) << 32) ^ size_t(h.generation) ^ (size_t(h.world) << 20);
    }
};

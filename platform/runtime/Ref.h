// Ref<T>: a reference to a scene object or one of its components that never dangles. It remembers the
// object's generational handle and answers nullptr from get() once the object is destroyed (from the
// moment Destroy is called), so game code can keep references between frames safely.
#pragma once

#include <cassert>
#include <type_traits>

#include "GameObject.h"
#include "World.h"

namespace tg {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        world_ = nullptr;
        handle_ = {};
        if (!p) return;
        GameObject* obj;
        if constexpr (std::is_base_of_v<GameObject, T>)
            obj = p;
        else
            obj = &p->gameObject();
        world_ = &obj->world();
        handle_ = obj->handle();
    }

    T* get() const { return (world_ && world_->IsAlive(handle_)) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same target, whether or not it is still alive.
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectHandle handle() const { return handle_; }

  private:
    T* ptr_ = nullptr;
    World* world_ = nullptr;
    ObjectHandle handle_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace tg

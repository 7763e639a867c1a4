// An invisible area that reports what pointers do on it: down, every move while held, and up (also when
// the pointer goes away or the area is hidden while held). Several pointers can be on it at once; each
// event carries its pointer id, its position in screen pixels and in canvas units.
#pragma once

#include <functional>
#include <vector>

#include "ui/Widget.h"

namespace tg {

struct DragAreaDef {
    bool interactable = true;
    bool raycastTarget = true;
};

class DragArea : public Widget {
  public:
    explicit DragArea(const DragAreaDef& def = {});

    const char* kind() const override { return "dragarea"; }

    bool interactable() const { return def_.interactable; }
    void SetInteractable(bool interactable) { def_.interactable = interactable; }
    // Pointers currently held on the area.
    const std::vector<int>& pointers() const { return pointers_; }

    std::vector<std::function<void(const PointerEvent&)>> onPointerDown;
    std::vector<std::function<void(const PointerEvent&)>> onDrag;
    std::vector<std::function<void(const PointerEvent&)>> onPointerUp;

  protected:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(const PointerEvent& e) override;
    int kindRank() const override { return 4; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    bool Holds(int pointer) const;
    void Drop(int pointer);

    DragAreaDef def_;
    std::vector<int> pointers_;
};

}  // namespace tg

// The root of a tree of widgets. Its rect is the whole window in reference units (UiScreen). Canvases
// are painted in increasing sortOrder (ties: the one created first goes below) and hit-tested in the
// reverse order. A Canvas below another Canvas is a separate layer with its own sort order; its subtree
// is not part of the outer canvas.
#pragma once

#include "runtime/Component.h"

namespace tg {

struct CanvasDef {
    int sortOrder = 0;
};

class Canvas : public Component {
  public:
    explicit Canvas(const CanvasDef& def = {}) : def_(def) {}

    int sortOrder() const { return def_.sortOrder; }
    void SetSortOrder(int order) { def_.sortOrder = order; }

    void DumpState(nlohmann::json& entry) const override;

  protected:
    void OnActivated(bool active) override;
    void OnDetached() override;

  private:
    CanvasDef def_;
};

}  // namespace tg

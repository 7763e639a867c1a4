// The 3D view is for looking: dragging aims only from the top camera. While the 3D camera is on, the
// drag handle (which marks a point of the top view) is put away and a note under the view button says
// so; back in the top view the handle returns where it was.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

class AvisoVista3D : public tg::Behaviour {
  public:
    AvisoVista3D(tg::GameObject* cam3D, tg::GameObject* handler, tg::GameObject* aviso)
        : cam3D_(cam3D), handler_(handler), aviso_(aviso) {
        SetRunsWhilePaused(true);  // it follows the camera buttons, which the pause menu covers anyway
    }
    void Update(float) override {
        const bool en3D = cam3D_ && cam3D_->activeInHierarchy();
        if (handler_ && handler_->activeSelf() == en3D) handler_->SetActive(!en3D);
        if (aviso_ && aviso_->activeSelf() != en3D) aviso_->SetActive(en3D);
    }

  private:
    tg::ObjectRef cam3D_, handler_, aviso_;
};

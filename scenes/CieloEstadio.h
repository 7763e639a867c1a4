// The sky of a stadium: when its decoration is switched on, the table's cameras take its sky (the colour
// at the horizon and the cloud cover the renderer draws where nothing else is).
#pragma once

#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Camera.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

class CieloEstadio : public tg::Behaviour {
  public:
    CieloEstadio(tg::Color cielo, float nubes, std::vector<tg::ObjectRef> camaras)
        : cielo_(cielo), nubes_(nubes), camaras_(std::move(camaras)) {}
    void OnEnable() override {
        for (const tg::ObjectRef& o : camaras_)
            if (o)
                if (auto* cam = o->GetComponent<tg::Camera>()) {
                    cam->def().clearColor = cielo_;
                    cam->def().clouds = nubes_;
                }
    }

  private:
    tg::Color cielo_;
    float nubes_;
    std::vector<tg::ObjectRef> camaras_;
};

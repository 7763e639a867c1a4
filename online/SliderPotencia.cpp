/*
 * A strike goes through only while the controller is found and reports Activo(); otherwise the
 * press does nothing and both controls stay as they are.
 */
#include "SliderPotencia.h"

#include "ControladorPartido.h"
#include "PlayerCtrl.h"
#include "match/Marcador.h"
#include "runtime/World.h"

void SliderPotencia::Golpear(int potencia) {
    tg::GameObject* o = Find("ControladorPartido");
    auto* c = o ? o->GetComponent<ControladorPartido>() : nullptr;
    if (!c || !c->Activo()) return;
    c->playerActivo->GolpearBola(potencia);
    marcador::Mostrar(c->GolpearBolaBtn, false);
    marcador::Mostrar(c->SliderPotencia, false);
}

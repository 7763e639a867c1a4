/*
 * Turns its object to face the goal, when one is set.
 */
#include "ReferenciaFutbol.h"

#include "runtime/GameObject.h"

void ReferenciaFutbol::ApuntarAlArco() {
    if (arco) gameObject().LookAt(arco->position(), tg::kUp);
}

/*
 * Hands the room name that NetManager wrote on the entry's label to the game controller's
 * EntrarSala.
 */
#include "BotonSala.h"

#include "game/ControladorJuego.h"
#include "runtime/GameObject.h"
#include "ui/Text.h"

BotonSala::BotonSala() {
    Method("EntrarSala", &BotonSala::EntrarSala);
}

void BotonSala::Awake() {
    if (tg::GameObject* gc = FindWithTag("GameController")) ctrlJuego = gc->GetComponent<ControladorJuego>();
}

void BotonSala::EntrarSala() {
    // The name must stay the first label; the details are a Text too.
    tg::Text* etiqueta = gameObject().GetComponentInChildren<tg::Text>(true);
    if (ctrlJuego && etiqueta) ctrlJuego->EntrarSala(etiqueta->text());
}

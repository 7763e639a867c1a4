/*
 * Words the foul of touching a rival ball first. Each phrase opens with a space because the name
 * is joined straight onto it, as in "Player1 touches opponent's ball first".
 */
#include "BolaEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"

std::string BolaEntrenamiento::TextoBolaContraria(const LadoPartido& activo) const {
    return activo.NombrePlayer + Mensaje(world(), " toca bola contraria primero",
                                         " toca a bola do adversário primeiro",
                                         " touches opponent's ball first");
}

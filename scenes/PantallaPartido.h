// The match screen that the offline match scenes share: the drag area and its handle, the scoreboard
// names with their goal markers, the shot and spin controls, the cue-turn and place-ball buttons, pause
// and save, the goal / foul / kick-off signs, the final board, the rate-us board, the pause menu and the
// screen blocker. Built in two steps around the creation of the scene's match controller, which the
// buttons call by method name ("CambiarCamara", "SoltarBola", "Pausa", "AbrirGooglePlay", the exit).
// Widgets that need a mode's own behaviours (power slider, change-ball button, drag handler) are
// returned bare; the scene adds and wires those behaviours.
#pragma once

#include <functional>
#include <string>

#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace tg {
class Behaviour;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class World;
}  // namespace tg

struct PantallaPartido {
    tg::GameObject* canvas = nullptr;
    tg::GameObject* area = nullptr;     // "HandlerTouch": the drag area under every other widget
    tg::GameObject* handler = nullptr;  // "Handler": the drag handle
    tg::Text* player1Text = nullptr;
    tg::Text* player2Text = nullptr;
    tg::GameObject* sliderPotencia = nullptr;
    tg::Slider* slider = nullptr;
    tg::Button* golpear = nullptr;  // the strike button (no click call yet)
    tg::Button* cambiar = nullptr;  // the change-ball button (no click call yet)
    tg::Button* vista3D = nullptr;
    tg::GameObject* aviso3D = nullptr;     // "Vista3DAviso": the 3D view is for looking, shown in it
    tg::GameObject* efectoBola = nullptr;  // the spin joystick
    tg::GameObject* lineaDePuntos = nullptr;
    tg::GameObject* flechaIzq = nullptr;
    tg::GameObject* flechaDrch = nullptr;
    tg::Button* colocar = nullptr;   // "ButtonColocarBola"
    tg::Button* guardar = nullptr;   // "BotonGuardar"
    tg::Button* girarIzq = nullptr;  // the cue-turn buttons, shown with the shot controls
    tg::Button* girarDrch = nullptr;
    tg::Button* pausaBtn = nullptr;
    tg::GameObject* golCartel = nullptr;
    tg::Text* golText = nullptr;
    tg::GameObject* silbatoCartel = nullptr;
    tg::Text* silbatoText = nullptr;
    tg::GameObject* comenzado = nullptr;
    tg::GameObject* finalBoard = nullptr;
    tg::GameObject* califica = nullptr;
    tg::GameObject* pausa = nullptr;
    tg::GameObject* veloPausa = nullptr;  // dims the match under the pause menu
};

// What the match controller does for the widgets that are not buttons.
struct LlamadasPantalla {
    std::function<void(float x, float y)> efecto;  // spin joystick: x its vertical, y its horizontal axis
    std::function<void(bool izquierda, bool pulsado)> girarPalo;  // a cue-turn button pressed / released
};

// The calls of a match controller that has AsignarEfectoBola(x, y) and the held cue-turn flags
// InputGirarPaloIzq / InputGirarPaloDrch (every offline mode's controller).
template <class Controlador>
LlamadasPantalla LlamadasDe(Controlador& c) {
    tg::Ref<Controlador> ref(&c);
    return {.efecto =
                [ref](float x, float y) {
                    if (ref) ref->AsignarEfectoBola(x, y);
                },
            .girarPalo =
                [ref](bool izquierda, bool pulsado) {
                    if (ref) (izquierda ? ref->InputGirarPaloIzq : ref->InputGirarPaloDrch) = pulsado;
                }};
}

// Step 1: the canvas, the drag area, its handle and the scoreboard names.
PantallaPartido IniciarPantallaPartido(tg::World& w);
// Step 2, once the match controller and its saver exist: every other widget. `salir` is the controller's
// method that leaves the match. The shot controls start hidden, the blocker covers the screen.
void CompletarPantallaPartido(tg::World& w, PantallaPartido& p, tg::Behaviour& controlador,
                              tg::Behaviour& guardar, const std::string& salir, LlamadasPantalla llamadas);

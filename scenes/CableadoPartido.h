// Wiring the table and the match screen into a mode's match controller: every mode's controller has
// these fields (ControladorPartidoBase); what only one mode has (the single-player drag area object,
// Hud3D, the players) each scene wires itself.
#pragma once

#include "AvisoVista3D.h"
#include "MarcasDaltonicasVista.h"
#include "Mesa.h"
#include "PantallaPartido.h"
#include "ZonasColocacionVista.h"
#include "audio/AudioSource.h"
#include "match/ControladorPartidoBase.h"
#include "match/GuiaTiro.h"
#include "render/MeshRenderer.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Text.h"

inline void CablearMesaYPantalla(ControladorPartidoBase& c, const Mesa& mesa, const PantallaPartido& p,
                                 tg::AudioSource& audio) {
    c.BolaFutbol = mesa.futbol;
    c.CirculoColliderPosicion = mesa.circulo;
    c.Pl1ColliderPosicion = mesa.zonaP1;
    c.Pl2ColliderPosicion = mesa.zonaP2;
    c.Arco1 = mesa.arco1;
    c.Arco2 = mesa.arco2;
    c.Handler = p.handler;
    c.SliderPotencia = p.sliderPotencia;
    c.GolpearBolaBtn = &p.golpear->gameObject();
    c.CambiarBolaBtn = &p.cambiar->gameObject();
    c.ColocarBolaBtn = &p.colocar->gameObject();
    c.BotonGuardar = &p.guardar->gameObject();
    c.GirarIzqBtn = &p.girarIzq->gameObject();
    c.GirarDrchBtn = &p.girarDrch->gameObject();
    c.PausaBtn = &p.pausaBtn->gameObject();
    c.MenuPausa = p.pausa;
    c.VeloPausa = p.veloPausa;
    c.player1Text = p.player1Text;
    c.player2Text = p.player2Text;
    c.LineaDePuntos = p.lineaDePuntos;
    c.FlechaEfectoIzq = p.flechaIzq;
    c.FlechaEfectoDrch = p.flechaDrch;
    c.GolCartel = p.golCartel;
    c.GolPlayerText = p.golText;
    c.SilbatoCartel = p.silbatoCartel;
    c.SilbatoText = p.silbatoText;
    c.PartidoComenzadoCartel = p.comenzado;
    c.FinalPartidoCartel = p.finalBoard;
    c.CalificanosCartel = p.califica;
    c.audioSource1 = &audio;
    if (tg::GameObject* visible = mesa.palo->child(0))
        c.TacoRenderer = visible->GetComponent<tg::MeshRenderer>();
    for (tg::GameObject* e : mesa.estadios) c.EstadiosList.emplace_back(e);
    c.Vista3DBttn = &p.vista3D->gameObject();
    c.Cam1 = mesa.cam1;
    c.Cam2 = mesa.cam2;
    c.EfectoBola = p.efectoBola;
    c.PaloTransform = mesa.palo;
    p.canvas->AddComponent<AvisoVista3D>(mesa.cam2, p.handler, p.aviso3D);
    ConstruirZonasColocacion(c.world(), mesa, c);
    // The aim guide, drawn on the cloth for whoever aims on this screen.
    c.world().CreateObject("GuiaTiro").AddComponent<GuiaTiro>().Controlador = &c;
    // The colour-blind marks on the balls and the scoreboard, while the option is on.
    ConstruirMarcasDaltonicas(c.world(), p, c);
}

// Registers the mode's ball template `nombre`: a table ball with the mode's ball behaviour, which starts
// disabled and is enabled when its owner first moves it.
template <class Bola>
void RegistrarPlantillaBola(tg::World& world, const char* nombre) {
    world.RegisterTemplate(nombre, [](tg::World& w, tg::GameObject* parent) -> tg::GameObject& {
        tg::GameObject& b = w.CreateObject("Bola", parent);
        PrepararBola(w, b);
        b.AddComponent<Bola>().SetEnabled(false);
        return b;
    });
}

// Adds the mode's power slider behaviour (on the slider's object; the strike button calls it) and its
// change-ball button behaviour, and returns the slider behaviour for the players.
template <class Potencia, class CambiarBola>
Potencia& AnadirPotenciaYCambio(const PantallaPartido& p) {
    auto& potencia = p.sliderPotencia->AddComponent<Potencia>();
    potencia.slider = p.slider;
    potencia.golpearButtonUI = p.golpear;
    p.golpear->AddClickCall(potencia, "golpearButton");
    auto& cambiar = p.cambiar->gameObject().AddComponent<CambiarBola>();
    p.cambiar->AddClickCall(cambiar, "CambiarBola");
    return potencia;
}

// Computer levels playing the human's side of a single-player match (side 0, defending the goal at -x),
// through the match screen as a finger would: the Normal level's rule mirrored (a drawn layout, the
// clear ball nearest a point behind the football, aimed behind it at force 300), or the hard level's
// (placement by ColocacionBot, shots chosen by BusquedaTiro). So two computer levels can meet on the real
// scene, each on either side.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "PartidoSolo.h"
#include "match/MedidasMesa.h"
#include "physics/PhysicsWorld.h"
#include "scenes/EscenaUnJugador.h"
#include "scenes/MesaParaSimular.h"
#include "solo/BusquedaTiro.h"
#include "solo/ColocacionBot.h"

namespace tg::test {

class LadoHumanoPorNivel {
  public:
    LadoHumanoPorNivel(MundoSolo& m, NivelUnJugador nivel, uint64_t semilla, int presupuesto)
        : m_(m), nivel_(nivel), rng_(uint32_t(semilla)), presupuesto_(presupuesto) {
        layout_ = LayoutBot(int(rng_() % 3u));
    }

    // Puts the human's current ball down; false when no spot was accepted.
    bool Colocar() {
        if (Piensa()) {
            std::vector<Vec3> propias, ocupados;
            for (GameObject* b : m_.w.FindObjectsWithTag("Bola")) {
                auto* bola = b->GetComponent<BolaUnJugador>();
                if (b == m_.humano().BolaSeleccionada.get() || !bola || !bola->Posicionada) continue;
                (bola->playerCtrl.get() == &m_.humano().gameObject() ? propias : ocupados)
                    .push_back(b->position());
            }
            if (auto p = ColocacionBot::Elegir(0, propias, ocupados); p && m_.Colocar(*p)) return true;
        } else {
            const size_t i = size_t(m_.humano().bolaIndice);
            if (i < layout_.size() && m_.Colocar({-layout_[i].x, 0.f, layout_[i].z})) return true;
        }
        return m_.ColocarEnSitioLibre();
    }

    // Plays the human's shot, ready on the screen.
    bool Tirar() {
        CtrlPartidoUnJugador& c = m_.c();
        const Vec3 f = c.BolaFutbol->position();
        if (Piensa()) {
            EstadoMesa mesa;
            std::vector<GameObject*> bolas;
            for (GameObject* b : m_.w.FindObjectsWithTag("Bola"))
                if (auto* bola = b->GetComponent<BolaUnJugador>()) {
                    mesa.bolas.push_back(
                        {b->position(), bola->playerCtrl.get() == &m_.humano().gameObject() ? 0 : 1});
                    bolas.push_back(b);
                }
            mesa.futbol = f;
            mesa.tirador = 0;
            mesa.dobleTurno = m_.humano().DobleTurno;
            BusquedaTiro busqueda(&ConstruirMesaParaSimular, presupuesto_, 2, rng_());
            busqueda.Empezar(mesa);
            const OpcionTiro o = busqueda.Esperar();
            if (o.indice >= 0 && m_.ElegirBola(bolas[size_t(o.tiro.bola)])) {
                const Vec3 d = glm::normalize(Vec3(o.tiro.direccion.x, 0.f, o.tiro.direccion.z));
                if (o.tiro.efecto != 0.f) m_.host().Joystick("EfectoBola", {o.tiro.efecto, 0.f});
                return m_.GolpearHacia(d, o.tiro.potencia);
            }
            return m_.Tirar(f, 300.f);
        }
        // Normal, mirrored: the points behind the football as seen from the goal at +x.
        Vec3 haciaArco = Vec3(mesa::kLargo * 0.5f, 0.f, 0.f) - f;
        haciaArco.y = 0.f;
        const Vec3 u = glm::normalize(haciaArco);
        const Vec3 apunte = f - u * 0.3f, referencia = f - u * 1.2f;
        GameObject* elegida = BolaNormal(referencia, f);
        if (elegida) m_.ElegirBola(elegida);
        GameObject* bola = m_.humano().BolaSeleccionada.get();
        Vec3 d = bola ? apunte - bola->position() : Vec3(0.f);
        d.y = 0.f;
        if (glm::length(d) <= 1e-5f) return m_.Tirar(apunte, 300.f);
        return m_.GolpearHacia(glm::normalize(d), 300.f);
    }

  private:
    // The levels that think (placement by ColocacionBot, shots by BusquedaTiro), played with a steady hand.
    bool Piensa() const { return nivel_ == NivelUnJugador::Dificil || nivel_ == NivelUnJugador::Experto; }

    // The Normal choice: the ball nearest the reference point whose three rays to the football meet no
    // ball, a blocked one dropped and the search started again.
    GameObject* BolaNormal(Vec3 referencia, Vec3 futbol) {
        std::vector<GameObject*> lista = m_.Bolas(m_.humano());
        GameObject* elegida = m_.humano().BolaSeleccionada.get();
        PhysicsWorld& fisica = m_.w.GetSystem<PhysicsWorld>();
        for (bool otra = true; otra && elegida;) {
            otra = false;
            float d0 = glm::distance(elegida->position(), referencia);
            for (size_t i = 0; i < lista.size(); ++i) {
                GameObject* b = lista[i];
                const float d = glm::distance(b->position(), referencia);
                if (!(d < d0)) continue;
                d0 = d;
                elegida = b;
                const Vec3 hacia = futbol - b->position();
                if (glm::length(hacia) <= 1e-5f) continue;
                const Vec3 u = glm::normalize(hacia);
                bool bloqueada = false;
                for (float dx : {0.f, -0.5f, 0.5f}) {
                    auto hit = fisica.Raycast(b->position() + Vec3(dx, 0.f, 0.f), u);
                    if (hit && hit->tag == "Bola") bloqueada = true;
                }
                if (!bloqueada) continue;
                lista.erase(lista.begin() + std::ptrdiff_t(i));
                elegida = lista.empty() ? nullptr : lista.front();
                otra = true;
                break;
            }
        }
        return elegida;
    }

    MundoSolo& m_;
    NivelUnJugador nivel_;
    std::mt19937 rng_;
    int presupuesto_;
    std::vector<Vec3> layout_;
};

}  // namespace tg::test

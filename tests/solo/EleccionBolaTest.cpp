// The computer's choice of ball: nearest to PuntoFutbol2, ties keep the earlier choice, only improving
// candidates are tested with the three rays, a blocked one is dropped and the search restarts from the
// ball CambiarBola selects, and a last ball is struck untested. Balls and blockers are put on the real
// table in play; PuntoFutbol2 is pinned at (1.2, 0, 0) so that distances are exact.
#include <glm/geometric.hpp>

#include "PartidoSolo.h"

namespace tg::test {
namespace {

constexpr Vec3 kAparcado[] = {{3.6f, 0, 2.2f}, {3.6f, 0, -2.2f}, {3.3f, 0, 1.5f}, {3.3f, 0, -1.5f}};

struct Caso {
    const char* name;
    std::vector<Vec3> bot;     // the computer's balls, in list order
    std::vector<Vec3> humano;  // the human's balls used as blockers (the rest are parked behind)
    int elegida;               // index into `bot` of the final choice
    std::vector<std::string> obstrucciones;  // blocking lines, in order
};

class EleccionBola : public PartidoSolo, public ::testing::WithParamInterface<Caso> {
  protected:
    // A match of four balls a side in play with the computer to move, balls where the case puts them.
    void Preparar(const Caso& k) {
        Abrir(4);
        ReglaFija();
        ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}, {-2.8f, 0, 0.6f}});
        ASSERT_TRUE(c().BolasPosicionadas);
        std::vector<GameObject*> propias, rivales;
        for (GameObject* b : w.Find("BolasEnMesa")->children()) {
            auto* bola = b->GetComponent<BolaUnJugador>();
            (bola->playerCtrl.get() == &bot().gameObject() ? propias : rivales).push_back(b);
        }
        ASSERT_EQ(propias.size(), 4u);
        for (size_t i = 0; i < propias.size(); ++i) {
            if (i < k.bot.size())
                Poner(*propias[i], k.bot[i]);
            else
                Destroy(*propias[i]);
        }
        for (size_t i = 0; i < rivales.size(); ++i)
            Poner(*rivales[i], i < k.humano.size() ? k.humano[i] : kAparcado[i]);
        Poner(*c().BolaFutbol, {0.f, 0.f, 0.f});
        w.AdvanceSeconds(0.1);  // the simulation takes the new positions
        fijo_ = &w.CreateObject("PuntoFijo");
        fijo_->SetPosition({1.2f, 0.f, 0.f});
        bot().PuntoFutbol2 = fijo_;
        bot().bolaIndice = 0;
        bolas_ = propias;
        inicioLog_ = lineas().size();
    }
    void Poner(GameObject& o, Vec3 at) {
        o.SetPosition(at);
        if (auto* b = o.GetComponent<Body>()) b->Halt();
    }
    void Destroy(GameObject& o) {
        o.SetActive(false);
        w.Destroy(o);
    }
    std::vector<std::string> Obstrucciones() {
        std::vector<std::string> out;
        for (size_t i = inicioLog_; i < lineas().size(); ++i)
            if (lineas()[i].starts_with("Hay una Bola")) out.push_back(lineas()[i]);
        return out;
    }
    std::vector<GameObject*> bolas_;
    GameObject* fijo_ = nullptr;
    size_t inicioLog_ = 0;
};

TEST_P(EleccionBola, ChoosesAsDescribed) {
    const Caso& k = GetParam();
    Preparar(k);
    if (HasFatalFailure()) return;
    bot().PrepararTiro();
    ASSERT_NE(bot().BolaSeleccionada.get(), nullptr);
    EXPECT_EQ(bot().BolaSeleccionada.get(), bolas_[size_t(k.elegida)])
        << "chose the ball at " << bot().BolaSeleccionada->position().x << ", "
        << bot().BolaSeleccionada->position().z;
    EXPECT_EQ(Obstrucciones(), k.obstrucciones);
    EXPECT_TRUE(lineas().back().starts_with("Distancia de bola a futbol ")) << lineas().back();
    // The cue points from the chosen ball at PuntoFutbol and the strike follows 2 s later.
    const Vec3 antes = bot().BolaSeleccionada->position();
    w.AdvanceSeconds(2.1);
    EXPECT_GT(glm::distance(bot().BolaSeleccionada->position(), antes), 0.05f) << "the chosen ball is struck";
}

const std::string kCentro = "Hay una Bola Obstruyendo el Disparo";
const std::string kIzq = "Hay una Bola Obstruyendo el Disparo izquierdo";
const std::string kDrch = "Hay una Bola Obstruyendo el Disparo Derecho";
// b0 starts the search far away; b1 (1.0, -0.8) is the nearest to PuntoFutbol2; its path to the
// football runs along (-0.78, 0.62), so a blocker on its centre line, or 0.5 m to the -x or +x side of
// its centre along that direction, stops one ray only.
const Vec3 kB0{2.5f, 0, 2.0f}, kB1{1.0f, 0, -0.8f}, kB2{3.0f, 0, -2.0f}, kB3{2.8f, 0, 2.2f};

INSTANTIATE_TEST_SUITE_P(
    Bot, EleccionBola,
    ::testing::Values(
        Caso{"nearest_clear_ball", {kB0, kB1, kB2, kB3}, {}, 1, {}},
        // Blocked b1 is dropped; CambiarBola selects b2 (index 1 of the shortened list), the restart
        // finds b0 nearer and clear.
        Caso{"centre_ray_blocked_restarts", {kB0, kB1, kB2, kB3}, {{0.5f, 0, -0.4f}}, 0, {kCentro}},
        Caso{"left_ray_blocked", {kB0, kB1, kB2, kB3}, {{0.188f, 0, -0.55f}}, 0, {kIzq}},
        Caso{"right_ray_blocked", {kB0, kB1, kB2, kB3}, {{0.875f, 0, -0.30f}}, 0, {kDrch}},
        // The computer's own ball in the way counts the same; the ball that CambiarBola selects after
        // the drop (the blocker itself) is the new starting choice and is never tested.
        Caso{"own_ball_blocks", {kB0, kB1, {0.3f, 0, -0.24f}, kB2}, {}, 2, {kCentro}},
        // Two balls at the same distance: the earlier one stays chosen.
        Caso{"tie_keeps_earlier", {kB0, kB1, {1.0f, 0, 0.8f}, kB2}, {}, 1, {}},
        // The starting choice itself is never tested, even when it is the nearest and blocked.
        Caso{"starting_choice_untested", {kB1, kB0, kB2, kB3}, {{0.5f, 0, -0.4f}}, 0, {}},
        // One ball left: struck without any test, blocked or not.
        Caso{"last_ball_struck_untested", {kB1}, {{0.5f, 0, -0.4f}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tg::test

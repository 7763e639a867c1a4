// Advertising in a local match (the real scene 3) with a game controller: the interstitial over the match
// start and at the winner, the banner during play, what they cover on screen, and that an interstitial
// never holds up the match.
#include <set>

#include "Anuncios.h"
#include "local/ControladorPartidoEntrenamiento.h"
#include "local/PlayerCtrlEntrenamiento.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/RecordingUiPainter.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

constexpr int kEscenaLocal = 3;

class PartidoConAnuncios : public Anuncios {
  protected:
    // Opens the local match from the first scene of the game controller.
    void EntrarAlPartido() {
        w.LoadSceneNow(kEscenaLocal);
        creado = w.time();
        w.Advance(0.02);
    }
    void EsperarHasta(double t) {
        if (t > w.time()) w.AdvanceSeconds(t - w.time());
    }
    ControladorPartidoEntrenamiento& c() {
        return *w.Find("ControladorPartido")->GetComponent<ControladorPartidoEntrenamiento>();
    }
    void Ok(const ActionResult& r) { ASSERT_TRUE(r.ok) << r.error; }
    void CerrarInterstitial() {
        EsperarHasta(w.time() + AdService::kCloseDelay);
        Ok(host().Click(AdOverlay::kCloseName));
    }
    // The active player drags its ball to (x, z) and presses the place-ball button.
    void Colocar(float x, float z) {
        Ok(host().Aim({x, 0.f, z}));
        w.AdvanceSeconds(0.06);
        Ok(host().Click("ButtonColocarBola"));
        w.AdvanceSeconds(0.02);
    }
    // Both players place their one ball; the match starts with player 1 to shoot.
    void ColocarAmbas() {
        EsperarHasta(creado + 4.1);  // the screen blocker lifts 4 s after creation
        Colocar(-1.5f, 0.f);
        Colocar(2.f, -1.8f);
        ASSERT_TRUE(c().BolasPosicionadas);
    }

    // Names of the objects of the ad layer.
    std::set<std::string> CapaDeAnuncios() {
        std::set<std::string> out;
        std::vector<GameObject*> todo{w.Find(AdOverlay::kRootName)};
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            if (!o) continue;
            out.insert(o->name());
            for (GameObject* ch : o->children()) todo.push_back(ch);
        }
        return out;
    }
    // Index of the first command of the ad object `name` and of the last command of the match's
    // interface, in the last paint.
    std::pair<int, int> Orden(const char* name) {
        const std::set<std::string> capa = CapaDeAnuncios();
        int first = -1, lastMatch = -1;
        for (size_t i = 0; i < painter.commands().size(); ++i) {
            const std::string& s = painter.commands()[i].source;
            if (s == name && first < 0) first = int(i);
            if (!capa.count(s)) lastMatch = int(i);
        }
        return {first, lastMatch};
    }
    // Shown controls of the match screen whose rect meets `area` (screen pixels).
    std::vector<std::string> ControlesBajo(const UiRect& area) {
        std::vector<std::string> out;
        const std::set<std::string> capa = CapaDeAnuncios();
        for (GameObject* o : w.objects()) {
            if (!o->alive() || !o->activeInHierarchy() || capa.count(o->name())) continue;
            const Widget* control = o->GetComponent<Button>();
            if (!control) control = o->GetComponent<Slider>();
            if (!control) control = o->GetComponent<Joystick>();
            if (!control) continue;
            const UiRect r = control->ScreenRect();
            const bool meets = r.x < area.x + area.width && area.x < r.x + r.width &&
                               r.y < area.y + area.height && area.y < r.y + r.height;
            if (meets) out.push_back(o->name());
        }
        return out;
    }
    UiRect Banner() { return w.Find(AdOverlay::kBannerName)->GetComponent<Image>()->ScreenRect(); }

    double creado = 0.0;
    RecordingUiPainter painter;
};

struct Entrada {
    const char* name;
    double antes;  // seconds in the first scene before the match opens
};

class EntradaTemprana : public PartidoConAnuncios, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradaTemprana, NoInterstitialYetStillMakesTheBannerAndReloadsTenSecondsLater) {
    CrearControlador();
    if (GetParam().antes > 0.0) w.AdvanceSeconds(GetParam().antes);
    EntrarAlPartido();
    const int cargas = svc().stats().interstitialLoads;

    EXPECT_EQ(Lineas(AdsManager::kNoListo), 1u);
    EXPECT_FALSE(svc().showingInterstitial());
    EXPECT_EQ(svc().stats().interstitialShows, 0);
    ASSERT_TRUE(am->bannerView);
    EXPECT_EQ(svc().banner(), am->bannerView);
    EXPECT_EQ(svc().stats().bannerLoads, 1);
    EXPECT_EQ(svc().stats().lastBannerUnit, AdService::kSampleBannerId);
    EXPECT_EQ(svc().stats().lastBannerKeywords, std::vector<std::string>{"football"});
    w.AdvanceSeconds(0.6);
    EXPECT_TRUE(svc().bannerVisible());

    EsperarHasta(creado + 9.9);
    EXPECT_EQ(svc().stats().interstitialLoads, std::max(cargas, 1)) << "no reload before 10 s";
    EsperarHasta(creado + 10.1);
    EXPECT_EQ(svc().stats().interstitialLoads, std::max(cargas, 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, EntradaTemprana,
                         ::testing::Values(Entrada{"first_frame", 0.0}, Entrada{"load_on_its_way", 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartidoConAnuncios, InterstitialOverTheMatchStartThenTheBannerLeavesEveryControlReachable) {
    CrearControlador();
    w.AdvanceSeconds(1.0);
    EntrarAlPartido();
    ASSERT_TRUE(svc().showingInterstitial()) << "the interstitial loaded in the first scene shows";
    auto& ui = w.GetSystem<UISystem>();

    // Over the match start: the card above the whole match screen (the set-up blocker included).
    ui.Paint(painter);
    auto [card, lastMatch] = Orden(AdOverlay::kInterstitialName);
    ASSERT_GE(card, 0);
    EXPECT_GT(card, lastMatch);
    EXPECT_EQ(painter.commands()[size_t(card)].rect, (UiRect{0.f, 0.f, 1280.f, 720.f}));
    const ActionResult pausa = host().Click("PausaBtn");
    EXPECT_FALSE(pausa.ok);
    EXPECT_NE(pausa.error.find(AdOverlay::kInterstitialName), std::string::npos) << pausa.error;
    CerrarInterstitial();

    // During play: the banner strip at the bottom centre, above the match screen, covering no control.
    ColocarAmbas();
    ASSERT_TRUE(svc().bannerVisible());
    ui.Paint(painter);
    auto [banner, lastMatch2] = Orden(AdOverlay::kBannerName);
    ASSERT_GE(banner, 0);
    EXPECT_GT(banner, lastMatch2);
    EXPECT_EQ(painter.commands()[size_t(banner)].rect, (UiRect{480.f, 670.f, 320.f, 50.f}));
    EXPECT_EQ(ControlesBajo(Banner()), std::vector<std::string>{});
    for (const char* control :
         {"GolpearBolaBtn", "CambiarBolaBtn", "Vista3DBttn", "PausaBtn", "GirarIzqBtn", "GirarDrchBtn"}) {
        GameObject* o = w.Find(control);
        ASSERT_NE(o, nullptr) << control;
        EXPECT_EQ(ui.HitTest(ui.ScreenPointOf(*o)).object, o) << control;
    }
    Ok(host().Slider("SliderPotencia", 200.f));
    Ok(host().Joystick("EfectoBola", {0.5f, 0.f}));
}

// The banner must leave the place-ball button and the rate-us board uncovered too; both sit at the
// bottom centre of scene 3 and have to move up by the banner's height before this can pass.
TEST_F(PartidoConAnuncios, BannerCoversNoControlWhilePlacingOrAtTheEnd) {
    CrearControlador(1, 1);
    EntrarAlPartido();
    EsperarHasta(creado + 4.1);
    ASSERT_TRUE(svc().bannerVisible());
    EXPECT_EQ(ControlesBajo(Banner()), std::vector<std::string>{}) << "placing";
    c().player1->GolesActuales = 1;
    c().ComprobarGanador();
    w.AdvanceSeconds(0.1);
    CerrarInterstitial();
    EXPECT_EQ(ControlesBajo(Banner()), std::vector<std::string>{}) << "final board";
}

TEST_F(PartidoConAnuncios, JudgementOfAShotRunsSixSecondsAfterTheStrikeUnderAnInterstitial) {
    CrearControlador();
    w.AdvanceSeconds(1.0);
    EntrarAlPartido();
    CerrarInterstitial();
    ColocarAmbas();
    EsperarHasta(creado + 10.7);  // the reload scheduled at the match start has answered
    ASSERT_TRUE(svc().CanShowInterstitial(am->interstitialAd));

    PlayerCtrlEntrenamiento& p1 = *c().player1;
    ASSERT_EQ(c().playerActivo.get(), &p1);
    Ok(host().Aim({-1.5f, 0.f, -3.f}));
    Ok(host().Slider("SliderPotencia", 300.f));
    Ok(host().Click("GolpearBolaBtn"));
    const double golpe = w.time();
    am->ShowInterstitialAd();
    ASSERT_TRUE(svc().showingInterstitial());
    ASSERT_TRUE(p1.IsInvoking("ComprobarTurno"));

    EsperarHasta(golpe + 5.9);
    EXPECT_TRUE(p1.IsInvoking("ComprobarTurno"));
    EsperarHasta(golpe + 6.1);
    EXPECT_FALSE(p1.IsInvoking("ComprobarTurno")) << "the shot was judged on time";
    EXPECT_TRUE(svc().showingInterstitial()) << "under the interstitial, which nobody closed";
    EsperarHasta(golpe + 8.5);
    EXPECT_EQ(c().playerActivo.get(), c().player2.get()) << "the turn passed while the card was up";
}

TEST_F(PartidoConAnuncios, WinnerBringsAnInterstitialAndAReload) {
    CrearControlador(1, 1);
    w.AdvanceSeconds(1.0);
    EntrarAlPartido();
    EXPECT_EQ(svc().stats().interstitialShows, 1);
    EsperarHasta(creado + 10.7);
    const InterstitialHandle fresh = am->interstitialAd;
    ASSERT_TRUE(svc().CanShowInterstitial(fresh));

    c().player1->GolesActuales = 1;
    c().ComprobarGanador();
    EXPECT_EQ(svc().showingInterstitial(), fresh);
    EXPECT_TRUE(am->IsInvoking("LoadInterstitialAd"));
    EXPECT_EQ(Lineas(AdsManager::kNoListo), 0u);
}

}  // namespace
}  // namespace tg::test

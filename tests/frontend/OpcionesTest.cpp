// The options panel on the real menu scene, headless: each choice is stored at once under its key and
// applied at once (the mixer's volume, the window's full screen), the panel shows what is stored when
// the menu opens again, and a damaged stored value reads as the default.
#include <gtest/gtest.h>

#include "Menu.h"
#include "audio/AudioSystem.h"
#include "frontend/VisionColor.h"
#include "settings/OpcionesJuego.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

class Opciones : public Menu {
  protected:
    float Mezcla() { return w.GetSystem<AudioSystem>().masterVolume(); }
    float Volumen() { return w.Find("VolumenSlider")->GetComponent<Slider>()->value(); }
    bool Marcado(const std::string& toggle) { return w.Find(toggle + "Marca") != nullptr; }
};

TEST_F(Opciones, EachChoiceIsStoredAndAppliedAtOnce) {
    bool pantalla = false;
    Services::Of(w).SetFullscreenSwitch([&pantalla](bool on) { pantalla = on; });
    Abrir();
    Click("OpcionesBtn");
    ASSERT_TRUE(Visible("PanelOpciones"));
    EXPECT_EQ(Volumen(), 100.f) << "the defaults: full volume, sound on, the aim guide on";
    EXPECT_EQ(Mezcla(), 1.f);
    EXPECT_FALSE(Marcado("SilencioToggle"));
    EXPECT_TRUE(Marcado("GuiaTiroToggle"));
    EXPECT_FALSE(Marcado("PantallaCompletaToggle"));
    EXPECT_FALSE(Marcado("DaltonicoToggle"));
    EXPECT_FALSE(prefs.HasKey(OpcionesJuego::kGuiaTiro)) << "nothing is stored before it is chosen";

    ASSERT_TRUE(host().Slider("VolumenSlider", 40.f).ok);
    w.Advance(0.02);
    EXPECT_EQ(prefs.GetInt("VolumenEfectos", -1), 40);
    EXPECT_FLOAT_EQ(Mezcla(), 0.4f);

    struct Toggle {
        const char* name;
        const char* key;
        int stored;  // after one click
    };
    for (const Toggle& t :
         {Toggle{"SilencioToggle", "Silencio", 1}, Toggle{"PantallaCompletaToggle", "PantallaCompleta", 1},
          Toggle{"GuiaTiroToggle", "GuiaTiro", 0}, Toggle{"DaltonicoToggle", "ModoDaltonico", 1}}) {
        Click(t.name);
        EXPECT_EQ(prefs.GetInt(t.key, -1), t.stored) << t.name;
        EXPECT_EQ(Marcado(t.name), t.stored == 1) << t.name;
    }
    EXPECT_EQ(Mezcla(), 0.f) << "muted";
    EXPECT_TRUE(pantalla) << "the window went full screen";
    EXPECT_TRUE(Services::Of(w).fullscreen());

    Click("SilencioToggle");
    EXPECT_FLOAT_EQ(Mezcla(), 0.4f) << "unmuted at the chosen volume";
    Click("PantallaCompletaToggle");
    EXPECT_FALSE(pantalla);

    // The language chooser opens over the options and closes back to them.
    Click("IdiomaOpcionesBtn");
    ASSERT_TRUE(Visible("PanelIdiomas"));
    Click("IdiomaBtn_en");
    EXPECT_FALSE(Visible("PanelIdiomas"));
    EXPECT_TRUE(Visible("PanelOpciones"));
    EXPECT_EQ(Texto("SilencioToggleTexto"), "Mute");

    // A new visit to the menu shows and applies what is stored.
    Cargar(0);
    w.GetSystem<AudioSystem>().SetMasterVolume(1.f);
    Cargar(0);
    EXPECT_FLOAT_EQ(Mezcla(), 0.4f);
    Click("OpcionesBtn");
    EXPECT_EQ(Volumen(), 40.f);
    EXPECT_FALSE(Marcado("GuiaTiroToggle"));
    EXPECT_TRUE(Marcado("DaltonicoToggle"));
}

TEST_F(Opciones, ADamagedStoredValueReadsAsTheDefault) {
    struct Stored {
        const char* key;
        int value;
    };
    for (const Stored& s :
         {Stored{"VolumenEfectos", 250}, Stored{"VolumenEfectos", -1}, Stored{"Silencio", 7},
          Stored{"GuiaTiro", -3}, Stored{"PantallaCompleta", 2}, Stored{"ModoDaltonico", 99}}) {
        PreferencesStore p = PreferencesStore::InMemory();
        p.SetInt(s.key, s.value);
        const OpcionesJuego o = OpcionesJuego::Leer(p);
        const OpcionesJuego d;
        EXPECT_EQ(o.volumenEfectos, d.volumenEfectos) << s.key << " " << s.value;
        EXPECT_EQ(o.silencio, d.silencio) << s.key << " " << s.value;
        EXPECT_EQ(o.guiaTiro, d.guiaTiro) << s.key << " " << s.value;
        EXPECT_EQ(o.pantallaCompleta, d.pantallaCompleta) << s.key << " " << s.value;
        EXPECT_EQ(o.modoDaltonico, d.modoDaltonico) << s.key << " " << s.value;
    }
    prefs.SetString("VolumenEfectos", "loud");
    prefs.SetInt("Silencio", 5);
    bool pantalla = false;
    Services::Of(w).SetFullscreenSwitch([&pantalla](bool on) { pantalla = on; });
    prefs.SetInt("PantallaCompleta", 3);
    Abrir();
    EXPECT_EQ(Mezcla(), 1.f) << "the menu plays at the default volume, not muted";
    EXPECT_FALSE(pantalla);
    Click("OpcionesBtn");
    EXPECT_EQ(Volumen(), 100.f);
    EXPECT_FALSE(Marcado("SilencioToggle"));
}

// The sides' colours (red, blue, green, yellow, orange, purple, pink, turquoise): the pairs that one of
// the common deficiencies makes look alike, and pairs that stay apart for all of them.
TEST(VisionColor, MarksThePairsThatTheCommonDeficienciesConfuse) {
    const Color rojo{0.87f, 0.13f, 0.16f, 1.f}, azul{0.12f, 0.38f, 0.92f, 1.f},
        verde{0.10f, 0.72f, 0.32f, 1.f}, amarillo{1.f, 0.82f, 0.10f, 1.f}, naranja{1.f, 0.5f, 0.06f, 1.f},
        morado{0.56f, 0.22f, 0.86f, 1.f}, turquesa{0.08f, 0.80f, 0.86f, 1.f};
    struct Par {
        Color a, b;
        bool confundibles;
        const char* por;
    };
    for (const Par& p :
         {Par{rojo, verde, true, "red and green: deuteranopia, protanopia"},
          Par{azul, morado, true, "blue and purple: protanopia"},
          Par{verde, naranja, true, "green and orange: protanopia"},
          Par{amarillo, naranja, true, "yellow and orange: deuteranopia"},
          Par{verde, turquesa, true, "green and turquoise: tritanopia"},
          Par{rojo, azul, false, "red and blue"}, Par{amarillo, morado, false, "yellow and purple"},
          Par{verde, morado, false, "green and purple"}}) {
        EXPECT_EQ(ColoresConfundibles(p.a, p.b), p.confundibles) << p.por;
        EXPECT_EQ(ColoresConfundibles(p.b, p.a), p.confundibles) << p.por << ", the other way";
    }
}

TEST_F(Opciones, TheColourBlindModeMarksTheSwatchesAndWarnsOfALookAlikePair) {
    Abrir();
    Click("LocalBtn");  // red against blue
    EXPECT_FALSE(Visible("ColorBolasP1Anillo")) << "no marks before the mode is chosen";
    EXPECT_FALSE(Visible("ColorBolasP2Banda"));
    Click("AtrasLocalBtn");
    Click("OpcionesBtn");
    Click("DaltonicoToggle");
    Click("CerrarOpcionesBtn");
    Click("LocalBtn");
    EXPECT_TRUE(Visible("ColorBolasP1Anillo")) << "player 1's ring";
    EXPECT_TRUE(Visible("ColorBolasP2Banda")) << "player 2's stripe";
    EXPECT_FALSE(Visible("ColorBolasP1Aviso")) << "red and blue stay apart";
    Click("ColorSiguienteP2LocalBtn");  // red against green
    EXPECT_TRUE(Visible("ColorBolasP1Aviso"));
    EXPECT_TRUE(Visible("ColorBolasP2Aviso"));
    Click("ColorSiguienteP2LocalBtn");  // red against yellow
    EXPECT_FALSE(Visible("ColorBolasP2Aviso"));
}

}  // namespace
}  // namespace tg::test

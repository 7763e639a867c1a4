// The interface languages: which panels texts the stored "Idioma" selects, the language chooser, the
// three-language rule of match messages, short text lists, and the text files themselves.
#include <algorithm>
#include <set>

#include "Menu.h"
#include "frontend/IdiomaManager.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "settings/IdiomaMensajes.h"
#include "text/TextStyle.h"
#include "ui/RectTransform.h"

namespace tg::test {
namespace {

const TextosIdiomas& Textos() {
    static const TextosIdiomas t = TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(), {});
    return t;
}

// The text of `widget` of `panel` in language `idioma`, as the file gives it.
std::string En(int idioma, const char* panel, const char* widget) {
    const auto l = Textos().Lista(idioma, panel, {widget});
    return l.empty() ? "<missing>" : l[0];
}

struct Caso {
    const char* guardado;  // nullptr: nothing stored
    int paneles;           // index of the panels' language
    IdiomaMensaje mensajes;
};

class Seleccion : public Menu, public ::testing::WithParamInterface<Caso> {};

// The stored value selects the panels' language exactly (no case or accent folding); the match messages
// follow their own three-language rule.
TEST_P(Seleccion, StoredValueSelectsPanelsAndMessages) {
    const Caso& c = GetParam();
    Abrir(c.guardado);
    EXPECT_EQ(Texto("LocalBtnTexto"), En(c.paneles, "MenuPrincipal", "LocalBtnTexto"));
    EXPECT_EQ(Texto("Lema"), En(c.paneles, "MenuPrincipal", "Lema"));
    Click("LocalBtn");
    EXPECT_EQ(Texto("GolesLocalTexto"), En(c.paneles, "MenuModoLocal", "GolesLocalTexto"));
    EXPECT_EQ(IdiomaDeMensajes(w), c.mensajes);
    EXPECT_EQ(Imagen("IdiomaBandera"), nullptr) << "the main panel is hidden now";
    Click("AtrasLocalBtn");
    EXPECT_EQ(Imagen("IdiomaBandera")->picture(),
              std::string("flag_") + kIdiomasInterfaz[size_t(c.paneles)].codigo);
}

std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const std::string valor = kIdiomasInterfaz[size_t(i)].valor;
        v.push_back({kIdiomasInterfaz[size_t(i)].valor, i,
                     valor == "Español"     ? IdiomaMensaje::Espanol
                     : valor == "Portugues" ? IdiomaMensaje::Portugues
                                            : IdiomaMensaje::Ingles});
    }
    for (const char* casi :
         {"español", "ESPAÑOL", "Espanol", "Inglés", "ingles", "Português", "portugues", "Japonés", "Francés",
          "Alemán", "Árabe", "Hindi", "Polaco ", " Turco", "English", "es"})
        v.push_back({casi, 0, IdiomaMensaje::Ingles});
    v.push_back({nullptr, 0, IdiomaMensaje::Ingles});
    v.push_back({"", 0, IdiomaMensaje::Ingles});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Menu, Seleccion, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return "Caso" + std::to_string(info.index); });

TEST_F(Menu, PortugueseMessagesUseTheirOwnTexts) {
    Abrir("Portugues");
    EXPECT_EQ(Mensaje(w, "Colocar bola", "coloque a bola", "place ball"), "coloque a bola");
    prefs.SetString("Idioma", "Japones");
    EXPECT_EQ(Mensaje(w, "Colocar bola", "coloque a bola", "place ball"), "place ball");
}

// Picking a language stores its exact value and shows it at once on every panel of the menu.
TEST_F(Menu, ChoosingALanguageStoresItAndAppliesItAtOnce) {
    Abrir();
    Click("IdiomaBtn");
    ASSERT_TRUE(Visible("PanelIdiomas"));
    EXPECT_EQ(Texto("IdiomaBtn_ja"
                    "Texto"),
              "日本語");
    Click("IdiomaBtn_fr");
    EXPECT_EQ(prefs.GetString("Idioma"), "Frances");
    EXPECT_FALSE(Visible("PanelIdiomas"));
    const int fr = IndiceIdioma("Frances");
    EXPECT_EQ(Texto("UnJugadorBtnTexto"), En(fr, "MenuPrincipal", "UnJugadorBtnTexto"));
    EXPECT_EQ(Imagen("IdiomaBandera")->picture(), "flag_fr");
    Click("UnJugadorBtn");
    EXPECT_EQ(Texto("JugarUnJugadorBtnTexto"), En(fr, "MenuModoUnJugador", "JugarUnJugadorBtnTexto"));
    // Every localiser of the menu is in the menu's list, so no panel is left behind.
    for (const Ref<IdiomaManager>& m : menu().idiomaManagersList) {
        ASSERT_TRUE(m);
        for (size_t i = 0; i < m->TextUIList.size(); ++i)
            EXPECT_EQ(m->TextUIList[i]->text(), m->TextFrances[i]) << m->gameObject().name() << " " << i;
    }
    EXPECT_EQ(menu().idiomaManagersList.size(), 11u);
    // The chosen language is kept for the next visit.
    Cargar(0);
    EXPECT_EQ(Texto("UnJugadorBtnTexto"), En(fr, "MenuPrincipal", "UnJugadorBtnTexto"));
}

// A list shorter than its panel's widgets: those widgets get the Spanish text; the other widgets, and
// the other panels, get their texts. A longer list uses only its first entries.
TEST_F(Menu, ShortAndLongListsDoNotDisturbOtherWidgetsOrPanels) {
    Abrir();
    IdiomaManager& corto = *w.Find("MenuPrincipal")->GetComponent<IdiomaManager>();
    ASSERT_GE(corto.TextUIList.size(), 3u);
    corto.TextAleman.resize(1);
    IdiomaManager& largo = *w.Find("Canvas")->FindDescendant("PanelIdiomas")->GetComponent<IdiomaManager>();
    largo.TextAleman = {"Wähle deine Sprache", "überzählig", "auch überzählig"};
    menu().SetIdioma("Aleman");
    EXPECT_EQ(corto.TextUIList[0]->text(), corto.TextAleman[0]);
    for (size_t i = 1; i < corto.TextUIList.size(); ++i)
        EXPECT_EQ(corto.TextUIList[i]->text(), corto.TextEspañol[i]) << i;
    EXPECT_EQ(largo.TextUIList.size(), 1u);
    EXPECT_EQ(largo.TextUIList[0]->text(), "Wähle deine Sprache");
    const IdiomaManager& otro =
        *w.Find("Canvas")->FindDescendant("MenuModoLocal")->GetComponent<IdiomaManager>();
    for (size_t i = 0; i < otro.TextUIList.size(); ++i)
        EXPECT_EQ(otro.TextUIList[i]->text(), otro.TextAleman[i]);
}

TEST(IdiomaManagerAlone, AppliesItsListsAndSkipsADestroyedWidget) {
    World w;
    w.console().SetEcho(false);
    GameObject& panel = w.CreateObject("Panel");
    IdiomaManager& m = panel.AddComponent<IdiomaManager>();
    std::vector<Text*> t;
    for (int i = 0; i < 3; ++i) {
        t.push_back(&w.CreateObject("T" + std::to_string(i), &panel).AddComponent<Text>());
        m.TextUIList.emplace_back(t.back());
    }
    m.TextEspañol = {"uno", "dos", "tres"};
    m.TextCoreano = {"하나", "둘", "셋", "넷", "다섯"};
    w.Destroy(t[1]->gameObject());
    m.SetIdiomaCoreano();
    EXPECT_EQ(t[0]->text(), "하나");
    EXPECT_EQ(t[2]->text(), "셋");
    (m.*IdiomaManager::Metodo(0))();
    EXPECT_EQ(t[0]->text(), "uno");
    EXPECT_EQ(IdiomaManager::Metodo(99), IdiomaManager::Metodo(0));
    EXPECT_TRUE(m.HasMethod("SetIdiomaCoreano"));
    EXPECT_TRUE(m.HasMethod("SetIdiomaEspañol"));
}

// --- the text files ---

// Every language has every text of every panel, none empty, and its own name.
TEST(TextFiles, EveryLanguageHasEveryText) {
    std::set<std::string> nombres;
    const TextosIdiomas& t = Textos();
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        ASSERT_TRUE(t.Cargado(i)) << kIdiomasInterfaz[size_t(i)].codigo;
        nombres.insert(t.Nombre(i));
    }
    EXPECT_EQ(nombres.size(), size_t(kNumeroIdiomas));
}

// What the menu asks of each file: the panels' widget names, taken from a real menu in Spanish.
class TextosDelMenu : public Menu {
  protected:
    struct Panel {
        std::string nombre;
        std::vector<std::string> widgets;
    };
    std::vector<Panel> Paneles() {
        std::vector<Panel> out;
        for (const Ref<IdiomaManager>& m : menu().idiomaManagersList) {
            Panel p{m->gameObject().name(), {}};
            for (const Ref<Text>& t : m->TextUIList) p.widgets.push_back(t->gameObject().name());
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(TextosDelMenu, EveryFileFillsEveryWidgetOfEveryPanel) {
    Abrir();
    for (const Panel& p : Paneles())
        for (int i = 0; i < kNumeroIdiomas; ++i) {
            const auto lista = Textos().Lista(i, p.nombre, p.widgets);
            EXPECT_EQ(lista.size(), p.widgets.size())
                << kIdiomasInterfaz[size_t(i)].codigo << " " << p.nombre;
            for (const std::string& s : lista) EXPECT_FALSE(s.empty());
        }
}

// Each language's texts are its own: at most a few words may coincide with Spanish (like "Color"), and
// the languages with their own script write every text in it.
TEST_F(TextosDelMenu, EveryLanguageIsReallyTranslated) {
    Abrir();
    struct Escritura {
        const char* codigo;
        char32_t desde, hasta;
    };
    const Escritura escrituras[] = {
        {"ja", 0x3040, 0x9fff}, {"zh", 0x4e00, 0x9fff}, {"ko", 0xac00, 0xd7af}, {"ru", 0x0400, 0x04ff},
        {"ar", 0x0600, 0x06ff}, {"fa", 0x0600, 0x06ff}, {"hi", 0x0900, 0x097f},
    };
    auto contiene = [](const std::string& s, char32_t desde, char32_t hasta) {
        for (size_t i = 0; i < s.size();) {
            const unsigned char c = s[i];
            char32_t cp = c;
            int n = 1;
            if (c >= 0xf0) {
                cp = c & 0x07;
                n = 4;
            } else if (c >= 0xe0) {
                cp = c & 0x0f;
                n = 3;
            } else if (c >= 0xc0) {
                cp = c & 0x1f;
                n = 2;
            }
            for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
            if (cp >= desde && cp <= hasta) return true;
            i += n;
        }
        return false;
    };
    for (int i = 1; i < kNumeroIdiomas; ++i) {
        const std::string codigo = kIdiomasInterfaz[size_t(i)].codigo;
        size_t iguales = 0, total = 0;
        for (const Panel& p : Paneles()) {
            const auto es = Textos().Lista(0, p.nombre, p.widgets);
            const auto l = Textos().Lista(i, p.nombre, p.widgets);
            for (size_t k = 0; k < l.size() && k < es.size(); ++k) {
                ++total;
                iguales += l[k] == es[k];
                for (const Escritura& e : escrituras) {
                    if (codigo == e.codigo) {
                        EXPECT_TRUE(contiene(l[k], e.desde, e.hasta)) << codigo << ": " << l[k];
                    }
                }
            }
        }
        EXPECT_LT(iguales * 4, total) << codigo << " repeats the Spanish texts";
    }
}

// Screens in every language: each label fits its box, one line, at a readable size.
TEST_F(TextosDelMenu, EveryTextFitsItsWidgetInEveryLanguage) {
    if (!Shaper().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    Abrir();
    menu().MonedaGO->SetActive(true);
    for (const char* n : {"MenuModoLocal", "MenuModoUnJugador", "PanelIdiomas", "PanelRedes"})
        w.Find("Canvas")->FindDescendant(n)->SetActive(true);
    w.Advance(0.02);
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        menu().SetIdioma(kIdiomasInterfaz[size_t(i)].valor);
        for (GameObject* o : w.objects()) {
            Text* t = o->activeInHierarchy() ? o->GetComponent<Text>() : nullptr;
            if (!t || t->text().empty()) continue;
            TextStyle style;
            style.pixelSize = t->ResolvedPixelSize();
            style.weight = t->bold() ? FontWeight::Bold : FontWeight::Regular;
            const TextMetrics m = Shaper().Measure(t->text(), style);
            const UiRect box = t->gameObject().GetComponent<RectTransform>()->ScreenRect();
            const std::string where =
                std::string(kIdiomasInterfaz[size_t(i)].codigo) + " " + o->name() + " \"" + t->text() + "\"";
            EXPECT_LE(m.width, box.width + 1.f) << where;
            EXPECT_LE(m.height, box.height + 1.f) << where;
            EXPECT_GE(style.pixelSize, 16) << where << " is too small to read";
        }
    }
}

}  // namespace
}  // namespace tg::test

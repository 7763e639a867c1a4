// A save that does not reach the disk is not reported as done: the console says "Datos No Guardados",
// the player sees a short notice in the interface language, and the old record stays in the file.
#include <sqlite3.h>

#include <functional>
#include <set>

#include "../match/PartidoLocal.h"
#include "../support/CarpetaDePrueba.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "settings/ClavesGuardado.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

namespace fs = std::filesystem;

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

// Another program holding the file: an exclusive lock from a second connection while it lives.
class Bloqueo {
  public:
    explicit Bloqueo(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Bloqueo() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    sqlite3* db_ = nullptr;
};

struct Fallo {
    const char* name;
    // Where the store's file goes, from a fresh folder; the store opens it before the match.
    std::function<fs::path(const fs::path&)> lugar;
    bool bloquear;  // the save meets a lock held by another program
};

class SaveFailure : public PartidoLocal, public ::testing::WithParamInterface<Fallo> {
  protected:
    // The notice's text as the player sees it; empty while not shown.
    std::string Aviso() {
        GameObject* o = w.Find("AvisoNoGuardadoTexto");
        return o ? o->GetComponent<Text>()->text() : std::string();
    }

    CarpetaDePrueba carpeta_{"tacogol-aviso"};
    const fs::path& dir_ = carpeta_.path();
};

TEST_P(SaveFailure, IsShownInTheInterfaceLanguageAndKeepsTheOldRecord) {
    const fs::path file = GetParam().lugar(dir_);
    prefs = PreferencesStore(file, [](std::string_view) {});
    prefs.SetString("Idioma", "Frances");
    Abrir(3);
    ColocarTodas(kP1, kP2);
    if (GetParam().bloquear) {
        Guardar();  // a first save that works: the record to keep
        ASSERT_EQ(lineas().back(), "Datos Guardados");
    }
    p(1).GolesActuales = 2;
    {
        std::unique_ptr<Bloqueo> bloqueo;
        if (GetParam().bloquear) bloqueo = std::make_unique<Bloqueo>(file);
        Guardar();
    }
    EXPECT_EQ(lineas().back(), "Datos No Guardados");
    w.AdvanceSeconds(0.02);
    EXPECT_EQ(Aviso(), "Impossible d'enregistrer le match");
    w.AdvanceSeconds(3.1);
    EXPECT_EQ(Aviso(), "") << "the notice goes after a few seconds";
    EXPECT_TRUE(c().BolasPosicionadas) << "the match goes on";
    if (GetParam().bloquear) {
        EXPECT_EQ(PreferencesStore(file, [](std::string_view) {}).GetInt(claves::kGolesP1Local, -1), 0)
            << "the old record stays in the file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveFailure,
    ::testing::Values(Fallo{"FileLockedByAnotherProgram", [](const fs::path& d) { return d / "prefs.db"; },
                            true},
                      // The store could not use its file and keeps this run in memory: nothing outlives it.
                      Fallo{"StoreOnlyInMemory",
                            [](const fs::path& d) {
                                fs::create_directories(d / "prefs.db");
                                return d / "prefs.db";
                            },
                            false}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that reached the file shows a short notice in the interface language, and it goes again.
TEST_F(PartidoLocal, ASaveThatWorkedShowsAShortNotice) {
    prefs.SetString("Idioma", "Ingles");
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Guardar();
    ASSERT_EQ(lineas().back(), "Datos Guardados");
    w.AdvanceSeconds(0.02);
    GameObject* o = w.Find("AvisoGuardadoTexto");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<Text>()->text(), "Match saved");
    EXPECT_EQ(w.Find("AvisoNoGuardadoTexto"), nullptr);
    w.AdvanceSeconds(1.6);
    EXPECT_EQ(w.Find("AvisoGuardadoTexto"), nullptr) << "the notice goes after a moment";
}

// Both notices exist in every interface language, in each one's own words.
TEST(AvisoNoGuardadoTextos, EveryLanguageHasItsOwn) {
    const TextosIdiomas textos = TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(), {});
    for (const char* label : {"AvisoNoGuardadoTexto", "AvisoGuardadoTexto"}) {
        std::set<std::string> distintos;
        for (int i = 0; i < kNumeroIdiomas; ++i) {
            const auto lista = textos.Lista(i, "CanvasPartido", {label});
            ASSERT_EQ(lista.size(), 1u) << kIdiomasInterfaz[size_t(i)].codigo;
            EXPECT_FALSE(lista[0].empty());
            distintos.insert(lista[0]);
        }
        EXPECT_EQ(distintos.size(), size_t(kNumeroIdiomas)) << label;
    }
}

}  // namespace
}  // namespace tg::test

// A first launch takes the system's language: the real program on a fresh preferences file, under a
// table of locale variables, stores the language it took as if the player had chosen it and opens its
// menu in it; a stored language, or --lang, always wins; a locale the game has no language for stores
// nothing and the menu shows the default (Spanish).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/CarpetaDePrueba.h"
#include "../support/ProgramaTacogol.h"
#include "prefs/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* nombre;
    const char* entorno;   // assignments for env(1); the three locale variables are unset first
    const char* guardado;  // stored before the launch (nullptr: a fresh file)
    const char* opcion;    // the program's extra options
    const char* esperado;  // "Idioma" after the launch (nullptr: nothing stored)
    const char* codigo;    // the language the menu shows
};

// The menu's two-player button text of language `codigo`, as its text file gives it.
std::string TextoLocal(const char* codigo) {
    std::ifstream in(fs::path(TG_SOURCE_DIR) / "assets" / "lang" / (std::string(codigo) + ".json"));
    const nlohmann::json j = nlohmann::json::parse(in);
    return j["paneles"]["MenuPrincipal"]["LocalBtnTexto"].get<std::string>();
}

TEST(IdiomaDelSistema, ElPrimerArranqueTomaElIdiomaDelSistema) {
    const Caso casos[] = {
        {"LANG Brazilian", "LANG=pt_BR.UTF-8", nullptr, "", "Portugues", "pt"},
        {"LANG Japanese, no codeset", "LANG=ja_JP", nullptr, "", "Japones", "ja"},
        {"LANG Persian", "LANG=fa_IR.UTF-8", nullptr, "", "Persa", "fa"},
        {"LANG English with a modifier", "LANG=en_GB.UTF-8@euro", nullptr, "", "Ingles", "en"},
        {"LANG C", "LANG=C", nullptr, "", nullptr, "es"},
        {"LANG C.UTF-8", "LANG=C.UTF-8", nullptr, "", nullptr, "es"},
        {"LANG POSIX", "LANG=POSIX", nullptr, "", nullptr, "es"},
        {"a language the game lacks", "LANG=sv_SE.UTF-8", nullptr, "", nullptr, "es"},
        {"nothing set", "", nullptr, "", nullptr, "es"},
        {"LC_ALL over LANG", "LC_ALL=de_DE.UTF-8 LANG=ja_JP.UTF-8", nullptr, "", "Aleman", "de"},
        {"LC_MESSAGES over LANG, an empty LC_ALL skipped", "LC_ALL= LC_MESSAGES=ko_KR.UTF-8 LANG=fr_FR",
         nullptr, "", "Coreano", "ko"},
        {"LC_ALL C over LANG", "LC_ALL=C LANG=ja_JP.UTF-8", nullptr, "", nullptr, "es"},
        {"a stored language wins", "LANG=ja_JP.UTF-8", "Aleman", "", "Aleman", "de"},
        {"a stored value that is no language still wins", "LANG=ja_JP.UTF-8", "japones", "", "japones", "es"},
        {"--lang wins", "LANG=ja_JP.UTF-8", nullptr, "--lang Frances", "Frances", "fr"},
    };
    tg::test::CarpetaDePrueba carpeta("tacogol-idioma-sistema");
    int n = 0;
    for (const Caso& c : casos) {
        const fs::path prefs = carpeta.path() / ("p" + std::to_string(n++) + ".db");
        if (c.guardado) tg::PreferencesStore(prefs).SetString("Idioma", c.guardado);
        const fs::path script = carpeta.path() / "dump.txt";
        std::ofstream(script) << "wait 0.2\ndump\nquit\n";
        const std::string cmd = std::string("env -u LC_ALL -u LC_MESSAGES -u LANG ") + c.entorno + " '" +
                                TG_TEST_BINARY_DIR + "/tacogol' --headless --seed 3 --prefs '" +
                                prefs.string() + "' " + c.opcion + " --script '" + script.string() +
                                "' 2>/dev/null";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buf[4096];
        for (size_t k; (k = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, k);
        const int st = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << c.nombre;
        ASSERT_FALSE(out.empty()) << c.nombre;
        const nlohmann::json dump = nlohmann::json::parse(out.substr(0, out.find('\n')));
        EXPECT_EQ(tg::test::TextoEnDump(dump, "LocalBtnTexto"), TextoLocal(c.codigo)) << c.nombre;

        const tg::PreferencesStore leido(prefs);
        if (c.esperado) {
            EXPECT_EQ(leido.GetString("Idioma", "<none>"), c.esperado) << c.nombre;
        } else {
            EXPECT_FALSE(leido.HasKey("Idioma")) << c.nombre << ": " << leido.GetString("Idioma");
        }
    }
}

}  // namespace

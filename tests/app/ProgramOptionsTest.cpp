// The real program's options as a player or a script writes them: what each takes and what it refuses
// (--lang, --scene, --server, --time-scale), the script's `expect`, and the network part of the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/CarpetaDePrueba.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell and judges it from outside, by its exit status, its
// standard output and the real time it took. Each test hands Tacogol a script and extra arguments;
// Tacogol writes the script to a file, waits for the program to end and returns a RunResult. A
// dump in the script prints JSON, which the tests parse to see the game's state and clock.
struct RunResult {
    int status = -1;
    std::string out;
    double seconds = 0.0;  // real time the run took
};

class ProgramOptions : public ::testing::Test {
  protected:
    // With `errorsToo`, standard error joins standard output in `out`.
    RunResult Tacogol(const std::string& script, const std::string& args, bool errorsToo = false) {
        const fs::path s = dir_ / "script.txt";
        std::ofstream(s) << script;
        const std::string cmd = std::string(TG_TEST_BINARY_DIR) + "/tacogol --seed 7 --prefs '" +
                                (dir_ / "p.db").string() + "' --script '" + s.string() + "' " + args +
                                (errorsToo ? " 2>&1" : " 2>/dev/null");
        RunResult r;
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        const int st = ::pclose(pipe);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    // Must stay declared before dir_, which is initialised from it.
    tg::test::CarpetaDePrueba carpeta_{"tacogol-options"};
    const fs::path& dir_ = carpeta_.path();
};

TEST_F(ProgramOptions, BadValuesAreRefusedBeforeTheRun) {
    for (const char* args :
         {"--headless --server nohost", "--headless --server host:0", "--headless --server 'a b:80'",
          "--headless --server [::1]:47999", "--headless --time-scale 0", "--headless --time-scale -2",
          "--headless --time-scale 1e9", "--time-scale 2", "--headless --time-scale nan",
          "--headless --time-scale -nan", "--headless --time-scale NaN", "--headless --time-scale inf",
          "--headless --lang xx", "--headless --lang Espanol2", "--headless --lang ''",
          "--lang --headless"}) {
        EXPECT_EQ(Tacogol("quit\n", std::string("--scene 100 ") + args).status, 2) << args;
    }
    EXPECT_EQ(Tacogol("quit\n", "--scene 100 --headless --server 127.0.0.1:47999 --time-scale 50").status, 0);
}

// A refusal says what would have been taken, in one line a player can read.
TEST_F(ProgramOptions, RefusalsSayWhatIsAccepted) {
    struct Case {
        const char* args;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"--headless --lang xx",
         {"--lang: \"xx\" is not an interface language", "es/Español", "en/Ingles/English",
          "ja/Japones/日本語", "fa/Persa/فارسی"}},
        {"--lang --headless", {"--lang: needs a value (--headless is an option)"}},
        {"--headless --scene -1", {"no scene with build index -1; the scenes are 0, 1, 2, 3 and 100"}},
        {"--headless --scene 7", {"the scenes are 0, 1, 2, 3 and 100"}},
        {"--headless --server [::1]:47999", {"--server: IPv6 addresses are not supported"}},
        {"--headless --time-scale nan", {"--time-scale: expected a number from 0.01 to 1000, not nan"}},
    };
    for (const Case& c : cases) {
        const RunResult r = Tacogol("quit\n", c.args, /*errorsToo=*/true);
        EXPECT_EQ(r.status, 2) << c.args;
        for (const std::string& part : c.said)
            EXPECT_NE(r.out.find(part), std::string::npos) << c.args << ": " << r.out;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 600u) << c.args << ": " << line;
    }
}

// --lang takes a language by its stored value, its code or its own name, and the menu then speaks it.
TEST_F(ProgramOptions, LangTakesTheStoredValueTheCodeOrTheOwnName) {
    const std::string english = "Football and pool on one table!";
    const std::string japanese = "サッカーとビリヤードがひとつのテーブルで！";
    const std::string french = "Le foot et le billard sur une seule table !";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"Ingles", english},  {"en", english},      {"EN", english},       {"English", english},
        {"ja", japanese},     {"日本語", japanese}, {"Japones", japanese}, {"fr", french},
        {"Français", french}, {"frances", french}};
    for (const auto& [word, lema] : cases) {
        fs::remove(dir_ / "p.db");
        const RunResult r = Tacogol("wait 0.5\ndump\n", std::string("--headless --lang '") + word + "'");
        ASSERT_EQ(r.status, 0) << word;
        const nlohmann::json d = nlohmann::json::parse(r.out);
        std::string shown;
        for (const auto& o : d["objects"])
            if (o["name"] == "Lema") shown = o["widget"]["text"];
        EXPECT_EQ(shown, lema) << word;
    }
}

// Every option the program's --help lists is described in its man page.
TEST_F(ProgramOptions, EveryOptionIsInTheManPage) {
    const RunResult help = Tacogol("", "--help");
    ASSERT_EQ(help.status, 0);
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/desktop/man/tacogol.6");
    std::ostringstream man;
    man << in.rdbuf();
    ASSERT_FALSE(man.str().empty());
    size_t listed = 0;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("--");
        if (at == std::string::npos) continue;
        size_t end = at + 2;
        while (end < line.size() && (std::isalnum((unsigned char)line[end]) || line[end] == '-')) ++end;
        std::string roff;  // the option as the page writes it, every '-' escaped
        for (char ch : line.substr(at, end - at)) roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
        // Found whole: not the start of a longer option.
        bool found = false;
        for (size_t p = man.str().find(roff); p != std::string::npos && !found;
             p = man.str().find(roff, p + 1)) {
            const char next = p + roff.size() < man.str().size() ? man.str()[p + roff.size()] : ' ';
            found = !std::isalnum((unsigned char)next) && next != '\\';
        }
        EXPECT_TRUE(found) << line.substr(at, end - at) << " is not in the man page";
        ++listed;
    }
    EXPECT_GT(listed, 0u) << help.out;
}

TEST_F(ProgramOptions, DumpCarriesTheNetworkState) {
    const RunResult r = Tacogol("dump\n", "--headless --scene 100");
    ASSERT_EQ(r.status, 0);
    // Parses the whole output, so anything printed besides the one dump would make this throw.
    const nlohmann::json d = nlohmann::json::parse(r.out);
    ASSERT_TRUE(d.contains("network")) << r.out;
    const nlohmann::json& n = d["network"];
    EXPECT_EQ(n["connected"], false);
    EXPECT_EQ(n["inLobby"], false);
    EXPECT_EQ(n["isHost"], false);
    EXPECT_TRUE(n["room"].is_null());
}

// On the menu the interstitial advertisement has loaded after half a second of game time.
TEST_F(ProgramOptions, ExpectWaitsForAConsoleLineOnTheGameClock) {
    const RunResult met = Tacogol("expect 5 Interstitial Load\ndump\n", "--headless");
    EXPECT_EQ(met.status, 0);
    ASSERT_FALSE(met.out.empty());
    EXPECT_LT(nlohmann::json::parse(met.out)["time"].get<double>(), 5.0) << "met when the line came";
    // 0.2 s ends before the line comes at about 0.5 s, so the expect fails with status 1 and the
    // dump is never reached.
    const RunResult late = Tacogol("expect 0.2 Interstitial Load\ndump\n", "--headless");
    EXPECT_EQ(late.status, 1);
    EXPECT_TRUE(late.out.empty()) << "the run ends at the failed expect";
}

// Paced: a second of game time at five times real time takes at least a fifth of a second.
TEST_F(ProgramOptions, TimeScalePacesTheHeadlessClock) {
    const RunResult r = Tacogol("wait 1\ndump\n", "--headless --scene 100 --time-scale 5");
    ASSERT_EQ(r.status, 0);
    // One game second at scale 5 takes 0.2 s; 0.19 leaves a little margin. There is no upper
    // limit, since start-up time counts too.
    EXPECT_GE(r.seconds, 0.19);
    EXPECT_NEAR(nlohmann::json::parse(r.out)["time"].get<double>(), 1.0, 1e-6);
}

}  // namespace

// Drives the real tacogol binary with automation scripts and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/CarpetaDePrueba.h"
#include "prefs/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the program as a child process through the shell, in a folder that belongs to one test. A
// test writes its input files there, calls Tacogol and judges the exit status and the two output
// streams.
class Program : public ::testing::Test {
  protected:
    // Binary mode keeps the bytes as given, and the stream is closed before the path is returned,
    // so the child finds the whole file.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs tacogol headless with the given script and extra arguments; prefs default to a fresh file.
    RunResult Tacogol(const std::string& script, const std::string& args = "") {
        const fs::path s = Write("script.txt", script);
        // Errors go to a file, not to a second pipe: reading one pipe to its end while the child
        // fills another could block both.
        const fs::path err = dir_ / "stderr.txt";
        // The shell splits `args`, so a test must quote the paths it puts there. The seed is fixed
        // to make runs repeatable. Script, error file and default preferences keep the same names,
        // so a second call in one test overwrites the first two and meets the same preferences
        // again.
        std::string cmd =
            std::string(TG_TEST_BINARY_DIR) + "/tacogol --headless --seed 7 --script '" + s.string() + "' " +
            (args.find("--prefs") == std::string::npos ? "--prefs '" + (dir_ / "p.db").string() + "' " : "") +
            args + " 2>'" + err.string() + "'";
        RunResult r;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        // Waits for the child to end; only then is the error file complete and ready to be read
        // below.
        const int st = ::pclose(pipe);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream e(err);
        std::stringstream ss;
        ss << e.rdbuf();
        r.err = ss.str();
        return r;
    }

    tg::test::CarpetaDePrueba carpeta_{"tacogol-e2e"};
    const fs::path& dir_ = carpeta_.path();
};

TEST_F(Program, DumpShowsSceneClockAndEveryObject) {
    const RunResult r = Tacogol("wait 1.5\ndump\nquit\n", "--scene 100");
    ASSERT_EQ(r.status, 0) << r.err;
    // Parses the whole output as one value, which throws if a second dump follows; scripts with
    // several dumps are parsed line by line instead.
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], 100);
    EXPECT_NEAR(j["time"].get<double>(), 1.5, 1e-6);
    int balls = 0;
    for (auto& o : j["objects"])
        if (o["tag"] == "Bola") ++balls;
    EXPECT_EQ(balls, 15);
}

TEST_F(Program, BadScriptStopsBeforeRunningWithItsLine) {
    // The two good lines before the bad one would print a dump if the script were run while being
    // read; the empty output shows that it is checked as a whole first.
    const RunResult r = Tacogol("dump\nwait 1\nkick ball\n", "--scene 100");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << "nothing ran";
    EXPECT_NE(r.err.find("line 3: unknown command 'kick'"), std::string::npos) << r.err;
}

// The keyboard alone: the menu's quit asks, the answer is chosen with Tab and given with Enter, and the
// run ends there, before the rest of the script; an unknown key name is refused before anything runs.
TEST_F(Program, KeysQuitFromTheMainMenuAfterAskingAndUnknownKeysAreRefused) {
    const RunResult bad = Tacogol("wait 0.5\nkey Spacebar\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 2: key: unknown key 'Spacebar'"), std::string::npos) << bad.err;

    // Escape opens the question, the first dump records it, Tab moves to the answer and Return
    // gives it. The wait and dump that follow must never be reached.
    const RunResult r = Tacogol("wait 0.5\nkey Escape\nwait 0.1\ndump\nkey Tab\nkey Return\nwait 5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> dumps;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) dumps.push_back(nlohmann::json::parse(line));
    // Asserted, not just expected, because dumps[0] is read next.
    ASSERT_EQ(dumps.size(), 1u) << "the run ended at the yes, before the second dump";
    bool asked = false;
    for (const auto& o : dumps[0]["objects"])
        if (o["name"] == "PanelSalirJuego" && o["active"].get<bool>()) asked = true;
    EXPECT_TRUE(asked) << "Escape on the main menu asks first";
}

TEST_F(Program, FailingCommandEndsTheRunWithItsLine) {
    const RunResult r = Tacogol("wait 0.1\nclick Nothing\ndump\n", "--scene 100");
    // Status 1 is a command that failed while running; a script refused beforehand gives 2. The
    // dump after the failed click must not appear.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("script line 2:"), std::string::npos) << r.err;
}

TEST_F(Program, BadPreferencesFileGivesOneLineAndTheGameGoesOn) {
    // 3000 letters are no database, so opening the preferences has to fail while the run still
    // ends with 0 and prints its dump.
    const fs::path bad = Write("garbage.db", std::string(3000, 'x'));
    const RunResult r = Tacogol("wait 0.2\ndump\n", "--scene 100 --prefs '" + bad.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    EXPECT_NE(r.err.find("[tacogol] "), std::string::npos);
}

TEST_F(Program, BadSettingsAreReportedAndDefaultsUsed) {
    // Wrong in two ways: the port is text, and the stray word leaves the JSON broken.
    const fs::path bad = Write("settings.json", "{\"server\": {\"port\": \"many\"}, oops");
    const RunResult r = Tacogol("dump\n", "--scene 100 --settings '" + bad.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[tacogol] "), std::string::npos);
}

TEST_F(Program, LangIsStoredBeforeTheGameStarts) {
    const fs::path prefs = dir_ / "lang.db";
    // The script quits at once, so the language found afterwards can only come from the option.
    const RunResult r = Tacogol("quit\n", "--scene 100 --lang Portugues --prefs '" + prefs.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Opened after Tacogol has returned, when the program has ended and no longer holds the file.
    tg::PreferencesStore store(prefs);
    EXPECT_EQ(store.GetString("Idioma"), "Portugues");
}

TEST_F(Program, WholeLocalMatchPlaysToItsEnd) {
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/tests/e2e/scripts/local_match.txt");
    std::stringstream script;
    script << in.rdbuf();
    const RunResult r = Tacogol(script.str(), "--scene 3");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto& m = j["match"];
    EXPECT_TRUE(m["finished"].get<bool>());
    EXPECT_EQ(m["sides"][0]["score"], 3);
    EXPECT_EQ(m["sides"][1]["score"], 0);
    // The game's own console lines, exactly as it writes them.
    auto count = [&](const std::string& line) {
        // Counts whole lines only: a match must start the text or follow a newline, so the words
        // at the end of a longer line do not count. Stepping past the newline still finds equal
        // neighbours: "Gol A FAVOR" twice in a row is met at 0 and at 12.
        size_t n = 0, at = 0;
        const std::string needle = line + "\n";
        while ((at = r.err.find(needle, at)) != std::string::npos) {
            if (at == 0 || r.err[at - 1] == '\n') ++n;
            at += needle.size();
        }
        return n;
    };
    // Agrees with the final score of 3-0 above: one line for each goal.
    EXPECT_EQ(count("Gol A FAVOR"), 3u);
    EXPECT_EQ(count("Cambio de player"), 14u);
    EXPECT_EQ(count("Preparar Tiro"), 5u);
}

TEST_F(Program, WithoutADisplayItSaysSoInOneLine) {
    // Builds its own command because Tacogol always passes --headless. The variables that could
    // lead to a display are removed, and both streams are merged, so the exact comparison below
    // also rules out any further output.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            std::string(TG_TEST_BINARY_DIR) + "/tacogol --scene 3 --prefs '" +
                            (dir_ / "nd.db").string() + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int st = ::pclose(pipe);
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 3);
    EXPECT_EQ(out, "[tacogol] cannot open a window (no display); run with --headless\n");
}

TEST_F(Program, UnknownSceneOrOptionIsRefused) {
    // Both are refused with 2, the same status as a script that cannot be read.
    EXPECT_EQ(Tacogol("quit\n", "--scene 42").status, 2);
    EXPECT_EQ(Tacogol("quit\n", "--scene 100 --bogus").status, 2);
}

}  // namespace

namespace {

TEST_F(Program, MenuTossIntoALocalMatchAndBackKeepsTheSettings) {
    // The first shown widget of that name in a dump (the menu's set-up panels have twins of some).
    auto Widget = [](const nlohmann::json& dump, const std::string& name) -> const nlohmann::json* {
        for (const auto& w : dump["widgets"])
            if (w["name"] == name && w["shown"].get<bool>()) return &w;
        // Null when no such widget is shown. Otherwise the pointer leads into the dump itself, so
        // it is good only while `dumps` stays unchanged.
        return nullptr;
    };
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/tests/e2e/scripts/menu_to_local_match.txt");
    std::stringstream script;
    script << in.rdbuf();
    const RunResult r = Tacogol(script.str());  // no --scene: the program opens the menu
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) dumps.push_back(nlohmann::json::parse(line));
    // The script must give exactly four dumps, since they are taken by position just below.
    ASSERT_EQ(dumps.size(), 4u) << r.out;
    const auto &menu = dumps[0], &toss = dumps[1], &match = dumps[2], &back = dumps[3];
    auto text = [&Widget](const nlohmann::json& d, const char* name) {
        const nlohmann::json* w = Widget(d, name);
        // A hidden widget gives a text that matches no expected value, so the check fails with a
        // readable message instead of following a null pointer.
        return w ? (*w)["text"].get<std::string>() : std::string("<not shown>");
    };

    // The set-up panel shows what was chosen.
    EXPECT_EQ(menu["scene"], 0);
    EXPECT_EQ(text(menu, "GolesParaGanarLocalUI"), "1");
    EXPECT_EQ(text(menu, "NumeroBolasUI"), "3");
    ASSERT_NE(Widget(menu, "ColorBolasP1"), nullptr);
    const auto color1 = (*Widget(menu, "ColorBolasP1"))["color"],
               color2 = (*Widget(menu, "ColorBolasP2"))["color"];
    // Needed by the match checks further down: with equal colours they could not tell whose ball
    // is whose.
    EXPECT_NE(color1, color2);

    // The toss names the two players, one the winner and the other the loser.
    EXPECT_EQ(toss["scene"], 0);
    ASSERT_NE(Widget(toss, "MonedaGO"), nullptr);
    const std::string winner = text(toss, "PlayerGanador"), loser = text(toss, "PlayerPerdedor");
    // Either player may win the toss; what matters is that both names appear, each once.
    EXPECT_TRUE((winner == "Ana" && loser == "Beto") || (winner == "Beto" && loser == "Ana"))
        << winner << " " << loser;

    // The match has the names, goals to win, balls, colours and stadium of the menu.
    ASSERT_EQ(match["scene"], 3);
    const auto& m = match["match"];
    EXPECT_EQ(m["sides"][0]["name"], "Ana");
    EXPECT_EQ(m["sides"][1]["name"], "Beto");
    EXPECT_EQ(m["goalsToWin"], 1);
    std::vector<const nlohmann::json*> looks;  // each ball's look, in the order of the balls
    for (const auto& o : match["objects"])
        if (o["name"] == "BolaVista") looks.push_back(&o);
    // Looks and balls are paired by index from here on, so their numbers must be equal.
    ASSERT_EQ(looks.size(), m["balls"].size());
    int count[3] = {0, 0, 0};
    for (size_t i = 0; i < looks.size(); ++i) {
        const int owner = m["balls"][i]["owner"];
        // Guards the index into `count`, whose slots 1 and 2 stand for the sides and whose slot 0
        // stays unused.
        ASSERT_TRUE(owner == 1 || owner == 2);
        ++count[owner];
        const auto& want = owner == 1 ? color1 : color2;
        // Compares the first three colour components, with 0.01 of room for rounding on the way
        // from the menu to the mesh.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((*looks[i])["mesh"]["color"][k].get<double>(), want[k].get<double>(), 0.01)
                << "ball " << i;
        EXPECT_EQ((*looks[i])["mesh"]["texture"], "") << "different colours: no striped balls";
    }
    // Three each, as NumeroBolasUI showed in the menu.
    EXPECT_EQ(count[1], 3);
    EXPECT_EQ(count[2], 3);
    for (const auto& o : match["objects"]) {
        if (o["name"] == "EstadioNocturno" || o["name"] == "EstadioClasico" || o["name"] == "EstadioPlaya") {
            // The chosen stadium must be active and the other two inactive.
            EXPECT_EQ(o["active"].get<bool>(), o["name"] == "EstadioNocturno") << o["name"];
        }
    }

    // Back in the menu: one game controller, every setting as it was.
    EXPECT_EQ(back["scene"], 0);
    int controllers = 0;
    // Adds 1 for each object with the tag; a second one would mean that returning to the menu left
    // a controller behind.
    for (const auto& o : back["objects"]) controllers += o["tag"] == "GameController";
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(text(back, "GolesParaGanarLocalUI"), "1");
    EXPECT_EQ(text(back, "NumeroBolasUI"), "3");
    EXPECT_EQ(text(back, "NombreP1Local"), "Ana");
    EXPECT_EQ((*Widget(back, "ColorBolasP1"))["color"], color1);
    // Compared with the first dump, not with a fixed name: the picture must be the one shown
    // before the match.
    EXPECT_EQ((*Widget(back, "ImagenEstadio"))["picture"], (*Widget(menu, "ImagenEstadio"))["picture"]);
}

}  // namespace

// The real program's options for black-box tests of the online mode: --server, --time-scale, the
// script's `expect`, and the network part of the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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
    RunResult Tacogol(const std::string& script, const std::string& args) {
        const fs::path s = dir_ / "script.txt";
        std::ofstream(s) << script;
        // args goes in unquoted so the shell splits it into options; a value with a space needs
        // its own quotes, as 'a b:80' has. Standard error is discarded and never mixes with the
        // JSON.
        const std::string cmd = std::string(TG_TEST_BINARY_DIR) + "/tacogol --seed 7 --prefs '" +
                                (dir_ / "p.db").string() + "' --script '" + s.string() + "' " + args +
                                " 2>/dev/null";
        RunResult r;
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        // pclose waits for the program to exit, so the time taken below covers the whole run.
        const int st = ::pclose(pipe);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A run ended by a signal has no exit status and is reported as -1.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    // Must stay declared before dir_, which is initialised from it.
    tg::test::CarpetaDePrueba carpeta_{"tacogol-options"};
    const fs::path& dir_ = carpeta_.path();
};

TEST_F(ProgramOptions, BadValuesAreRefusedBeforeTheRun) {
    // The last entry has a positive scale but lacks --headless, and must be refused as well.
    for (const char* args : {"--headless --server nohost", "--headless --server host:0",
                             "--headless --server 'a b:80'", "--headless --time-scale 0",
                             "--headless --time-scale -2", "--headless --time-scale 1e9", "--time-scale 2"}) {
        EXPECT_EQ(Tacogol("quit\n", std::string("--scene 100 ") + args).status, 2) << args;
    }
    // The accepted counterpart: brackets separate the colons of an IPv6 address from the one
    // before the port.
    EXPECT_EQ(Tacogol("quit\n", "--scene 100 --headless --server [::1]:47999 --time-scale 50").status, 0);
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

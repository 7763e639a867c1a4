// A headless tacogol program started by a test with its own script, running while the test goes on:
// its standard output (the script's dumps) comes through a pipe, its standard error (the console
// lines) goes to a file. Terminar reads all it printed, waits for its end and keeps its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tg::test {

struct ProgramaTacogol {
    FILE* pipe = nullptr;
    std::filesystem::path err;
    int status = -1;
    std::string out, log;
    std::vector<nlohmann::json> dumps;

    // Starts `tacogol --headless` with the script text written to dir/nombre.txt and `args`.
    static ProgramaTacogol Lanzar(const std::filesystem::path& dir, const std::string& nombre,
                                  const std::string& script, const std::string& args) {
        const std::filesystem::path s = dir / (nombre + ".txt");
        std::ofstream(s) << script;
        ProgramaTacogol p;
        p.err = dir / (nombre + ".err");
        const std::string cmd = std::string(TG_TEST_BINARY_DIR) + "/tacogol --headless " + args +
                                " --script '" + s.string() + "' 2>'" + p.err.string() + "'";
        p.pipe = ::popen(cmd.c_str(), "r");
        return p;
    }

    void Terminar() {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        const int st = ::pclose(pipe);
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream e(err);
        std::stringstream ss;
        ss << e.rdbuf();
        log = ss.str();
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l[0] == '{') dumps.push_back(nlohmann::json::parse(l));
    }

    // Both outputs are read at once: a dump is larger than a pipe holds, and a program blocked on its
    // output would stop its clock.
    static void TerminarAmbos(ProgramaTacogol& a, ProgramaTacogol& b) {
        std::thread leer([&] { a.Terminar(); });
        b.Terminar();
        leer.join();
    }
};

// The arguments of one of two online programs in `dir`: its seed, the game's clock `escala` times real
// time, the room service on loopback `port`, the settings file dir/settings.json and a store of its
// own, dir/nombre.db.
inline std::string ArgumentosOnline(const std::filesystem::path& dir, const std::string& nombre, int seed,
                                    uint16_t port, int escala = 4) {
    return "--seed " + std::to_string(seed) + " --time-scale " + std::to_string(escala) +
           " --server 127.0.0.1:" + std::to_string(port) + " --settings '" +
           (dir / "settings.json").string() + "' --prefs '" + (dir / (nombre + ".db")).string() + "'";
}

// The text of the widget named `name` in a dump ("<none>" when there is none), and whether the object
// of that name is active.
inline std::string TextoEnDump(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["widgets"])
        if (w["name"] == name) return w.value("text", std::string());
    return "<none>";
}
inline bool ActivoEnDump(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["active"].get<bool>();
    return false;
}

}  // namespace tg::test

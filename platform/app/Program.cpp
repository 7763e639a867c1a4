#include "Program.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "DataFolder.h"
#include "EngineCheckScene.h"
#include "RunLoop.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "ServerAddress.h"
#include "Services.h"
#include "WindowState.h"
#include "net/EnetTransport.h"
#include "net/NetSystem.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "runtime/World.h"

namespace tg {

namespace {

// The paced clock's bounds: a hundredth of real time up to a thousand times it.
constexpr double kMinTimeScale = 0.01;
constexpr double kMaxTimeScale = 1000.0;

// The signal that ended the run (SIGINT or SIGTERM), 0 while none has arrived.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int signal) {
    gStop = signal;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int RunProgram(int argc, char** argv, ContentFn registerContent, net::StartEmbeddedService startEmbedded) {
    RunOptions opt;
    std::string scriptPath, prefsPath, settingsPath, lang, server;
    std::optional<uint64_t> seed;
    int scene = -1;  // the menu, or the engine's check scene while no game scene is built in

    CLI::App cli{"TacoGol: turn-based pool football"};
    cli.set_version_flag("--version", "tacogol " TG_VERSION, "Print the version and exit");
    cli.add_flag("--headless", opt.headless, "Run without a window, audio or GL, on the virtual clock");
    cli.add_option("--script", scriptPath, "Automation script to run")->check(CLI::ExistingFile);
    cli.add_option("--scene", scene, "Start in the scene with this build index")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--prefs", prefsPath, "Preferences database to use instead of the default one");
    cli.add_option("--settings", settingsPath, "Settings file to use instead of the default one")
        ->check(CLI::ExistingFile);
    cli.add_option("--lang", lang, "Store this interface language before starting");
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_option("--server", server, "Room server as HOST:PORT (or [IPv6]:PORT), instead of the setting");
    cli.add_option("--time-scale", opt.timeScale, "Headless: run the game clock at N times real time")
        ->check(CLI::Range(kMinTimeScale, kMaxTimeScale));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    std::optional<ServerAddress> serverAddress;
    if (!server.empty()) {
        serverAddress = ServerAddress::Parse(server);
        if (!serverAddress) {
            std::cerr << "--server: expected HOST:PORT (or [IPv6]:PORT) with a port from 1 to 65535\n";
            return 2;
        }
    }
    if (opt.timeScale > 0.0 && !opt.headless) {
        std::cerr << "--time-scale: only with --headless (a window follows the display)\n";
        return 2;
    }

    World world(seed ? *seed : std::random_device{}());
    Console& console = world.console();
    auto engineLog = [&console](std::string_view line) { console.Engine(line); };

    // The game cannot start without its data (the engine's own check scene needs none).
    if (registerContent && DataFolder::Find().empty()) {
        std::string looked;
        for (const auto& c : DataFolder::Candidates()) looked += (looked.empty() ? "" : ", ") + c.string();
        console.Engine("cannot find the game's data (a tacogol folder with lang/ in it) in " + looked);
        return 4;
    }

    std::optional<ParsedScript> script;
    if (!scriptPath.empty()) {
        auto text = ReadFile(scriptPath);
        if (!text) {
            console.Engine("cannot read script " + scriptPath);
            return 2;
        }
        script = ParseScript(*text);
        if (!script->ok()) {
            console.Engine("script " + scriptPath + " " + script->error);
            return 2;
        }
    }

    Settings settings = settingsPath.empty() ? Settings::FromDefaultFile(engineLog)
                                             : Settings::FromFile(settingsPath, engineLog);
    if (serverAddress) settings.SetServer(serverAddress->host, serverAddress->port);
    PreferencesStore prefs(
        prefsPath.empty() ? PreferencesStore::DefaultPath() : std::filesystem::path(prefsPath), engineLog);
    if (!lang.empty()) prefs.SetString("Idioma", lang);

    Services& services = Services::Of(world);
    services.SetPrefs(&prefs);
    services.SetSettings(&settings);
    services.SetHeadless(opt.headless);

    // The network's part of the automation dump is there from the start, connected or not. A window
    // gets a client of the room service (the menu connects when it opens); a headless run only when
    // --server names a server, so other scripted runs stay off the network.
    net::NetSystem& network = world.GetSystem<net::NetSystem>();
    if (!opt.headless || serverAddress) {
        auto client = std::make_unique<net::NetClient>(std::make_unique<net::EnetTransport>(), engineLog);
        client->SetEmbeddedServer(std::move(startEmbedded));
        network.Attach(std::move(client));
    }

    RegisterEngineCheckScene(world);
    if (registerContent) registerContent(world);
    if (scene < 0) scene = world.HasScene(0) ? 0 : kEngineCheckScene;
    if (!world.HasScene(scene)) {
        console.Engine("there is no scene with build index " + std::to_string(scene));
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    opt.stop = &gStop;
    // A player's window keeps its size and full-screen state between runs; automation leaves it alone.
    if (!opt.headless && !script) opt.windowStateFile = WindowState::DefaultPath();
    opt.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;

    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<ScriptHost> host;
    if (opt.headless) {
        host = MakeHeadlessHost(world);
    }
    RunLoop loop(world, opt);
    if (!loop.Open()) return 3;
    if (!host) host = loop.MakeHost();
    if (script) runner = std::make_unique<ScriptRunner>(world, *host, std::move(script->commands), std::cout);

    world.LoadSceneNow(scene);
    const int code = loop.Run(runner.get());
    if (runner && runner->state() == ScriptRunner::State::Failed) console.Engine(runner->error());
    // A run cut short by a signal is not a finished one: the shell's 128 + signal number (130, 143).
    if (gStop != 0) return 128 + gStop;
    return code;
}

}  // namespace tg

#include "Program.h"

#include <CLI/CLI.hpp>
#include <cmath>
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
#include "runtime/StartupTrace.h"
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

// A value that is another option ("--lang --headless"): the option before it was given none.
const CLI::Validator kNotAnOption(
    [](std::string& value) {
        return value.starts_with("--") ? "needs a value (" + value + " is an option)" : std::string();
    },
    "", "not an option");

// A finite number within [min, max]: unlike CLI::Range, which lets NaN through.
CLI::Validator FiniteRange(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& value) {
            double v = 0.0;
            if (!CLI::detail::lexical_cast(value, v) || !std::isfinite(v) || v < min || v > max) {
                std::ostringstream line;
                line << "expected a number from " << min << " to " << max << ", not " << value;
                return line.str();
            }
            return std::string();
        },
        "", "finite range");
}

// "0, 1, 2 and 100": the build indices a --scene may name.
std::string SceneList(const World& world) {
    const std::vector<int> scenes = world.SceneIndices();
    std::string out;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (i > 0) out += i + 1 == scenes.size() ? " and " : ", ";
        out += std::to_string(scenes[i]);
    }
    return out;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int RunProgram(int argc, char** argv, ContentFn registerContent, LanguageFn language,
               net::StartEmbeddedService startEmbedded) {
    StartupTrace::Mark("main");
    RunOptions opt;
    std::string scriptPath, prefsPath, settingsPath, lang, server;
    std::optional<uint64_t> seed;
    std::optional<int> scene;  // none: the menu, or the engine's check scene while no game scene is built in

    CLI::App cli{"TacoGol: turn-based pool football"};
    cli.set_version_flag("--version", "tacogol " TG_VERSION, "Print the version and exit");
    cli.add_flag("--headless", opt.headless, "Run without a window, audio or GL, on the virtual clock");
    cli.add_option("--script", scriptPath, "Automation script to run")
        ->check(kNotAnOption)
        ->check(CLI::ExistingFile);
    cli.add_option("--scene", scene, "Start in the scene with this build index");
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--prefs", prefsPath, "Preferences database to use instead of the default one")
        ->check(kNotAnOption);
    cli.add_option("--settings", settingsPath, "Settings file to use instead of the default one")
        ->check(kNotAnOption)
        ->check(CLI::ExistingFile);
    cli.add_option("--lang", lang,
                   "Store this interface language before starting: its stored value, its two-letter code "
                   "or its own name")
        ->check(kNotAnOption);
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_option("--server", server,
                   "Room server as HOST:PORT (a name or an IPv4 address), instead of the setting")
        ->check(kNotAnOption);
    cli.add_option("--time-scale", opt.timeScale, "Headless: run the game clock at N times real time")
        ->check(FiniteRange(kMinTimeScale, kMaxTimeScale));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    std::optional<ServerAddress> serverAddress;
    if (!server.empty()) {
        std::string why;
        serverAddress = ServerAddress::Parse(server, &why);
        if (!serverAddress) {
            std::cerr << "--server: " << why << "\n";
            return 2;
        }
    }
    const bool langGiven = cli.count("--lang") > 0;
    if (langGiven && language) {
        std::string accepted;
        std::optional<std::string> value = language(lang, accepted);
        if (!value) {
            std::cerr << "--lang: \"" << lang << "\" is not an interface language; accepted: " << accepted
                      << "\n";
            return 2;
        }
        lang = *value;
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

    // A player's window keeps its size and full-screen state between runs; automation leaves it alone.
    if (!opt.headless && !script) opt.windowStateFile = WindowState::DefaultPath();
    opt.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    opt.stop = &gStop;
    RunLoop loop(world, opt);
    loop.StartOpening();

    Settings settings = settingsPath.empty() ? Settings::FromDefaultFile(engineLog)
                                             : Settings::FromFile(settingsPath, engineLog);
    if (serverAddress) settings.SetServer(serverAddress->host, serverAddress->port);
    PreferencesStore prefs(
        prefsPath.empty() ? PreferencesStore::DefaultPath() : std::filesystem::path(prefsPath), engineLog);
    if (langGiven) prefs.SetString("Idioma", lang);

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
    if (!scene) scene = world.HasScene(0) ? 0 : kEngineCheckScene;
    if (!world.HasScene(*scene)) {
        console.Engine("--scene: there is no scene with build index " + std::to_string(*scene) +
                       "; the scenes are " + SceneList(world));
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<ScriptHost> host;
    if (opt.headless) {
        host = MakeHeadlessHost(world);
    }
    if (!loop.Open()) return 3;
    if (!host) host = loop.MakeHost();
    if (script) runner = std::make_unique<ScriptRunner>(world, *host, std::move(script->commands), std::cout);

    world.LoadSceneNow(*scene);
    StartupTrace::Mark("scene loaded");
    const int code = loop.Run(runner.get());
    if (runner && runner->state() == ScriptRunner::State::Failed) console.Engine(runner->error());
    // A run cut short by a signal is not a finished one: the shell's 128 + signal number (130, 143).
    if (gStop != 0) return 128 + gStop;
    return code;
}

}  // namespace tg

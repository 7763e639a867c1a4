// tacogol-server: the room service of the online mode, as a program of its own.
//   tacogol-server [--bind ADDRESS] [--port N] [--max-rooms N] [--max-peers N] [--rejoin-grace S]
//                  [--max-peers-per-address N] [--hello-timeout S] [--room-buffer-bytes N]
//                  [--server-buffer-bytes N] [--peer-backlog-bytes N]
//                  [--directory redis://HOST:PORT --advertise HOST:PORT --session-key-file PATH
//                   [--password-file PATH]]
// With --directory the node shares one lobby with every node of the same Redis. Logs one line per
// connection, room and refusal on standard error; ends on SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "DirectoryNode.h"
#include "EnetServerHost.h"

namespace {

// Set by the signal handler and handed to the host's Run, which ends the service when it is set.
std::atomic<bool> gStop{false};

// A signal may interrupt the program anywhere, even inside an allocation or a print, so the
// handler does no more than set the flag; the closing line is printed by main after Run returns.
void OnSignal(int) {
    gStop.store(true);
}

// The precision carries the length because a string_view need not end in a zero byte. The
// directory gets this function too, as its log.
void Say(std::string_view line) {
    std::fprintf(stderr, "[tacogol-server] %.*s\n", int(line.size()), line.data());
}

// The option texts as typed. An empty `url` means no directory at all, and the parser then refuses
// the other three.
struct DirectoryOptions {
    std::string url;
    std::string advertise;
    std::string keyFile;
    std::string passwordFile;
};

// The node's directory from the options; null, with a line said, when they do not make one.
std::unique_ptr<tg::directory::DirectoryNode> OpenDirectory(const DirectoryOptions& options,
                                                            double sessionKeep) {
    using namespace tg::directory;
    DirectoryConfig config;
    if (!ParseDirectoryUrl(options.url, config)) {
        Say("--directory must be redis://HOST:PORT (a password goes in --password-file or " +
            std::string(kPasswordVariable) + ")");
        return nullptr;
    }
    // The parser does not demand --advertise along with --directory, so a forgotten one arrives
    // here as an empty string.
    if (!ValidAdvertise(options.advertise)) {
        Say("--advertise must be the HOST:PORT at which clients reach this node");
        return nullptr;
    }
    config.advertise = options.advertise;
    std::string error;
    if (!LoadDirectoryPassword(options.passwordFile, config, error)) {
        Say(error);
        return nullptr;
    }
    // The parser's rule runs one way: a key file needs --directory, but --directory alone parses,
    // so the missing key is caught here.
    if (options.keyFile.empty()) {
        Say("--directory needs --session-key-file: the key every node signs session tokens with");
        return nullptr;
    }
    auto signer = SessionSigner::FromKeyFile(options.keyFile, error);
    if (!signer) {
        Say(error);
        return nullptr;
    }
    // `config` is moved from here on. Say goes in as the log, so a null result adds no line of its
    // own.
    auto directory = Directory::Create(std::move(config), Say, DirectoryClock());
    if (!directory) return nullptr;
    // The node takes ownership of both the directory and the signer.
    return std::make_unique<DirectoryNode>(std::move(directory), std::move(signer), sessionKeep);
}

}  // namespace

// Reads the options, joins the directory if one is named, then runs the host until a signal comes.
// The exit code is 2 when the directory options fail, 1 when the host cannot be created and 0
// after a normal stop; a parse error leaves with CLI11's own code.
int main(int argc, char** argv) {
    tg::server::ServerConfig config;
    // Set before the option is added, since capture_default_str copies the value of that moment
    // into the help text.
    config.bind = "0.0.0.0";
    DirectoryOptions shared;
    CLI::App app{"TacoGol room service"};
    app.add_option("--bind", config.bind, "address to listen on")->capture_default_str();
    app.add_option("--port", config.port, "UDP port (0: any free port)")->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms held at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-peers", config.maxPeers, "connections held at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // Zero is allowed here, unlike in the limits around it, and leaves no time to come back.
    app.add_option("--rejoin-grace", config.rejoinGrace,
                   "seconds the seat of a member whose connection dropped during a match is held for it")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--max-peers-per-address", config.maxPeersPerAddress,
                   "connections held at once from one remote address")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--hello-timeout", config.helloTimeout,
                   "seconds a new connection has to say hello before it is closed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--room-buffer-bytes", config.maxRoomBufferBytes,
                   "bytes of calls one room keeps for members who join later")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--server-buffer-bytes", config.maxServerBufferBytes,
                   "bytes of calls every room together keeps for members who join later")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--peer-backlog-bytes", config.maxPeerBacklogBytes,
                   "bytes held for one connection that does not read them before it is closed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // Kept so that the three options below can name it in needs(): giving one of them without
    // --directory is a parse error.
    auto* directory = app.add_option("--directory", shared.url, "shared room directory, redis://HOST:PORT");
    app.add_option("--advertise", shared.advertise, "HOST:PORT at which clients reach this node")
        ->needs(directory);
    app.add_option("--session-key-file", shared.keyFile, "file holding the key all nodes sign sessions with")
        ->needs(directory);
    app.add_option("--password-file", shared.passwordFile, "file holding the Redis password")
        ->needs(directory);
    // The macro returns from main on a bad option and also after --help, so nothing below runs in
    // either case.
    CLI11_PARSE(app, argc, argv);

    // Declared before `host`, which holds a plain pointer to it: on any return the host is
    // destroyed first.
    std::unique_ptr<tg::directory::DirectoryNode> node;
    if (!shared.url.empty()) {
        node = OpenDirectory(shared, config.sessionKeep);
        if (!node) return 2;
    }
    // Installed after the directory is opened, so until then Ctrl+C ends the process at once; a
    // signal during the host's creation is kept in gStop for Run.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Without --directory `node` is empty and the host gets a null pointer.
    auto host = tg::server::EnetServerHost::Create(config, {}, node.get());
    if (!host) return 1;
    // The port is asked of the host because config.port may be 0, which names no real port.
    std::fprintf(stderr, "[tacogol-server] listening on %s:%u\n", config.bind.c_str(),
                 unsigned(host->port()));
    host->Run(gStop);
    // A reference into the host's server, so the counters must be printed before host.reset().
    const auto& s = host->server().stats();
    std::fprintf(
        stderr,
        "[tacogol-server] stopped: %llu connections, dropped: %llu bad, %llu oversized, %llu flooded, "
        "%llu other-room, %llu unknown-target, %llu wrong-type, %llu host-only, %llu address-full, "
        "%llu unbuffered\n",
        (unsigned long long)s.connections, (unsigned long long)s.badMessages, (unsigned long long)s.oversized,
        (unsigned long long)s.flooded, (unsigned long long)s.otherRoom, (unsigned long long)s.unknownTarget,
        (unsigned long long)s.wrongTypes, (unsigned long long)s.hostOnly, (unsigned long long)s.addressFull,
        (unsigned long long)s.unbufferedCalls);
    // The host goes before the directory it points to; the directory then frees this node's names.
    host.reset();
    return 0;
}

// Test helpers for the real network: a free UDP port on loopback, and tacogol-server started as a child
// process on it and ended by its pid.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tg::net::test {

// A UDP (or, with SOCK_STREAM, TCP) port on 127.0.0.1 that nothing was bound to a moment ago.
inline uint16_t FreeLoopbackPort(int type = SOCK_DGRAM) {
    int fd = ::socket(AF_INET, type, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Polls `step` every 2 ms until `done` holds or `seconds` of real time have passed.
inline bool PollUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// tacogol-server on 127.0.0.1 and a free port, its standard error in a file; stopped with SIGTERM by
// its pid when the test ends.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> extra = {})
        : ServerProcess([&](uint16_t) { return extra; }) {}
    // Extra arguments that name the port it was given (a node advertising its own address).
    explicit ServerProcess(const std::function<std::vector<std::string>(uint16_t port)>& extraFor)
        : ServerProcess(TG_TEST_BINARY_DIR "/server/tacogol-server", extraFor) {}
    // Another build of the program (a benchmark comparing two).
    ServerProcess(const std::string& binary,
                  const std::function<std::vector<std::string>(uint16_t port)>& extraFor)
        : port_(FreeLoopbackPort()) {
        const std::vector<std::string> extra = extraFor(port_);
        logPath_ = "/tmp/tg-server-" + std::to_string(::getpid()) + "-" + std::to_string(port_) + ".log";
        std::vector<std::string> args = {binary, "--bind", "127.0.0.1", "--port", std::to_string(port_)};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Ready once it says it listens.
        PollUntil([] {}, [this] { return Log().find("listening") != std::string::npos; }, 5.0);
    }
    ~ServerProcess() {
        Stop();
        ::unlink(logPath_.c_str());
    }

    // Ends it by its pid (SIGKILL: as if it crashed); its exit status (-1 if it had to be killed).
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return status_;
        ::kill(pid_, signal);
        int status = 0;
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return status_ = -1;
    }

    uint16_t port() const { return port_; }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::string Log() const {
        std::ifstream in(logPath_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    uint16_t port_;
    pid_t pid_ = 0;
    int status_ = -1;
    std::string logPath_;
};

}  // namespace tg::net::test

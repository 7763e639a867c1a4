// A redis-server of the test's own: on 127.0.0.1 and a free port, nothing saved, its files in a temporary
// folder; stopped (or killed) by its pid, and started again on the same port.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../net/LocalProcess.h"
#include "RedisConnection.h"

namespace tg::directory::test {

using net::test::FreeLoopbackPort;
using net::test::PollUntil;

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class RedisProcess {
  public:
    // With a password, clients must authenticate.
    explicit RedisProcess(std::string password = "")
        : port_(FreeLoopbackPort(SOCK_STREAM)), password_(std::move(password)) {
        char pattern[] = "/tmp/tg-redis-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        // Another test may take the free port first; then it tries another.
        for (int attempt = 0; attempt < 5 && !Start(); ++attempt) port_ = FreeLoopbackPort(SOCK_STREAM);
    }
    ~RedisProcess() {
        Stop(SIGTERM);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Starts it (again) on the same port; true once it answers.
    bool Start() {
        const std::string port = std::to_string(port_);
        std::vector<std::string> args = {
            "redis-server", "--port", port,    "--bind", "127.0.0.1", "--save",           "",
            "--appendonly", "no",     "--dir", dir_,     "--logfile", dir_ + "/redis.log"};
        if (!password_.empty()) {
            args.push_back("--requirepass");
            args.push_back(password_);
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        const bool answers = PollUntil([] {}, [this] { return Exited() || Answers(); }, 5.0);
        if (Exited()) pid_ = 0;
        return answers && pid_ > 0;
    }

    // Ends it by its pid with `signal` (SIGKILL: a crash) and waits for it.
    void Stop(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::kill(pid_, SIGCONT);  // a paused one would never see the signal
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // Freezes it (SIGSTOP): connections stay open but nothing is answered, as on a network that drops
    // everything; Resume lets it carry on with its data.
    void Pause() { ::kill(pid_, SIGSTOP); }
    void Resume() { ::kill(pid_, SIGCONT); }

    bool Answers() const {
        std::string error;
        auto c = RedisConnection::Connect("127.0.0.1", port_, 0.2, password_, error);
        if (!c) return false;
        auto reply = c->Command({"PING"});
        return reply && reply->text == "PONG";
    }

    uint16_t port() const { return port_; }

  private:
    // The child ended (it could not bind its port); reaped.
    bool Exited() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = 0;
        return true;
    }

    uint16_t port_;
    std::string password_;
    pid_t pid_ = 0;
    std::string dir_;
};

}  // namespace tg::directory::test

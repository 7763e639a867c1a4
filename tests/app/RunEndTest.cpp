// How a run of the real program ends when a signal cuts it short: with the shell's status for that
// signal, never 0 like a run whose script finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SignalCase {
    const char* name;
    int signal;
    int status;
};

class RunEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RunEnd, SignalGivesItsOwnExitStatus) {
    const fs::path dir = fs::temp_directory_path() / ("tacogol-runend-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The dump tells that the run is under way (its signal handlers are in place); then a day of waiting.
    std::ofstream(dir / "script.txt") << "dump\nwait 86400\n";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string exe = std::string(TG_TEST_BINARY_DIR) + "/tacogol";
        const std::string script = (dir / "script.txt").string(), prefs = (dir / "p.db").string();
        ::execl(exe.c_str(), exe.c_str(), "--headless", "--scene", "100", "--prefs", prefs.c_str(),
                "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    ::close(out[0]);
    ASSERT_EQ(c, '\n') << "the program ended before its first dump";
    ::kill(child, GetParam().signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status)) << "killed instead of ending its run";
    EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Signals, RunEnd,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM, 143},
                                           SignalCase{"Interrupt", SIGINT, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

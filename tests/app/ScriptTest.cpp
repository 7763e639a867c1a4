// The automation script: what parses, what is refused (with its line), and how the runner waits.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "runtime/World.h"

namespace tg {
namespace {

struct BadScript {
    const char* source;
    const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, StopWithTheLineAndTheReason) {
    const ParsedScript s = ParseScript(GetParam().source);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, GetParam().error);
    EXPECT_TRUE(s.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Parse, ScriptErrors,
    ::testing::Values(BadScript{"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
                      BadScript{"# comment\n\nwait\n", "line 3: wait: missing argument 1 of 1"},
                      BadScript{"drag Handler 10\n", "line 1: drag: missing argument 2 of 2"},
                      BadScript{"click\n", "line 1: click: missing NAME"},
                      BadScript{"screenshot\n", "line 1: screenshot: missing FILE"},
                      BadScript{"slider Potencia lots\n", "line 1: slider: 'lots' is not a number"},
                      BadScript{"wait -1\n", "line 1: wait: seconds must not be negative"},
                      BadScript{"click \"Open\n", "line 1: unterminated quote"},
                      BadScript{"quit now\n", "line 1: quit: unexpected 'now'"},
                      BadScript{"wait nan\n", "line 1: wait: 'nan' is not a number"},
                      // A quote opened in the command word itself, never closed.
                      BadScript{"dump\n\"click Open\n", "line 2: unterminated quote"},
                      BadScript{"\"\n", "line 1: unterminated quote"},
                      BadScript{"wait 86400.5\n", "line 1: wait: at most 86400 seconds (one day)"},
                      BadScript{"wait 1\nwait 1e12\n", "line 2: wait: at most 86400 seconds (one day)"}));

TEST(ScriptParse, AWholeDayIsTheLongestWait) {
    const ParsedScript s = ParseScript("wait 86400\n\"quit\"\n");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands[0].numbers[0], kMaxWaitSeconds);
    EXPECT_EQ(s.commands[1].op, ScriptOp::Quit) << "a quoted command word is still a word";
}

TEST(ScriptParse, AcceptsEveryCommand) {
    const ParsedScript s = ParseScript(
        "wait 0.5  # settle\r\n"
        "click ButtonColocarBola\n"
        "press \"Girar Izq\"\n"
        "release GirarDrch\n"
        "drag Handler 640 360\n"
        "aim -1.5 0.25\n"
        "slider SliderPotencia 3.9\n"
        "joystick Joystick -1 0\n"
        "type NombreP1 José María\n"
        "dump\n"
        "screenshot /tmp/a.png\n"
        "quit");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 12u);
    EXPECT_EQ(s.commands[2].name, "Girar Izq");
    EXPECT_EQ(s.commands[5].numbers, (std::vector<double>{-1.5, 0.25}));
    EXPECT_EQ(s.commands[8].text, "José María");
    EXPECT_EQ(s.commands[11].line, 12);
}

struct CountingHost : ScriptHost {
    int clicks = 0;
    ActionResult Click(const std::string& name) override {
        ++clicks;
        return name == "Missing" ? ActionResult::Fail("no active object named Missing") : ActionResult{};
    }
};

TEST(ScriptRunner, WaitsOnTheGameClockAndStopsAtTheFirstFailure) {
    World w;
    CountingHost host;
    std::ostringstream out;
    ScriptRunner r(w, host, ParseScript("click A\nwait 1\nclick B\nclick Missing\nclick C\n").commands, out);
    int frames = 0;
    while (r.Poll() == ScriptRunner::State::Running) {
        w.Advance(0.02);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(r.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_EQ(r.error(), "script line 4: no active object named Missing");
    EXPECT_EQ(host.clicks, 3);
}

TEST(ScriptRunner, DumpPrintsOneLineOfJsonWithEveryObject) {
    World w;
    w.CreateObject("ControladorPartido");
    GameObject& hidden = w.CreateObject("Hidden");
    hidden.SetActive(false);
    ScriptHost host;
    std::ostringstream out;
    ScriptRunner r(w, host, ParseScript("dump\nquit\ndump\n").commands, out);
    EXPECT_EQ(r.Poll(), ScriptRunner::State::Finished);
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "quit ends the script";
    EXPECT_NE(text.find("\"name\":\"Hidden\""), std::string::npos);
    EXPECT_NE(text.find("\"active\":false"), std::string::npos);
}

}  // namespace
}  // namespace tg

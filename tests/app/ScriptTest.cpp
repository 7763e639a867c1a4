// The automation script: what parses, what is refused (with its line), and how the runner waits.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "render/WindowEvent.h"
#include "runtime/Behaviour.h"
#include "runtime/World.h"

namespace tg {
namespace {

// Checks the automation script from text to finished run: ParseScript turns a script into commands
// or into one error with its line, and a ScriptRunner carries the commands out against a World, a
// ScriptHost and an output stream. Time passes only through Advance, so a script that waits for
// seconds runs without real waiting. The loops poll first and advance 0.02 s only while the runner
// still says Running, so the clock or frame count left at the end is the moment the script
// stopped.
struct BadScript {
    const char* source;
    // The whole message, compared for equality, so a change of wording in the parser has to be
    // made here too.
    const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, StopWithTheLineAndTheReason) {
    const ParsedScript s = ParseScript(GetParam().source);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, GetParam().error);
    // A refused script hands back no commands at all, not even the good ones before the bad line:
    // "wait 1\njump 3\n" has a valid first line, yet the list is empty and nothing of it can be
    // run.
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
                      BadScript{"wait 1\nwait 1e12\n", "line 2: wait: at most 86400 seconds (one day)"},
                      BadScript{"expect\n", "line 1: expect: missing argument 1 of 1"},
                      BadScript{"expect 5\n", "line 1: expect: missing TEXT"},
                      BadScript{"expect 5   \n", "line 1: expect: missing TEXT"},
                      BadScript{"expect soon Preparar\n", "line 1: expect: 'soon' is not a number"},
                      BadScript{"expect -2 Preparar\n", "line 1: expect: seconds must not be negative"},
                      BadScript{"expect inf Preparar\n", "line 1: expect: 'inf' is not a number"},
                      BadScript{"expect 1e9 Preparar\n", "line 1: expect: at most 86400 seconds (one day)"},
                      BadScript{"wait 1\nkey Banana\n", "line 2: key: unknown key 'Banana'"},
                      BadScript{"keydown\n", "line 1: keydown: missing NAME"},
                      BadScript{"keyup Left Right\n", "line 1: keyup: unexpected 'Right'"},
                      BadScript{"key Spacebar\n", "line 1: key: unknown key 'Spacebar'"}));

// The key commands take SDL's key names, in any case, and hand them on as written.
TEST(ScriptParse, KeyCommandsTakeSdlKeyNames) {
    // `op` is what the parser must give; `key` is what the name kept in the command must turn
    // into.
    struct Case {
        const char* line;
        ScriptOp op;
        Key key;
    };
    for (const Case& c :
         {Case{"key space", ScriptOp::Key, Key::Space}, Case{"key Left", ScriptOp::Key, Key::Left},
          Case{"keydown Right", ScriptOp::KeyDown, Key::Right},
          Case{"keyup right", ScriptOp::KeyUp, Key::Right}, Case{"key Tab", ScriptOp::Key, Key::Tab},
          Case{"key Escape", ScriptOp::Key, Key::Escape}, Case{"key Return", ScriptOp::Key, Key::Enter},
          Case{"key \"Keypad Enter\"", ScriptOp::Key, Key::Enter}, Case{"key Up", ScriptOp::Key, Key::Up},
          Case{"key DOWN", ScriptOp::Key, Key::Down},
          Case{"key \"Left Shift\"", ScriptOp::Key, Key::LeftShift}}) {
        const ParsedScript s = ParseScript(c.line);
        // Fatal, because a failed parse leaves `commands` empty and the reads of commands[0] below
        // would be out of range.
        ASSERT_TRUE(s.ok()) << c.line << ": " << s.error;
        EXPECT_EQ(s.commands[0].op, c.op) << c.line;
        // The command holds the name as text, so it is turned into a key here. Two names may share
        // a key: Return and Keypad Enter both give Key::Enter.
        EXPECT_EQ(KeyFromName(s.commands[0].name), c.key) << c.line;
    }
}

// The limit itself is allowed: 86400 parses, while 86400.5 in the list of errors above is refused.
TEST(ScriptParse, AWholeDayIsTheLongestWait) {
    const ParsedScript s = ParseScript("wait 86400\n\"quit\"\n");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands[0].numbers[0], kMaxWaitSeconds);
    EXPECT_EQ(s.commands[1].op, ScriptOp::Quit) << "a quoted command word is still a word";
}

TEST(ScriptParse, AcceptsEveryCommand) {
    // One command stands on each line, so commands[i] comes from line i + 1. The first line ends
    // in a comment and "\r\n", and the last has no line end at all; both must parse. A name with a
    // space needs quotes, but the text of type and expect runs to the end of the line without
    // them.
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
        "expect 2.5 Entro a la sala: Sala 1\n"
        "quit");
    ASSERT_TRUE(s.ok()) << s.error;
    // Fatal, since the checks below index up to commands[12].
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[2].name, "Girar Izq");
    // Exact comparison works because -1.5 and 0.25 have exact binary forms.
    EXPECT_EQ(s.commands[5].numbers, (std::vector<double>{-1.5, 0.25}));
    EXPECT_EQ(s.commands[8].text, "José María");
    EXPECT_EQ(s.commands[11].op, ScriptOp::Expect);
    EXPECT_EQ(s.commands[11].numbers, (std::vector<double>{2.5}));
    // Only the first word after expect is read as a number; the rest, with its colon and the digit
    // 1, stays text.
    EXPECT_EQ(s.commands[11].text, "Entro a la sala: Sala 1");
    EXPECT_EQ(s.commands[12].line, 13);
}

// Overrides Click alone, so any other action gets the answer of the ScriptHost base. A default
// ActionResult counts as success.
struct CountingHost : ScriptHost {
    int clicks = 0;
    ActionResult Click(const std::string& name) override {
        // Counted before the name is looked at, so a click that fails is counted as well.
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
    // The first poll runs "click A" and stops in the wait. The poll after the wait runs "click B"
    // and the failing click together, with no frame between them.
    while (r.Poll() == ScriptRunner::State::Running) {
        w.Advance(0.02);
        ++frames;
    }
    // One second in steps of 0.02 s is 50 frames; the clicks take none.
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(r.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_EQ(r.error(), "script line 4: no active object named Missing");
    // A, B and Missing. A count of 4 would mean that the script went on to C after the failure.
    EXPECT_EQ(host.clicks, 3);
}

// Writes a console line when its delayed call comes.
class Speaker : public Behaviour {
  public:
    // Invoke finds a method by the name registered here, so these strings must match those the
    // test passes to it.
    Speaker() {
        Method("Hola", [this] { world().console().Log("Conectado al lobby"); });
        // Goes through Engine rather than Log, to show that expect reads both kinds of console
        // line.
        Method("Motor", [this] { world().console().Engine("connected to 127.0.0.1:47820"); });
    }
};

struct ExpectCase {
    const char* script;
    ScriptRunner::State end;
    double endTime;     // game seconds when the run ended
    const char* error;  // when it failed
};

class ScriptExpect : public ::testing::TestWithParam<ExpectCase> {};

// The speaker says "Conectado al lobby" at 1 s and the engine line at 1.5 s.
TEST_P(ScriptExpect, WaitsOnTheGameClockForTheLine) {
    World w;
    // With echo off the lines must still reach the runner, as the expects depend on them.
    w.console().SetEcho(false);
    ScriptHost host;
    std::ostringstream out;
    ScriptRunner r(w, host, ParseScript(GetParam().script).commands, out);
    auto& speaker = w.CreateObject("speaker").AddComponent<Speaker>();
    // The world has not advanced yet, so both delays count from time 0.
    speaker.Invoke("Hola", 1.0);
    speaker.Invoke("Motor", 1.5);
    while (r.Poll() == ScriptRunner::State::Running && w.time() < 100.0) w.Advance(0.02);
    // The loop gives up at 100 s of game time, so a runner that never ends shows up here as still
    // Running instead of hanging the test.
    EXPECT_EQ(r.state(), GetParam().end);
    // The clock is a sum of 0.02 s steps, hence a tolerance; it is far smaller than a step, so
    // ending one frame early or late still fails.
    EXPECT_NEAR(w.time(), GetParam().endTime, 1e-6);
    EXPECT_EQ(r.error(), GetParam().error);
    EXPECT_EQ(r.exitCode(), GetParam().end == ScriptRunner::State::Failed ? 1 : 0);
}

// An expect's time starts when the one before it is met. In the fourth case the first is met at 1
// s, so the second may wait until 3 s; the engine line at 1.5 s says "connected", not "Conectado",
// and the run fails at 3 s. In the last case the second has until 2 s and is met at 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Runner, ScriptExpect,
    ::testing::Values(
        // Met as soon as the line is written; part of a line is enough.
        ExpectCase{"expect 5 al lobby\n", ScriptRunner::State::Finished, 1.0, ""},
        // Engine lines count too.
        ExpectCase{"expect 5 connected to\n", ScriptRunner::State::Finished, 1.5, ""},
        // A line written before the expect (during the wait) is not missed.
        ExpectCase{"wait 3\nexpect 0 Conectado\n", ScriptRunner::State::Finished, 3.0, ""},
        // One line meets one expect: the second waits for a line of its own.
        ExpectCase{"expect 5 Conectado\nexpect 2 Conectado\n", ScriptRunner::State::Failed, 3.0,
                   "script line 2: expect: no console line containing 'Conectado' within 2 s"},
        // Too short a wait fails with status 1 once the time is up, on the game clock.
        ExpectCase{"expect 0.5 Conectado\nwait 10\n", ScriptRunner::State::Failed, 0.5,
                   "script line 1: expect: no console line containing 'Conectado' within 0.5 s"},
        // Lines after the one that met an expect still count for the next one.
        ExpectCase{"expect 5 Conectado\nexpect 1 127.0.0.1\n", ScriptRunner::State::Finished, 1.5, ""}));

TEST(ScriptRunner, DumpPrintsOneLineOfJsonWithEveryObject) {
    World w;
    w.CreateObject("ControladorPartido");
    GameObject& hidden = w.CreateObject("Hidden");
    // An inactive object must still be in the dump, with its flag shown as false.
    hidden.SetActive(false);
    ScriptHost host;
    std::ostringstream out;
    ScriptRunner r(w, host, ParseScript("dump\nquit\ndump\n").commands, out);
    // One poll is enough, because none of these commands waits.
    EXPECT_EQ(r.Poll(), ScriptRunner::State::Finished);
    const std::string text = out.str();
    // A single line end shows two things: the dump after quit did not run, and the JSON has no
    // line breaks inside it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "quit ends the script";
    EXPECT_NE(text.find("\"name\":\"Hidden\""), std::string::npos);
    EXPECT_NE(text.find("\"active\":false"), std::string::npos);
}

}  // namespace
}  // namespace tg

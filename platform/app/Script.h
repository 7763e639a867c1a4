// Automation scripts: one command per line, '#' starts a comment. A script is parsed completely before
// it runs, so an unknown command or a missing argument stops the run before anything happens, naming
// the line.
//
//   wait S                       advance the game by S seconds (0 to kMaxWaitSeconds)
//   click NAME | press NAME | release NAME
//   drag NAME X Y                drag on widget NAME to screen point X, Y (reference pixels)
//   aim X Z                      drag on the table's drag area to where table point (X, 0, Z) shows
//   slider NAME V | joystick NAME X Y | type NAME TEXT...
//   expect S TEXT...             wait on the game clock, up to S seconds (0 to kMaxWaitSeconds), until a
//                                console line containing TEXT has been written since the script started
//                                or the last `expect` was met; the run fails (status 1) when none comes
//   key NAME | keydown NAME | keyup NAME
//                                press and release a key, press it and keep it held, let it go; NAME is an
//                                SDL key name (space, Left, Tab, Escape, Return) and is checked here
//   dump                         print the state as one line of JSON on standard output
//   screenshot FILE              write a PNG of the window
//   quit                         end the run
// NAME may be written in double quotes when it contains spaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The longest a command may make the game wait: one day of game time. A script that asks for more is
// refused when it is parsed, so a typo cannot keep a run going until it is killed.
inline constexpr double kMaxWaitSeconds = 86400.0;

enum class ScriptOp {
    Wait,
    Click,
    Press,
    Release,
    Drag,
    Aim,
    Slider,
    Joystick,
    Type,
    Expect,
    Key,
    KeyDown,
    KeyUp,
    Dump,
    Screenshot,
    Quit
};

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Quit;
    std::string name;  // widget name or screenshot file
    std::vector<double> numbers;
    std::string text;  // `type`: the rest of the line after NAME; `expect`: the rest after SECONDS
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when the whole script parsed; else "line N: why"
    bool ok() const { return error.empty(); }
};

ParsedScript ParseScript(std::string_view source);

}  // namespace tg

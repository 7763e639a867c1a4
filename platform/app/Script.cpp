/*
 * Turns script text into a list of commands, or into a single error for the first bad line. Each
 * line is cut off the source, its first word is looked up in a table, and the entry found there
 * says what to read next: a name, then numbers, then free text. The token helpers take the
 * remaining text by reference and consume what they read, so those reads must keep that order.
 * Checks that need the finished values, such as key names and time limits, follow the read they
 * depend on.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include "render/WindowEvent.h"

namespace tg {

namespace {

struct Grammar {
    ScriptOp op;
    bool named;   // takes a NAME (or FILE) first
    int numbers;  // then this many numbers
    bool text;    // then the rest of the line
};

// ScriptRunner::Execute reads numbers by position and relies on the counts given here, so a
// changed count needs a matching change there.
const std::map<std::string, Grammar, std::less<>> kGrammar = {
    {"wait", {ScriptOp::Wait, false, 1, false}},    {"click", {ScriptOp::Click, true, 0, false}},
    {"press", {ScriptOp::Press, true, 0, false}},   {"release", {ScriptOp::Release, true, 0, false}},
    {"drag", {ScriptOp::Drag, true, 2, false}},     {"aim", {ScriptOp::Aim, false, 2, false}},
    {"slider", {ScriptOp::Slider, true, 1, false}}, {"joystick", {ScriptOp::Joystick, true, 2, false}},
    {"type", {ScriptOp::Type, true, 0, true}},      {"expect", {ScriptOp::Expect, false, 1, true}},
    {"dump", {ScriptOp::Dump, false, 0, false}},    {"screenshot", {ScriptOp::Screenshot, true, 0, false}},
    {"key", {ScriptOp::Key, true, 0, false}},       {"keydown", {ScriptOp::KeyDown, true, 0, false}},
    {"keyup", {ScriptOp::KeyUp, true, 0, false}},   {"quit", {ScriptOp::Quit, false, 0, false}},
};

void SkipSpaces(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// The next word, or a double-quoted string; nullopt on an unterminated quote.
std::optional<std::string> NextToken(std::string_view& s) {
    SkipSpaces(s);
    // An empty token means the line has ended. A written "" gives the same result, so an empty
    // quoted name is reported as missing.
    if (s.empty()) return std::string();
    if (s.front() == '"') {
        const size_t end = s.find('"', 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string tok(s.substr(1, end - 1));
        // No space is needed after the closing quote: "A"5 gives the token A and then 5.
        s.remove_prefix(end + 1);
        return tok;
    }
    // Only a leading quote is special; inside a word it is an ordinary character.
    size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string tok(s.substr(0, end));
    s.remove_prefix(end);
    return tok;
}

std::optional<double> ParseNumber(const std::string& tok) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    // from_chars stops at the first character it cannot use, so "2x" would pass as 2 without the
    // end check. It also accepts "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || ptr != tok.data() + tok.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

ParsedScript ParseScript(std::string_view source) {
    ParsedScript out;
    int lineNo = 0;
    while (!source.empty() || lineNo == 0) {
        ++lineNo;
        const size_t nl = source.find('\n');
        std::string_view line = source.substr(0, nl);
        // A last line without a newline leaves the source empty, which ends the loop after that
        // line.
        source = nl == std::string_view::npos ? std::string_view() : source.substr(nl + 1);
        // Scripts with CRLF line ends would otherwise carry the '\r' into the last argument.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        SkipSpaces(line);
        if (line.empty() || line.front() == '#') {
            if (source.empty()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            out.commands.clear();
            return out;
        };
        std::string_view rest = line;
        const std::optional<std::string> first = NextToken(rest);
        if (!first) return fail("unterminated quote");
        const std::string& word = *first;
        auto g = kGrammar.find(word);
        if (g == kGrammar.end()) return fail("unknown command '" + word + "'");
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.op = g->second.op;
        if (g->second.named) {
            auto name = NextToken(rest);
            if (!name) return fail("unterminated quote");
            if (name->empty())
                return fail(word + ": missing " + (cmd.op == ScriptOp::Screenshot ? "FILE" : "NAME"));
            cmd.name = *name;
            const bool isKey =
                cmd.op == ScriptOp::Key || cmd.op == ScriptOp::KeyDown || cmd.op == ScriptOp::KeyUp;
            if (isKey && !KeyFromName(cmd.name)) return fail(word + ": unknown key '" + cmd.name + "'");
        }
        for (int i = 0; i < g->second.numbers; ++i) {
            auto tok = NextToken(rest);
            if (!tok) return fail("unterminated quote");
            if (tok->empty())
                return fail(word + ": missing argument " + std::to_string(i + 1) + " of " +
                            std::to_string(g->second.numbers));
            auto v = ParseNumber(*tok);
            if (!v) return fail(word + ": '" + *tok + "' is not a number");
            cmd.numbers.push_back(*v);
        }
        // Both commands take exactly one number in the table, so index 0 exists here. Zero is
        // allowed, and so is the limit itself: 86400 passes, 86401 does not.
        if (cmd.op == ScriptOp::Wait || cmd.op == ScriptOp::Expect) {
            if (cmd.numbers[0] < 0) return fail(word + ": seconds must not be negative");
            if (cmd.numbers[0] > kMaxWaitSeconds)
                return fail(word + ": at most " + std::to_string(int(kMaxWaitSeconds)) +
                            " seconds (one day)");
        }
        // A '#' in free text belongs to the text and starts no comment. Empty text is accepted for
        // `type` but not for `expect`, since every console line contains the empty string.
        if (g->second.text) {
            SkipSpaces(rest);
            cmd.text = std::string(rest);
            if (cmd.op == ScriptOp::Expect && cmd.text.empty()) return fail("expect: missing TEXT");
        } else {
            // After the last argument only a comment may follow: "click Play # go" parses, while
            // "click Play now" fails on "now".
            SkipSpaces(rest);
            if (!rest.empty() && rest.front() != '#')
                return fail(word + ": unexpected '" + std::string(rest) + "'");
        }
        out.commands.push_back(std::move(cmd));
        if (source.empty()) break;
    }
    return out;
}

}  // namespace tg

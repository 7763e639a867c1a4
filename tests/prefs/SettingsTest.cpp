// The settings file: compiled defaults, overrides, and every kind of bad input keeping the default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "LogCapture.h"
#include "Settings.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

using Expected = std::variant<bool, int, double, std::string>;

// One setting and the value it should have. Text values are spelled std::string(...) because a
// bare literal could turn into a bool under older variant rules.
struct KeyValue {
    const char* key;
    // The type held here chooses the getter, so a double setting needs 2.0 rather than 2, which
    // would be read back through GetInt.
    Expected value;
};

// The compiled-in defaults, as other modules rely on them.
const KeyValue kDefaults[] = {
    {"server.host", std::string("127.0.0.1")},
    {"server.port", 47820},
    {"ads.testMode", true},
    {"ads.failLoads", false},
    {"ads.loadDelay", 0.5},
    {"ads.interstitialId", std::string("tacogol-interstitial-production")},
    {"ads.bannerId", std::string("tacogol-banner-production")},
    {"ads.bannerKeyword", std::string("football")},
    {"links.privacy", std::string("https://tacogol.example/privacy")},
    {"links.web", std::string("https://tacogol.example/")},
    {"links.facebook", std::string("https://tacogol.example/facebook")},
    {"links.instagram", std::string("https://tacogol.example/instagram")},
    {"links.twitter", std::string("https://tacogol.example/twitter")},
    {"links.youtube", std::string("https://tacogol.example/youtube")},
    {"links.tiktok", std::string("https://tacogol.example/tiktok")},
    {"links.steam", std::string("https://tacogol.example/steam")},
    {"links.appStore", std::string("https://tacogol.example/store")},
};

// Reads `key` with the getter of `want`'s type and compares.
void ExpectValue(const Settings& s, const char* key, const Expected& want) {
    SCOPED_TRACE(key);
    // get_if gives null unless the variant holds exactly that type, so one branch runs and the
    // value is never converted on the way.
    if (auto* b = std::get_if<bool>(&want)) {
        EXPECT_EQ(s.GetBool(key), *b);
    } else if (auto* i = std::get_if<int>(&want)) {
        EXPECT_EQ(s.GetInt(key), *i);
    } else if (auto* d = std::get_if<double>(&want)) {
        EXPECT_EQ(s.GetDouble(key), *d);
    } else {
        // Last branch: only the string type is left. A type added to Expected needs its own branch
        // above, or std::get throws here.
        EXPECT_EQ(s.GetString(key), std::get<std::string>(want));
    }
}

// Gives each test its own empty folder and log, so no settings file or logged line carries over
// from one test to another.
class SettingsTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir.path() / "settings.json"; }
    // Goes through a real file, replacing the previous one, so a test can call it in a loop. The
    // log is not emptied here: loops that count lines clear it themselves.
    Settings Load(const std::string& json) {
        TempDir::WriteBytes(File(), json);
        return Settings::FromFile(File(), log.Fn());
    }
    void ExpectAllDefaults(const Settings& s) {
        for (const KeyValue& kv : kDefaults) ExpectValue(s, kv.key, kv.value);
    }

    TempDir dir;
    // Settings report misuse here after loading too, as MisuseReadsZeroAndIsReportedOncePerKey
    // relies on. A Settings local to a test body is gone before this member is.
    LogCapture log;
};

TEST_F(SettingsTest, DefaultsAreCompiledIn) {
    ExpectAllDefaults(Settings());
    ExpectAllDefaults(Settings::Defaults());
    for (const KeyValue& kv : kDefaults) {
        // rfind with position 0 can match only at the start, so this means "begins with links.".
        // The default links must pass the same check that links from a file get.
        if (std::string_view(kv.key).rfind("links.", 0) == 0) {
            EXPECT_TRUE(Settings::IsWebLink(std::get<std::string>(kv.value))) << kv.key;
        }
    }
}

TEST_F(SettingsTest, MissingFileIsSilent) {
    ExpectAllDefaults(Settings::FromFile(dir.path() / "absent.json", log.Fn()));
    // A missing parent folder counts as a missing file too, not as a read error.
    ExpectAllDefaults(Settings::FromFile(dir.path() / "no" / "such" / "folder.json", log.Fn()));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsTest, FileOverridesNestedAndDottedKeys) {
    // Mixes both spellings of a key: "server" is an object holding host, while "server.port"
    // stands beside it as one dotted name. Neither hides the other.
    Settings s = Load(R"({
        // comments are allowed
        "server": {"host": "rooms.tacogol.example"},
        "server.port": 50000,
        "ads": {"testMode": false, "loadDelay": 2, "bannerKeyword": ""},
        "links": {"web": "http://tacogol.example/home"}
    })");
    EXPECT_TRUE(log.lines.empty()) << log.All();
    ExpectValue(s, "server.host", std::string("rooms.tacogol.example"));
    ExpectValue(s, "server.port", 50000);
    ExpectValue(s, "ads.testMode", false);
    // The file says 2, a whole number; a double setting takes it as 2.0.
    ExpectValue(s, "ads.loadDelay", 2.0);
    // Empty text is a real override for this key, unlike for server.host, where it is refused.
    ExpectValue(s, "ads.bannerKeyword", std::string(""));
    ExpectValue(s, "links.web", std::string("http://tacogol.example/home"));
    // Untouched keys keep their defaults.
    ExpectValue(s, "ads.failLoads", false);
    ExpectValue(s, "links.privacy", std::string("https://tacogol.example/privacy"));
}

// The --server option wins over the file, and a port out of range changes nothing.
TEST_F(SettingsTest, ServerOverrideReplacesHostAndPort) {
    Settings s = Load(R"({"server": {"host": "rooms.tacogol.example", "port": 50000}})");
    EXPECT_TRUE(s.SetServer("10.0.0.7", 47900));
    ExpectValue(s, "server.host", std::string("10.0.0.7"));
    ExpectValue(s, "server.port", 47900);
    // The values just outside the range 1 to 65535, and a negative one. The host is acceptable, so
    // only the port can be the reason for refusal.
    for (int bad : {0, -1, 65536}) EXPECT_FALSE(s.SetServer("elsewhere", bad)) << bad;
    EXPECT_FALSE(s.SetServer("", 47000));
    ExpectValue(s, "server.host", std::string("10.0.0.7"));
    ExpectValue(s, "server.port", 47900);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// "server.host" in the file gets the checks of the --server option's host: a refused one is logged by
// its key and the default stays, and the option refuses the same hosts.
TEST_F(SettingsTest, ServerHostGetsTheChecksOfTheServerOption) {
    // One character over the longest accepted host, the 253 letters in the good list below.
    const std::string tooLong(254, 'a');
    for (const std::string& bad :
         {std::string("a b"), std::string("::1"), std::string("[::1]"), std::string("rooms;rm -rf ~"),
          std::string(""), std::string("host\n"), std::string("salas.example:80"), tooLong}) {
        SCOPED_TRACE(bad);
        log.lines.clear();
        // dump() escapes the line break in "host\n", so the file stays valid JSON and the refusal
        // comes from the host check, not the parser.
        Settings s = Load(nlohmann::json{{"server", {{"host", bad}, {"port", 50000}}}}.dump());
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_TRUE(log.Mentions("\"server.host\" should be a host name or an IPv4 address")) << log.All();
        ExpectValue(s, "server.host", std::string("127.0.0.1"));
        // The refused host does not take its neighbour with it: the port from the same object
        // still applies.
        ExpectValue(s, "server.port", 50000);
        EXPECT_FALSE(s.SetServer(bad, 47000));
        ExpectValue(s, "server.host", std::string("127.0.0.1"));
    }
    for (const std::string& good : {std::string("rooms.tacogol.example"), std::string("10.0.0.7"),
                                    std::string("my_host-2"), std::string(253, 'a')}) {
        log.lines.clear();
        Settings s = Load(nlohmann::json{{"server.host", good}}.dump());
        EXPECT_TRUE(log.lines.empty()) << good << ": " << log.All();
        ExpectValue(s, "server.host", good);
    }
}

TEST_F(SettingsTest, UnreadableJsonGivesOneLineAndAllDefaults) {
    // Two kinds of bad file with the same result: text that does not parse, and valid JSON whose
    // top level is not an object, such as 42 or null.
    const char* files[] = {
        "{",
        R"({"server.host": "SecretHost)",  // unterminated: the text must not reach the log
        R"({"server.port": })",
        "server.port = 1",
        "",
        "[1, 2]",
        "42",
        R"("SecretHost")",
        "null",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        log.lines.clear();
        Settings s = Load(text);
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        // The JSON library's error messages can quote the text last read, so passing one on to the
        // log would show the value.
        EXPECT_FALSE(log.Mentions("SecretHost"));
        ExpectAllDefaults(s);
    }
}

TEST_F(SettingsTest, WrongValueReportsKeyOnlyAndKeepsThatDefault) {
    struct Case {
        const char* key;
        // Pasted into the file as it stands, so a text value carries its own quotes: "47821" in
        // quotes is a string, 47821.5 a number.
        const char* json;  // the bad value
    };
    const Case cases[] = {
        {"server.port", R"("47821")"},
        {"server.port", "47821.5"},
        {"server.port", "70000"},
        {"server.port", "0"},
        {"server.port", "-5"},
        {"server.port", "18446744073709551615"},
        {"ads.testMode", "1"},
        {"ads.testMode", R"("true")"},
        {"ads.loadDelay", R"("fast")"},
        {"ads.loadDelay", "-0.25"},
        {"ads.loadDelay", "1e9"},
        {"server.host", "12345"},
        {"server.host", R"({"a": 1})"},
        {"ads.bannerId", "null"},
        {"links.web", "123"},
        {"server", "7"},
        // Beyond a double: the parser would give up on the whole file.
        {"ads.loadDelay", "1e400"},
        {"server.port", "-1e400"},
        {"server.host", "1E+99999"},
        {"ads.testMode", "123456789012345678901234567890e380"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.json);
        log.lines.clear();
        // A good key beside the bad one still applies.
        Settings s = Load(std::string(R"({"ads.failLoads": true, ")") + c.key + "\": " + c.json + "}");
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        // With its quotes, "server" cannot be satisfied by a line about "server.host".
        EXPECT_TRUE(log.Mentions(std::string("\"") + c.key + "\"")) << log.All();
        // Past the key (the path before it may hold anything), the line must not quote the value.
        const std::string& line = log.lines[0];
        // Even one matching character fails: for server.port = 0, no 0 may appear anywhere after
        // the key, not even in a stated range.
        EXPECT_EQ(line.find(c.json, line.find(c.key)), std::string::npos) << line;
        // The default is false, so true proves the file was applied. For the 1e400 cases it shows
        // that the rest of the file was not dropped.
        ExpectValue(s, "ads.failLoads", true);
        for (const KeyValue& kv : kDefaults) {
            // Matching by prefix lets the case "server" = 7 check both server.host and
            // server.port; a full key matches only itself.
            if (std::string_view(kv.key).rfind(c.key, 0) == 0) ExpectValue(s, kv.key, kv.value);
        }
    }
}

// Huge numbers in strings and comments are text, not numbers.
TEST_F(SettingsTest, HugeNumbersInStringsAndCommentsStayText) {
    // The escaped quote does not end the string, so 3e400 is still text. 1e-400 is a real number
    // too small for a double: it becomes 0, an allowed delay, while -0.25 is refused.
    Settings s = Load(R"({
        // 1e400 in a comment
        /* and 2e400 in a block */
        "ads.bannerKeyword": "1e400 \" 3e400",
        "ads.loadDelay": 1e-400
    })");
    EXPECT_TRUE(log.lines.empty()) << log.All();
    ExpectValue(s, "ads.bannerKeyword", std::string("1e400 \" 3e400"));
    ExpectValue(s, "ads.loadDelay", 0.0);
}

TEST_F(SettingsTest, UnknownKeysGiveOneLineEach) {
    Settings s =
        Load(R"({"server.hots": "x", "audio": {"volume": 3}, "ads": {"bogus": true, "testMode": false},
                          "line\nbreak": 1})");
    // One line each for server.hots, audio, ads.bogus and the key with the line break. The unknown
    // object audio counts once, with no extra line for its volume.
    ASSERT_EQ(log.lines.size(), 4u) << log.All();
    EXPECT_TRUE(log.Mentions("\"server.hots\""));
    EXPECT_TRUE(log.Mentions("\"audio\""));
    EXPECT_TRUE(log.Mentions("\"ads.bogus\""));
    EXPECT_TRUE(log.Mentions("\"line?break\""));  // a key from the file cannot split a log line
    ExpectValue(s, "ads.testMode", false);
}

// Links go to the OS link opener: only plain http(s) addresses may pass.
TEST_F(SettingsTest, OnlyWebLinksAreAccepted) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://tacogol.example/",
        "https://",
        "https:///privacy",
        "tacogol.example/privacy",
        "calc.exe",
        "$(reboot)",
        "https://tacogol.example/a b",
        "https://tacogol.example/`id`",
        "https://tacogol.example/;reboot",
        "https://tacogol.example/$(id)",
        "https://tacogol.example/\"",
        "https://tacogol.example/\n",
        "https://tacogol.example/\xc3\xa9",
        " https://tacogol.example/",
        "-https://tacogol.example/",
        "xhttps://tacogol.example/",
        "",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Settings::IsWebLink(url));
        log.lines.clear();
        std::string json = "{\"links.privacy\": \"";
        // Escapes by hand what would break the JSON string. A raw quote or line break would make
        // the whole file unreadable, and the logged line would then be about the file instead of
        // links.privacy.
        for (char ch : std::string_view(url)) {
            if (ch == '"' || ch == '\\') json += '\\';
            if (ch == '\n') {
                json += "\\n";
                continue;
            }
            json += ch;
        }
        json += "\"}";
        Settings s = Load(json);
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_TRUE(log.Mentions("\"links.privacy\""));
        ExpectValue(s, "links.privacy", std::string("https://tacogol.example/privacy"));
    }
    // The scheme may be in capitals, and a port, a query, a fragment or no path at all are fine.
    const char* accepted[] = {
        "https://tacogol.example/privacy",
        "HTTPS://TacoGol.example/Privacy?lang=pt-BR#top",
        "http://127.0.0.1:8080/p",
        "https://tacogol.example",
    };
    for (const char* url : accepted) EXPECT_TRUE(Settings::IsWebLink(url)) << url;
}

TEST_F(SettingsTest, FolderInsteadOfFileGivesOneLine) {
    // Something exists at the path but cannot be read as a file, so unlike a missing file it is
    // reported.
    fs::create_directory(File());
    ExpectAllDefaults(Settings::FromFile(File(), log.Fn()));
    EXPECT_EQ(log.lines.size(), 1u) << log.All();
}

// Asking for a key that does not exist, or with the wrong type, is a caller bug: a zero value and one
// line per key for the whole run.
TEST_F(SettingsTest, MisuseReadsZeroAndIsReportedOncePerKey) {
    Settings s = Settings::FromFile(dir.path() / "absent.json", log.Fn());
    // Reported keys are remembered across Settings objects, so a fixed name would log nothing on a
    // second repeat. The counter gives no.such.key0, then no.such.key1.
    static int run = 0;  // a key never asked for before, also under --gtest_repeat
    const std::string unknown = "no.such.key" + std::to_string(run++);
    EXPECT_FALSE(s.GetBool(unknown));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions(unknown));
    // These three keys exist but hold text, a whole number and a bool, so each getter asks for the
    // wrong type.
    EXPECT_EQ(s.GetInt("server.host"), 0);
    EXPECT_EQ(s.GetString("server.port"), "");
    EXPECT_EQ(s.GetDouble("ads.testMode"), 0.0);
    const size_t afterFirst = log.lines.size();
    // An upper bound, not an exact count: the first run logs 1 + 3 = 4 lines, but on a repeat the
    // three fixed keys were already reported and only the new unknown key adds one.
    EXPECT_LE(afterFirst, 4u);
    EXPECT_FALSE(s.GetBool(unknown));
    EXPECT_EQ(s.GetInt("server.host"), 0);
    EXPECT_EQ(log.lines.size(), afterFirst);
}

}  // namespace
}  // namespace tg

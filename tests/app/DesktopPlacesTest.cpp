// Where an installed game looks for its data and keeps its window: the data folder's search order,
// the freedesktop search path, and the kept window state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "../prefs/TempDir.h"
#include "../support/ScopedEnv.h"
#include "app/DataFolder.h"
#include "app/WindowState.h"
#include "prefs/XdgDirs.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// Checks three places an installed game depends on: the list of folders searched for its data, the
// XDG variables behind that list, and the small JSON file that keeps the window's size. The search
// order is compared as plain paths, while choosing a data folder and saving a window state work on
// real files under dir_. Environment variables are set through ScopedEnv objects held for the
// length of a test or block. Google Test builds a new fixture for each test, so no test relies on
// files left by another.
class DesktopPlaces : public ::testing::Test {
  protected:
    test::TempDir tmp_;
    // Initialised from tmp_, so it has to stay declared after it: members are built in declaration
    // order.
    const fs::path dir_ = tmp_.path();
};

TEST_F(DesktopPlaces, DataIsLookedForBesideTheProgramThenOnTheSearchPath) {
    const ScopedEnv home("XDG_DATA_HOME", "/home/ana/.local/share");
    // Only the two absolute entries appear in the wanted list; the relative one and the empty one
    // between the two colons are dropped.
    const ScopedEnv dirs("XDG_DATA_DIRS", "/opt/games/share:relative/ignored::/usr/share");
    // For a program in /opt/tg/bin, the share folder next to bin comes first, then one inside bin,
    // then XDG_DATA_HOME, then XDG_DATA_DIRS in its own order.
    const std::vector<fs::path> want = {"/opt/tg/share/tacogol", "/opt/tg/bin/share/tacogol",
                                        "/home/ana/.local/share/tacogol", "/opt/games/share/tacogol",
                                        "/usr/share/tacogol"};
    EXPECT_EQ(DataFolder::CandidatesFor("/opt/tg/bin/tacogol"), want);
}

TEST_F(DesktopPlaces, SearchPathVariablesFollowTheBaseFolderRules) {
    struct Case {
        const char* dataDirs;  // nullptr: unset
        std::vector<fs::path> want;
    };
    // A list with no absolute entry counts as unset and gives the two defaults. The slash in "/b/"
    // must survive, because fs::path treats "/b/" and "/b" as different.
    const Case cases[] = {
        {nullptr, {"/usr/local/share", "/usr/share"}},
        {"", {"/usr/local/share", "/usr/share"}},
        {"only/relative:also", {"/usr/local/share", "/usr/share"}},
        {"/a:/b/", {"/a", "/b/"}},
    };
    for (const Case& c : cases) {
        const ScopedEnv dirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(XdgDataDirs(), c.want) << (c.dataDirs ? c.dataDirs : "(unset)");
    }
    {
        // Held in its own block so that this value ends before the same variable is set again
        // below.
        const ScopedEnv state("XDG_STATE_HOME", "/s");
        EXPECT_EQ(XdgStateHome(), fs::path("/s"));
        EXPECT_EQ(WindowState::DefaultPath(), fs::path("/s/tacogol/window.json"));
    }
    // A relative value is ignored, so the result is built from HOME instead: /home/beto plus
    // .local/state.
    const ScopedEnv state("XDG_STATE_HOME", "relative");
    const ScopedEnv homeDir("HOME", "/home/beto");
    EXPECT_EQ(XdgStateHome(), fs::path("/home/beto/.local/state"));
}

TEST_F(DesktopPlaces, TheFirstCandidateHoldingTheTextsIsTheDataFolder) {
    fs::create_directories(dir_ / "empty");
    fs::create_directories(dir_ / "second" / "lang");
    // Qualifies just as "second" does, so only the order of the list can decide between them.
    fs::create_directories(dir_ / "third" / "lang");
    std::ofstream(dir_ / "file-not-folder");
    EXPECT_EQ(DataFolder::FindIn({dir_ / "missing", dir_ / "empty", dir_ / "file-not-folder", dir_ / "second",
                                  dir_ / "third"}),
              dir_ / "second");
    // With no fitting candidate the answer is an empty path, which callers have to test for.
    EXPECT_TRUE(DataFolder::FindIn({dir_ / "missing", dir_ / "empty"}).empty());
    // The build tree holds a copy, so tests and the program find the data without the source tree.
    EXPECT_TRUE(fs::is_directory(DataFolder::Find() / "lang")) << DataFolder::Find();
}

TEST_F(DesktopPlaces, WindowStateRoundTripsAndRefusesWhatIsNotOurs) {
    // Neither state nor tacogol exists yet, so the first Save must create both folders.
    const fs::path file = dir_ / "state" / "tacogol" / "window.json";
    EXPECT_FALSE(WindowState::Load(file)) << "nothing kept yet";
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    ASSERT_TRUE((WindowState{.width = 900, .height = 600, .fullscreen = true}.Save(file)));
    const auto back = WindowState::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 900);
    EXPECT_EQ(back->height, 600);
    EXPECT_TRUE(back->fullscreen);

    struct Case {
        const char* text;
        bool loads;
        int width, height;
        bool fullscreen;
    };
    // Width and height must both be present and whole, or the text is refused. A fullscreen that
    // is missing or not a boolean merely reads as false.
    const Case cases[] = {
        {R"({"width": 1024, "height": 768, "fullscreen": false})", true, 1024, 768, false},
        {R"({"width": 10, "height": 99999})", true, 320, 4320, false},  // clamped to what a window takes
        {R"({"width": 800, "height": 600, "fullscreen": "yes"})", true, 800, 600, false},
        {R"({"width": 800.5, "height": 600})", false, 0, 0, false},
        {R"({"height": 600})", false, 0, 0, false},
        {R"([800, 600])", false, 0, 0, false},
        {"{\"width\": 8", false, 0, 0, false},
        {"", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.text;
        const auto s = WindowState::Load(file);
        ASSERT_EQ(bool(s), c.loads) << c.text;
        if (!s) continue;
        EXPECT_EQ(s->width, c.width) << c.text;
        EXPECT_EQ(s->height, c.height) << c.text;
        EXPECT_EQ(s->fullscreen, c.fullscreen) << c.text;
    }
    // Leading spaces are valid JSON and the object after them has acceptable values, so size is
    // the reason for the refusal.
    std::ofstream(file, std::ios::trunc) << std::string(10000, ' ') << R"({"width": 800, "height": 600})";
    EXPECT_FALSE(WindowState::Load(file)) << "a large file is not a window state";
    // A plain file where the parent folder should be makes the write fail whatever the user's
    // permissions are.
    std::ofstream(dir_ / "file-not-folder");
    EXPECT_FALSE((WindowState{}.Save(dir_ / "file-not-folder" / "window.json"))) << "cannot write: false";
}

TEST_F(DesktopPlaces, TwoRunsSavingAtOnceLeaveOneWholeState) {
    const fs::path file = dir_ / "window.json";
    std::vector<std::thread> savers;
    for (int t = 0; t < 2; ++t)
        savers.emplace_back([&file, t] {
            for (int i = 0; i < 200; ++i) WindowState{.width = 1000 + t, .height = 700 + t}.Save(file);
        });
    // The threads use file by reference and must be joined before their vector is destroyed, or
    // the program terminates.
    for (auto& s : savers) s.join();
    const auto s = WindowState::Load(file);
    ASSERT_TRUE(s);
    // Saver 0 writes 1000 by 700 and saver 1 writes 1001 by 701, so both differences are 0 or both
    // are 1. A mixture such as 1001 by 700 would give 1 and 0.
    EXPECT_EQ(s->width - 1000, s->height - 700) << "one saver's state, not a mixture";
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1) << "no temporary file left behind";
}

}  // namespace
}  // namespace tg

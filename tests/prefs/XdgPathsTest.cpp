// Where the store and the settings file live by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "../support/ScopedEnv.h"
#include "PreferencesStore.h"
#include "Settings.h"

namespace tg {
namespace {

TEST(XdgPathsTest, DefaultPathsFollowBaseFolderVariables) {
    struct Case {
        const char* xdg;  // value for both XDG_DATA_HOME and XDG_CONFIG_HOME; nullptr: unset
        const char* wantPrefs;
        const char* wantSettings;
    };
    const Case cases[] = {
        {"/xdg", "/xdg/tacogol/prefs.db", "/xdg/tacogol/settings.json"},
        {nullptr, "/home/ana/.local/share/tacogol/prefs.db", "/home/ana/.config/tacogol/settings.json"},
        {"", "/home/ana/.local/share/tacogol/prefs.db", "/home/ana/.config/tacogol/settings.json"},
        // Relative values are not valid base folders and are ignored.
        {"relative/dir", "/home/ana/.local/share/tacogol/prefs.db",
         "/home/ana/.config/tacogol/settings.json"},
    };
    ScopedEnv home("HOME", "/home/ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv data("XDG_DATA_HOME", c.xdg);
        ScopedEnv config("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(PreferencesStore::DefaultPath(), c.wantPrefs);
        EXPECT_EQ(Settings::DefaultPath(), c.wantSettings);
    }
}

}  // namespace
}  // namespace tg

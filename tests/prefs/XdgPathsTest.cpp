// Where the store and the settings file live by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "PreferencesStore.h"
#include "Settings.h"

namespace tg {
namespace {

// Sets (or unsets, for nullptr) an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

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

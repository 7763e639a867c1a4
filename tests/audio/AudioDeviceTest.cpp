#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"

namespace tg {
namespace {

AudioClip Beep() {
    return AudioClip::FromFloat(std::vector<float>(4800, 0.1f), 1, 48000);
}

// Sets an environment variable for one test and restores it after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioDeviceTest, SilentModeLogsOnceAndPlaysNothing) {
    std::vector<std::string> log;
    AudioDevice device = AudioDevice::Silent([&](std::string_view l) { log.emplace_back(l); });
    EXPECT_TRUE(device.IsSilent());
    for (int i = 0; i < 5; ++i) device.Play(Beep(), 1.0f);
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.VoiceCount(), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("silent"), std::string::npos);
}

// Without a usable driver the device decides to be silent at the first Play, says so once, and stays
// silent. Neither case can reach real hardware.
TEST(AudioDeviceTest, NoDeviceMeansSilentAfterOneLine) {
    const char* drivers[] = {"dummy", "tg_no_such_driver"};
    for (const char* driver : drivers) {
        SCOPED_TRACE(driver);
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        std::vector<std::string> log;
        AudioDeviceOptions options;
        options.log = [&](std::string_view l) { log.emplace_back(l); };
        AudioDevice device(options);
        EXPECT_FALSE(device.IsSilent());  // nothing decided before the first use
        EXPECT_TRUE(log.empty());
        for (int i = 0; i < 4; ++i) device.Play(Beep(), 0.5f);
        EXPECT_TRUE(device.IsSilent());
        EXPECT_EQ(device.VoiceCount(), 0u);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST(AudioDeviceTest, MovedDeviceKeepsWorking) {
    std::vector<std::string> log;
    AudioDevice a = AudioDevice::Silent([&](std::string_view l) { log.emplace_back(l); });
    AudioDevice b = std::move(a);
    b.Play(Beep(), 1.0f);
    b.SetMasterVolume(0.3f);
    b.StopAll();
    EXPECT_TRUE(b.IsSilent());
    EXPECT_EQ(b.SampleRate(), 48000);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace tg

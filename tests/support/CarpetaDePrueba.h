// A fresh folder of the running test's own under the system's temporary folder, named after a prefix,
// the process and the test, so that tests running at once never share one; removed when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace tg::test {

class CarpetaDePrueba {
  public:
    explicit CarpetaDePrueba(const std::string& prefijo)
        : path_(std::filesystem::temp_directory_path() /
                (prefijo + "-" + std::to_string(::getpid()) + "-" + NombreDeLaPrueba())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~CarpetaDePrueba() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    CarpetaDePrueba(const CarpetaDePrueba&) = delete;
    CarpetaDePrueba& operator=(const CarpetaDePrueba&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    // A parameterised test's name holds a '/', which would make the folder a subfolder of another.
    static std::string NombreDeLaPrueba() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(n.begin(), n.end(), '/', '-');
        return n;
    }

    std::filesystem::path path_;
};

}  // namespace tg::test

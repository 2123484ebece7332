#pragma once
// A fresh folder of its own for one test, removed with everything in it afterwards (also when the
// test took away its permissions). The folders of a test process lie in one folder of the run,
// which the process removes when it ends: what a death test's child made goes with it.

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support

#pragma once
// A program folder for a case whose child process ends through the runtime's fatal path: the
// child writes velmarch3.log there, and the parent reads it back. The folder is the OS emulation's
// program folder while the object lives.
#include "osemu/errors.h"
#include "osemu/runtime_services.h"
#include "test_support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace native_session_test {

class FatalLogFolder {
public:
    FatalLogFolder() {
        current_ = folder_.path();
        osemu::install_runtime_services({.get_program_folder = [] { return current_; }});
    }
    ~FatalLogFolder() {
        osemu::install_runtime_services({});
        current_.clear();
    }
    FatalLogFolder(const FatalLogFolder&) = delete;
    FatalLogFolder& operator=(const FatalLogFolder&) = delete;

    std::string log() const {
        std::ifstream in(folder_ / osemu::kFatalLogName);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    inline static std::filesystem::path current_;
    test_support::TempFolder folder_;
};

}  // namespace native_session_test

#pragma once
// A temporary folder a test shares with the processes its death tests start. Where such a process
// runs the test again from its beginning (always on Windows), it finds the folder its parent made
// in the environment instead of making one of its own, so both look at the same files.

#include "test_support/scoped_environment.h"
#include "test_support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform_tests {

class DeathTestFolder {
public:
    DeathTestFolder() {
        if (const char* parents = std::getenv(kVariable); parents != nullptr && parents[0] != '\0') {
            path_ = parents;
            return;
        }
        owned_.emplace();
        path_ = owned_->path();
        environment_.set(kVariable, path_.string());
    }

    // True in a death test's process that runs the test from its beginning.
    bool in_death_test_process() const { return !owned_.has_value(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    static constexpr char kVariable[] = "VELM_TEST_DEATH_TEST_FOLDER";
    test_support::ScopedEnvironment environment_;
    std::optional<test_support::TempFolder> owned_;
    std::filesystem::path path_;
};

}  // namespace platform_tests

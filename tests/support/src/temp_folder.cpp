#include "test_support/temp_folder.h"

#include "test_support/each_case.h"

#include <stdlib.h>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace test_support {

namespace {

#if defined(_WIN32)
int process_id() { return _getpid(); }
void set_variable(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }
#else
int process_id() { return static_cast<int>(::getpid()); }
void set_variable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
#endif

// A folder named after the pattern's stem, made in `parent`, which only one creator can make.
std::filesystem::path make_folder(const std::filesystem::path& parent, const char* stem) {
#if defined(_WIN32)
    // Windows has no mkdtemp: names are tried until one is created.
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, "%s-%08x", stem, static_cast<unsigned>(entropy()));
        std::error_code ec;
        const auto candidate = parent / name;
        if (std::filesystem::create_directory(candidate, ec)) {
            return candidate;
        }
    }
#else
    std::string pattern = (parent / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        return pattern;
    }
#endif
    throw std::runtime_error("cannot create a temporary folder for the test");
}

// Removes a folder whose test may have taken away the right to change it or what it holds.
void remove_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(folder, ec);
}

// Every test folder of a process lies in one folder of the run, removed when the process ends. A
// death test's child that runs the test again from its start ends without running destructors, so
// its folders would stay: it finds its parent's run folder through the environment and puts them
// there, for the parent to remove. A forked child inherits the parent's record and leaves it alone.
class RunFolder {
public:
    RunFolder() {
        if (const char* inherited = std::getenv(kVariable); inherited != nullptr && inherited[0] != '\0') {
            std::error_code ec;
            if (std::filesystem::is_directory(inherited, ec)) {
                path_ = inherited;
                return;
            }
        }
        path_ = make_folder(std::filesystem::temp_directory_path(), "velm-run");
        // Others may pass through to a folder they know, as they could in the temporary folder
        // itself: a test that drops its rights to a plain user still reaches its own folder.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add, ec);
        owner_ = process_id();
        set_variable(kVariable, path_.string());
    }
    ~RunFolder() {
        if (owner_ == process_id()) {
            remove_folder(path_);
        }
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static constexpr char kVariable[] = "VELM_TEST_RUN_FOLDER";
    std::filesystem::path path_;
    int owner_ = -1;
};

const std::filesystem::path& run_folder() {
    static const RunFolder folder;
    return folder.path();
}

#if !defined(_WIN32)
// A program that runs each case in a process of its own makes its run folder before the first
// fork: a case's process ends without the program's end, so a run folder the case made itself
// would stay behind, where in the parent's it goes with the parent's.
[[maybe_unused]] const bool run_folder_made_before_the_cases = (add_each_case_preparation([] { run_folder(); }), true);
#endif

}  // namespace

TempFolder::TempFolder() : path_(make_folder(run_folder(), "velm-test")) {}

TempFolder::~TempFolder() { remove_folder(path_); }

}  // namespace test_support

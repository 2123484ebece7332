#include "platform/folder_lock.h"
#include "death_test_folder.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstdlib>

namespace {

using test_support::TempFolder;

TEST(FolderLock, OneHolderAtATime) {
    TempFolder folder;
    int error = -1;
    auto first = platform::FolderLock::take(folder.path(), error);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(platform::FolderLock::take(folder.path(), error).has_value());
    EXPECT_EQ(error, EWOULDBLOCK);
    first.reset();
    EXPECT_TRUE(platform::FolderLock::take(folder.path(), error).has_value());
}

#if defined(_WIN32)
[[noreturn]] void take_in_this_process_and_exit(const std::filesystem::path& folder) {
    int error = 0;
    const bool taken = platform::FolderLock::take(folder, error).has_value();
    std::_Exit(taken ? 0 : (error == EWOULDBLOCK ? 1 : 2));
}

// A second process is refused while the first holds the lock, and gets it once the first is gone.
// The death test's process tries the folder as soon as it starts; its exit code says what it found.
TEST(FolderLock, AnotherProcessFindsItTaken) {
    const platform_tests::DeathTestFolder folder;
    if (folder.in_death_test_process()) {
        take_in_this_process_and_exit(folder.path());
    }
    int error = 0;
    auto held = platform::FolderLock::take(folder.path(), error);
    ASSERT_TRUE(held.has_value());
    EXPECT_EXIT(take_in_this_process_and_exit(folder.path()), testing::ExitedWithCode(1), "");
    held.reset();
    EXPECT_EXIT(take_in_this_process_and_exit(folder.path()), testing::ExitedWithCode(0), "");
}
#else
// A second process is refused while the first holds the lock, and gets it once the first is gone.
TEST(FolderLock, AnotherProcessFindsItTaken) {
    TempFolder folder;
    int error = 0;
    auto held = platform::FolderLock::take(folder.path(), error);
    ASSERT_TRUE(held.has_value());
    auto childTakes = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            int childError = 0;
            const bool taken = platform::FolderLock::take(folder.path(), childError).has_value();
            ::_exit(taken ? 0 : (childError == EWOULDBLOCK ? 1 : 2));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(childTakes(), 1);
    held.reset();
    EXPECT_EQ(childTakes(), 0);
}
#endif

TEST(FolderLock, AMissingFolderSaysWhy) {
    TempFolder folder;
    int error = 0;
    EXPECT_FALSE(platform::FolderLock::take(folder / "missing", error).has_value());
    EXPECT_EQ(error, ENOENT);
}

}  // namespace

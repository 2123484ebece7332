// The cases the runner's tests run it on. Which of them a run takes is the runner test's choice
// (--gtest_filter); run whole, this program fails.

#include "test_support/each_case.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// A program whose static initialisers start a thread, which the runner must refuse to fork.
[[maybe_unused]] const bool started_a_thread_at_start = [] {
    if (std::getenv("VELM_SUBJECT_THREAD_AT_START") != nullptr) {
        std::thread([] {
            for (;;) {
                pause();
            }
        }).detach();
        return true;
    }
    return false;
}();

// The parent's work before its first fork: done once, and every case sees what it did. With
// VELM_SUBJECT_THREAD_IN_PREPARATION it starts a thread, which the runner must refuse to fork.
int prepared = 0;
void prepare() {
    ++prepared;
    std::printf("the subject's preparation ran\n");
    if (std::getenv("VELM_SUBJECT_THREAD_IN_PREPARATION") != nullptr) {
        std::thread([] {
            for (;;) {
                pause();
            }
        }).detach();
    }
}
[[maybe_unused]] const bool preparation_added = (test_support::add_each_case_preparation(&prepare), true);

// Shows that a case's process ends without the program's end: the static destructors run once, at
// the end of a whole run.
struct SaysGoodbye {
    ~SaysGoodbye() { std::printf("the subject's static destructor ran\n"); }
} says_goodbye;

// What one case leaves for the next in the same process.
int visitors = 0;

TEST(Subject, Passes) { SUCCEED(); }

TEST(Subject, SeesThePreparation) { EXPECT_EQ(prepared, 1); }

TEST(Subject, Fails) { ADD_FAILURE() << "the subject's failure"; }

TEST(Subject, Crashes) {
    std::printf("before the crash\n");
    std::fflush(stdout);
    raise(SIGSEGV);
}

TEST(Subject, Hangs) {
    for (;;) {
        pause();
    }
}

TEST(Subject, Skips) { GTEST_SKIP() << "nothing to do here"; }

TEST(Subject, DISABLED_NeverRuns) { ADD_FAILURE() << "a disabled case ran"; }

// Fails until its mark exists in VELM_SUBJECT_FOLDER, which its first run leaves.
TEST(Subject, FailsOnlyTheFirstTime) {
    const char* folder = std::getenv("VELM_SUBJECT_FOLDER");
    ASSERT_NE(folder, nullptr);
    const std::filesystem::path mark = std::filesystem::path(folder) / "ran once";
    if (!std::filesystem::exists(mark)) {
        std::ofstream(mark) << "1";
        ADD_FAILURE() << "the first attempt fails";
    }
}

// A case with a temporary folder of its own, which it leaves with something in it.
TEST(Subject, FillsATemporaryFolder) {
    const test_support::TempFolder folder;
    std::ofstream(folder / "kept") << "1";
    EXPECT_TRUE(std::filesystem::exists(folder / "kept"));
}

TEST(LeftState, FirstVisitor) { EXPECT_EQ(visitors++, 0); }

TEST(LeftState, SecondVisitor) { EXPECT_EQ(visitors++, 0); }

// The "threadsafe" style runs the program again for the death test, with its own selection.
TEST(SubjectDeathTest, DiesInAProgramStartedAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(3), testing::ExitedWithCode(3), "");
}

TEST(SubjectDeathTest, DiesInAFork) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(std::abort(), "");
}

}  // namespace

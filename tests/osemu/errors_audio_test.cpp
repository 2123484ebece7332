#include "osemu/callbacks.h"
#include "osemu/errors.h"
#include "osemu/runtime_services.h"
#include "test_support/guest_ram.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::filesystem::path g_program_folder;

TEST(ErrorExitDeathTest, PrintsItsLineAndEndsWithTheStatus) {
    EXPECT_EXIT(osemu::error_exit("osemu/src/file", 42, "some_function", 3), ::testing::ExitedWithCode(3),
                "Exiting with exit status '3'. Function some_function, at file osemu/src/file:42\n");
}

TEST(ErrorExitDeathTest, PrintsASourcePathOfAnyLengthWhole) {
    const std::string file = std::string(600, 'd') + "/errors.cpp";
    EXPECT_EXIT(osemu::error_exit(file.c_str(), 7, "some_function", 2), ::testing::ExitedWithCode(2),
                "at file " + file + ":7\n");
}

TEST(ErrorExitDeathTest, FatalMessagesAreAppendedToTheLog) {
    const auto folder = std::filesystem::temp_directory_path() / ("velm-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    g_program_folder = folder;
    osemu::install_runtime_services({.get_program_folder = [] { return g_program_folder; }});
    EXPECT_EXIT(osemu::fatal_exit("Failed to find function at 0x80001234\n", 1), ::testing::ExitedWithCode(1),
                "Failed to find function");
    std::ifstream log(folder / osemu::kFatalLogName);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Failed to find function at 0x80001234"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// The notice comes after standard error and the log have the message, so a notice that blocks
// (a message box the player has to close) loses nothing; then the process ends with the status.
TEST(ErrorExitDeathTest, TheFatalNoticeShowsTheMessageBeforeTheEnd) {
    const auto folder = std::filesystem::temp_directory_path() / ("velm-notice-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    g_program_folder = folder;
    osemu::install_runtime_services({.get_program_folder = [] { return g_program_folder; }});
    EXPECT_EXIT(
        {
            osemu::install_fatal_notice([](std::string_view message) {
                std::ifstream log(g_program_folder / osemu::kFatalLogName);
                const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
                std::fprintf(stderr, "notice after a log of %s: %.*s",
                             text.find("no device") != std::string::npos ? "it" : "nothing",
                             static_cast<int>(message.size()), message.data());
            });
            osemu::fatal_exit("no device\n", 87);
        },
        ::testing::ExitedWithCode(87), "^no device\nnotice after a log of it: no device\n$");
    std::filesystem::remove_all(folder);
}

TEST(ReportError, ReachesTheErrorCallback) {
    std::string seen;
    osemu::install_error_callback([&](const std::string& text) { seen = text; });
    testing::internal::CaptureStderr();
    osemu::report_error("Failed to allocate memory!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to allocate memory!\n");
    EXPECT_EQ(seen, "Failed to allocate memory!");
}

// A notice is for damaged data the game steps around: the program's error callback, which ends the
// process, is not reached.
TEST(ReportNotice, GoesToStandardErrorAndTheLogButNotTheErrorCallback) {
    const auto folder = std::filesystem::temp_directory_path() / ("velm-notice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    g_program_folder = folder;
    osemu::install_runtime_services({.get_program_folder = [] { return g_program_folder; }});
    std::string fatal;
    osemu::install_error_callback([&](const std::string& text) { fatal = text; });
    testing::internal::CaptureStderr();
    osemu::report_notice("Object 0x804B1D9C: a part is left as it is");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Object 0x804B1D9C: a part is left as it is\n");
    EXPECT_EQ(fatal, "");
    std::ifstream log(folder / osemu::kFatalLogName);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("] Object 0x804B1D9C: a part is left as it is\n"), std::string::npos);
    osemu::install_error_callback(nullptr);
    osemu::install_runtime_services({});
    std::filesystem::remove_all(folder);
}

std::string read_log(const std::filesystem::path& folder) {
    std::ifstream log(folder / osemu::kFatalLogName, std::ios::binary);
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
}

// The log's runs, each from its opening line to the next one's.
std::vector<std::string> log_runs(const std::string& log) {
    std::vector<std::string> runs;
    for (std::size_t at = log.find(osemu::kLogRunStart); at != std::string::npos;) {
        const std::size_t next = log.find(std::string("\n") + osemu::kLogRunStart, at);
        runs.push_back(log.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return runs;
}

// Two hundred starts of the program in one folder: each start writes a notice as long as the
// program's start-up notices, every fiftieth writes far more than a run may. A start is the first
// entry of a process in a folder, so a second folder between them makes each entry in the first
// one a new start.
TEST(ProgramLog, After200StartsItIsBoundedWithTheNewestStartsWhole) {
    test_support::TempFolder folder;
    test_support::TempFolder elsewhere;
    osemu::install_runtime_services({.get_program_folder = [] { return g_program_folder; }});
    const std::string notice(800, 'n');
    testing::internal::CaptureStderr();
    for (int run = 0; run < 200; ++run) {
        g_program_folder = folder.path();
        osemu::append_fatal_log("run " + std::to_string(run) + " begins\n" + notice);
        for (int flood = 0; run % 50 == 49 && flood < 200; ++flood) {
            osemu::report_notice(std::string(1000, 'f'));
        }
        osemu::append_fatal_log("run " + std::to_string(run) + " ends");
        g_program_folder = elsewhere.path();
        osemu::append_fatal_log("elsewhere");
    }
    testing::internal::GetCapturedStderr();
    osemu::install_runtime_services({});

    const std::string log = read_log(folder.path());
    EXPECT_LE(log.size(), osemu::kEarlierRunsBytes + osemu::kRunBytes);
    ASSERT_TRUE(log.starts_with(osemu::kLogRunStart)) << log.substr(0, 200);
    const std::vector<std::string> runs = log_runs(log);
    ASSERT_GE(runs.size(), 2u);
    // The newest runs, one after another up to the last start, each whole: its start, and its end
    // or the line that says the run's log is full.
    const int first = 200 - static_cast<int>(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string run = std::to_string(first + static_cast<int>(i));
        SCOPED_TRACE("run " + run);
        EXPECT_NE(runs[i].find("] run " + run + " begins\n" + notice + "\n"), std::string::npos);
        const bool flooded = (first + i) % 50 == 49;
        EXPECT_EQ(runs[i].find("] run " + run + " ends\n") != std::string::npos, !flooded);
        EXPECT_EQ(runs[i].find("The log of this run is full") != std::string::npos, flooded);
        EXPECT_LE(runs[i].size(), osemu::kRunBytes + 200);
        EXPECT_EQ(runs[i].find("elsewhere"), std::string::npos);
    }
    EXPECT_GT(log.size(), osemu::kEarlierRunsBytes / 2) << "earlier runs are kept as far as they fit";
}

// Entries from many threads at once are each written whole, on lines of their own.
TEST(ProgramLog, EntriesFromManyThreadsAreWrittenWhole) {
    test_support::TempFolder folder;
    g_program_folder = folder.path();
    osemu::install_runtime_services({.get_program_folder = [] { return g_program_folder; }});
    constexpr int kThreads = 6;
    constexpr int kEntries = 100;  // within what a run may write
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEntries; ++i) {
                osemu::append_fatal_log("thread " + std::to_string(t) + " entry " + std::to_string(i) + " " +
                                        std::string(40 + t, static_cast<char>('a' + t)));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    osemu::install_runtime_services({});
    std::istringstream lines(read_log(folder.path()));
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(osemu::kLogRunStart)) << line;
    std::vector<int> seen(kThreads, 0);
    const std::regex entry(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \[[^\]]*\] thread (\d) entry (\d+) ([a-z]+))");
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, entry)) << line;
        const int t = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), seen[t]++) << line;
        EXPECT_EQ(match[3].str(), std::string(40 + t, static_cast<char>('a' + t))) << line;
    }
    EXPECT_EQ(seen, std::vector<int>(kThreads, kEntries));
}

struct AudioRecorder {
    std::vector<std::size_t> queued;
    std::uint32_t frequency = 0;
    std::size_t frames_remaining = 0;
};

class AudioInterfaceTest : public ::testing::Test {
protected:
    void install() {
        osemu::AudioCallbacks audio;
        audio.queue_samples = [this](const std::int16_t*, std::size_t count) { recorder_.queued.push_back(count); };
        audio.frames_remaining = [this] { return recorder_.frames_remaining; };
        audio.set_frequency = [this](std::uint32_t hz) { recorder_.frequency = hz; };
        osemu::install_callback_groups({}, {}, audio, {}, {}, {}, {}, {});
    }
    AudioRecorder recorder_;
};

TEST_F(AudioInterfaceTest, RemainingLengthLeavesOutHalfAFrame) {
    install();
    osemu::audio_init();
    EXPECT_EQ(recorder_.frequency, 48000u);
    struct Case {
        std::size_t frames;
        std::uint32_t bytes;
    };
    for (const Case& c : {Case{1600, 4800}, Case{400, 0}, Case{401, 4}, Case{0, 0}}) {
        recorder_.frames_remaining = c.frames;
        EXPECT_EQ(osemu::audio_remaining_length(), c.bytes) << c.frames;
    }
    osemu::audio_set_frequency(32000);
    recorder_.frames_remaining = 1600;
    EXPECT_EQ(osemu::audio_remaining_length(), 6400u - 1066u);
}

TEST_F(AudioInterfaceTest, WithoutCallbacksAHundredBytesAreQueued) {
    osemu::install_callback_groups({}, {}, {}, {}, {}, {}, {}, {});
    osemu::audio_init();
    EXPECT_EQ(osemu::audio_remaining_length(), 0u);  // 100 is less than half a frame
}

TEST_F(AudioInterfaceTest, QueuesWholeSamplesOnly) {
    install();
    test_support::GuestRam ram;
    osemu::audio_queue_buffer(ram.rdram(), 0x80100000, 1);
    osemu::audio_queue_buffer(ram.rdram(), 0x80100000, 7);
    EXPECT_EQ(recorder_.queued, (std::vector<std::size_t>{3}));
}

TEST(PhysicalAddress, SegmentsMapAsTheConsoleDoes) {
    EXPECT_EQ(osemu::physical_address(0x80001000), osemu::physical_address(0xA0001000));
    EXPECT_EQ(osemu::physical_address(0x80001000), 0x1000u);
    EXPECT_EQ(osemu::physical_address(0xC0001000), 0xC0001000u);
    EXPECT_EQ(osemu::physical_address(0x00001000), 0x1000u);
}

}  // namespace

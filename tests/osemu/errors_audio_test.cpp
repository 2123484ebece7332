#include "osemu/callbacks.h"
#include "osemu/errors.h"
#include "osemu/runtime_services.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

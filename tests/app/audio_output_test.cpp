// The audio output on SDL's dummy and disk drivers: conversion from guest word order, the master
// volume, the device's rate and the failures that end the process with exit code 87.
#include "app/audio_output.h"
#include "app/pc_settings.h"
#include "app/shell.h"
#include "app_test_files.h"
#include "sdl_test_session.h"
#include "test_support/scoped_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ExitedWithCode;

// How the game's buffer sits in host memory: each guest word holds left in its upper half.
std::vector<std::int16_t> guest_buffer(const std::vector<std::pair<std::int16_t, std::int16_t>>& frames) {
    std::vector<std::int16_t> buffer;
    for (const auto& [left, right] : frames) {
        buffer.push_back(right);
        buffer.push_back(left);
    }
    return buffer;
}

TEST(AudioConversion, HalvesAreSwappedAndScaledTowardZero) {
    struct Case {
        std::int32_t volume;
        std::pair<std::int16_t, std::int16_t> frame;
        std::pair<std::int16_t, std::int16_t> output;
    };
    const Case cases[] = {
        {50, {1000, -3}, {500, -1}}, {100, {-32768, 32767}, {-32768, 32767}},
        {0, {1234, -1234}, {0, 0}},  {33, {-100, 100}, {-33, 33}},
        {99, {-1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto guest = guest_buffer({c.frame});
        std::int16_t out[2];
        app::convert_guest_samples(guest.data(), 2, c.volume, out);
        EXPECT_EQ(out[0], c.output.first) << c.volume;
        EXPECT_EQ(out[1], c.output.second) << c.volume;
    }
}

class AudioOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        app::pc_settings_load(folder.path());
        app::audio_output_init_from_environment();
    }
    void TearDown() override { app::audio_close(); }
    void queue(std::uint64_t samples) {
        const std::vector<std::int16_t> silence(samples);
        app::audio_queue_samples(silence.data(), samples);
    }

    test_support::ScopedEnvironment environment;
    app_test::TempFolder folder;
    app_test::SdlSession sdl{SDL_INIT_AUDIO};
};

TEST_F(AudioOutput, RatesOutsideTheSupportedRangeEndTheProcess) {
    for (const std::uint32_t hz : {7999u, 96001u, 0u}) {
        EXPECT_EXIT(
            app::audio_set_frequency(hz), ExitedWithCode(87),
            "Velmarch-3: audio output failed: the game asked for " + std::to_string(hz) + " Hz, outside 8000..96000")
            << hz;
    }
    // The dummy device takes what is queued as it plays, so the device's rate shows that it opened,
    // and a buffer it takes that it is there (without a device the buffer ends the process).
    for (const std::uint32_t hz : {8000u, 96000u, 48000u}) {
        app::audio_set_frequency(hz);
        EXPECT_EQ(app::audio_device_rate(), hz);
        queue(2);
    }
}

// Nearly two seconds are queued, so that what the device plays before the count is read never
// empties it; a new device holds nothing.
TEST_F(AudioOutput, TheSameRateKeepsTheDeviceAndWhatItHolds) {
    app::audio_set_frequency(8000);
    queue(30000);
    app::audio_set_frequency(8000);
    EXPECT_GT(app::audio_frames_remaining(), 0u);
    app::audio_set_frequency(16000);
    EXPECT_EQ(app::audio_device_rate(), 16000u);
    EXPECT_EQ(app::audio_frames_remaining(), 0u);
}

TEST_F(AudioOutput, BadBuffersEndTheProcess) {
    EXPECT_EXIT(queue(2), ExitedWithCode(87), "audio output failed: Invalid PCM buffer/device") << "no device";
    app::audio_set_frequency(48000);
    EXPECT_EXIT(queue(3), ExitedWithCode(87), "Invalid PCM buffer/device");
    EXPECT_EXIT(queue(0x20002), ExitedWithCode(87), "");
    queue(0);
    EXPECT_EQ(app::audio_frames_remaining(), 0u);
    queue(0x20000);
    EXPECT_GT(app::audio_frames_remaining(), 0u);
}

TEST_F(AudioOutput, AGameResetDropsWhatIsQueued) {
    app::audio_set_frequency(8000);
    queue(30000);
    ASSERT_GT(app::audio_frames_remaining(), 0u);
    app::reset_input_and_audio();
    EXPECT_EQ(app::audio_frames_remaining(), 0u);
    EXPECT_EQ(app::audio_device_rate(), 8000u) << "the reset keeps the device";
    queue(2);
}

TEST_F(AudioOutput, NoAudioOpensNoDevice) {
    environment.set("VELM_NO_AUDIO", "1");
    app::audio_output_init_from_environment();
    app::audio_set_frequency(48000);
    app::audio_set_frequency(1);  // not even a bad rate is looked at
    queue(3);
    EXPECT_EQ(app::audio_device_rate(), 0u);
    EXPECT_EQ(app::audio_frames_remaining(), 0u);
}

// The disk driver keeps what is queued for as long as it sleeps between its buffers, so the queue
// holds exactly what the test put there; its output file shows what reached the device.
class DiskAudioOutput : public AudioOutput {
protected:
    // Before the fixture's SDL session starts the audio subsystem, which takes the driver.
    static void SetUpTestSuite() { use_disk_driver("1000"); }
    static void TearDownTestSuite() { suite_environment().restore(); }
    static void use_disk_driver(const char* delay_ms) {
        suite_environment().set("SDL_AUDIODRIVER", "disk");
        suite_environment().set("SDL_DISKAUDIODELAY", delay_ms);
    }
    static test_support::ScopedEnvironment& suite_environment() {
        static test_support::ScopedEnvironment environment;
        return environment;
    }
    void SetUp() override {
        environment.set("SDL_DISKAUDIOFILE", (folder / "out.raw").string());
        AudioOutput::SetUp();
    }
    // After the driver's first buffer, which it takes as soon as the device opens.
    void open_and_settle(std::uint32_t hz) {
        app::audio_set_frequency(hz);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};

TEST_F(DiskAudioOutput, MoreThanTwoSecondsQueuedEndsTheProcess) {
    open_and_settle(8000);
    // Two seconds at 8000 Hz are 64000 bytes, 32000 samples. The count is read before any death
    // test: a child's start can outlast the driver's sleep on a loaded machine, and the driver
    // would take its next buffer meanwhile.
    queue(32000);
    EXPECT_EQ(app::audio_frames_remaining(), 16000u);
    EXPECT_EXIT(queue(2), ExitedWithCode(87), "audio output failed: Audio queue exceeded two seconds");
    EXPECT_EXIT(
        {
            app::reset_input_and_audio();
            queue(32002);
        },
        ExitedWithCode(87), "audio output failed: Audio queue exceeded two seconds");
}

class DiskAudioVolume : public DiskAudioOutput {
protected:
    static void SetUpTestSuite() { use_disk_driver("5"); }
};

TEST_F(DiskAudioVolume, TheDeviceGetsLeftBeforeRightAtTheMasterVolume) {
    app::PcSettings settings = app::get_pc_settings();
    settings.volume = 50;
    app::pc_settings_apply(settings);
    app::audio_set_frequency(8000);
    const auto guest = guest_buffer({{1000, -3}, {-2000, 7}, {31000, -31001}});
    app::audio_queue_samples(guest.data(), guest.size());
    while (app::audio_frames_remaining() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    app::audio_close();

    const std::string written = app_test::read_text(folder / "out.raw");
    const std::int16_t expected[] = {500, -1, -1000, 3, 15500, -15500};
    const std::string pattern(reinterpret_cast<const char*>(expected), sizeof expected);
    EXPECT_NE(written.find(pattern), std::string::npos);
}

// The reset pauses the device only while it drops the queue: what comes after it is played.
TEST_F(DiskAudioVolume, AfterAGameResetTheDevicePlaysOn) {
    app::audio_set_frequency(8000);
    queue(4000);
    app::reset_input_and_audio();
    const auto guest = guest_buffer({{1111, -2222}, {3333, -4444}});
    app::audio_queue_samples(guest.data(), guest.size());
    for (int wait = 0; wait < 400 && app::audio_frames_remaining() != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(app::audio_frames_remaining(), 0u) << "the device stays paused";
    app::audio_close();

    const std::string written = app_test::read_text(folder / "out.raw");
    const std::int16_t expected[] = {1111, -2222, 3333, -4444};
    const std::string pattern(reinterpret_cast<const char*>(expected), sizeof expected);
    EXPECT_NE(written.find(pattern), std::string::npos);
}

}  // namespace

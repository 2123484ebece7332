// The Gfx and SP Task threads with the whole runtime: a graphics task goes to the renderer and
// completes with SP done, then DP done; an audio task runs on its microcode and completes with SP
// done only; an audio task no microcode takes ends the program.
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using test_support::EventLog;
using test_support::TestGame;

constexpr std::uint32_t kEventSp = 4;
constexpr std::uint32_t kEventDp = 9;
constexpr std::uint32_t kDone = 0x80200000;
constexpr std::uint32_t kDoneSlots = 0x80200020;
constexpr std::uint32_t kGraphicsTask = 0x80201000;
constexpr std::uint32_t kAudioTask = 0x80201040;
constexpr std::uint32_t kSecondAudioTask = 0x80201080;
constexpr std::uint32_t kThread = 0x80210000;
constexpr std::uint32_t kIdleThread = 0x80210100;
constexpr std::uint32_t kSpDone = 0x5D;
constexpr std::uint32_t kDpDone = 0xD9;
constexpr std::uint32_t kAudioMicrocode = 0x80123400;

std::atomic<int> g_audio_runs{0};
int audio_microcode(std::uint8_t*, std::uint32_t ucode) {
    g_audio_runs += ucode == kAudioMicrocode ? 1 : 100;
    return 1;
}

// An audio task still running when the game asks for a reset: it writes its output late.
constexpr std::uint32_t kLateOutput = 0x80300100;
std::atomic<std::uint8_t*> g_late_rdram{nullptr};
int slow_audio_microcode(std::uint8_t*, std::uint32_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GuestMemory{g_late_rdram.load()}.set_u32(kLateOutput, 0xA0D10);
    return 1;
}

void write_task(std::uint8_t* rdram, std::uint32_t address, std::uint32_t type, std::uint32_t data_ptr) {
    osemu::OSTask task{};
    task.type = type;
    task.ucode = kAudioMicrocode;
    task.ucode_data = 0x00300000;
    task.data_ptr = data_ptr;
    task.data_size = 0x40;
    std::memcpy(GuestMemory{rdram}.host(address), &task, sizeof task);
}

std::uint32_t receive(std::uint8_t* rdram) {
    constexpr std::uint32_t kSlot = 0x802000F0;
    osemu::receive_message(rdram, kDone, kSlot, osemu::kOsMesgBlock);
    return GuestMemory{rdram}.u32(kSlot);
}

class GraphicsThreads : public ::testing::Test {
protected:
    // Runs the game with the audio microcode installed, or with no microcode at all.
    void run(bool with_audio_microcode) {
        game_.set_entry([](std::uint8_t* rdram, guest_context*) {
            osemu::create_message_queue(rdram, kDone, kDoneSlots, 8);
            osemu::set_event_message(kEventSp, kDone, kSpDone);
            osemu::set_event_message(kEventDp, kDone, kDpDone);
            osemu::create_guest_thread(rdram, kThread, 1, TestGame::kEntryAddress + 0x100, 0, 0x80280000, 10);
            osemu::create_guest_thread(rdram, kIdleThread, 2, TestGame::kEntryAddress + 0x200, 0, 0x80270000, 1);
            osemu::start_guest_thread(rdram, kThread);
        });
        // The idle thread delivers the completions while the game's thread waits for them.
        game_.add_function(0x200, [](std::uint8_t* rdram, guest_context*) { osemu::park_current_thread(rdram); });
        game_.install();
        runtime::RuntimeConfiguration config = game_.configuration();
        if (with_audio_microcode) {
            config.rsp_microcode_lookup = [](const osemu::OSTask& task) -> runtime::RspUcodeFunc {
                return task.type == osemu::kTaskTypeAudio ? audio_microcode : nullptr;
            };
        }
        runtime::start_runtime(config);
    }

    TestGame game_;
    EventLog log_;
};

TEST_F(GraphicsThreads, TasksCompleteWithSpDoneAndGraphicsTasksWithDpDoneAfterIt) {
    game_.add_function(0x100, [this](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kIdleThread);
        write_task(rdram, kAudioTask, osemu::kTaskTypeAudio, 0x80300000);
        osemu::start_sp_task(rdram, kAudioTask);
        log_.add("audio " + std::to_string(receive(rdram)));
        write_task(rdram, kGraphicsTask, osemu::kTaskTypeGraphics, 0x80310000);
        osemu::start_sp_task(rdram, kGraphicsTask);
        const std::uint32_t first = receive(rdram);
        const std::uint32_t second = receive(rdram);
        log_.add("graphics " + std::to_string(first) + " then " + std::to_string(second));
        runtime::request_exit();
        osemu::park_current_thread(rdram);
    });
    run(true);
    EXPECT_EQ(log_.events(),
              (std::vector<std::string>{"audio " + std::to_string(kSpDone),
                                        "graphics " + std::to_string(kSpDone) + " then " + std::to_string(kDpDone)}));
    EXPECT_EQ(g_audio_runs.load(), 1);
    std::lock_guard lock(game_.renderer().mutex);
    ASSERT_EQ(game_.renderer().processed_tasks.size(), 1u);  // the audio task never reaches it
    EXPECT_EQ(game_.renderer().processed_tasks[0].type, osemu::kTaskTypeGraphics);
    EXPECT_EQ(game_.renderer().processed_tasks[0].data_ptr, 0x80310000u);
}

// A reset waits for the audio tasks the SP Task Thread still runs or has queued before it clears
// guest RAM: what they write belongs to the first boot and is gone at the second. The second task
// waits behind the first while the reset comes, so the reset's own hand-over to the SP Task
// Thread, from another thread than the tasks', must come out of its queue after it.
TEST_F(GraphicsThreads, AResetWaitsForTheAudioTasksStillRunningOrQueued) {
    int boots = 0;
    std::uint32_t late_output = 1;
    game_.set_entry([&](std::uint8_t* rdram, guest_context*) {
        if (++boots == 2) {
            // Past the time the tasks take: a write one made after the clear would be seen.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            late_output = GuestMemory{rdram}.u32(kLateOutput);
            runtime::request_exit();
            return;
        }
        g_late_rdram = rdram;
        osemu::create_guest_thread(rdram, kThread, 1, TestGame::kEntryAddress + 0x100, 0, 0x80280000, 10);
        osemu::start_guest_thread(rdram, kThread);
    });
    game_.add_function(0x100, [](std::uint8_t* rdram, guest_context*) {
        for (const std::uint32_t task : {kAudioTask, kSecondAudioTask}) {
            write_task(rdram, task, osemu::kTaskTypeAudio, 0x80300000);
            osemu::start_sp_task(rdram, task);
        }
        runtime::request_reset(rdram);
    });
    game_.install();
    runtime::RuntimeConfiguration config = game_.configuration();
    config.rsp_microcode_lookup = [](const osemu::OSTask& task) -> runtime::RspUcodeFunc {
        return task.type == osemu::kTaskTypeAudio ? slow_audio_microcode : nullptr;
    };
    testing::internal::CaptureStdout();
    runtime::start_runtime(config);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(boots, 2);
    EXPECT_EQ(late_output, 0u);
}

TEST_F(GraphicsThreads, AnAudioTaskNoMicrocodeTakesEndsTheProgram) {
    game_.add_function(0x100, [](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kIdleThread);
        write_task(rdram, kAudioTask, osemu::kTaskTypeAudio, 0x80300000);
        osemu::start_sp_task(rdram, kAudioTask);
        receive(rdram);
    });
    EXPECT_EXIT(run(false), ::testing::ExitedWithCode(1), "Failed to execute task type: 2");
}

}  // namespace

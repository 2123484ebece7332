// The PC menu's reset request (step 1 of the game loop): the game loop takes the request at the
// top of its next pass and hands it to the runtime, which ends the guest threads and boots the game
// again.
#include "native/reset_request.h"
#include "game/section00/addresses.h"
#include "game/section00/game_loop.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace game::section00;
using test_support::TestGame;

constexpr std::uint32_t kLoopThreadOffset = 0x100;
constexpr std::uint32_t kLoopThread = 0x80200000;
constexpr std::uint32_t kIdleThreadOffset = 0x200;
constexpr std::uint32_t kRebootIdleThread = 0x80201000;
constexpr std::uint32_t kIdleStackTop = 0x80410000;
constexpr std::uint32_t kLoopStackTop = 0x80400000;
constexpr std::uint32_t kRebootStackTop = 0x80500000;
constexpr std::uint32_t kIgnoredMessage = 0x80300000;  // a message record of type 0

std::atomic<int> g_boots{0};
std::atomic<bool> g_loop_running{false};

// The game: its entry starts a thread that becomes the game loop, as the main thread does.
void entry(std::uint8_t* rdram, guest_context* ctx) {
    if (g_boots.fetch_add(1) == 1) {
        runtime::request_exit();  // booted again: the reset happened
        return;
    }
    ctx->r[reg::sp] = guest_sext32(kRebootStackTop);
    GuestCall{rdram, ctx}
        .arg(kGameLoopQueue)
        .arg(kGameLoopQueueBuffer)
        .arg(kGameLoopQueueCapacity)
        .call(message_queue_create_runtime);
    // As the game's boot: an idle thread that starts the loop's thread, then idles and delivers
    // host-posted messages while the loop waits.
    GuestCall{rdram, ctx}
        .arg(kRebootIdleThread)
        .arg(1)
        .arg(TestGame::kEntryAddress + kIdleThreadOffset)
        .arg(0u)
        .arg(kIdleStackTop)
        .arg(90)
        .call(thread_create_runtime);
    GuestCall{rdram, ctx}.arg(kRebootIdleThread).call(thread_start_runtime);
}

void idle_thread(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}
        .arg(kLoopThread)
        .arg(6)
        .arg(TestGame::kEntryAddress + kLoopThreadOffset)
        .arg(0u)
        .arg(kLoopStackTop)
        .arg(10)
        .call(thread_create_runtime);
    GuestCall{rdram, ctx}.arg(kLoopThread).call(thread_start_runtime);
    GuestCall{rdram, ctx}.arg(0u).arg(0).call(thread_set_priority_runtime);
    osemu::park_current_thread(rdram);
}

void loop_thread(std::uint8_t* rdram, guest_context* ctx) {
    g_loop_running = true;
    velm_game_loop(rdram, ctx);
}

TEST(GameLoopReset, ThePcMenusResetRequestSoftResetsTheGame) {
    g_boots = 0;
    g_loop_running = false;
    TestGame game;
    game.add_host_function(0, entry);
    game.add_host_function(kLoopThreadOffset, loop_thread);
    game.add_host_function(kIdleThreadOffset, idle_thread);
    for (const runtime::OsCallReplacement& replacement : runtime::os_call_replacements()) {
        if (replacement.guest_address != 0) {
            game.add_host_function(replacement.guest_address - TestGame::kEntryAddress, replacement.func);
        }
    }
    runtime::install_native_services();
    velm::native_session::install_reset_request_hooks();

    // The menu asks once the loop runs; the messages only make the loop pass its top again.
    std::thread menu([] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!g_loop_running && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        native_request_game_reset();
        while (g_boots < 2 && std::chrono::steady_clock::now() < deadline) {
            osemu::post_host_message(kGameLoopQueue, kIgnoredMessage, false, osemu::MessageKind::Vi);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (g_boots < 2) {
            runtime::request_exit();
        }
    });
    game.run();
    menu.join();
    EXPECT_TRUE(g_loop_running);
    EXPECT_EQ(g_boots, 2) << "the request restarted the game once";
}

}  // namespace

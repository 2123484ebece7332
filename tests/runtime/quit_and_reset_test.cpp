// Quit and soft reset while guest threads hand the run permission around, wait on queues, park,
// or are just being created.
#include "hardware_runtime/events.h"
#include "osemu/errors.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using test_support::EventLog;
using test_support::TestGame;

constexpr std::uint32_t kPing = 0x80200000;
constexpr std::uint32_t kPong = 0x80200020;
constexpr std::uint32_t kFull = 0x80200040;
constexpr std::uint32_t kRetrace = 0x80200060;
constexpr std::uint32_t kSlots = 0x80200100;
constexpr std::uint32_t kMain = 0x80210000;
constexpr std::uint32_t kOther = 0x80210100;
constexpr std::uint32_t kIdle = 0x80210200;
constexpr std::uint32_t kLate = 0x80210300;
constexpr std::uint32_t kThreadStackTop = 0x80280000;
constexpr std::uint32_t kFarPage = 0x9F000000;  // far from anything the boot writes

constexpr std::uint32_t entry_at(std::uint32_t offset) { return TestGame::kEntryAddress + offset; }

std::string fatal_log(const TestGame& game) {
    std::ifstream in(game.folder() / osemu::kFatalLogName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expect_every_thread_ended(const TestGame& game) {
    EXPECT_EQ(osemu::guest_thread_count(), 0u);
    EXPECT_EQ(fatal_log(game).find("did not end at quit"), std::string::npos);
}

// Two threads of one priority keep handing the permission to each other through two queues while
// the quit ends them: neither may find the ready chain emptied under it.
TEST(Quit, EndsThreadsThatKeepHandingThePermissionOver) {
    TestGame game;
    game.add_function(0x100, [](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kOther);
        for (std::uint32_t trip = 0;; ++trip) {
            if (trip == 200) {
                runtime::request_exit();
            }
            osemu::send_message(rdram, kPing, trip, osemu::kOsMesgBlock);
            osemu::receive_message(rdram, kPong, 0, osemu::kOsMesgBlock);
        }
    });
    game.add_function(0x200, [](std::uint8_t* rdram, guest_context*) {
        for (;;) {
            osemu::receive_message(rdram, kPing, 0, osemu::kOsMesgBlock);
            osemu::send_message(rdram, kPong, 0, osemu::kOsMesgBlock);
        }
    });
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_message_queue(rdram, kPing, kSlots, 1);
        osemu::create_message_queue(rdram, kPong, kSlots + 4, 1);
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::create_guest_thread(rdram, kOther, 2, entry_at(0x200), 0, kThreadStackTop - 0x1000, 10);
        osemu::start_guest_thread(rdram, kMain);
    });
    game.run();
    expect_every_thread_ended(game);
}

// A thread created after the quit's detach pass (the game still booting its threads) is ended at
// once instead of holding the quit until its time-out.
TEST(Quit, AThreadCreatedWhileTheQuitEndsThreadsEndsAtOnce) {
    TestGame game;
    std::atomic<bool> late_ran{false};
    game.add_function(0x100, [](std::uint8_t* rdram, guest_context*) {
        runtime::request_exit();
        while (!osemu::threads_tearing_down()) {
            std::this_thread::yield();
        }
        osemu::create_guest_thread(rdram, kLate, 3, entry_at(0x300), 0, kThreadStackTop - 0x2000, 20);
        osemu::start_guest_thread(rdram, kLate);
        osemu::park_current_thread(rdram);
    });
    game.add_function(0x300, [&](std::uint8_t*, guest_context*) { late_ran = true; });
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::start_guest_thread(rdram, kMain);
    });
    game.run();
    expect_every_thread_ended(game);
    EXPECT_FALSE(late_ran.load());
}

// The game's usual shape at a reset: an idle thread parked, one thread waiting to receive, one
// waiting to send into a full queue, and the thread that asks for the reset woken by a retrace
// through the parked idle thread. All of them end, and the second boot starts with none.
TEST(SoftReset, EndsAParkedIdleThreadAndThreadsBlockedOnQueues) {
    TestGame game;
    EventLog log;
    static int boots = 0;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kOther);  // blocks receiving at once
        log.add("receiver waits");
        osemu::send_message(rdram, kFull, 1, osemu::kOsMesgBlock);
        osemu::start_guest_thread(rdram, kLate);  // blocks sending into the full queue
        log.add("sender waits");
        osemu::start_guest_thread(rdram, kIdle);
        osemu::vi_set_event(kRetrace, 0x77, 1);
        osemu::receive_message(rdram, kRetrace, 0, osemu::kOsMesgBlock);
        log.add("retrace");
        GuestMemory{rdram}.set_u32(kFarPage, 0xDEADBEEF);
        runtime::request_reset(rdram);
    });
    game.add_function(0x200, [&](std::uint8_t* rdram, guest_context*) {
        osemu::receive_message(rdram, kPing, 0, osemu::kOsMesgBlock);
        log.add("receiver woke");
    });
    game.add_function(0x300, [&](std::uint8_t* rdram, guest_context*) {
        osemu::send_message(rdram, kFull, 2, osemu::kOsMesgBlock);
        log.add("sender woke");
    });
    game.add_function(0x400, [](std::uint8_t* rdram, guest_context*) { osemu::park_current_thread(rdram); });
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        ++boots;
        if (boots == 2) {
            unsigned char resident = 1;
            ASSERT_EQ(::mincore(GuestMemory{rdram}.host(kFarPage), 1, &resident), 0);
            log.add("boot 2 threads=" + std::to_string(osemu::guest_thread_count()) + " far page " +
                    ((resident & 1) ? "resident" : "given back") +
                    " value=" + std::to_string(GuestMemory{rdram}.u32(kFarPage)));
            runtime::request_exit();
            return;
        }
        osemu::create_message_queue(rdram, kPing, kSlots, 1);
        osemu::create_message_queue(rdram, kFull, kSlots + 4, 1);
        osemu::create_message_queue(rdram, kRetrace, kSlots + 8, 1);
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::create_guest_thread(rdram, kOther, 2, entry_at(0x200), 0, kThreadStackTop - 0x1000, 20);
        osemu::create_guest_thread(rdram, kLate, 3, entry_at(0x300), 0, kThreadStackTop - 0x2000, 15);
        osemu::create_guest_thread(rdram, kIdle, 4, entry_at(0x400), 0, kThreadStackTop - 0x3000, 1);
        osemu::start_guest_thread(rdram, kMain);
    });
    testing::internal::CaptureStdout();
    game.run();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"receiver waits", "sender waits", "retrace",
                                                      "boot 2 threads=0 far page given back value=0"}));
    expect_every_thread_ended(game);
}

}  // namespace

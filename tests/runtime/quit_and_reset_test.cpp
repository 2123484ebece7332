// Quit and soft reset while guest threads hand the run permission around, wait on queues, park,
// or are just being created.
#include "hardware_runtime/events.h"
#include "osemu/errors.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "runtime/save.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr std::uint32_t kSaveBuffer = 0x80220000;
constexpr std::uint32_t kSaveOffset = 0x40;
constexpr std::uint32_t kSaveCount = 16;
constexpr const char* kLateFatal = "The game met a fatal condition after the quit";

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

// The shell's quit while the game loop runs: the main loop takes the exit request and then holds
// the teardown a while (the rest of its frame, a slow machine), long enough for several retraces.
// The game loop takes no pass after the quit is decided. In the first case the loop is still in
// the pass it ran when the quit came: it writes a save, then meets a fatal condition; the save is
// kept whole and the fatal stays a notice, so the plain quit still ends with status 0.
struct QuitInFlight {
    bool fatal_after_quit;
    const char* summary;
};

[[noreturn]] void quit_while_the_game_loop_runs(bool fatal_after_quit) {
    TestGame game;
    std::atomic<bool> quit_now{false};
    std::atomic<int> passes_after_quit{0};
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kIdle);
        osemu::vi_set_event(kRetrace, 0x77, 1);
        for (int pass = 0;; ++pass) {
            osemu::receive_message(rdram, kRetrace, 0, osemu::kOsMesgBlock);
            if (runtime::exit_requested()) {
                ++passes_after_quit;
            }
            if (pass != 2) {
                continue;
            }
            quit_now = true;
            if (fatal_after_quit) {
                while (!runtime::exit_requested()) {
                    std::this_thread::yield();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                for (std::uint32_t i = 0; i < kSaveCount; ++i) {
                    GuestMemory{rdram}.set_u8(kSaveBuffer + i, static_cast<std::uint8_t>(0xC0 + i));
                }
                runtime::write_ram_to_save(rdram, kSaveBuffer, kSaveOffset, kSaveCount);
                osemu::report_error(kLateFatal);
            }
        }
    });
    game.add_function(0x400, [](std::uint8_t* rdram, guest_context*) { osemu::park_current_thread(rdram); });
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_message_queue(rdram, kRetrace, kSlots, 1);
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::create_guest_thread(rdram, kIdle, 4, entry_at(0x400), 0, kThreadStackTop - 0x3000, 1);
        osemu::start_guest_thread(rdram, kMain);
    });
    game.install();
    auto config = game.configuration();
    // As the program does: a fatal report ends the process with its status.
    config.error = [](const std::string&) { std::_Exit(osemu::kFatalErrorStatus); };
    config.graphics.per_frame_update = [&](void*) {
        if (quit_now && !runtime::exit_requested()) {
            runtime::request_exit();
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
    };
    runtime::start_runtime(config);

    std::ifstream in(game.folder() / "saves" / (std::string(TestGame::kGameId) + ".bin"), std::ios::binary);
    const std::vector<char> save{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool save_whole = save.size() == 2048;
    for (std::uint32_t i = 0; save_whole && i < kSaveCount; ++i) {
        save_whole = static_cast<std::uint8_t>(save[kSaveOffset + i]) == 0xC0 + i;
    }
    const bool noted = fatal_log(game).find(kLateFatal) != std::string::npos;
    std::fprintf(stderr, "passes after the quit: %d, fatal noted: %s, save written: %s\n", passes_after_quit.load(),
                 noted ? "yes" : "no", save_whole ? "yes" : "no");
    std::_Exit(0);
}

TEST(Quit, TheGameLoopTakesNoPassAfterTheQuitAndALateFatalIsANotice) {
    const QuitInFlight cases[] = {
        {true, "passes after the quit: 0, fatal noted: yes, save written: yes"},
        {false, "passes after the quit: 0, fatal noted: no, save written: no"},
    };
    for (const QuitInFlight& c : cases) {
        SCOPED_TRACE(c.fatal_after_quit ? "fatal after the quit" : "plain quit");
        EXPECT_EXIT(quit_while_the_game_loop_runs(c.fatal_after_quit), ::testing::ExitedWithCode(0), c.summary);
    }
}

// The quit lands while a reset waits for the ended threads to unwind (one of them takes its time):
// the game is not booted again (its entry runs once) and the quit ends instead of hanging on the
// reset's barrier.
TEST(Quit, DuringAResetTheGameIsNotBootedAgain) {
    TestGame game;
    static std::atomic<int> boots{0};
    boots = 0;
    game.add_function(0x100, [](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kOther);
        runtime::request_reset(rdram);
    });
    game.add_function(0x200, [](std::uint8_t* rdram, guest_context*) {
        struct QuitWhileUnwinding {
            ~QuitWhileUnwinding() {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                runtime::request_exit();
            }
        } quit;
        osemu::receive_message(rdram, kPing, 0, osemu::kOsMesgBlock);
    });
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        if (++boots > 1) {
            return;
        }
        osemu::create_message_queue(rdram, kPing, kSlots, 1);
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::create_guest_thread(rdram, kOther, 2, entry_at(0x200), 0, kThreadStackTop - 0x1000, 20);
        osemu::start_guest_thread(rdram, kMain);
    });
    testing::internal::CaptureStdout();
    game.run();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(boots.load(), 1);
    EXPECT_EQ(printed.find("Game soft reset complete"), std::string::npos);
    expect_every_thread_ended(game);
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

// After a reset guest RAM reads as at power-on but for the boot segment, copied from the cartridge
// again, and what the boot sets: words the first boot wrote at each edge of the copy and inside it
// are gone, the copy's own words are the cartridge's; beside the OS words the boot sets and past
// the header of the heap it formats, the first boot's words are gone too.
TEST(SoftReset, LeavesGuestRamClearedButForTheBootCopy) {
    TestGame game;
    constexpr std::uint32_t kCopyEnd = TestGame::kEntryAddress + runtime::kBootCopySize;
    constexpr std::uint32_t kInside = 0x80080000;
    constexpr std::uint32_t kPastHeapHeader = runtime::kModCodeAddress + runtime::kHeapFormattedSize;
    const std::uint32_t planted[] = {TestGame::kEntryAddress - 4,
                                     TestGame::kEntryAddress,
                                     kInside,
                                     kCopyEnd - 4,
                                     kCopyEnd,
                                     kThreadStackTop + 0x10000,
                                     osemu::kTvType + 4,
                                     osemu::kMemorySize + 4,
                                     0x80000000,
                                     kPastHeapHeader,
                                     kPastHeapHeader + 0x8000};
    const auto rom_word = [&](std::uint32_t address) {
        const std::uint32_t offset = runtime::kBootRomOffset + (address - TestGame::kEntryAddress);
        const auto& rom = game.rom();
        return std::uint32_t{rom[offset]} << 24 | std::uint32_t{rom[offset + 1]} << 16 |
               std::uint32_t{rom[offset + 2]} << 8 | rom[offset + 3];
    };
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        std::uint32_t value = 0xA1B2C3D4;
        for (const std::uint32_t address : planted) {
            GuestMemory{rdram}.set_u32(address, value++);
        }
        runtime::request_reset(rdram);
    });
    std::vector<std::uint32_t> after;
    int boots = 0;
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        if (++boots == 2) {
            for (const std::uint32_t address : planted) {
                after.push_back(GuestMemory{rdram}.u32(address));
            }
            runtime::request_exit();
            return;
        }
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kThreadStackTop, 10);
        osemu::start_guest_thread(rdram, kMain);
    });
    testing::internal::CaptureStdout();
    game.run();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(after, (std::vector<std::uint32_t>{0, rom_word(TestGame::kEntryAddress), rom_word(kInside),
                                                 rom_word(kCopyEnd - 4), 0, 0, 0, 0, 0, 0, 0}));
    expect_every_thread_ended(game);
}

}  // namespace

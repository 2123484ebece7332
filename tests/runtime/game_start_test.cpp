// The whole runtime with a test game: boot on the Game Start Thread, guest threads and their
// scheduling, VI retraces, soft reset and quit.
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "platform/thread_name.h"
#include "runtime/guest_call.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using test_support::EventLog;
using test_support::TestGame;

constexpr std::uint32_t kQueue = 0x80200000;
constexpr std::uint32_t kQueueMessages = 0x80200020;
constexpr std::uint32_t kRetraceQueue = 0x80200040;
constexpr std::uint32_t kRetraceMessages = 0x80200060;
constexpr std::uint32_t kThread1 = 0x80210000;
constexpr std::uint32_t kThread2 = 0x80210100;
constexpr std::uint32_t kThread3 = 0x80210200;
constexpr std::uint32_t kStackTop = 0x80280000;

std::uint32_t receive(std::uint8_t* rdram, std::uint32_t queue) {
    constexpr std::uint32_t kSlot = 0x802000F0;
    osemu::receive_message(rdram, queue, kSlot, osemu::kOsMesgBlock);
    return GuestMemory{rdram}.u32(kSlot);
}

TEST(GameStart, BootCopiesTheImageWritesBootWordsAndRegistersTheBootSegment) {
    TestGame game;
    struct Seen {
        std::uint32_t words[4];
        std::uint8_t first_bytes[3];
        std::uint8_t last_byte;
        bool overlay_at_boot_copy;
        std::uint32_t overlay_section_address;
        std::uint32_t sp;
        std::uint8_t fr;
    } seen{};
    game.add_overlay_function(0x40, [](std::uint8_t*, guest_context* ctx) { guest_return(ctx, 0x1234); });
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        seen.words[0] = mem.u32(0x80000300);
        seen.words[1] = mem.u32(0x80000308);
        seen.words[2] = mem.u32(0x8000030C);
        seen.words[3] = mem.u32(0x80000318);
        for (int i = 0; i < 3; ++i) {
            seen.first_bytes[i] = mem.u8(TestGame::kEntryAddress + i);
        }
        seen.last_byte = mem.u8(TestGame::kEntryAddress + runtime::kBootCopySize - 1);
        // The overlay that follows section 0 in the cartridge is reachable where the boot copy put it.
        const std::uint32_t overlay_copy = TestGame::kEntryAddress + (TestGame::kOverlayRom - TestGame::kSection0Rom);
        seen.overlay_at_boot_copy = GuestCall{rdram, ctx}.call(get_function(overlay_copy + 0x40)).v0() == 0x1234;
        seen.overlay_section_address = runtime::get_section_address(1);
        seen.fr = ctx->fr_mode;
        runtime::request_exit();
    });
    game.run();
    EXPECT_EQ(seen.words[0], 1u);
    EXPECT_EQ(seen.words[1], 0xB0000000u);
    EXPECT_EQ(seen.words[2], 0u);
    EXPECT_EQ(seen.words[3], 0x800000u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen.first_bytes[i], TestGame::rom_byte(0x1000 + i));
    }
    EXPECT_EQ(seen.last_byte, TestGame::rom_byte(0x1000 + runtime::kBootCopySize - 1));
    EXPECT_TRUE(seen.overlay_at_boot_copy);
    EXPECT_EQ(seen.overlay_section_address, TestGame::kEntryAddress + 0x10000);
    EXPECT_EQ(seen.fr, 0);
    EXPECT_EQ(osemu::guest_thread_count(), 0u);
    EXPECT_EQ(game.renderer().shutdowns.load(), 1);
}

// Thread 1 (priority 10) starts thread 2 (priority 20), which takes over at once and waits for a
// message; thread 1 sends it and thread 2 takes over again; thread 3 of thread 1's own priority
// never gets to run while thread 1 parks; a VI retrace wakes thread 2 through the parked thread.
TEST(GameStart, GuestThreadsRunByPriority) {
    TestGame game;
    EventLog log;
    constexpr std::uint32_t kThread1Entry = TestGame::kEntryAddress + 0x100;
    constexpr std::uint32_t kThread2Entry = TestGame::kEntryAddress + 0x200;
    constexpr std::uint32_t kThread3Entry = TestGame::kEntryAddress + 0x300;

    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context* ctx) {
        log.add("t1 start arg=" + std::to_string(ctx->r[reg::a0]));
        osemu::start_guest_thread(rdram, kThread2);
        log.add("t1 after starting t2");
        osemu::send_message(rdram, kQueue, 7, osemu::kOsMesgBlock);
        log.add("t1 after send");
        osemu::create_guest_thread(rdram, kThread3, 3, kThread3Entry, 0, kStackTop - 0x2000, 10);
        osemu::start_guest_thread(rdram, kThread3);
        log.add("t1 parks");
        osemu::park_current_thread(rdram);
    });
    game.add_function(0x200, [&](std::uint8_t* rdram, guest_context*) {
        log.add("t2 start");
        log.add("t2 got " + std::to_string(receive(rdram, kQueue)));
        osemu::vi_set_event(kRetraceQueue, 0x55, 1);
        log.add("t2 retrace " + std::to_string(receive(rdram, kRetraceQueue)));
        runtime::request_exit();
        osemu::park_current_thread(rdram);
    });
    game.add_function(0x300, [&](std::uint8_t*, guest_context*) { log.add("t3 ran"); });
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        osemu::create_message_queue(rdram, kQueue, kQueueMessages, 4);
        osemu::create_message_queue(rdram, kRetraceQueue, kRetraceMessages, 1);
        osemu::create_guest_thread(rdram, kThread1, 1, kThread1Entry, 42, kStackTop, 10);
        osemu::create_guest_thread(rdram, kThread2, 2, kThread2Entry, 0, kStackTop - 0x1000, 20);
        osemu::start_guest_thread(rdram, kThread1);
    });
    game.run();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"t1 start arg=42", "t2 start", "t1 after starting t2", "t2 got 7",
                                                      "t1 after send", "t1 parks", "t2 retrace 85"}));
    EXPECT_EQ(osemu::guest_thread_count(), 0u);
}

TEST(GameStart, GuestThreadsAreNamedAfterTheirId) {
    TestGame game;
    std::string name;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        name = platform::current_thread_name();
        runtime::request_exit();
        osemu::park_current_thread(rdram);
    });
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        osemu::create_guest_thread(rdram, kThread1, -3, TestGame::kEntryAddress + 0x100, 0, kStackTop, 10);
        osemu::start_guest_thread(rdram, kThread1);
    });
    game.run();
    EXPECT_EQ(name, "Game Thread -3");
}

TEST(GameStartDeathTest, LastThreadReturningEndsTheProgram) {
    TestGame game;
    game.add_function(0x100, [](std::uint8_t*, guest_context*) {});
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_guest_thread(rdram, kThread1, 1, TestGame::kEntryAddress + 0x100, 0, kStackTop, 10);
        osemu::start_guest_thread(rdram, kThread1);
    });
    // The thread's entry returns with nothing else ready: the run permission cannot pass on.
    EXPECT_DEATH(game.run(), "No threads left to run!");
}

TEST(GameStart, SoftResetClearsRamAndBootsAgain) {
    TestGame game;
    EventLog log;
    static int boots = 0;
    constexpr std::uint32_t kMarker = 0x80300000;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        GuestMemory{rdram}.set_u32(kMarker, 0xDEADBEEF);
        log.add("resetting");
        runtime::request_reset(rdram);
    });
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        const GuestMemory mem{rdram};
        ++boots;
        log.add("boot " + std::to_string(boots) + " marker=" + std::to_string(mem.u32(kMarker)) + " tv=" +
                std::to_string(mem.u32(0x80000300)) + " threads=" + std::to_string(osemu::guest_thread_count()));
        if (boots == 1) {
            osemu::create_guest_thread(rdram, kThread1, 1, TestGame::kEntryAddress + 0x100, 0, kStackTop, 10);
            osemu::create_guest_thread(rdram, kThread2, 2, TestGame::kEntryAddress + 0x200, 0, kStackTop - 0x1000, 5);
            osemu::start_guest_thread(rdram, kThread1);
        } else {
            runtime::request_exit();
        }
    });
    game.add_function(0x200, [&](std::uint8_t*, guest_context*) { log.add("t2 ran"); });
    testing::internal::CaptureStdout();
    game.run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"boot 1 marker=0 tv=1 threads=0", "resetting",
                                                      "boot 2 marker=0 tv=1 threads=0"}));
    const auto first = out.find("Game soft reset complete: cold boot restarted\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("Game soft reset complete", first + 1), std::string::npos);
    EXPECT_EQ(game.renderer().resets.load(), 1);
}

TEST(GameStart, ExitBeforeLaunchEndsWithoutBooting) {
    TestGame game;
    bool booted = false;
    game.set_entry([&](std::uint8_t*, guest_context*) { booted = true; });
    game.install();
    auto config = game.configuration();
    config.events.vi = [] { runtime::request_exit(); };
    runtime::start_runtime(config);
    EXPECT_FALSE(booted);
    EXPECT_FALSE(runtime::is_game_started());
}

TEST(GameStart, ImageWithAnotherHashIsRefused) {
    TestGame game;
    game.set_entry([](std::uint8_t*, guest_context*) {});
    game.install();
    std::ofstream(game.folder() / "velm.test.z64", std::ios::binary | std::ios::app) << 'x';
    auto config = game.configuration();
    std::string reported;
    config.error = [&](const std::string& text) { reported = text; };
    runtime::start_runtime(config);
    EXPECT_EQ(reported, "Error opening stored ROM! Please restart this program.");
}

TEST(GameStart, AFolderWhereTheImageShouldBeIsRefused) {
    TestGame game;
    game.set_entry([](std::uint8_t*, guest_context*) {});
    game.install();
    std::filesystem::remove(game.folder() / "velm.test.z64");
    std::filesystem::create_directory(game.folder() / "velm.test.z64");
    auto config = game.configuration();
    std::string reported;
    config.error = [&](const std::string& text) { reported = text; };
    runtime::start_runtime(config);
    EXPECT_EQ(reported, "Error opening stored ROM! Please restart this program.");
}

TEST(GameStart, QuitWhileTheGameBootsEndsNormally) {
    TestGame game;
    bool entry_ran = false;
    game.set_entry([&](std::uint8_t*, guest_context*) { entry_ran = true; });
    // The user closes the window while the boot is under way: the selection is withdrawn before
    // the save file is opened.
    game.entry().on_init_callback =
        test_support::make_guest_function([](std::uint8_t*, guest_context*) { runtime::request_exit(); });
    game.run();
    EXPECT_TRUE(entry_ran);
    EXPECT_EQ(runtime::running_game_id(), TestGame::kGameId);
}

TEST(GameStart, DefaultScreensAlternateBeforeTheGameRuns) {
    TestGame game;
    game.set_entry([](std::uint8_t*, guest_context*) {});
    game.install();
    auto config = game.configuration();
    std::atomic<int> ticks{0};
    config.events.vi = [&] {
        if (++ticks == 8) {
            runtime::request_exit();
        }
    };
    runtime::start_runtime(config);
    std::vector<std::uint32_t> origins;
    {
        std::lock_guard lock(game.renderer().mutex);
        origins = game.renderer().presented_origins;
    }
    // The first update carries the empty snapshot; after it, the two default framebuffers alternate
    // (their physical addresses plus the mode's origin offset of 640).
    ASSERT_GE(origins.size(), 4u);
    bool first_seen = false;
    bool second_seen = false;
    for (std::size_t i = 1; i < origins.size(); ++i) {
        first_seen |= origins[i] == 0x700000u + 0x280;
        second_seen |= origins[i] == 0x725800u + 0x280;
        EXPECT_TRUE(origins[i] == 0x700000u + 0x280 || origins[i] == 0x725800u + 0x280) << std::hex << origins[i];
    }
    EXPECT_TRUE(first_seen && second_seen);
    EXPECT_GT(game.renderer().dummy_workloads.load(), 0);
}

TEST(GameStartDeathTest, MissingRendererCallbackEndsTheProgram) {
    TestGame game;
    game.set_entry([](std::uint8_t*, guest_context*) {});
    game.install();
    auto config = game.configuration();
    config.renderer.create_render_context = nullptr;
    EXPECT_EXIT(
        runtime::start_runtime(config), ::testing::ExitedWithCode(1),
        "The mandatory render callback `create_render_context` was not registered\n.*Exiting with exit status "
        "'1'. Function create_render_context, at file build-deps/lib/velm-runtime/osemu/src/renderer_context:17");
}

TEST(GameStartDeathTest, EmptyDisplayNameIsRefused) {
    runtime::GameEntry entry;
    entry.game_id = "nameless";
    EXPECT_EXIT(runtime::register_game(entry), ::testing::ExitedWithCode(1), "Game display name was not set.");
}

TEST(GameStartDeathTest, InvalidRendererStopsTheStart) {
    TestGame game;
    game.set_entry([](std::uint8_t*, guest_context*) {});
    game.renderer_valid() = false;
    EXPECT_DEATH(game.run(),
                 "An error has been encountered on startup: Unable to find compatible graphics device.\n"
                 "Please make sure your GPU drivers and your OS are up to date.");
}

TEST(Registration, SameIdTwiceKeepsTheFirstEntry) {
    TestGame game;
    std::string ran;
    game.set_entry([&](std::uint8_t*, guest_context*) {
        ran = "first";
        runtime::request_exit();
    });
    game.install();
    runtime::GameEntry second = game.entry();
    second.display_name = "Second";
    second.entrypoint = test_support::make_guest_function([&](std::uint8_t*, guest_context*) {
        ran = "second";
        runtime::request_exit();
    });
    EXPECT_TRUE(runtime::register_game(second));
    runtime::start_runtime(game.configuration());
    EXPECT_EQ(ran, "first");
}

}  // namespace

// The OS-call replacements: each reachable by its name, reading register and stack arguments and
// writing its result as the console's library did.
#include "runtime/os_calls.h"
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/runtime.h"
#include "test_support/guest_ram.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace {

using test_support::TestGame;

constexpr std::uint32_t kOsCallQueue = 0x80500000;
constexpr std::uint32_t kMessages = 0x80500020;

TEST(OsCallTable, EveryReplacementIsReachableByItsName) {
    std::set<std::string_view> names;
    std::set<std::uint32_t> addresses;
    std::size_t replaced_library_calls = 0;
    for (const auto& entry : runtime::os_call_replacements()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(runtime::find_os_call(entry.name), entry.func) << entry.name;
        if (entry.guest_address != 0) {
            ++replaced_library_calls;
            EXPECT_TRUE(addresses.insert(entry.guest_address).second) << entry.name;
        }
    }
    EXPECT_EQ(replaced_library_calls, 33u);
    EXPECT_EQ(runtime::find_os_call("pi_dma_start_runtime"), &pi_dma_start_runtime);
    EXPECT_EQ(runtime::find_os_call("osEepromLongWrite_runtime"), &osEepromLongWrite_runtime);
    EXPECT_EQ(runtime::find_os_call("no_such_call"), nullptr);
}

// One replacement called with its arguments; the check reads what it left.
struct CallCase {
    const char* name;
    std::vector<std::uint32_t> args;
    std::function<void(const test_support::GuestRam&, const guest_context&)> check;
};

TEST(OsCalls, ReadArgumentsAndWriteResults) {
    test_support::GuestRam ram;
    const auto v0_is = [](std::uint64_t expected) {
        return [expected](const test_support::GuestRam&, const guest_context& ctx) {
            EXPECT_EQ(ctx.r[reg::v0], expected);
        };
    };
    const CallCase cases[] = {
        {"virtual_to_physical_runtime", {0xA4000000}, v0_is(0x04000000)},
        {"virtual_to_physical_runtime", {0x00001000}, v0_is(0x00001000)},
        {"virtual_to_physical_runtime", {0x80001000}, v0_is(0x00001000)},
        {"virtual_to_physical_runtime", {0xC0001000}, v0_is(0xC0001000)},  // zero-extended
        {"audio_set_frequency_runtime", {32000}, v0_is(32000)},
        {"audio_remaining_length_runtime", {}, v0_is(0)},
        {"pi_handle_create_runtime", {}, v0_is(0xFFFFFFFF80800000ull)},
        {"controller_set_count_runtime", {6}, v0_is(0)},
        {"message_queue_create_runtime",
         {kOsCallQueue, kMessages, 8},
         [](const test_support::GuestRam& r, const guest_context&) {
             EXPECT_EQ(r.read_words(kOsCallQueue, 6), (std::vector<std::uint32_t>{0, 0, 0, 0, 8, kMessages}));
         }},
        {"message_send_runtime", {kOsCallQueue, 0x1234, 0}, v0_is(0)},
        {"message_receive_runtime",
         {kOsCallQueue, 0x80500080, 0},
         [](const test_support::GuestRam& r, const guest_context& ctx) {
             EXPECT_EQ(ctx.r[reg::v0], 0u);
             EXPECT_EQ(r.mem().u32(0x80500080), 0x1234u);
         }},
        {"message_receive_runtime", {kOsCallQueue, 0x80500080, 0}, v0_is(~0ull)},  // empty, not blocking
        {"null_service_runtime", {1, 2, 3, 4}, v0_is(0x77)},                       // v0 left alone
        {"event_set_message_runtime",
         {5, kOsCallQueue, 0x99},
         [](const test_support::GuestRam& r, const guest_context&) {
             osemu::post_si_done();
             osemu::deliver_posted_messages(r.rdram());
             EXPECT_EQ(osemu::receive_message(r.rdram(), kOsCallQueue, 0x80500080, 0), 0);
             EXPECT_EQ(r.mem().u32(0x80500080), 0x99u);
         }},
    };
    for (const CallCase& c : cases) {
        guest_context ctx;
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(0x80700000);
        ctx.r[reg::v0] = 0x77;
        GuestCall call{ram.rdram(), &ctx};
        for (const std::uint32_t arg : c.args)
            call.arg(arg);
        const guest_func func = runtime::find_os_call(c.name);
        ASSERT_NE(func, nullptr) << c.name;
        call.call(func);
        c.check(ram, ctx);
    }
}

TEST(OsCalls, ClockCountsAt46875PerMillisecondZeroExtended) {
    guest_context ctx;
    guest_context_clear(&ctx);
    test_support::GuestRam ram;
    const std::uint32_t before = GuestCall(ram.rdram(), &ctx).call(clock_count_runtime).v0();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GuestCall(ram.rdram(), &ctx).call(clock_count_runtime);
    EXPECT_EQ(ctx.r[reg::v0] >> 32, 0u);
    const std::uint32_t elapsed = static_cast<std::uint32_t>(ctx.r[reg::v0]) - before;
    EXPECT_GE(elapsed, 10u * 46875u);
    EXPECT_LT(elapsed, 5000u * 46875u);
}

TEST(OsCalls, ThreadCreateTakesStackAndPriorityFromTheCallersStack) {
    TestGame game;
    constexpr std::uint32_t kThread = 0x80210000;
    constexpr std::uint32_t kEntry = TestGame::kEntryAddress + 0x100;
    struct Seen {
        std::uint32_t arg = 0;
        std::uint32_t sp = 0;
        std::int32_t priority = 0;
        std::int32_t id = 0;
    } seen;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context* ctx) {
        seen.arg = static_cast<std::uint32_t>(ctx->r[reg::a0]);
        seen.sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
        seen.priority = osemu::get_guest_thread_priority(rdram, kThread);
        seen.id = GuestMemory{rdram}.s32(kThread + 0x14);
        runtime::request_exit();
        osemu::park_current_thread(rdram);
    });
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        ctx->r[reg::sp] = guest_sext32(0x80300000);
        GuestCall(rdram, ctx)
            .arg(kThread)
            .arg(6u)
            .arg(kEntry)
            .arg(0xABCDu)
            .arg(0x80280000u)
            .arg(90u)
            .call(thread_create_runtime);
        GuestCall(rdram, ctx).arg(kThread).call(thread_start_runtime);
    });
    game.run();
    EXPECT_EQ(seen.arg, 0xABCDu);
    EXPECT_EQ(seen.sp, 0x80280000u - 16);  // the thread's first frame sits below the stack top
    EXPECT_EQ(seen.priority, 90);
    EXPECT_EQ(seen.id, 6);
}

TEST(OsCalls, TaskStartWritesOneRamDumpWhenSwitchedOn) {
    test_support::GuestRam ram;
    const auto folder = std::filesystem::temp_directory_path() / ("velm-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    runtime::set_program_folder(folder);
    constexpr std::uint32_t kTask = 0x80123450;
    ram.write_words(kTask, {2});  // an audio task: it only queues
    ram.write_bytes(0x80000000, {0xDE, 0xAD, 0xBE, 0xEF});
    guest_context ctx;
    guest_context_clear(&ctx);
    runtime::set_ram_dump_on_task_start(true);
    GuestCall(ram.rdram(), &ctx).arg(kTask).call(sp_task_start_runtime);
    const auto dump = folder / "ramdump80123450.bin";
    ASSERT_TRUE(std::filesystem::exists(dump));
    EXPECT_EQ(std::filesystem::file_size(dump), 0x800000u);
    std::ifstream in(dump, std::ios::binary);
    char head[4];
    in.read(head, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(head, head + 4), (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    std::filesystem::remove(dump);
    GuestCall(ram.rdram(), &ctx).arg(kTask + 0x40).call(sp_task_start_runtime);
    EXPECT_FALSE(std::filesystem::exists(folder / "ramdump80123490.bin"));
    std::filesystem::remove_all(folder);
    // The two tasks wait for an SP Task Thread that never ran: a later start must not take them up.
    runtime::set_ram_dump_on_task_start(false);
    osemu::reset_graphics_state();
    runtime::set_program_folder({});
}

}  // namespace

// Decoding a 256 KiB compressed item through the 1 KiB staging buffer, the game's own chunked
// cartridge copy against a plain memcpy, and one game step with every process slot free.
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "game/section_definitions.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "test_support/cartridge.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include "against_floor.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace kernel_bench {

using namespace game::section00;

constexpr std::uint32_t kItemRom = 0x10000;
constexpr std::uint32_t kDestination = 0x80200000;
constexpr std::uint32_t kItemSize = 256 * 1024;
constexpr std::uint32_t kStackTop = 0x80700000;

// Text-like data: runs of repeated phrases with varying bytes between them, as game data has.
std::vector<std::uint8_t> sample_item() {
    std::vector<std::uint8_t> bytes;
    std::uint32_t seed = 1;
    while (bytes.size() < kItemSize) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t kind = (seed >> 16) % 4;
        const std::uint32_t length = 4 + (seed >> 8) % 40;
        for (std::uint32_t i = 0; i < length && bytes.size() < kItemSize; ++i) {
            bytes.push_back(kind == 0 ? static_cast<std::uint8_t>(seed >> (i % 24))
                                      : static_cast<std::uint8_t>(kind * 16 + i % 5));
        }
    }
    return bytes;
}

// Section 0's functions at their addresses, and empty stand-ins for those not translated yet.
void register_section0() {
    const game::SectionDefinition& section = velm_section00_definition();
    for (const runtime::FunctionEntry& entry : section.functions) {
        runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
    }
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section == 0) {
            test_support::add_guest_function(pending.address, [](std::uint8_t*, guest_context*) {});
        }
    }
}

guest_context fresh_context() {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    return ctx;
}

// The cartridge handle and the reply queue the game's cartridge reads use, as the boot sets them up.
void prepare_rom_dma(test_support::GuestRam& ram, guest_context& ctx) {
    ram.mem().set_u32(kCartridgeHandleWord, GuestCall{ram.rdram(), &ctx}.call(pi_handle_create_runtime).v0());
    GuestCall{ram.rdram(), &ctx}
        .arg(kRomDmaReplyQueue)
        .arg(kRomDmaReplyBuffer)
        .arg(1)
        .call(message_queue_create_runtime);
}

// Against a memcpy of the decoded bytes, the machine's noise alongside; on a game thread, as the
// game decodes.
void BM_LzssDecode256KiB(benchmark::State& state) {
    const osemu::ScopedGameThreadMark game_thread;
    test_support::GuestRam ram;
    guest_context ctx = fresh_context();
    register_section0();
    const std::vector<std::uint8_t> decoded = sample_item();
    const std::vector<std::uint8_t> stored = test_support::lzss_encode(decoded);
    test_support::Cartridge cartridge(0x100000);
    cartridge.put_item(kItemRom, 1, stored, kItemSize);
    cartridge.install();
    prepare_rom_dma(ram, ctx);
    std::vector<std::uint8_t> host_copy(decoded.size());
    bench_support::time_against_memcpy(
        state, "decoded", kItemSize,
        [&] {
            const auto written =
                GuestCall{ram.rdram(), &ctx}.arg(kItemRom).arg(kDestination).call(velm_rom_stream_decode);
            benchmark::DoNotOptimize(written.v0());
        },
        [&] { std::memcpy(host_copy.data(), decoded.data(), decoded.size()); });
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_LzssDecode256KiB)->Unit(benchmark::kMillisecond);

// The game's cartridge copy moves 256-byte chunks with a reply message each, on a game thread as
// the game does, where each reply goes straight into the reply queue.
void BM_GameRomCopy1MiBAgainstMemcpy(benchmark::State& state) {
    constexpr std::uint32_t kCopyRom = 0x100000;
    constexpr std::uint32_t kCopySize = 0x100000;
    const osemu::ScopedGameThreadMark game_thread;
    test_support::GuestRam ram;
    guest_context ctx = fresh_context();
    register_section0();
    std::vector<std::uint8_t> source(kCopySize);
    for (std::uint32_t i = 0; i < kCopySize; ++i) {
        source[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    }
    test_support::Cartridge cartridge(kCopyRom + kCopySize);
    cartridge.put(kCopyRom, source);
    cartridge.install();
    prepare_rom_dma(ram, ctx);
    std::vector<std::uint8_t> host_copy(kCopySize);
    bench_support::time_against_memcpy(
        state, "game", kCopySize,
        [&] {
            GuestCall{ram.rdram(), &ctx}.arg(kCopyRom).arg(kDestination).arg(kCopySize).call(velm_rom_dma);
        },
        [&] { std::memcpy(host_copy.data(), source.data(), kCopySize); });
}
BENCHMARK(BM_GameRomCopy1MiBAgainstMemcpy)->Unit(benchmark::kMillisecond);

void BM_IdleGameStep(benchmark::State& state) {
    test_support::GuestRam ram;
    guest_context ctx = fresh_context();
    const GuestMemory mem = ram.mem();
    register_section0();
    GuestCall{ram.rdram(), &ctx}.call(velm_process_init_all);
    mem.set_u32(kUpdatePassSwitch, 1);
    mem.set_u32(kRetracesPerStep, 2);
    for (auto _ : state) {
        mem.set_u32(kRetracesSinceStep, 2);
        GuestCall{ram.rdram(), &ctx}.call(velm_main_step);
    }
    benchmark::DoNotOptimize(mem.u32(kGameStepsRun));
}
BENCHMARK(BM_IdleGameStep);

}  // namespace kernel_bench

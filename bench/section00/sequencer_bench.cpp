// One sequencer call with 24 players each playing a looped stream of one-tick notes with vibrato,
// an envelope and an expression stream: the sequencer's CPU time per video frame.
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/functions.h"
#include "game/section00/sound_player.h"
#include "game/section_definitions.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"
#include "trig_constants.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace sequencer_bench {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kPlayers = 0x80300000;
constexpr std::uint32_t kVoices = 0x802F0000;
constexpr std::uint32_t kQueue = 0x802E0000;
constexpr std::uint32_t kSong = 0x80400000;
constexpr std::uint32_t kBank = 0x80410000;
constexpr std::uint32_t kStreams = 0x80420000;
constexpr std::uint32_t kExpression = 0x80430000;
constexpr std::int32_t kVoicedPlayers = 24;

void nothing(std::uint8_t*, guest_context*) {}

void register_section0() {
    const game::SectionDefinition& section = velm_section00_definition();
    for (const runtime::FunctionEntry& entry : section.functions) {
        runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
    }
    // The synthesizer's voice operations cost nothing here: this measures the sequencer alone.
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section == 0) {
            runtime::add_function_at(pending.address, nothing);
        }
    }
}

void put_bytes(GuestMemory mem, std::uint32_t at, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        mem.set_u8(at++, b);
    }
}

void plant_sequencer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t players = kVoicedPlayers + 4;
    mem.set_u32(kPlayerArray, kPlayers);
    mem.set_u32(kVoiceArray, kVoices);
    mem.set_s32(kPlayerCount, players);
    mem.set_s32(kSeqRate, 60);
    mem.set_s32(kSeqPeriodUs, 16666);
    mem.set_u16(kMusicMasterVolume, 0x7000);
    mem.set_u32(kQueueEntries, kQueue);
    mem.set_s32(kQueueSize, 64);
    std::uint32_t entry = 0;
#define VELM_BENCH_HANDLER(name, address, size) mem.set_u32(kSeqHandlerTable + 4 * entry++, address);
    VELM_SECTION00_SEQUENCER_COMMANDS(VELM_BENCH_HANDLER, VELM_BENCH_HANDLER)
#undef VELM_BENCH_HANDLER
    const double rising[] = {0.6931, 1.0, 0.2402, 0.0555, 0.00961, 0.001333, 0.000154};
    for (std::uint32_t i = 0; i < 7; ++i) {
        mem.set_f64(kRatioRising + 8 * i, rising[i]);
        mem.set_f64(kRatioFalling + 8 * i, rising[i]);
    }
    mem.set_f64(kRatioFallingNumerator, 1.0);
    mem.set_f64(kPitchScale, 1.0 / 12.0);
    mem.set_f64(kPitchRatioLimit, 1000.0);
    mem.set_s32(kBank + 0x20, 1);
    mem.set_u32(kBank + 0x28, kBank + 0x100);
    mem.set_u32(kBank + 0x2C, kBank + 0x200);
    mem.set_u32(kBank + 0x200, 0x80440000);
    mem.set_u32(kSong + 0x20, kSong + 0x100);
    // For ever: four one-tick notes; the expression changes every tick.
    put_bytes(mem, kStreams, {0x95, 0, 60, 1, 64, 1, 67, 1, 72, 1, 0x96});
    for (std::uint32_t i = 0; i < 64; ++i) {
        mem.set_u8(kExpression + i, static_cast<std::uint8_t>(64 + i));
    }
    for (std::int32_t i = 0; i < players; ++i) {
        const std::uint32_t address = kPlayers + velm_sound_player::kSize * static_cast<std::uint32_t>(i);
        GuestCall{rdram, ctx}.arg(address).call(velm_seq_player_reset);
        if (i < 4) {
            continue;
        }
        const velm_sound_player p{mem, address};
        p.song = kSong;
        p.bank = kBank;
        p.stream = kStreams;
        p.stream_base = kStreams;
        p.vibrato_period = 8;
        p.vibrato_depth = 0.25f;
        p.vibrato_speed = 0.1f;
        p.level0 = 20;
        p.time1 = 4;
        p.rise_rate1 = 25.0f;
        p.auto_pan_speed = 16;
    }
}

void BM_SequencerFrame24Players(benchmark::State& state) {
    test_support::GuestRam ram;
    guest_context ctx{};
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    register_section0();
    section00_test::plant_trig_constants(GuestMemory{ram.rdram()});
    plant_sequencer(ram.rdram(), &ctx);
    const GuestMemory mem{ram.rdram()};
    std::uint32_t frames = 0;
    for (auto _ : state) {
        // The expression streams restart so that every frame reads a byte per tick.
        for (std::int32_t i = 4; i < kVoicedPlayers + 4; ++i) {
            velm_sound_player p{mem, kPlayers + velm_sound_player::kSize * static_cast<std::uint32_t>(i)};
            if (frames % 32 == 0) {
                p.expression_stream = kExpression;
                p.expression_steps = 1;
            }
        }
        GuestCall{ram.rdram(), &ctx}.arg(kSeqClient).call(velm_seq_update);
        ++frames;
    }
    const velm_sound_player last{mem, kPlayers + velm_sound_player::kSize * (kVoicedPlayers + 3)};
    if (last.stream == 0 || last.voice_on == 0) {
        state.SkipWithError("the players stopped playing");
    }
    state.SetLabel("24 players, one-tick notes, vibrato, envelope, pan sweep, expression stream");
}
BENCHMARK(BM_SequencerFrame24Players)->Unit(benchmark::kMicrosecond);

}  // namespace sequencer_bench

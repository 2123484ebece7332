// The player's collision move on a synthetic room: walking on open ground, and the worst case the
// move allows, a walk into a wall that the push-out backs the player out of in halving steps (every
// one of its passes classifies twelve probe points, each with a march of up to five queries).
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section03/player_collision.h"
#include "game/section_definitions.h"
#include "player_room.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace game::section03;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kProbeSet = 0x80670000;

// Sections 0, 1 and 3 at their addresses, and empty stand-ins for the functions not translated yet,
// once for the process. The room holds no object, so the objects' box search finds none.
void register_sections() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (const game::SectionDefinition* section :
         {&velm_section00_definition(), &velm_section01_definition(), &velm_section03_definition()}) {
        for (const runtime::FunctionEntry& entry : section->functions) {
            runtime::add_function_at(section->ram_addr + entry.offset, entry.func);
        }
    }
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        test_support::add_guest_function(pending.address, [](std::uint8_t*, guest_context*) {});
    }
}

struct Room {
    Room() {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        register_sections();
        section03_test::plant_player_records(ram.mem());
        section03_test::build_room(ram.mem(), {section03_test::level_floor(-1000, -1000, 995, 995, 0.0f),
                                               section03_test::level_floor(100, -1000, 995, 995, 200.0f)});
        section03_test::plant_probe_set(ram.mem(), kProbeSet);
    }
    void step_from(float x, float velocity_x) {
        const GuestMemory mem = ram.mem();
        const velm_object_record player{mem, kPlayerRecord};
        player.x = x;
        player.y = 0.0f;
        player.z = 0.0f;
        velm_object_work{mem, section03_test::kPlayerWorkBlock}.velocity_x = velocity_x;
        GuestCall{ram.rdram(), &ctx}.f12(0.0f).f14(0.0f).call(velm_player_ground_probe);
        GuestCall{ram.rdram(), &ctx}.arg(kProbeSet).arg(kMoveFull).arg_float_bits(129.0f).arg_float_bits(0.0f).call(
            velm_player_collision_move);
    }
    test_support::GuestRam ram;
    guest_context ctx{};
};

void BM_PlayerMoveOnOpenGround(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        room.step_from(-300.0f, 10.0f);
        benchmark::DoNotOptimize(room.ram.mem().f32(kPlayerRecord + 0x9C));
    }
}
BENCHMARK(BM_PlayerMoveOnOpenGround);

void BM_PlayerMoveIntoAWall(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        room.step_from(95.0f, 10.0f);
        benchmark::DoNotOptimize(room.ram.mem().f32(kPlayerRecord + 0x9C));
    }
}
BENCHMARK(BM_PlayerMoveIntoAWall);

}  // namespace

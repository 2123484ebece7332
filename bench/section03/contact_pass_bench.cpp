// The world's contact pass over the pool: every ready object against every later slot, most of them
// free, as on a busy stage. Its floor is the least that scan can cost, a host loop reading the state
// word of the same pairs of slots; the two alternate in every iteration.
#include "../support/against_floor.h"
#include "game/section00/resource_manager.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Named after the file: the section's benchmarks compile as one batch.
namespace contact_pass_bench {

using namespace game::section03;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kWorks = 0x80600000;
// One live object every this many slots of the world's part of the pool: 38 of its 570.
constexpr std::int32_t kLiveEvery = 15;

struct Pool {
    Pool() {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        const GuestMemory mem = ram.mem();
        mem.set_u32(kPlayerObject, object_record_address(1));
        for (std::int32_t slot = kFirstWorldObjectSlot; slot <= kLastWorldObjectSlot; slot += kLiveEvery) {
            // Live, ready and in no group, but without its matrix: every pair the pass lets through
            // is tested and never touches, so each pass does the same work.
            const velm_object_record record{mem, object_record_address(slot)};
            record.state = velm_object_record::kActive;
            record.work = kWorks + 0x100u * static_cast<std::uint32_t>(slot);
            const velm_object_work work{mem, record.work};
            work.kind = 1;
            work.hit_flash = 1;
            work.contact_slot = kNoContact;
            for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
                work.group[k] = -1;
            }
            live.push_back(slot);
        }
    }
    test_support::GuestRam ram;
    guest_context ctx{};
    std::vector<std::int32_t> live;
};

void BM_ContactPassOverAPoolMostlyFree(benchmark::State& state) {
    Pool pool;
    const GuestMemory mem = pool.ram.mem();
    std::int64_t seen = 0;
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            GuestCall{pool.ram.rdram(), &pool.ctx}.call(velm_contacts_detect);
        },
        [&] {
            for (const std::int32_t i : pool.live) {
                for (std::int32_t j = i + 1; j <= kLastWorldObjectSlot; ++j) {
                    seen += mem.s32(object_record_address(j) + velm_object_record::kState);
                }
            }
            benchmark::DoNotOptimize(seen);
        });
    if (seconds) {
        state.counters["floor_time_ratio"] = seconds->measured / seconds->floor;
    }
}
BENCHMARK(BM_ContactPassOverAPoolMostlyFree);

}  // namespace contact_pass_bench

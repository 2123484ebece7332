// The enemy layer's own work over a pool of 60 recorded enemies on synthetic guest RAM.
// Per tick: every record held to the guest (look-up, signature and words), and the last enemy's
// recording standing the 59 enemies the update passed at their ends of tick and putting them back.
// Per presented frame: every record's signature renewed, as the frames between ticks do.
// Each is alternated with its floor in every iteration: the same walk over the pool reading each
// enemy's state word and record, with nothing looked up or built.

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parent_scopes.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/model_simulation.h"
#include "native/simulation_slice.h"

#include "game/section00/object_work.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include "against_floor.h"
#include "pool_enemy.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace enemy_pool_bench {

using namespace velm::native_enemy;
using game::section00::velm_object_record;
using game::section00::velm_object_work;

constexpr std::uint32_t kEnemies = 60;
constexpr std::uint32_t kFirstIndex = 30;
constexpr std::uint64_t kTick = 7;
// A kind of one stage section, so that its look-up walks the section rows.
const EnemyKindRoutines kRoutines{0x12FD90, 264, 0x8022D100, 0x8022DC90, 0x8022D750};

bool every_section_loaded(std::uint32_t) { return true; }

constexpr std::uint32_t object_of(std::uint32_t n) { return enemy_test::object_address(kFirstIndex + n); }

class EnemyPool {
public:
    EnemyPool() : table_(std::make_unique<EnemyKindTable>(std::vector{kRoutines}, every_section_loaded, nullptr)) {
        native_enemy_set_kind_table(table_.get());
        enemy_test::plant_kind_descriptor(ram_.mem(), static_cast<std::int16_t>(kRoutines.kind), kRoutines);
        for (std::uint32_t n = 0; n < kEnemies; ++n) {
            plant(n);
        }
    }
    ~EnemyPool() {
        native_enemy_set_kind_table(nullptr);
        native_enemy_reset();
        velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
    }
    EnemyPool(const EnemyPool&) = delete;
    EnemyPool& operator=(const EnemyPool&) = delete;

    std::uint8_t* rdram() const { return ram_.rdram(); }
    GuestMemory mem() const { return ram_.mem(); }

private:
    // Enemy n with distinct words per enemy and axis, and its record as its tick left it.
    void plant(std::uint32_t n) {
        enemy_test::PoolEnemyMotion motion{};
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            motion.position[axis] = 10.0f * static_cast<float>(n) + static_cast<float>(axis);
            motion.velocity[axis] = 0.5f * static_cast<float>(axis + 1) - static_cast<float>(n);
        }
        const velm_object_record object{
            ram_.mem(), enemy_test::plant_pool_enemy(ram_.mem(), kFirstIndex + n,
                                                     static_cast<std::int16_t>(kRoutines.kind), motion, 100 + n)};
        const velm_object_work work{ram_.mem(), object.work};
        work.counter[0] = static_cast<std::int16_t>(n % 5);
        const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram(), object.address());
        Period r;
        r.identity = lookup.identity;
        r.tick_index = kTick;
        r.tick_length = 2'000'000'000;
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            r.refresh_position[axis] = object.world_position(axis);
            r.refresh_velocity[axis] = work.velocity(axis);
            r.end_position[axis] = r.refresh_position[axis] + 1.0f;
        }
        r.work_word_1c = ram_.mem().u32(work.gravity.address());
        r.refresh_yaw_bits = ram_.mem().u32(object.rotation_y.address());
        r.refresh_heading_bits = ram_.mem().u32(work.heading.address());
        r.end_yaw = 45.0f + static_cast<float>(n);
        r.end_heading = 90.0f - static_cast<float>(n);
        r.signature = native_enemy_state_signature(rdram(), r.identity);
        native_enemy_stores().periods[*native_enemy_slot_of(object.address())] = std::move(r);
    }

    test_support::GuestRam ram_;
    std::unique_ptr<EnemyKindTable> table_;
};

// The floor's walk: each enemy's state word and its record's identity, nothing looked up.
std::uint64_t walk_the_pool(const EnemyPool& pool) {
    std::uint64_t sink = 0;
    for (std::uint32_t n = 0; n < kEnemies; ++n) {
        const std::optional<Period>& r = native_enemy_stores().periods[*native_enemy_slot_of(object_of(n))];
        sink += static_cast<std::uint64_t>(velm_object_record{pool.mem(), object_of(n)}.state.get()) +
                r->identity.model_serial;
    }
    return sink;
}

void report(benchmark::State& state, const bench_support::AlternatedSeconds& seconds, const char* name) {
    const double runs = static_cast<double>(state.iterations());
    state.counters[name] = 1e6 * seconds.measured / runs;
    state.counters["floor_us"] = 1e6 * seconds.floor / runs;
    state.counters["floor_time_ratio"] = seconds.measured / seconds.floor;
}

void BM_EnemyLayerTickOfSixtyEnemies(benchmark::State& state) {
    const EnemyPool pool;
    const velm::native_time::SimulationSlice slice{2'000'000'000, 2'000'000'000, kTick, 0};
    std::uint64_t held = 0;
    for (std::uint32_t n = 0; n < kEnemies; ++n) {
        const std::optional<Period>& r = native_enemy_stores().periods[*native_enemy_slot_of(object_of(n))];
        held += native_enemy_period_matches_guest(pool.rdram(), *r) ? 1 : 0;
    }
    if (held != kEnemies) {
        state.SkipWithError("the planted records do not hold, so the passed enemies would not be stood");
        return;
    }
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            for (std::uint32_t n = 0; n < kEnemies; ++n) {
                const std::optional<Period>& r = native_enemy_stores().periods[*native_enemy_slot_of(object_of(n))];
                held += native_enemy_period_matches_guest(pool.rdram(), *r) ? 1 : 0;
            }
            const std::optional<Period>& last =
                native_enemy_stores().periods[*native_enemy_slot_of(object_of(kEnemies - 1))];
            NativeEnemyPassedEnemiesScope passed(pool.rdram(), last->identity, slice);
            passed.close();
            benchmark::DoNotOptimize(held);
        },
        [&] {
            held += walk_the_pool(pool);
            benchmark::DoNotOptimize(held);
        });
    if (seconds) {
        report(state, *seconds, "tick_us");
    }
}
BENCHMARK(BM_EnemyLayerTickOfSixtyEnemies)->Unit(benchmark::kMicrosecond);

void BM_EnemyLayerFrameOfSixtyEnemies(benchmark::State& state) {
    const EnemyPool pool;
    std::uint64_t sink = 0;
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            native_enemy_refresh_signatures(pool.rdram());
            sink += native_enemy_stores().periods[0]->signature.size();
            benchmark::DoNotOptimize(sink);
        },
        [&] {
            sink += walk_the_pool(pool);
            benchmark::DoNotOptimize(sink);
        });
    if (seconds) {
        // Goal: well under a tenth of a 144 Hz frame (694 µs) on one core.
        report(state, *seconds, "frame_us");
        state.counters["share_of_144hz_frame"] = seconds->measured / static_cast<double>(state.iterations()) * 144.0;
    }
}
BENCHMARK(BM_EnemyLayerFrameOfSixtyEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace enemy_pool_bench

#pragma once
// Every enemy of a played stage recorded by the native enemy layer on every tick, as the program
// has the layer: its hooks in their slots with the kinds and store rows of every section built in
// (install_enemy_motion, the section tables), the model library registering its models, and the
// preview's native world update standing in as a slice of the tick's own index around each
// behaviour routine. Each routine runs first inside the slice, where the kind entry hook records
// it and puts the recorded floats back at u = 0; what that run wrote is rolled back, as the
// preview's settling has it before the game's tick, and the game's own routine then runs outside
// any slice. A recorded float evaluated at u = 0 gives the word as it stood before the routine
// ran, and at u = 1 the word the game's own routine left, bit for bit; each miss names the kind,
// the site that recorded the float, its field and both values. A store rows' road may ride along
// on the game's own runs (store_row_road.h), so that one long run feeds both checks.

#include "store_row_road.h"

#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"

#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/section_enemy_tables.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

// One recorded float that missed at u = 0 or u = 1, with its equation's kind and values as first
// met; `times` counts the ticks it missed in, `by_rounding` those of them it missed by at most four
// units in the last place (a rounding apart, as single and double precision steps part).
struct RecordedMiss {
    std::int16_t kind;
    std::uint32_t site;
    std::string field;
    double u;
    std::uint32_t equation_kind;
    std::uint32_t expected;
    std::uint32_t evaluated;
    int times = 0;
    int by_rounding = 0;
};

// A behaviour routine run inside the slice that the layer did not record, by kind and reason.
struct UnrecordedRun {
    std::int16_t kind;
    std::string reason;
    int times = 1;
};

class RecordedTickCheck {
public:
    RecordedTickCheck() {
        using namespace velm::native_enemy;
        install_enemy_motion(section_enemy_kinds(), no_log);
        native_enemy_set_section_store_sites(section_enemy_store_sites());
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        velm_native_enemy_equation_hook.install(float_store_hook);
        velm_native_model_animation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t site) {
            velm::native_model::native_model_animation_hook_at(rdram, c, site, 0);
        });
        g_open = this;
    }
    ~RecordedTickCheck() {
        using namespace velm::native_enemy;
        g_open = nullptr;
        velm_native_model_animation_hook.uninstall();
        uninstall_enemy_motion();
        native_enemy_set_preview_services({});
        native_enemy_set_section_store_sites({});
        native_enemy_reset();
        native_enemy_stores().model_sample_cache.clear();
        velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
    }
    RecordedTickCheck(const RecordedTickCheck&) = delete;
    RecordedTickCheck& operator=(const RecordedTickCheck&) = delete;

    // The float-store hook the check installs: the program's, noting the site of each float.
    static void float_store_hook(std::uint8_t* rdram, guest_context* c, std::uint32_t pc) {
        g_open->at_site(rdram, c, pc);
    }

    // A new game tick: the slices of the routines that follow carry its index.
    void next_tick() { ++tick_index_; }

    // The store rows checked on the game's own runs of the routines as well, from now on. The
    // road marks no store of the recording's runs: they are rolled back, and a marked word would
    // stand where the float-store hook reads the value the tick began with. Each game's run is
    // settled before its floats are compared at u = 1, so the comparison sees the words the game
    // left, as without the road.
    void check_store_rows_too(StoreRowRoad* road) { store_rows_ = road; }

    // The object update's call of the current object's behaviour routine.
    void run(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
        using namespace velm::native_enemy;
        const GuestMemory mem{rdram};
        const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
        const std::int16_t kind = mem.s16(mem.u32(object + 0x98) + 0x20);
        const EnemyActorLookup before = native_enemy_actor_lookup(rdram, object);
        std::vector<Equation> recorded;
        std::map<std::int32_t, std::uint32_t> sites;
        std::string unrecorded;
        {
            journal_.open(rdram);
            guest_context copy = *ctx;
            sites_.clear();
            recording_ = true;
            {
                const velm::native_time::ContinuousSimulationScope slice({kTickLength, kTickLength, tick_index_, 0});
                routine(rdram, &copy);
            }
            recording_ = false;
            journal_.close();
            const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
            const std::optional<Period>* period = slot ? &native_enemy_stores().periods[*slot] : nullptr;
            const EnemyActorLookup after = native_enemy_actor_lookup(rdram, object);
            if (!before.found) {
                unrecorded = "the actor lookup does not find it";
            } else if (!native_enemy_stores().unreviewed_store.empty()) {
                unrecorded = "a store without a term: " + native_enemy_stores().unreviewed_store;
            } else if (period != nullptr && *period && (*period)->tick_index == tick_index_ &&
                       (*period)->identity == before.identity) {
                recorded = (*period)->equations;
                sites = sites_;
                ++recorded_runs_;
            } else if (after.found && after.identity == before.identity) {
                unrecorded = "no record after its run";
            }
            journal_.roll_back();
        }
        if (!unrecorded.empty()) {
            note_unrecorded(kind, unrecorded);
        }
        ++runs_;
        for (const Equation& e : recorded) {
            compare(mem, kind, object, sites, e, 0.0);
        }
        if (store_rows_ != nullptr) {
            store_rows_->begin_routine(rdram);
        }
        routine(rdram, ctx);
        if (store_rows_ != nullptr) {
            store_rows_->end_routine(rdram);
        }
        for (const Equation& e : recorded) {
            compare(mem, kind, object, sites, e, 1.0);
        }
        compared_ += recorded.size();
    }

    const std::vector<RecordedMiss>& misses() const { return misses_; }
    const std::vector<UnrecordedRun>& unrecorded() const { return unrecorded_; }
    std::size_t runs() const { return runs_; }
    std::size_t recorded_runs() const { return recorded_runs_; }
    std::size_t compared() const { return compared_; }

private:
    static constexpr std::uint64_t kTickLength = 2'000'000'000;

    static void no_log(std::string_view) {}
    static bool in_world_update() { return g_open != nullptr && g_open->recording_; }

    // The float-store hook as the program has it, noting the site that recorded each float (told
    // by what the hook appends to the recording); outside the slice, the riding road's mark.
    void at_site(std::uint8_t* rdram, guest_context* c, std::uint32_t pc) {
        using namespace velm::native_enemy;
        const std::vector<Equation>& recording = native_enemy_stores().recording;
        const auto last = [&] {
            return recording.empty() ? std::tuple<std::size_t, std::int32_t, std::uint32_t, float>{}
                                     : std::tuple{recording.size(), recording.back().address, recording.back().kind,
                                                  recording.back().end};
        };
        const auto before = last();
        native_enemy_equation_hook(rdram, c, pc);
        if (last() != before) {
            sites_[recording.back().address] = pc;
        }
        if (!recording_ && store_rows_ != nullptr) {
            store_rows_->at_site(rdram, c, pc);
        }
    }

    static std::string field_name(const GuestMemory& mem, std::uint32_t object, std::uint32_t address) {
        const std::uint32_t work = mem.u32(object + 0x98);
        char name[48];
        if (address >= object && address < object + game::section03::kObjectRecordSize) {
            std::snprintf(name, sizeof name, "object +0x%X", address - object);
        } else if (address >= work && address < work + 0x100) {
            std::snprintf(name, sizeof name, "work +0x%X", address - work);
        } else {
            std::snprintf(name, sizeof name, "guest 0x%08X", address);
        }
        return name;
    }

    // The equation at `u` against the guest word at its address now.
    void compare(const GuestMemory& mem, std::int16_t kind, std::uint32_t object,
                 const std::map<std::int32_t, std::uint32_t>& sites, const velm::native_enemy::Equation& e, double u) {
        const std::uint32_t address = static_cast<std::uint32_t>(e.address);
        const std::uint32_t expected = mem.u32(address);
        const std::uint32_t evaluated = std::bit_cast<std::uint32_t>(e.evaluate(u));
        if (evaluated == expected) {
            return;
        }
        const auto site = sites.find(e.address);
        const std::uint32_t pc = site == sites.end() ? 0 : site->second;
        const std::string field = field_name(mem, object, address);
        auto miss = std::find_if(misses_.begin(), misses_.end(), [&](const RecordedMiss& m) {
            return m.kind == kind && m.site == pc && m.field == field && m.u == u;
        });
        if (miss == misses_.end()) {
            misses_.push_back({kind, pc, field, u, e.kind, expected, evaluated});
            miss = misses_.end() - 1;
        }
        ++miss->times;
        const std::uint32_t apart = expected > evaluated ? expected - evaluated : evaluated - expected;
        if (apart <= 4 && (expected ^ evaluated) < 0x80000000u) {
            ++miss->by_rounding;
        }
    }

    void note_unrecorded(std::int16_t kind, const std::string& reason) {
        for (UnrecordedRun& run : unrecorded_) {
            if (run.kind == kind && run.reason == reason) {
                ++run.times;
                return;
            }
        }
        unrecorded_.push_back({kind, reason});
    }

    static inline RecordedTickCheck* g_open = nullptr;
    bool recording_ = false;
    StoreRowRoad* store_rows_ = nullptr;
    std::uint64_t tick_index_ = 0;
    std::map<std::int32_t, std::uint32_t> sites_;
    // The recording runs' journal, rolled back after each run: one for the whole check, as a
    // journal keeps a bit for every 64 bytes of guest RAM (16 KB), which a journal of its own for
    // each run of every routine on every tick allocated and cleared again.
    GuestWriteJournal journal_;
    std::vector<RecordedMiss> misses_;
    std::vector<UnrecordedRun> unrecorded_;
    std::size_t runs_ = 0;
    std::size_t recorded_runs_ = 0;
    std::size_t compared_ = 0;
};

// A recorded float, by kind and recording site, whose value at the tick's start a section leaves
// open: its test says why. The value at u = 1 is never left open.
using RecordedSite = std::pair<std::int16_t, std::uint32_t>;

// Every run of the check recorded and every recorded float on the tick's values, but for the
// starts of `starts_left_open`; some runs must have been recorded (a stage whose kinds store no
// float through the float-store hook has nothing more to compare).
inline void expect_recorded_ticks_hold(const RecordedTickCheck& check,
                                       const std::set<RecordedSite>& starts_left_open = {}) {
    EXPECT_GT(check.recorded_runs(), 0u) << "no run recorded of " << check.runs();
    testing::Test::RecordProperty("routine_runs", static_cast<int>(check.runs()));
    testing::Test::RecordProperty("recorded_runs", static_cast<int>(check.recorded_runs()));
    testing::Test::RecordProperty("recorded_floats_compared", static_cast<int>(check.compared()));
    for (const UnrecordedRun& run : check.unrecorded()) {
        ADD_FAILURE() << "kind " << run.kind << " not recorded (" << run.reason << ") in " << run.times << " runs";
    }
    for (const RecordedMiss& miss : check.misses()) {
        if (miss.u == 0.0 && starts_left_open.count({miss.kind, miss.site}) != 0) {
            continue;
        }
        ADD_FAILURE() << "kind " << miss.kind << " site 0x" << std::hex << miss.site << " " << miss.field
                      << " at u = " << miss.u << " (equation kind " << std::dec << miss.equation_kind
                      << "): the tick's word 0x" << std::hex << miss.expected << " ("
                      << std::bit_cast<float>(miss.expected) << "), evaluated 0x" << miss.evaluated << " ("
                      << std::bit_cast<float>(miss.evaluated) << ")" << std::dec << " first; in " << miss.times
                      << " ticks, " << miss.by_rounding << " of them by at most four ulps";
    }
}

}  // namespace stage_overlay_test

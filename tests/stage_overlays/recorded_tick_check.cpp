#include "recorded_tick_check.h"

#include "game/section.h"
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
#include "store_row_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

RecordedTickCheck* RecordedTickCheck::g_open = nullptr;

RecordedTickCheck::RecordedTickCheck() {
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

RecordedTickCheck::~RecordedTickCheck() {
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

void RecordedTickCheck::float_store_hook(std::uint8_t* rdram, guest_context* c, std::uint32_t pc) {
    g_open->at_site(rdram, c, pc);
}

void RecordedTickCheck::next_tick() { ++tick_index_; }

void RecordedTickCheck::check_store_rows_too(StoreRowRoad* road) { store_rows_ = road; }

void RecordedTickCheck::run(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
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

const std::vector<RecordedMiss>& RecordedTickCheck::misses() const { return misses_; }

const std::vector<UnrecordedRun>& RecordedTickCheck::unrecorded() const { return unrecorded_; }

std::size_t RecordedTickCheck::runs() const { return runs_; }

std::size_t RecordedTickCheck::recorded_runs() const { return recorded_runs_; }

std::size_t RecordedTickCheck::compared() const { return compared_; }

void RecordedTickCheck::no_log(std::string_view) {}

bool RecordedTickCheck::in_world_update() { return g_open != nullptr && g_open->recording_; }

void RecordedTickCheck::at_site(std::uint8_t* rdram, guest_context* c, std::uint32_t pc) {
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

std::string RecordedTickCheck::field_name(const GuestMemory& mem, std::uint32_t object, std::uint32_t address) {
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

void RecordedTickCheck::compare(const GuestMemory& mem, std::int16_t kind, std::uint32_t object,
                                const std::map<std::int32_t, std::uint32_t>& sites,
                                const velm::native_enemy::Equation& e, double u) {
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

void RecordedTickCheck::note_unrecorded(std::int16_t kind, const std::string& reason) {
    for (UnrecordedRun& run : unrecorded_) {
        if (run.kind == kind && run.reason == reason) {
            ++run.times;
            return;
        }
    }
    unrecorded_.push_back({kind, reason});
}

void expect_recorded_ticks_hold(const RecordedTickCheck& check, const std::set<RecordedSite>& starts_left_open) {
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

// The enemy layer's stores, the recording list's operations and the angle-rate tracker.

#include "native/enemies/enemy_stores.h"

#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace {

constexpr std::uint32_t kFirstPeriodRecord =
    game::section03::object_record_address(game::section03::kFirstWorldObjectSlot);

bool enemy_equation_current(std::uint8_t* rdram, const Equation& equation) {
    return GuestMemory{rdram}.u32(static_cast<std::uint32_t>(equation.address)) ==
           std::bit_cast<std::uint32_t>(equation.end);
}

// A line or a turn built from the word as the hook found it starts instead from the word as the
// routine found it, when the routine wrote it in between.
void start_where_the_tick_began(Equation& e) {
    if (e.kind != 18 && e.kind != 19) {
        return;
    }
    const std::optional<std::uint32_t> before = native_enemy_word_before(static_cast<std::uint32_t>(e.address));
    if (!before || *before == std::bit_cast<std::uint32_t>(e.start) || !std::isfinite(std::bit_cast<float>(*before))) {
        return;
    }
    e.start = std::bit_cast<float>(*before);
    const double change = static_cast<double>(e.end) - static_cast<double>(e.start);
    e.rate = e.kind == 19 ? std::remainder(change, 360.0) : change;
}

}  // namespace

std::optional<std::uint32_t> native_enemy_slot_of(std::uint32_t object) {
    const std::uint32_t difference = object - kFirstPeriodRecord;
    if (difference % game::section03::kObjectRecordSize != 0 ||
        difference / game::section03::kObjectRecordSize >= kEnemyPeriodSlots) {
        return std::nullopt;
    }
    return difference / game::section03::kObjectRecordSize;
}

EnemyStores& native_enemy_stores() {
    static EnemyStores stores;
    return stores;
}

const Equation* native_enemy_first_recorded(std::uint32_t address) {
    const std::vector<Equation>& list = native_enemy_stores().recording;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Equation& e) { return e.address == static_cast<std::int32_t>(address); });
    return found == list.end() ? nullptr : &*found;
}

void native_enemy_reset() {
    EnemyStores& stores = native_enemy_stores();
    ++stores.reset_generation;
    stores.angle_rates.clear();
    stores.links.fill({});
    for (std::optional<Period>& period : stores.periods) {
        period.reset();
    }
    stores.recording_first_call = false;
    stores.history_groups.clear();
    stores.pair_groups.clear();
    stores.table_groups.clear();
    stores.events.clear();
    for (std::optional<EnemyEquationGroup>& group : stores.slot_groups) {
        group.reset();
    }
    native_enemy_clear_recording_tables();
}

void native_enemy_clear_recording_tables() {
    EnemyStores& stores = native_enemy_stores();
    stores.recording_float_ramps.clear();
    stores.vertical_speed_latch.valid = false;
    stores.heading_turn_latch.valid = false;
    stores.velocity_record.reset();
    stores.recording.clear();
    stores.counter_notes.clear();
    stores.latched_floats.clear();
    stores.latched_samples.clear();
    stores.unreviewed_store.clear();
    stores.words_before.valid = false;
}

std::optional<std::uint32_t> native_enemy_word_before(std::uint32_t address) {
    const EnemyWordsBefore& before = native_enemy_stores().words_before;
    if (!before.valid || address % 4 != 0) {
        return std::nullopt;
    }
    if (address - before.object < 4 * EnemyWordsBefore::kObjectWords) {
        return before.object_words[(address - before.object) / 4];
    }
    if (address - before.work < 4 * EnemyWordsBefore::kWorkWords) {
        return before.work_words[(address - before.work) / 4];
    }
    return std::nullopt;
}

void native_enemy_note_words_before(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const GuestMemory mem{rdram};
    EnemyWordsBefore& before = native_enemy_stores().words_before;
    before.object = object;
    before.work = work;
    for (std::uint32_t i = 0; i < EnemyWordsBefore::kObjectWords; ++i) {
        before.object_words[i] = mem.u32(object + 4 * i);
    }
    for (std::uint32_t i = 0; i < EnemyWordsBefore::kWorkWords; ++i) {
        before.work_words[i] = mem.u32(work + 4 * i);
    }
    before.valid = true;
}

const Equation* native_enemy_find_recorded_value(std::int32_t address, float value) {
    const std::vector<Equation>& list = native_enemy_stores().recording;
    const auto found = std::find_if(list.rbegin(), list.rend(), [&](const Equation& e) {
        return e.address == address && std::bit_cast<std::uint32_t>(e.end) == std::bit_cast<std::uint32_t>(value);
    });
    return found == list.rend() ? nullptr : &*found;
}

const Equation* native_enemy_find_recorded_current(std::uint8_t* rdram, std::int32_t address) {
    const std::vector<Equation>& list = native_enemy_stores().recording;
    const auto found = std::find_if(list.begin(), list.end(), [&](const Equation& e) {
        return e.address == address && enemy_equation_current(rdram, e);
    });
    return found == list.end() ? nullptr : &*found;
}

std::optional<Equation> native_enemy_recorded_copy(std::uint8_t* rdram, std::int32_t address) {
    const Equation* found = native_enemy_find_recorded_current(rdram, address);
    return found == nullptr ? std::nullopt : std::optional<Equation>{*found};
}

Equation native_enemy_recorded_or_constant(std::uint8_t* rdram, std::int32_t address) {
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, address)) {
        return *std::move(copy);
    }
    return native_enemy_constant_equation(address, GuestMemory{rdram}.f32(static_cast<std::uint32_t>(address)));
}

void native_enemy_record_equation(const Equation& equation) {
    std::vector<Equation>& list = native_enemy_stores().recording;
    Equation copy = equation;
    start_where_the_tick_began(copy);
    std::erase_if(list, [&](const Equation& e) { return e.address == copy.address; });
    list.push_back(std::move(copy));
}

double native_enemy_tracked_step(std::uint8_t* rdram, const EnemyActorIdentity& identity, std::uint32_t object,
                                 std::uint32_t counter_address, double counter_value, double candidate_step) {
    EnemyStores& stores = native_enemy_stores();
    const std::int32_t state = game::section00::velm_object_record{rdram, object}.state;
    const std::pair key{object, counter_address};
    const auto seen = stores.angle_rates.find(key);
    const bool known = seen != stores.angle_rates.end() && seen->second.identity == identity &&
                       seen->second.reset_generation == stores.reset_generation && seen->second.object_state == state;
    double step = 0.0;
    if (stores.recording_first_call) {
        const double d = known ? std::remainder(counter_value - seen->second.last_value, 360.0) : 0.0;
        if (d != 0.0 && std::fabs(d - candidate_step) < 1e-8) {
            step = candidate_step;
        }
    } else if (counter_value != 0.0 && counter_value == candidate_step) {
        step = candidate_step;
    }
    stores.angle_rates[key] = {identity, stores.reset_generation, state, counter_value};
    return step;
}

}  // namespace velm::native_enemy

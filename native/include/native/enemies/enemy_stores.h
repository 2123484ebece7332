#pragma once
// The enemy layer's process-wide stores: the record of every pool enemy over its tick, the
// equations of the routine being recorded, and the angle-rate tracker; touched only on the game
// thread.

#include "game/section03/object_pool.h"
#include "native/enemies/enemy_latches.h"
#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_velocity_record.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velm::native_enemy {

inline constexpr std::uint32_t kEnemyPeriodSlots = 570;

// The pool slot of an object record (objects 30 to 599), or nothing for any other address.
std::optional<std::uint32_t> native_enemy_slot_of(std::uint32_t object);

struct EnemyAngleRateEntry {
    EnemyActorIdentity identity;
    std::uint64_t reset_generation = 0;
    std::int32_t object_state = 0;
    double last_value = 0.0;
};

// A child of the twin main creatures, which change hands between their parents' slots.
struct EnemyActorLink {
    EnemyActorIdentity child;
    EnemyActorIdentity parent;
    std::int32_t child_state = 0;
    std::int16_t parent_substate = 0;
    bool valid = false;
};

// A halfword counter of the work block and its change over the tick, noted for a later store.
struct EnemyCounterNote {
    std::int16_t value = 0;
    double step = 0.0;
};

// Equations a routine keeps in a history or table of its work block across its ticks, valid while
// the enemy and the reset generation are the ones it was built for.
struct EnemyEquationGroup {
    EnemyActorIdentity identity;
    std::uint64_t reset_generation = 0;
    std::vector<Equation> slots;
    // The guest table the group mirrors, where it mirrors one.
    std::uint32_t table = 0;
};

// A model whose animation time the model latch set to the recording's sample, with the word it
// replaced, so that the word goes back when the recording ends.
struct EnemyModelSampleEntry {
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t started_animation_serial = 0;
    std::uint32_t saved_time_word = 0;
    std::uint32_t written_time_word = 0;
    native_model::NativeAnimationSnapshot sample;
};

// An animation event an enemy routine took, by target bits, site and model.
struct EnemyEventKey {
    std::uint32_t model = 0;
    std::uint64_t site = 0;
    std::uint32_t target_bits = 0;
    friend auto operator<=>(const EnemyEventKey&, const EnemyEventKey&) = default;
};

struct EnemyEvent {
    std::uint64_t registration_serial = 0;
    std::uint64_t sample_head = 0;
    double sample_distance = 0.0;
};

// The recorded enemy's object record and work block, word by word, as they stood when its routine
// began, so that a float the routine writes without a hook ahead of its hooked store still starts
// the tick where the tick began.
struct EnemyWordsBefore {
    static constexpr std::uint32_t kObjectWords = game::section03::kObjectRecordSize / 4;
    static constexpr std::uint32_t kWorkWords = kEnemyWorkBytes / 4;
    bool valid = false;
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::array<std::uint32_t, kObjectWords> object_words{};
    std::array<std::uint32_t, kWorkWords> work_words{};
};

struct EnemyStores {
    std::array<std::optional<Period>, kEnemyPeriodSlots> periods;
    std::vector<Equation> recording;
    // By (object address, counter address).
    std::map<std::pair<std::uint32_t, std::uint32_t>, EnemyAngleRateEntry> angle_rates;
    // By the child's pool slot.
    std::array<EnemyActorLink, kEnemyPeriodSlots> links{};
    std::uint64_t reset_generation = 0;
    // The work byte +0x28 of the enemy being recorded, latched when its recording starts.
    bool recording_first_call = false;
    EnemyWordsBefore words_before;
    // The working tables of one recording, emptied when the next one starts.
    EnemyVerticalSpeedLatch vertical_speed_latch;
    EnemyHeadingTurnLatch heading_turn_latch;
    std::optional<EnemyVelocityRecord> velocity_record;
    std::vector<EnemyFloatRamp> recording_float_ramps;
    std::map<std::int32_t, EnemyCounterNote> counter_notes;
    std::map<std::int32_t, float> latched_floats;
    // The twin main creatures' six-word history, by object; the yaw histories, by pool slot.
    std::map<std::uint32_t, EnemyEquationGroup> history_groups;
    // Section 33 kind 406's two three-word histories, by object.
    std::map<std::uint32_t, EnemyEquationGroup> pair_groups;
    // Section 17's tables of five floats per row that a parent fills and its riders read, by parent.
    std::map<std::uint32_t, EnemyEquationGroup> table_groups;
    std::array<std::optional<EnemyEquationGroup>, kEnemyPeriodSlots> slot_groups;
    std::map<std::uint32_t, EnemyModelSampleEntry> model_sample_cache;
    // The latest sample of each model the recorded routine latched, without its flags.
    std::map<std::uint32_t, native_model::NativeAnimationSnapshot> latched_samples;
    std::map<EnemyEventKey, EnemyEvent> events;
    // The first store of the recording that no recipe covers: the recording then keeps the tick as
    // the game's own code left it.
    std::string unreviewed_store;
};

EnemyStores& native_enemy_stores();
// The first equation the open recording holds for `address`, or null.
const Equation* native_enemy_first_recorded(std::uint32_t address);

// Empties every store; the reset generation advances so that no tracker entry outlives it.
void native_enemy_reset();
// Empties the working tables a recording fills, before the next recording.
void native_enemy_clear_recording_tables();

// The recording list's operations. An equation is current while the guest word at its address
// still holds its end bits.
const Equation* native_enemy_find_recorded_value(std::int32_t address, float value);
const Equation* native_enemy_find_recorded_current(std::uint8_t* rdram, std::int32_t address);
std::optional<Equation> native_enemy_recorded_copy(std::uint8_t* rdram, std::int32_t address);
Equation native_enemy_recorded_or_constant(std::uint8_t* rdram, std::int32_t address);
// Keeps the recorded enemy's object record and work block as they stand now, before its routine
// runs (EnemyWordsBefore).
void native_enemy_note_words_before(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
// The word at `address` as the recorded enemy's routine found it, when it is one of the enemy's
// words kept before the run.
std::optional<std::uint32_t> native_enemy_word_before(std::uint32_t address);
// Replaces any equation of the same address; the list never holds two of one address. A line or a
// turn (kinds 18 and 19) of a word of the recorded enemy that its routine had already written
// without a hook starts where the tick began, its rate the change from there to its end.
void native_enemy_record_equation(const Equation& equation);

// The per-tick change of a halfword angle counter, confirmed against the value the tracker saw
// on the enemy's previous tick; 0 when it cannot be confirmed.
double native_enemy_tracked_step(std::uint8_t* rdram, const EnemyActorIdentity& identity, std::uint32_t object,
                                 std::uint32_t counter_address, double counter_value, double candidate_step);

}  // namespace velm::native_enemy

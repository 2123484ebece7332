#pragma once
// The steps the sections' own float-store terms are made of: fresh and re-recorded equations,
// turns the shorter way, the height blends and decaying turns of the twin main creatures, and
// their rise held below the ceiling. Section-independent; each section's home names its sites.

#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_stores.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace velm::native_enemy::enemy_term_steps {

constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRotationXOffset = game::section00::velm_object_record::rotation_offset(0);
constexpr std::uint32_t kHeightOffset = game::section00::velm_object_record::world_position_offset(1);
constexpr std::uint32_t kWorkHeadingOffset = game::section03::velm_object_work::kHeading;
constexpr std::uint32_t kWorkVerticalFactorOffset = game::section03::velm_object_work::kVerticalSpeed;
constexpr std::uint32_t kWorkPitchOffset = game::section03::velm_object_work::kPitch;

// An equation of `kind` from `start` to `end` at `address`, its other terms zero.
Equation fresh(std::uint32_t address, std::uint32_t kind, float start, float end);
// Records `e` with its start its own value at u = 0.
void record_evaluated(Equation e);
std::shared_ptr<const Equation> shared(const Equation& e);
// A signed halfword counter of the work block.
double counter(const GuestMemory& mem, std::uint32_t work, std::uint32_t offset);

// Re-records the current equation of `address` with the new end, as the routine changes a word an
// earlier site of it stored.
void rerecord(std::uint8_t* rdram, std::uint32_t address, float end);
float without_full_turn(float value);
// A turn the shorter way from the field's value before the store to the value stored.
void record_turn(const GuestMemory& mem, std::uint32_t address, float end);
// The current equation of `source` re-addressed to `address`, ending on `end`; nothing without one.
void record_copy(std::uint8_t* rdram, std::int32_t source, std::int32_t address, float end);
// A line from the field's value before the store to the value stored.
void record_line(const GuestMemory& mem, std::uint32_t address, float end);
// A field set to another the routine has just stored: the other's equation where it starts from
// this field's value, else a turn (an angle) or a line to the value stored (the value register f0).
void record_copy_or_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t source, std::uint32_t address,
                         bool angle);
// The float at `address` as the recorded routine found it: the routine may have written it
// without a hook before the store (a step of the value kept in the field itself).
float at_tick_start(const GuestMemory& mem, std::uint32_t address);
// `e` where it starts on `start`, the field's value as the tick began, else a line from there to
// its end (a wave in double precision that misses the game's own single-precision sine, or one
// that a state sets up anew).
void record_from_tick_start(const Equation& e, float start);
// The same from the field's value as the tick began.
void record_wave_or_line(const GuestMemory& mem, const Equation& wave, std::uint32_t address);
// A plain wave of the work halfword at `counter_address`, `step` of it a tick: A sin(counter s) +
// off (kind 20), its cosine (21) or the same wrapped into [0, 360) (22), into the field at
// `address`, ending on f0, or its line where it does not start from the field's value.
void record_counter_wave(std::uint8_t* rdram, guest_context* ctx, std::uint32_t counter_address, double step,
                         std::uint32_t scale_address, double amplitude, double bias, std::uint32_t kind,
                         std::uint32_t address);

// The object's word at `offset` eased toward `target` by the fraction `rate` of the way a tick (an
// approach, kind 25); a line when the routine wrote the word without a hook this tick before
// easing it, so that the tick still starts where it began (native_enemy_record_equation).
void record_approach(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t offset,
                     double target, double rate);

// The current equation of `address`, a copy.
std::optional<Equation> current(std::uint8_t* rdram, std::uint32_t address);
// A row's rate counted by a work halfword, whose per-tick change a note of the same run gives.
void counted_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t counter, Equation& e);
// A row's rate that a ratio recorded for it scales each tick (one of kind 30 where
// `needs_ratio_kind`).
void scaled_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t offset, bool needs_ratio_kind,
                 Equation& e);

// The enemy's own record of this period, or null.
const Period* own_record(const EnemyActorIdentity& id);
// The record of the enemy at pool `index`, or null.
const Period* engaged_record(std::uint8_t* rdram, std::int32_t index);

// Where a height blend takes its target from.
enum class BlendTarget : std::uint8_t { kFixed, kWork58, kWork5C };
// Which equation the blend follows while it lasts.
enum class BlendOperand : std::uint8_t { kNone, kCurrentWork58, kOwnRecordWork58, kCurrentWork58ByParity };

struct BlendSite {
    std::uint32_t pc;
    std::uint32_t counter_offset;
    std::uint32_t value_register;
    // The phase is the counter plus this; the amplitude is `amplitude`, or −counter − 1 when
    // `amplitude_from_counter` is set.
    double phase_shift;
    bool amplitude_from_counter;
    double amplitude;
    double amplitude2;
    BlendTarget target;
    double fixed_target;
    BlendOperand operand;
};

// The height blended toward a bounce or a landing: it starts from the height the word holds now,
// not from the blend's own value at u = 0.
void blend(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, const BlendSite& site);
// The blend of the site at `pc` among `sites`; false when `pc` is none of them.
bool blend_at(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc,
              std::span<const BlendSite> sites);

// The work word at `offset` scaled by the game's double at `ratio` each tick.
Equation scaled_value(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t offset,
                      std::uint32_t ratio);

// The twin main creatures' yaw turned by a decaying or scaled turn rate recorded before; the
// second creature takes a rate with no record as a constant one.
void decaying_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, bool second);

// The twin main creatures' rise: a slowing the game makes just below the ceiling of 400, which
// would overshoot it, is not made, and the rise keeps its speed (the overlay's double at
// `rise_step` is the slowing per tick).
void hold_rise_speed(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t rise_step);

// The recorded equation of `from` whose end has the bits of `value`, moved to `to`, the last one
// recorded first; empty when none.
std::optional<Equation> recorded_copy_at(std::uint32_t from, float value, std::uint32_t to);

// A routine that makes its gravity step itself: the hook notes the step as its latch.
void note_own_gravity_step(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id);

}  // namespace velm::native_enemy::enemy_term_steps

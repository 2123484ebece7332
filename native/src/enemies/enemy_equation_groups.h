#pragma once
// The histories and notes an enemy routine keeps across its sites or ticks: equation groups that
// mirror a history of the work block, and the counter and latch notes one run's later sites read.

#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_stores.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// The steps of the groups and notes, which the sections' homes (enemy_section_home.h) use.
namespace enemy_equation_groups {

constexpr std::uint32_t kHistorySlots = 6;

// A constant equation of `kind` holding `value` at `address`.
Equation constant(std::uint32_t address, std::uint32_t kind, float value);
// True while the group is the enemy's own, built since the last reset.
bool group_holds(const EnemyEquationGroup& group, const EnemyActorIdentity& id);
// A group of `count` constants of the work words from `first_word`, addressed `address_step` apart
// from `first_address`.
EnemyEquationGroup built_from_words(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t first_word,
                                    std::uint32_t count, std::uint32_t kind, std::uint32_t address_step,
                                    std::uint32_t first_address);
// The recorded parent's period, when its slot holds the parent's own record.
const Period* parent_record(std::uint8_t* rdram, const EnemyActorIdentity& id);
// The record's motion on `axis`, stored at `address`.
Equation following_axis(const Period& record, std::uint32_t address, std::int32_t axis, float end);

// Where a twin main creature reads its history of its parent's motion, slot by slot 8 bytes apart,
// and writes it back shifted by one, the last slot at a site of its own.
struct HistorySites {
    std::uint32_t first_read;
    std::uint32_t first_write;
    std::uint32_t last_write;
};
// True when the site reads or writes the history.
bool history_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc,
                  const HistorySites& sites);

// Notes the counter's value now and its step for the run's later sites.
void note(std::uint8_t* rdram, std::uint32_t counter, double step);
// A height that moves with a noted counter between clamps.
void counted_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t counter,
                    unsigned reg, double lower, double upper, double lift);
double low_halfword(const guest_context* ctx, unsigned reg);

}  // namespace enemy_equation_groups

}  // namespace velm::native_enemy

#pragma once
// What the splitting family's routines share beside their state routines: the fields, the growth
// of a small creature, and the step every family behaviour takes after its state routine.

#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>
#include <initializer_list>

namespace game::section11 {

struct FamilyFields {
    explicit FamilyFields(const game::stage_overlays::EnemyKind& k)
        : timer(k.work.counter[0]),
          recoil(k.work.counter[1]),
          chase_speed(k.work.counter[7]),
          copy(k.work.counter[8]),
          growth(k.work.value_float[4]),
          part_scale(k.work.value_float[5]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> recoil;
    GuestField<std::int16_t> chase_speed;
    // Kinds 308 and 309: 1 for a copy from a split. Kind 310: its spawn parameter.
    GuestField<std::int16_t> copy;
    GuestField<float> growth;
    GuestField<float> part_scale;
};

// The growth of a small creature: the timer's angle 5 degrees on, its sine the record's scale and
// the library's size times `to_size`. The sites are those of the growth value and the scale's z,
// y and x.
struct GrowthStep {
    std::uint32_t radians;
    std::uint32_t to_size;
    std::uint32_t growth_site;
    std::uint32_t scale_sites[3];
};
void grow(const game::stage_overlays::EnemyKind& k, const FamilyFields& f, const GrowthStep& step);

// Part 0 at the creature's scale and, outside `floating` states, the creature 30 above the ground.
void family_post_step(const game::stage_overlays::EnemyKind& k, std::initializer_list<std::int32_t> floating);

// A family behaviour after its entry hook: the routine of the state, then the post-step, but for
// the down state, whose routine is the last step of the tick.
void run_family_behaviour(const game::stage_overlays::EnemyKind& k,
                          std::initializer_list<game::stage_overlays::StateRoutine> states, guest_func down,
                          std::initializer_list<std::int32_t> floating);

}  // namespace game::section11

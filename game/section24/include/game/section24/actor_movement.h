#pragma once
// The actor's move by its velocity: the candidate position, clipped against the course's boxes,
// the stuck watch (movement that brings the actor no nearer to or farther from the course origin),
// and the placement on the ground.

#include "game/function_table.h"
#include "game/section24/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_MOVEMENT(F, ALIAS)  \
    /* a0 object, a1 actor record. */            \
    F(velm_s24_collide_boxes, 0x801C855C, 0x26C) \
    /* a0 object, a1 actor record. */            \
    F(velm_s24_actor_move, 0x801C87C8, 0x180)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_MOVEMENT)

namespace game::section24 {

// A record of the box table; the table ends at the first record whose four bounds are 0.0.
struct velm_s24_box : GuestRecord {
    velm_s24_box(GuestMemory mem, std::uint32_t address) : GuestRecord(mem, address) {}
    static constexpr std::uint32_t kSize = 20;
    GuestField<float> x_min{at(0)};
    GuestField<float> x_max{at(4)};
    GuestField<float> z_min{at(8)};
    GuestField<float> z_max{at(12)};
    GuestField<float> kind{at(16)};  // exactly 1.0: stay inside; else a solid box to stay out of
};
constexpr float kStayInside = 1.0f;

// The stuck watch: ticks of no progress until the stuck reaction, and the face's stuck mark.
constexpr std::int32_t kStuckTicks = 100;
constexpr std::int32_t kNearlyStuckTicks = 50;

}  // namespace game::section24

#pragma once
// The actor's shots (object slots 50-59): fired ahead of the actor over open ground, they fly
// straight at 36 units a tick, stop at the course's walls and solid boxes and hit the first target
// they pass within 80 units of; a shot that hits anything ends in an impact effect.

#include "game/function_table.h"
#include "game/section24/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_SHOTS(F, ALIAS)              \
    F(velm_s24_fire_shot, 0x801C4BE8, 0x1EC)        \
    /* a0 shot object, a1 its shot record. */       \
    F(velm_s24_shot_box_test, 0x801C4DD4, 0x2CC)    \
    /* a0 shot object, a1 its shot record. */       \
    F(velm_s24_shot_move, 0x801C50A0, 0x60)         \
    /* a0 shot object, a1 its shot record. */       \
    F(velm_s24_shot_hits_target, 0x801C5100, 0x230) \
    /* a0 shot slot. */                             \
    F(velm_s24_shot_step, 0x801C5330, 0x108)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_SHOTS)
// The actor's fetch commands name the fire routine by what it places, the update process the
// shots' step by its slots.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_place_item_ahead, velm_s24_fire_shot)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_update_objects_50, velm_s24_shot_step)

namespace game::section24 {

constexpr std::uint32_t kFirstShot = 50;
constexpr std::uint32_t kShotEnd = 60;

// One record per object slot n at 0x801CA0D8 + 20 n; only the shots' slots use theirs.
struct velm_s24_shot_record : GuestRecord {
    static constexpr std::uint32_t kBase = 0x801CA0D8;
    static constexpr std::uint32_t kSize = 20;
    static constexpr std::int32_t kStepX = 0x00;
    static constexpr std::int32_t kStepZ = 0x04;
    static constexpr std::int32_t kNextX = 0x08;
    static constexpr std::int32_t kNextZ = 0x0C;
    static constexpr std::int32_t kHit = 0x10;
    static constexpr std::uint32_t address_of(std::uint32_t slot) { return kBase + kSize * slot; }
    velm_s24_shot_record(GuestMemory mem, std::uint32_t slot) : GuestRecord(mem, address_of(slot)) {}
    GuestField<float> step_x{at(kStepX)};  // per tick
    GuestField<float> step_z{at(kStepZ)};
    GuestField<float> next_x{at(kNextX)};  // the move's target, clipped by the boxes
    GuestField<float> next_z{at(kNextZ)};
    GuestField<std::int32_t> hit{at(kHit)};  // 1 once the shot met a wall, a box or a target
};

// The degree-to-radian factors of the fire and the step (f64, the section's data).
constexpr std::uint32_t kFireRadians = 0x801CA108;
constexpr std::uint32_t kShotStepRadians = 0x801CA110;
// The shot's model item (ROM table 0).
constexpr std::int32_t kShotModelItem = 551;
constexpr float kShotSpeed = 36.0f;
// A box's edges are moved in by this much for the shots, the course's bounds out.
constexpr float kShotBoxMargin = 20.0f;
// A target within this horizontal distance (strictly) is hit.
constexpr float kShotReach = 80.0f;

}  // namespace game::section24

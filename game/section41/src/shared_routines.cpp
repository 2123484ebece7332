// Section 41's group spawn routines: the kind's description list at the spawn point, and what each
// kind sets on the object created.
#include "game/section41/shared_routines.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section41/addresses.h"
#include "game/section41/stage_objects.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section41;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace shared_routines {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kPopUpChildHeight = 400.0f;
constexpr float kShuttleSpeed = 10.0f;
// Kind 511's leg while it heads home; its first frame turns it toward the second point.
constexpr std::int16_t kShuttleHomeLeg = 1;

game::section03::velm_spawn_context spawn_context(std::uint8_t* rdram) {
    return {GuestMemory{rdram}, game::section03::kSpawnContext};
}

game::section03::velm_object_work work_of(std::uint8_t* rdram, std::uint32_t record) {
    const GuestMemory mem{rdram};
    return {mem, game::section00::velm_object_record{mem, record}.work};
}

void hide_part0(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_hidden);
}

}  // namespace shared_routines

void velm_s41_kind274_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind274List, true);
}

// Spawned guarded: projectile hits cost it nothing until it uncurls.
void velm_s41_kind275_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind275List, true);
    if (made != 0) {
        GuestCall{rdram, ctx}.arg(made).arg(1u).call_at(shared_routines::fn3::velm_object_work_set_byte_df);
    }
}

// The shuttle moves only when its spawn point asks for it and, where the point names an event flag,
// only when that flag was set at its creation. A flag number outside the game state's flags (a
// patched spawn point) counts as a clear flag.
void velm_s41_kind511_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shared_routines;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind511List, false);
    if (made == 0) {
        return;
    }
    const auto spawn = spawn_context(rdram);
    const auto w = work_of(rdram, made);
    const GuestField<std::int16_t> moves = w.counter[8];
    moves = spawn.parameter[1];
    const std::int16_t flag = spawn.parameter5;
    if (flag != 0) {
        const StageObject k{rdram, ctx};
        if (!StageObject::is_event_flag(flag) || !k.flag_set(static_cast<std::uint32_t>(flag))) {
            return;
        }
        moves = spawn.parameter[1];
    }
    if (moves != 0) {
        w.counter[7] = kShuttleHomeLeg;
        w.value_float[11] = static_cast<float>(spawn.parameter[2]);
        w.speed = kShuttleSpeed;
        w.value_float[12] = static_cast<float>(spawn.parameter[3]);
    }
}

// The carrier and its pop-up child (kind 538), 400 above it.
void velm_s41_kind539_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shared_routines;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind539List, false);
    if (made == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(made).arg(2u).arg(kKind539Script).call_at(fn0::velm_object_part_start_sprite_anim);
    const game::section00::velm_object_record r{GuestMemory{rdram}, made};
    GuestCall{rdram, ctx}
        .arg(made)
        .arg(0u)
        .arg(kPopUpChildList)
        .arg_float_bits(r.x)
        .arg_float_bits(r.y + kPopUpChildHeight)
        .arg_float_bits(r.z)
        .arg_float_bits(r.rotation_y)
        .call_at(fn3::velm_object_create_child);
}

void velm_s41_kind370_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind370List, false);
    if (made != 0) {
        shared_routines::hide_part0(rdram, ctx, made);
    }
}

void velm_s41_kind371_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kHopperList, false);
}

// The chain's length from the spawn point; a parameter outside 1 to 9 gives the longest chain.
void velm_s41_kind372_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shared_routines;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind372List, false);
    if (made == 0) {
        return;
    }
    const auto w = work_of(rdram, made);
    const std::int16_t length = spawn_context(rdram).parameter[1];
    w.counter[2] = length;
    if (static_cast<std::uint32_t>(length - 1) >= static_cast<std::uint32_t>(kLongestChain)) {
        w.counter[2] = kLongestChain;
    }
    hide_part0(rdram, ctx, made);
}

void velm_s41_kind373_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kSegmentList, false);
}

// Kinds 580 and 581 come back only while their flags are clear: once gone, gone for good.
void velm_s41_kind580_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kSlideAwayFlag)) {
        spawn_group_at_spawn_point(rdram, ctx, kKind580List, false);
    }
}

void velm_s41_kind581_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kScaleAwayFlag)) {
        spawn_group_at_spawn_point(rdram, ctx, kKind581List, false);
    }
}

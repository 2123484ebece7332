// Section 31's spawn routines, each its kind's group at the spawn point and what the new object
// needs before its first frame, and the message routine of its biters and strafer.
#include "game/section31/shared_routines.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section31/addresses.h"
#include "kind_steps.h"

using namespace game::section31;
using namespace game::stage_overlays;

namespace shared_routines {

void copy_model_data(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(0u).call_at(game::section00::fn::velm_object_part_copy_model_data);
}

}  // namespace shared_routines

void velm_s31_k277_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind277List, false); created != 0) {
        shared_routines::copy_model_data(rdram, ctx, created);
    }
}

void velm_s31_k278_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind278List, false); created != 0) {
        shared_routines::copy_model_data(rdram, ctx, created);
        turn_object_axes(rdram, ctx, created);
    }
}

void velm_s31_k280_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind280List, false); created != 0) {
        GuestCall{rdram, ctx}
            .arg(created)
            .arg(2u)
            .arg(kKind280StandScript)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
}

// Kind 269 starts in the air above the ground where it spawns.
void velm_s31_k269_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind269List, false);
    if (created == 0) {
        return;
    }
    const velm_object_record record{GuestMemory{rdram}, created};
    record.y = ground_under(rdram, ctx, created) + kHoverLift;
}

void velm_s31_k270_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind270List, false);
}

void velm_s31_k271_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind271List, true);
}

void velm_s31_k281_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind281List, true);
}

void velm_s31_k282_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind282List, false);
}

// A hit flashes; a hit of the defeating type, or the last hit point, defeats; other codes do
// nothing.
void velm_s31_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit && k.work.contact_type != kDefeatingContactType) {
        k.flash_on_hit();
    } else if (code == kContactHit || code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

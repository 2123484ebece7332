// The player's projectile slots. The kind routines are reached through the kind table by address,
// as the game reaches them, because the native preview recognises a projectile by its kind and
// routine word; the preview's sites see the record in s1 and its work block in s0.
#include "game/section03/projectile_slots.h"

#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "projectile_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int32_t kProgressProjectiles = 128;
constexpr float kAnimationStep = 3.0f;
// The preview's answers at the expiry site.
constexpr std::int32_t kSkipSpriteStep = 1;
constexpr std::int32_t kLeaveLoop = 2;

enum ProjectileDrawMode : std::uint32_t { kFirstPass = 1, kSecondPass = 2 };

velm_object_record projectile(const GuestMemory& mem, std::int32_t slot) {
    return velm_object_record{mem, object_record_address(slot)};
}

bool faces_camera(const GuestMemory& mem, const velm_object_record& record) {
    const velm_object_work work{mem, record.work};
    return velm_projectile_kind_table{mem, work.kind}.faces_camera != 0;
}

void set_draw_state(std::uint8_t* rdram, guest_context* ctx, ProjectileDrawMode mode) {
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.arg(mode).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
}

void draw_model(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(projectile_steps::kSpritePart)
        .call(velm_object_part_bind_sprite_frame);
    GuestCall{rdram, ctx}.arg(record.address()).arg(projectile_steps::kModelPart).call(velm_object_part_draw);
}

// The camera turn uses the view-relative position of the previous draw.
void face_camera_if_asked(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    if (faces_camera(GuestMemory{rdram}, record)) {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_projectile_face_camera);
    }
}

// One projectile's tick; false when the preview ends the loop.
bool update_one(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    if (record.state == velm_object_record::kFree) {
        return true;
    }
    const velm_object_work work{mem, record.work};
    if (work.frozen == kFrozen) {
        return true;
    }
    NativeHookSite site{ctx};
    site.s1 = record.address();
    site.s0 = work.address();
    if (velm_native_preview_hook(rdram, ctx, site::kProjectileStateSite) != 0) {
        return true;
    }
    GuestCall{rdram, ctx}.arg(record.address()).arg(kBoxesForProjectile).call(velm_collision_boxes_gather);
    const std::uint32_t routine = velm_projectile_kind_table{mem, work.kind}.routine;
    GuestCall{rdram, ctx}.arg(record.address()).arg(work.address()).call_at(routine);
    if (velm_native_preview_hook(rdram, ctx, site::kProjectileRoutineExitSite) != 0) {
        return false;
    }
    // A routine that released its own record is not animated this tick.
    if (record.state == velm_object_record::kFree) {
        return true;
    }
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(projectile_steps::kModelPart)
        .arg_float_bits(kAnimationStep)
        .call(velm_object_part_advance_anim);
    if (velm_native_in_continuous_slice()) {
        const std::int32_t answer = velm_native_preview_hook(rdram, ctx, site::kProjectileExpirySite);
        if (answer == kLeaveLoop) {
            return false;
        }
        if (answer == kSkipSpriteStep) {
            return true;
        }
    }
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(projectile_steps::kSpritePart)
        .call(velm_object_part_sprite_anim_step);
    return true;
}

}  // namespace

void velm_projectile_slot_find_free(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record record = projectile(mem, slot);
        if (record.state == velm_object_record::kFree) {
            guest_return(ctx, record.address());
            return;
        }
    }
    guest_return(ctx, 0);
}

void velm_projectile_face_camera(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
    GuestCall{rdram, ctx}
        .f12(mem.f32(kCameraEyeX) - record.view_x)
        .f14(mem.f32(kCameraEyeY) - record.view_y)
        .arg_float_bits(mem.f32(kCameraEyeZ) - record.view_z)
        .arg(record.rotation_x.address())
        .arg(record.rotation_y.address())
        .call(velm_vector_to_angles);
}

void velm_item_call_current(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t item = game::section00::velm_game_state{mem}.current_item;
    GuestCall{rdram, ctx}.call_at(mem.u32(kItemRoutineTable + 4 * static_cast<std::uint32_t>(item)));
}

void velm_projectiles_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_preview_hook(rdram, ctx, site::kProjectilesEntrySite);
    mem.set_s32(game::section00::kProgressWord, kProgressProjectiles);
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        if (!update_one(rdram, ctx, projectile(mem, slot))) {
            break;
        }
        velm_native_preview_end_projectile_scopes();
    }
    velm_native_preview_end_projectile_scopes();
}

void velm_projectiles_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    set_draw_state(rdram, ctx, kFirstPass);
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record record = projectile(mem, slot);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        face_camera_if_asked(rdram, ctx, record);
        record.view_x = record.x - mem.f32(kViewPointX);
        record.view_y = record.y - mem.f32(kViewPointY);
        record.view_z = record.z - mem.f32(kViewPointZ);
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(1).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}
            .arg(record.address())
            .arg(projectile_steps::kModelPart)
            .call(velm_object_part_compute_node_matrices);
        draw_model(rdram, ctx, record);
    }
}

// The matrices of the first pass are drawn again.
void velm_projectiles_draw_second_pass(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    set_draw_state(rdram, ctx, kSecondPass);
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record record = projectile(mem, slot);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        face_camera_if_asked(rdram, ctx, record);
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_set_node_anchor_point);
        draw_model(rdram, ctx, record);
    }
}

void velm_projectiles_clear_all(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record record = projectile(mem, slot);
        if (record.state != velm_object_record::kFree) {
            GuestCall{rdram, ctx}.arg(record.address()).arg(kReleaseEverything).call(velm_object_release_resources);
        }
    }
    GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
}

void velm_object_find_kind_near_player(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int32_t kind = args.s32(0);
    const float radius = args.float_bits(1);
    const velm_object_record player = player_record(mem);
    std::uint32_t start = object_record_address(kFirstWorldObjectSlot);
    for (;;) {
        const std::uint32_t found = GuestCall{rdram, ctx}.arg(start).arg(kind).call(velm_object_find_by_kind).v0();
        if (found == 0) {
            guest_return(ctx, 0);
            return;
        }
        const velm_object_record candidate{mem, found};
        const float dx = candidate.x - player.x;
        const float dy = candidate.y - player.y;
        const float dz = candidate.z - player.z;
        if (radius * radius > dx * dx + dy * dy + dz * dz) {
            guest_return(ctx, found);
            return;
        }
        start = found + kObjectRecordSize;
    }
}

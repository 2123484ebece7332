// The per-tick update of the world objects, and the routines their kinds share with it. The kind
// routines find their object through the current-object and current-work words, so the loop keeps
// its place in the current-object word itself.
#include "game/section03/object_update.h"
#include "game/section00/addresses.h"
#include "game/section03/world_globals.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "preview_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int16_t kFlashLastStep = 2;

// The fade level travels as a double in f0 at the grow and shrink sites, where the preview may
// answer the slice's level instead of the game's step.
double fade_level(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, double level, double change) {
    ctx->f[0].d = level;
    if (!preview_handled(rdram, ctx, site)) {
        return level + change;
    }
    return ctx->f[0].d;
}

// One position component: f0 the position and f2 the velocity at the axis site; inside a slice
// the velocity is scaled to the slice unless the preview answers the component itself.
template <typename ScaleToSlice>
float moved(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, float position, float velocity,
            ScaleToSlice scale_to_slice) {
    if (!velm_native_in_continuous_slice()) {
        return position + velocity;
    }
    guest_set_fpr_s(ctx, 0, position);
    guest_set_fpr_s(ctx, 2, velocity);
    if (!preview_handled(rdram, ctx, site)) {
        return position + scale_to_slice(velocity);
    }
    return guest_fpr_s(ctx, 0) + guest_fpr_s(ctx, 2);
}

void grow_or_shrink(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                    const velm_object_work& work, double step) {
    const std::int8_t mode = work.grow_mode;
    if (mode == kGrowIn) {
        const double level = fade_level(rdram, ctx, site::kObjectGrowStepSite, work.grow_scale, step);
        work.grow_scale = static_cast<float>(level);
        if (work.grow_scale >= 1.0f) {
            work.grow_scale = 1.0f;
            if (!preview_handled(rdram, ctx, site::kObjectGrowEndSite)) {
                work.grow_mode = 0;
            }
        }
    } else if (mode == kShrinkOut) {
        // The mode stays: the culler releases the object once its scale is 0.
        const double level = fade_level(rdram, ctx, site::kObjectShrinkStepSite, work.grow_scale, -step);
        work.grow_scale = static_cast<float>(level);
        if (0.0f >= work.grow_scale) {
            work.grow_scale = 0.0f;
        }
    } else {
        // An object an event or a cutscene drives keeps its scaled mark.
        if (work.per_frame_off == 0) {
            work.scaled = 0;
        }
        return;
    }
    work.scaled = 1;
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(kMainPart)
        .arg_float_bits(work.grow_scale)
        .call(velm_object_part_set_opacity);
}

// Once per game tick the flash toggles part 0's first colour byte, ending on 0.
void hit_flash_step(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                    const velm_object_work& work) {
    if (!velm_native_slice_ends_source_tick() || velm_native_enemy_object_is_driven(rdram)) {
        return;
    }
    const std::int16_t counter = work.hit_flash;
    if (counter < kFlashLastStep) {
        return;
    }
    const std::uint32_t first = (counter & 2) != 0 ? 0 : 2;
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(kMainPart)
        .arg(first)
        .arg(255u)
        .arg(0u)
        .arg(0u)
        .call(velm_object_part_set_colour);
    work.hit_flash = static_cast<std::int16_t>(counter - 1);
}

void move_by_velocity(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                      const velm_object_work& work) {
    const auto scale_float = [](float v) { return velm_native_slice_scale_float(v); };
    const std::uint32_t owner = work.velocity_y.address();
    const auto increment = [owner](float v) { return velm_native_slice_increment(v, owner); };
    record.x = moved(rdram, ctx, site::kObjectMoveXSite, record.x, work.velocity_x, scale_float);
    record.y = moved(rdram, ctx, site::kObjectMoveYSite, record.y, work.velocity_y, increment);
    record.z = moved(rdram, ctx, site::kObjectMoveZSite, record.z, work.velocity_z, scale_float);
}

void animate(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, const velm_object_work& work) {
    float step = work.animation_step;
    if (step == 0.0f) {
        step = kDefaultAnimationStep;
    }
    GuestCall{rdram, ctx}.arg(record.address()).arg(kMainPart).arg_float_bits(step).call(velm_object_part_advance_anim);
    for (std::uint32_t part = kFirstSpritePart; part < kEndSpritePart; ++part) {
        GuestCall{rdram, ctx}.arg(record.address()).arg(part).call(velm_object_part_sprite_anim_step);
    }
}

enum class Iteration { kNext, kLeaveLoop };

Iteration update_one(std::uint8_t* rdram, guest_context* ctx, double grow_step) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = mem.u32(kCurrentObject);
    if (velm_object_record::state_at(mem, address) == velm_object_record::kFree) {
        return Iteration::kNext;
    }
    const velm_object_record record{mem, address};
    mem.set_u32(kCurrentWork, record.work);
    const velm_object_work work{mem, record.work};
    if (work.frozen == kFrozen || preview_handled(rdram, ctx, site::kObjectGateSite)) {
        return Iteration::kNext;
    }
    grow_or_shrink(rdram, ctx, record, work, grow_step);
    if (work.per_frame_off == 0) {
        const velm_object_kind kind{mem, object_kind_address(work.kind)};
        GuestCall{rdram, ctx}.call_at(kind.per_frame_routine);
    }
    if (preview_handled(rdram, ctx, site::kObjectRoutineExitSite)) {
        return Iteration::kLeaveLoop;
    }
    // The routine may have released its object, which then is neither flashed, moved nor animated.
    const velm_object_record current{mem, mem.u32(kCurrentObject)};
    if (current.state == velm_object_record::kFree) {
        return Iteration::kNext;
    }
    const velm_object_work current_work{mem, current.work};
    hit_flash_step(rdram, ctx, current, current_work);
    move_by_velocity(rdram, ctx, current, current_work);
    animate(rdram, ctx, current, current_work);
    return Iteration::kNext;
}

}  // namespace

void velm_objects_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_preview_hook(rdram, ctx, site::kObjectsUpdateEntrySite);
    mem.set_u32(game::section00::kProgressWord, kProgressObjectsUpdate);
    if (!preview_handled(rdram, ctx, site::kSpawnContextResetSite)) {
        GuestCall{rdram, ctx}.call(velm_spawn_context_reset);
    }
    const velm_object_record player = player_record(mem);
    mem.set_f32(kPlayerCopyX, player.x);
    mem.set_f32(kPlayerCopyY, player.y);
    mem.set_f32(kPlayerCopyZ, player.z);
    mem.set_f32(kPlayerCopyHeading, player.rotation_y);
    const double grow_step = velm_native_slice_scale_double(mem.f64(kGrowStep));

    mem.set_u32(kCurrentObject, object_record_address(kFirstWorldObjectSlot));
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        if (update_one(rdram, ctx, grow_step) == Iteration::kLeaveLoop) {
            break;
        }
        velm_native_preview_hook(rdram, ctx, site::kObjectIterationEndSite);
        velm_native_preview_end_object_scopes();
        mem.set_u32(kCurrentObject, mem.u32(kCurrentObject) + kObjectRecordSize);
    }
    velm_native_preview_end_object_scopes();
    mem.set_u32(kCurrentObject, 0);
}

void velm_object_contact_default(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_object_work work{mem, mem.u32(kCurrentWork)};
    switch (mem.s32(kContactCode)) {
        case kContactHit:
            work.hit_flash = kContactFlashTicks;
            break;
        case kContactHitPointsGone:
            work.hit_flash = 0;
            velm_object_record{mem, mem.u32(kCurrentObject)}.state = kStateDefeated;
            work.first_call = 0;
            break;
        default:
            break;
    }
}

void velm_current_object_destroy_with_drop(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(mem.u32(kCurrentObject)).call(velm_object_destroy_with_drop);
}

// The lobbed shots and their blasts. Each shot moves under gravity every call; its burst, the
// blasts' stage changes and the chain's next member happen once per tick (see projectile_steps.h).
#include "game/section03/projectile_lobbed_shots.h"

#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "projectile_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::projectile_steps;

namespace {

namespace constants = lobbed_shot_constants;

// Launch point more than 1,500 units away (a squared distance).
constexpr float kLobRangeSquared = 2250000.0f;

constexpr float kHopSpeed = 50.0f;
constexpr float kHopGravity = 4.0f;
// The hop bursts once it has slowed to this vertical speed.
constexpr float kHopBurstSpeed = 10.0f;
// Kind 88 bursts this far above its probe size.
constexpr std::int16_t kExplosionLift = 10;

// Kind 82: the stage. Kind 83: the blast's stage. Kind 88: the probe size. Kind 89: the ticks
// before the next chain member.
GuestField<std::int16_t> first_counter(const velm_object_work& work) { return work.counter[0]; }
// Kind 88: the chain flag handed to the explosion. Kind 89: its chain state.
GuestField<std::int16_t> chain(const velm_object_work& work) { return work.counter[1]; }
GuestField<std::int16_t> generation(const velm_object_work& work) { return work.counter[2]; }
// Kinds 83 and 85: the model scale of part 0 while shrinking. Kind 89: the chain's origin x.
GuestField<float> model_scale(const velm_object_work& work) { return work.value_float[4]; }
GuestField<float> origin_x(const velm_object_work& work) { return work.value_float[4]; }
GuestField<float> origin_z(const velm_object_work& work) { return work.value_float[5]; }

void fly(std::uint8_t* rdram, guest_context* ctx, const Projectile& p) {
    GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_set_velocity_from_angles);
    GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_apply_gravity);
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(p.work.address()).call(velm_projectile_move);
}

bool probe_ahead(std::uint8_t* rdram, guest_context* ctx, const Projectile& p, float distance, float above,
                 float below) {
    return GuestCall{rdram, ctx}
               .arg(p.record.address())
               .arg(p.work.address())
               .arg_float_bits(distance)
               .arg_float_bits(above)
               .arg_float_bits(below)
               .call(velm_projectile_probe_ahead)
               .v0() != 0;
}

bool beyond_range(std::uint8_t* rdram, guest_context* ctx, const Projectile& p) {
    return GuestCall{rdram, ctx}
               .arg(p.record.address())
               .arg(p.work.address())
               .arg_float_bits(kLobRangeSquared)
               .call(velm_projectile_beyond_range)
               .v0() != 0;
}

// A point creator at the record's position.
void create_at(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, guest_func creator) {
    GuestCall{rdram, ctx}.f12(record.x).f14(record.y).arg_float_bits(record.z).call(creator);
}

void create_explosion(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z, std::int32_t generation,
                      std::int32_t chained) {
    GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).arg(generation).arg(chained).call(velm_projectile_create_89);
}

}  // namespace

void velm_projectile_update_82(std::uint8_t* rdram, guest_context* ctx) {
    const Projectile p = projectile_of(rdram, ctx);
    const GuestField<std::int16_t> stage = first_counter(p.work);
    fly(rdram, ctx, p);
    if (p.work.contact_slot != kNoContact) {
        stage = kLobBurst;
    }
    if (stage == kLobFlying) {
        if (probe_ahead(rdram, ctx, p, 30.0f, 30.0f, -30.0f) && hit_takes_effect(p.work)) {
            stage = kLobImpact;
        }
        if (beyond_range(rdram, ctx, p) && hit_takes_effect(p.work)) {
            stage = kLobImpact;
        }
    }
    if (stage == kLobImpact) {
        p.work.speed = 0.0f;
        stage = kLobHopping;
        p.work.velocity_y = kHopSpeed;
        {
            NativeHookSite site{ctx};
            site.s0 = p.work.address();
            site.s1 = p.record.address();
            velm_native_preview_hook(rdram, ctx, site::kLobbedShotHopSite);
        }
        p.work.gravity = kHopGravity;
    } else if (stage >= kLobHopping) {
        // A wall over or under the shot, or the range, ends the hop early.
        if (probe_ahead(rdram, ctx, p, 0.0f, 30.0f, 0.0f) && hit_takes_effect(p.work)) {
            stage = kLobBurst;
        }
        if (beyond_range(rdram, ctx, p) && hit_takes_effect(p.work)) {
            stage = kLobBurst;
        }
        if (p.work.velocity_y <= kHopBurstSpeed && hit_takes_effect(p.work)) {
            stage = kLobBurst;
        }
        if (stage == kLobBurst) {
            create_at(rdram, ctx, p.record, velm_projectile_create_83);
            rumble_for_burst(rdram, ctx);
            release(rdram, ctx, p.record);
        }
    }
}

void velm_projectile_update_83(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int16_t kShrinkingStage = 3;
    constexpr std::int16_t kEnd = 4;
    constexpr std::int16_t kFreesTheLock = 2;
    const GuestMemory mem{rdram};
    const Projectile p = projectile_of(rdram, ctx);
    const GuestField<std::int16_t> stage = first_counter(p.work);
    GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_apply_gravity);
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(p.work.address()).call(velm_projectile_move);
    if (stage == kShrinkingStage) {
        const float scale = shrunk(model_scale(p.work), slice_coefficient(mem, constants::kBlastShrink));
        model_scale(p.work) = scale;
        set_part_scale(rdram, ctx, p.record, scale);
        if (mem.f64(constants::kBlastFlashOff) > static_cast<double>(scale)) {
            p.work.hit_flash = 0;
        }
    }
    if (velm_native_in_continuous_slice() || !animation_ended(rdram, ctx, p.record)) {
        return;
    }
    const std::int16_t next = static_cast<std::int16_t>(stage + 1);
    stage = next;
    if (next >= kEnd) {
        release(rdram, ctx, p.record);
        return;
    }
    // Each stage plays the model and animation of its own resource slot.
    release(rdram, ctx, p.record, kReleasePartModels);
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(0u).arg(next).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(0u).arg(next).call(velm_object_part_set_animation);
    p.work.collision_box = next;
    if (next == kFreesTheLock) {
        GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
    }
}

void velm_projectile_update_84(std::uint8_t* rdram, guest_context* ctx) {
    const Projectile p = projectile_of(rdram, ctx);
    fly(rdram, ctx, p);
    bool hit = probe_ahead(rdram, ctx, p, 15.0f, 15.0f, -15.0f);
    if (beyond_range(rdram, ctx, p)) {
        hit = true;
    }
    if (p.work.contact_slot != kNoContact) {
        hit = true;
    }
    // The shot is never shown tilted.
    p.record.rotation_x = 0.0f;
    if (hit && hit_takes_effect(p.work)) {
        create_at(rdram, ctx, p.record, velm_projectile_create_85);
        rumble_for_burst(rdram, ctx);
        release(rdram, ctx, p.record);
        GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
    }
}

void velm_projectile_update_85(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const Projectile p = projectile_of(rdram, ctx);
    const double growth = mem.f64(constants::kBurstGrowth);
    const float size = grown(p.record.scale_x, slice_coefficient(mem, constants::kBurstGrowth));
    set_uniform_scale(p.record, size);
    // Inside a slice the fade starts by where the growth will stand when the tick ends.
    const float tick_end_size =
        velm_native_in_continuous_slice() ? velm_native_source_tick_approach(size, 1.0f, growth) : size;
    if (static_cast<double>(tick_end_size) > mem.f64(constants::kBurstFadeFrom)) {
        const float scale = shrunk(model_scale(p.work), slice_coefficient(mem, constants::kBurstShrink));
        model_scale(p.work) = scale;
        set_part_scale(rdram, ctx, p.record, scale);
        if (mem.f64(constants::kBurstReleaseAt) >= static_cast<double>(scale) && velm_native_slice_ends_source_tick()) {
            release(rdram, ctx, p.record);
        }
    }
}

void velm_projectile_update_88(std::uint8_t* rdram, guest_context* ctx) {
    const Projectile p = projectile_of(rdram, ctx);
    const GuestField<std::int16_t> size = first_counter(p.work);
    fly(rdram, ctx, p);
    const float n = static_cast<float>(static_cast<std::int16_t>(size));
    bool hit = probe_ahead(rdram, ctx, p, n, n, -n);
    if (beyond_range(rdram, ctx, p)) {
        hit = true;
    }
    if (p.work.contact_slot != kNoContact) {
        hit = true;
    }
    if (hit && hit_takes_effect(p.work)) {
        const std::int16_t lift = static_cast<std::int16_t>(size + kExplosionLift);
        size = lift;
        // The explosion holds the lock on until it ends.
        create_explosion(rdram, ctx, p.record.x, p.record.y + static_cast<float>(lift), p.record.z, 0, chain(p.work));
        rumble_for_burst(rdram, ctx);
        release(rdram, ctx, p.record);
    }
}

void velm_projectile_update_89(std::uint8_t* rdram, guest_context* ctx) {
    const Projectile p = projectile_of(rdram, ctx);
    const GuestField<std::int16_t> state = chain(p.work);
    if (state == kExplosionWaiting) {
        if (velm_native_slice_ends_source_tick()) {
            const GuestField<std::int16_t> countdown = first_counter(p.work);
            if (countdown <= 0) {
                const std::int16_t g = generation(p.work);
                if (g < kLastExplosionGeneration) {
                    create_explosion(rdram, ctx, origin_x(p.work), p.record.y, origin_z(p.work), g + 1, 1);
                }
                state = kExplosionSpawned;
            } else {
                countdown = static_cast<std::int16_t>(countdown - 1);
            }
        }
        if (velm_native_in_continuous_slice()) {
            return;
        }
    }
    if (!animation_ended(rdram, ctx, p.record)) {
        return;
    }
    // A member that spawned the next leaves the lock to the chain's last member.
    if (state != kExplosionSpawned || generation(p.work) == kLastExplosionGeneration) {
        GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
    }
    release(rdram, ctx, p.record);
}

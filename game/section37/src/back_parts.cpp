// Kinds 448, 449 and 450: the missile, the growth and the back effect, placed on the creature
// while it holds them; the missile homes in on the player for 21 frames once released.
#include "game/section37/back_parts.h"

#include "creature_steps.h"
#include "game/section00/math.h"
#include "game/section03/object_update.h"
#include "game/section37/addresses.h"
#include "game/section37/hook_sites.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

struct velm_s37_part_work : velm_object_work {
    using velm_object_work::velm_object_work;
    // The missile's frames since its release.
    GuestField<std::int16_t> released{this, 0x34};
    // The missile's spin rate, the growth's part scale.
    GuestField<float> value{this, 0x58};
};

constexpr std::int32_t kLive = 1;
constexpr std::int32_t kWithering = 2;
constexpr std::uint32_t kSpritesSlot = 2;
constexpr std::uint32_t kReleasedSound = 242;
constexpr std::uint32_t kGrowthSound = 284;
constexpr std::uint32_t kBackEffectSound = 278;
constexpr float kMissileTopSpeed = 40.0f;
constexpr std::int16_t kHomingFrames = 20;
constexpr float kMissileTopSpin = 35.0f;
constexpr float kGrowthFirstScale = 0.1f;
constexpr float kGrowthPitch = 30.0f;

// The object at `local` in its parent's frame, facing the parent's yaw.
void place_on(const EnemyKind& k, std::uint32_t parent, FramePoint local) {
    const velm_object_record p{k.mem(), parent};
    const FramePoint at = k.point_in_frame(p.rotation_y, {p.x, p.y, p.z}, local);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    k.object.rotation_y = p.rotation_y;
}

void release_and_fly(const EnemyKind& k, const velm_s37_part_work& w) {
    if (w.released == 0) {
        k.work.speed = 15.0f;
        k.work.heading = k.object.rotation_y;
        k.play_sound(kReleasedSound);
        k.work.hit_flash = 1;
        k.set_immune(1);
    }
    if (k.work.speed <= kMissileTopSpeed) {
        k.work.speed = k.equation(site::kMissileSpeedSite, k.work.speed + 5.0f);
    }
    if (w.released <= kHomingFrames) {
        w.released = static_cast<std::int16_t>(w.released + 1);
        const float toward = k.turn_toward_player(5.0f);
        k.work.heading = k.equation(site::kMissileHomingHeadingSite, toward);
        k.object.rotation_y = k.equation(site::kMissileHomingYawSite, toward);
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(3, 20.0f, {0.0f, 0.0f, 0.0f})) {
        k.object.state = kStateDefeated;
    }
}

// The growth's pitch turned by a degree toward the player.
void pitch_toward_player(const EnemyKind& k) {
    const GuestMemory mem = k.mem();
    const float dx = mem.f32(game::section03::kPlayerCopyX) - k.object.x;
    const float dz = mem.f32(game::section03::kPlayerCopyZ) - k.object.z;
    const float r = game::section00::hardware_sqrt(k.rdram(), k.context(), dx * dx + dz * dz);
    const float dy = mem.f32(game::section03::kPlayerCopyY) - k.object.y;
    const float target = k.call().f12(dy).f14(r).call_at(fn0::velm_atan2_deg_reverse).f0();
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    const std::int32_t d = k.call()
                               .f12(k.object.rotation_x)
                               .f14(target)
                               .arg_float_bits(1.0f)
                               .call_at(fn3::velm_angle_turn_direction)
                               .s_v0();
    k.object.rotation_x = k.equation(site::kGrowthPitchSite, k.wrap(k.object.rotation_x, static_cast<float>(d)));
}

}  // namespace

void velm_s37_missile_live(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s37_part_work w{k.mem(), k.work.address()};
    const bool replay = velm_native_enemy_original_replay_active();
    if (!replay && k.first_run()) {
        k.start_held_animation(0);
        w.released = 0;
        w.value = 1.0f;
        k.work.hit_flash = 0;
    }
    if (const std::uint32_t parent = parent_of(k); parent != 0) {
        place_on(k, parent, {0.0f, 100.0f, 150.0f});
    } else {
        release_and_fly(k, w);
    }
    if (replay || !k.animation_ended_unsampled()) {
        return;
    }
    if (w.value < kMissileTopSpin) {
        w.value = k.equation(site::kMissileSpinSite,
                             static_cast<float>(static_cast<double>(w.value.get()) * k.constant(kMissileSpinFactor)));
    }
    k.object.rotation_z = k.equation(site::kMissileRollSite, k.wrap(k.object.rotation_z, w.value));
}

void velm_s37_missile_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_missile_update, kRomAddress, velm_s37_missile_update)) {
        return;
    }
    if (k.object.state == kLive) {
        k.call().call(velm_s37_missile_live);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_with_drop);
    }
}

void velm_s37_growth_grow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s37_part_work w{k.mem(), k.work.address()};
    if (k.first_run()) {
        k.start_sprite_anim(kSpritesSlot, kGrowthScript);
        k.play_sound(kGrowthSound);
        k.object.rotation_x = kGrowthPitch;
        w.value = kGrowthFirstScale;
        k.work.hit_flash = 0;
        k.object.scale_x = kGrowthFirstScale;
        k.object.scale_y = kGrowthFirstScale;
        k.object.scale_z = kGrowthFirstScale;
    }
    const double s = k.object.scale_x;
    const float grown = static_cast<float>(s + (1.0 - s) * k.constant(kGrowthStep));
    k.object.scale_x = k.equation(site::kGrowthScaleXSite, grown);
    k.object.scale_z = k.equation(site::kGrowthScaleZSite, grown);
    k.object.scale_y = k.equation(site::kGrowthScaleYSite, grown);
    if (static_cast<double>(w.value.get()) < k.constant(kGrowthLimit)) {
        w.value = k.equation(site::kGrowthPartScaleSite,
                             static_cast<float>(static_cast<double>(w.value.get()) + k.constant(kGrowthStep)));
        k.set_scale(w.value);
    } else {
        k.work.hit_flash = 1;
    }
}

void velm_s37_growth_wither(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s37_part_work w{k.mem(), k.work.address()};
    k.work.hit_flash = 0;
    if (static_cast<double>(w.value.get()) <= k.constant(kGrowthStep)) {
        k.object.state = kStateDefeated;
        return;
    }
    w.value = k.equation(site::kWitherPartScaleSite,
                         static_cast<float>(static_cast<double>(w.value.get()) - k.constant(kGrowthStep)));
    k.set_scale(w.value);
    const double s = k.object.scale_x;
    const float withered = static_cast<float>(s - s * k.constant(kGrowthLimit));
    k.object.scale_x = k.equation(site::kWitherScaleXSite, withered);
    k.object.scale_z = k.equation(site::kWitherScaleZSite, withered);
    k.object.scale_y = k.equation(site::kWitherScaleYSite, withered);
    k.stop_sound_in(0);
}

void velm_s37_growth_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_growth_update, kRomAddress, velm_s37_growth_update)) {
        return;
    }
    if (const std::uint32_t parent = parent_of(k); parent != 0) {
        place_on(k, parent, {0.0f, 115.0f, 35.0f});
        pitch_toward_player(k);
        if (velm_native_enemy_original_replay_active()) {
            return;
        }
    }
    switch (k.object.state) {
        case kLive:
            k.call().call(velm_s37_growth_grow);
            break;
        case kWithering:
            k.call().call(velm_s37_growth_wither);
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_destroy_on_marker);
            break;
        default:
            break;
    }
}

void velm_s37_back_effect_play(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const bool replay = velm_native_enemy_original_replay_active();
    if (!replay && k.first_run()) {
        k.start_held_animation(0);
        k.play_sound(kBackEffectSound);
    }
    if (const std::uint32_t parent = parent_of(k); parent != 0) {
        place_on(k, parent, {0.0f, 115.0f, 25.0f});
    }
    if (!replay && k.animation_ended()) {
        k.enter(kStateDefeated);
    }
}

void velm_s37_back_effect_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_back_effect_update, kRomAddress, velm_s37_back_effect_update)) {
        return;
    }
    if (k.object.state == kLive) {
        k.call().call(velm_s37_back_effect_play);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_on_marker);
    }
}

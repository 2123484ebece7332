// Kinds 308 and 309, the splitting creatures, and the family's shared states.
#include "game/section11/splitting_family.h"

#include "family_steps.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section11/addresses.h"
#include "game/section11/hook_sites.h"
#include "runtime/guest_arith.h"

#include <cmath>

using namespace game::section11;
using namespace game::stage_overlays;

namespace splitting_family {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kWakeRadius = 600.0f;
constexpr std::uint32_t kWakeSound = 255;
constexpr float kUngrownSize = 0.1f;
constexpr float kGrownSize = 2.5f;
constexpr std::int16_t kGrowthStart = 5;
constexpr std::int16_t kGrown = 90;
constexpr std::int16_t kNoGrowth = 100;
constexpr float kNearRadius = 300.0f;
constexpr float kLoseRadius = 800.0f;
constexpr float kChaseTurn = 10.0f;
constexpr std::uint32_t kGuardMode = 1;
constexpr float kGuardRadius = 50.0f;
constexpr float kDriftSpeed = 2.0f;
constexpr float kDriftTurn = 90.0f;
constexpr float kCopyScale = 0.4f;
constexpr std::int16_t kDriftTicks = 40;
constexpr std::int16_t kCopyChaseSpeed = 5;
constexpr std::int16_t kWobbleStart = 91;
constexpr float kWobbleStep = 15.0f;
constexpr std::int16_t kWobbleEnd = 21;
constexpr float kEntranceRise = 9.0f;
constexpr float kEntranceGravity = 1.0f;
constexpr float kEntranceLanding = -30.0f;
constexpr float kEntranceCeiling = 100.0f;
constexpr std::uint32_t kWobbleRegister = 2;
enum Recoil : std::int16_t { kChasing = 0, kRecoiling = 1 };

void set_byte_2c(const EnemyKind& k) {
    k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn3::velm_object_work_set_byte_2c);
}

void start_script(const EnemyKind& k, std::uint32_t record, std::uint32_t part, std::uint32_t script) {
    k.start_sprite_anim(record, part, script);
}

void recoil_from(const EnemyKind& k, const FamilyFields& f, float heading) {
    k.work.heading = heading;
    f.recoil = kRecoiling;
    k.work.speed = static_cast<float>(f.chase_speed);
}

// The part-0 scale swells while the player is close (within 300, and within 300 in the x-y plane)
// and shrinks toward its floor while the player is away.
void swell(const EnemyKind& k, const FamilyFields& f) {
    if (k.player_within(kNearRadius) &&
        k.call().arg(k.object.address())
                .arg_float_bits(kNearRadius)
                .call_at(fn3::velm_object_player_within_xy_radius)
                .v0() == 1 &&
        f.part_scale < 1.0f) {
        f.part_scale = k.equation(site::kFamilyPartScaleSite,
                                  static_cast<float>(static_cast<double>(f.part_scale) + k.constant(kSwellStep)));
    }
    if (!k.player_within(kNearRadius) && static_cast<double>(f.part_scale) > k.constant(kShrinkFloor)) {
        f.part_scale = k.equation(site::kFamilyPartScaleSite,
                                  static_cast<float>(static_cast<double>(f.part_scale) - k.constant(kShrinkStep)));
    }
}

// A hit with hit points left: a creature that is not a copy splits, a copy only flashes.
void split_or_flash(const EnemyKind& k, std::uint32_t copy_script) {
    const FamilyFields f{k};
    if (f.copy != 0) {
        k.flash_on_hit();
        return;
    }
    const std::uint32_t made = k.create_group(
        kKind308List,
        {static_cast<float>(k.work.home_x), static_cast<float>(k.work.home_y), static_cast<float>(k.work.home_z)},
        k.object.rotation_y);
    const game::section00::velm_object_record copy{k.mem(), made};
    if (made != 0 && copy.work != 0) {
        const game::section03::velm_object_work copy_work{k.mem(), copy.work};
        copy.state = kFamilySplit;
        copy_work.counter[8] = 1;
        copy_work.first_call = 0;
        copy_work.counter[7] = kCopyChaseSpeed;
        start_script(k, made, 3, copy_script);
        copy.x = k.object.x;
        copy.y = k.object.y;
        copy.z = k.object.z;
    }
    k.enter(kFamilySplit);
}

void contact(const EnemyKind& k, std::uint32_t copy_script) {
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        split_or_flash(k, copy_script);
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

}  // namespace splitting_family

void velm_s11_kind308_contact(std::uint8_t* rdram, guest_context* ctx) {
    splitting_family::contact(EnemyKind{rdram, ctx}, kKind308PartScript);
}

void velm_s11_kind309_contact(std::uint8_t* rdram, guest_context* ctx) {
    splitting_family::contact(EnemyKind{rdram, ctx}, kKind309PartScript);
}

void velm_s11_kind308_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace splitting_family;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (!k.player_within(kWakeRadius)) {
        return;
    }
    k.enter(kFamilyChase);
    k.work.hit_flash = 1;
    set_byte_2c(k);
    if (static_cast<double>(k.object.scale_x) < k.constant(kUngrownScale)) {
        k.play_sound(kWakeSound);
        k.work.shadow_size = kUngrownSize;
    } else {
        k.work.shadow_size = kGrownSize;
    }
}

void velm_s11_kind308_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace splitting_family;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    if (k.first_run()) {
        if (static_cast<double>(k.object.scale_x) < k.constant(kGrowFromScale)) {
            f.timer = kGrowthStart;
            f.part_scale = 0.0f;
        } else {
            f.timer = kNoGrowth;
        }
        f.recoil = kChasing;
        f.growth = 0.0f;
        k.work.speed = static_cast<float>(f.chase_speed);
    }
    if (f.timer < kGrown) {
        grow(k, f,
             {kGrowthRadians,
              kGrowthToSize,
              site::kFamilyGrowthSite,
              {site::kFamilyGrowthScaleZSite, site::kFamilyGrowthScaleYSite, site::kFamilyGrowthScaleXSite}});
        if (static_cast<double>(f.part_scale) < k.constant(kGrowthPartLimit)) {
            f.part_scale =
                k.equation(site::kFamilyGrowthPartScaleSite,
                           static_cast<float>(static_cast<double>(f.part_scale) + k.constant(kGrowthPartStep)));
        }
    } else {
        swell(k, f);
    }
    if (f.recoil == kChasing) {
        k.work.heading = k.equation(site::kFamilyChaseHeadingSite, k.turn_toward_player(kChaseTurn));
        if (!k.player_within(kLoseRadius)) {
            k.enter(kFamilyDormant);
        }
    } else if (f.recoil == kRecoiling) {
        k.work.speed = k.equation(site::kFamilyRecoilSpeedSite, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.speed = static_cast<float>(f.chase_speed);
            k.work.heading = k.object.rotation_y;
            f.recoil = kChasing;
        }
    }
    if (k.has_contact()) {
        recoil_from(k, f, k.contact_angle_reversed());
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kGuardMode, kGuardRadius, {0.0f, 0.0f, 0.0f})) {
        recoil_from(k, f, k.bounce_heading());
    }
    if (f.recoil == kChasing) {
        k.object.rotation_y = k.equation(site::kFamilyChaseYawSite, k.work.heading);
    }
}

void velm_s11_kind308_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace splitting_family;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    if (k.first_run()) {
        f.timer = 0;
        k.work.speed = kDriftSpeed;
        k.work.hit_flash = 0;
        if (f.copy == 1) {
            k.work.heading = k.wrap(k.object.rotation_y, kDriftTurn);
            f.part_scale = kCopyScale;
            k.set_scale(kCopyScale);
        } else {
            k.work.heading = k.wrap(k.object.rotation_y, -kDriftTurn);
        }
        k.play_script_once(2, kFamilySplitScript);
        k.start_animation(k.object.address(), 0);
    }
    f.timer = static_cast<std::int16_t>(f.timer + 1);
    if (f.timer == kDriftTicks) {
        k.enter(kFamilyDormant);
        k.work.hit_flash = 1;
        k.work.heading = k.object.rotation_y;
        start_script(k, k.object.address(), 2, kFamilyNormalScript);
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kGuardMode, kGuardRadius, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
}

void velm_s11_kind308_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace splitting_family;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    if (k.first_run()) {
        k.stop();
        f.timer = kWobbleStart;
        f.growth = 0.0f;
    }
    f.timer = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.timer), kWobbleStep)));
    const float angle = static_cast<float>(static_cast<double>(f.timer) * k.constant(kWobbleRadians));
    f.growth = k.equation(site::kFamilyWobbleSite,
                          static_cast<float>(static_cast<double>(k.sin(angle)) * k.constant(kWobbleAmplitude)));
    const float scale =
        static_cast<float>(static_cast<double>(std::fabs(static_cast<float>(f.growth))) + k.constant(kWobbleBase));
    k.object.scale_z = equation_in(k, site::kFamilyWobbleScaleZSite, kWobbleRegister, scale);
    k.object.scale_y = equation_in(k, site::kFamilyWobbleScaleYSite, kWobbleRegister, scale);
    k.object.scale_x = equation_in(k, site::kFamilyWobbleScaleXSite, kWobbleRegister, scale);
    if (f.timer < kWobbleEnd) {
        k.destroy();
    }
}

void velm_s11_kind308_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s11_kind308_behaviour, kRomAddress, velm_s11_kind308_behaviour)) {
        return;
    }
    run_family_behaviour(k,
                         {{kFamilyDormant, velm_s11_kind308_state1},
                          {kFamilyChase, velm_s11_kind308_state2},
                          {kFamilySplit, velm_s11_kind308_state3}},
                         velm_s11_kind308_state10, {100});
}

void velm_s11_kind309_state4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace splitting_family;
    const EnemyKind k{rdram, ctx};
    const FamilyFields f{k};
    if (k.first_run()) {
        f.timer = kGrowthStart;
        f.part_scale = 0.0f;
        f.growth = 0.0f;
        k.work.speed = static_cast<float>(f.chase_speed);
        set_vertical_motion(k, kEntranceRise, kEntranceGravity);
        start_script(k, k.object.address(), 2, kKind309EntranceScript);
        start_script(k, k.object.address(), 3, kKind309PartScript);
        set_byte_2c(k);
        k.play_sound(kWakeSound);
        k.work.shadow_size = kUngrownSize;
    }
    if (static_cast<double>(f.part_scale) < k.constant(kEntrancePartLimit)) {
        f.part_scale = k.equation(site::kEntrancePartScaleSite, static_cast<float>(static_cast<double>(f.part_scale) +
                                                                                   k.constant(kEntrancePartStep)));
        k.set_scale(f.part_scale);
    }
    if (f.timer < kGrown) {
        grow(k, f,
             {kEntranceRadians,
              kEntranceToSize,
              site::kEntranceGrowthSite,
              {site::kEntranceScaleZSite, site::kEntranceScaleYSite, site::kEntranceScaleXSite}});
    }
    k.work.heading = k.equation(site::kEntranceHeadingSite, k.turn_toward_player(kChaseTurn));
    k.set_velocity_from_heading();
    f.growth = k.work.velocity_y;
    k.move_blocked(kGuardMode, kGuardRadius, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = f.growth;
    k.object.rotation_y = k.equation(site::kEntranceYawSite, k.work.heading);
    if (fall_and_land(k, kEntranceLanding, kEntranceCeiling) != 0) {
        k.work.velocity_y = 0.0f;
        k.enter(kFamilyChase);
        k.work.hit_flash = 1;
    }
}

void velm_s11_kind309_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s11_kind309_behaviour, kRomAddress, velm_s11_kind309_behaviour)) {
        return;
    }
    run_family_behaviour(k,
                         {{kFamilyDormant, velm_s11_kind308_state1},
                          {kFamilyChase, velm_s11_kind308_state2},
                          {kFamilySplit, velm_s11_kind308_state3},
                          {kKind309Entrance, velm_s11_kind309_state4}},
                         velm_s11_kind308_state10, {kKind309Entrance, 100});
}

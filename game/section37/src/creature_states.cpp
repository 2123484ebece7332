// Section 37's creature between its entrance and its defeat: the rise, cruise, growth, sink and
// charge of state 2, the spin of state 3, the hop of state 4 and the missile attack of state 5.
#include "creature_steps.h"
#include "game/section03/object_orientation.h"
#include "game/section37/creature.h"
#include "game/section37/hook_sites.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn3 = game::section03::fn;

namespace {

constexpr float kTopHeight = 200.0f;
constexpr float kHopHeight = 50.0f;
constexpr float kNear = 500.0f;
constexpr float kClose = 300.0f;
// The growth withers by itself after this many frames of state 2's sub-step 4.
constexpr std::int16_t kGrowthFrames = 60;
constexpr float kChargeTolerance = 60.0f;
constexpr float kHopYawStep = 15.0f;
constexpr std::int16_t kSpinTopRate = 40;
// At or above these hit points the spin leads back to the entrance or to the hop, else to the
// decoy sweep.
constexpr std::int16_t kLateHitPoints = 16;

namespace anim {
constexpr std::int16_t kRise = 20;
constexpr std::int16_t kCruise = 3;
constexpr std::int16_t kAfterGrowth = 25;
constexpr std::int16_t kLanding = 24;
constexpr std::int16_t kHurtLanding = 15;
constexpr std::int16_t kHurtCharge = 21;
constexpr std::int16_t kSpin = 6;
constexpr std::int16_t kHopStart = 14;
constexpr std::int16_t kHopTop = 16;
constexpr std::int16_t kStrafe = 2;
constexpr std::int16_t kLandNearPlayer = 23;
constexpr std::int16_t kMissileAttack = 4;
}  // namespace anim

constexpr std::uint32_t kChargeSound = 240;
constexpr std::uint32_t kMissileSoundA = 290;
constexpr std::uint32_t kMissileSoundB = 295;

// Frame-test pcs.
constexpr std::uint32_t kRiseFramePc = 0x8021F124;
constexpr std::uint32_t kSpinFramePc = 0x8021F8DC;
constexpr std::uint32_t kHopFramePc = 0x8021FC50;
constexpr std::uint32_t kMissileFirstPc = 0x8022007C;
constexpr std::uint32_t kMissileSecondPc = 0x802200A0;

// The child growing on the back, turned in the axis order (2, 0, 1) when made.
void create_growth(const Creature& c) {
    if (const std::uint32_t growth = c.create_child(kGrowth, kGrowthList, c.k.object.rotation_y); growth != 0) {
        c.k.turn_axes(growth);
    }
}

void detach_if_done(const Creature& c, std::int32_t n) {
    if (c.child_in_state(n, kStateDefeated)) {
        c.detach(n);
    }
}

// The speed lowered by 5 through its site while above 0, else 0; true while it was above 0.
bool brake(const Creature& c, std::uint32_t site) {
    if (c.k.work.speed > 0.0f) {
        c.k.work.speed = c.k.equation(site, c.k.work.speed - 5.0f);
        return true;
    }
    c.k.work.speed = 0.0f;
    return false;
}

// The hurt-phase flag seen at an entry: state 6 instead, its latch left clear.
bool hurt_at_entry(const Creature& c) {
    if (c.w.hurt != kHurt) {
        return false;
    }
    c.w.hurt = 0;
    c.k.object.state = creature_state::kAlternateBody;
    return true;
}

void rise_and_charge_step(const Creature& c) {
    const EnemyKind& k = c.k;
    switch (c.w.step) {
        case 0:
            if (c.frame_reached(57.0f, kRiseFramePc)) {
                c.w.turn_rate = 10;
                c.w.step = 1;
            }
            break;
        case 1:
            c.advance_count(6.0f);
            k.object.y = k.equation(site::kRiseHeightSite, kTopHeight * c.sine_of_count(kRiseFactor));
            if (c.w.count >= 90) {
                c.request(anim::kCruise);
                k.work.speed = 30.0f;
                c.w.step = 2;
            }
            break;
        case 2:
            if (k.player_within_flat(kNear)) {
                c.create_child(kBackEffect, kBackEffectList, k.object.rotation_y);
                c.w.step = 3;
            }
            break;
        case 3:
            brake(c, site::kCruiseBrakeSite);
            if (c.child_in_state(kBackEffect, kStateDefeated)) {
                c.detach(kBackEffect);
                create_growth(c);
                c.w.turn_rate = 5;
                c.w.count = 0;
                c.w.step = 4;
            }
            break;
        case 4: {
            const std::uint32_t growth = c.child(kGrowth);
            if (growth == 0) {
                break;
            }
            const velm_object_record record{k.mem(), growth};
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            bool ready = record.state == kGrowthWithering;
            if (c.w.count == kGrowthFrames) {
                record.state = kGrowthWithering;
                ready = true;
            }
            if (ready) {
                c.request(anim::kAfterGrowth);
                c.w.count = 0;
                c.w.turn_rate = 10;
                c.w.step = 5;
            }
            break;
        }
        case 5:
            c.advance_count(7.0f);
            k.object.y = k.equation(site::kSinkHeightSite, kTopHeight * c.cosine_of_count(kSinkFactor));
            if (c.w.count >= 90) {
                k.object.y = 0.0f;
                if (c.w.hurt == kHurt) {
                    c.request(anim::kHurtLanding);
                    c.w.hurt = 0;
                    k.work.speed = 0.0f;
                    c.w.step = 9;
                } else {
                    c.request(anim::kLanding);
                    c.w.step = 6;
                }
            }
            break;
        case 6:
            if (k.animation_ended_unsampled()) {
                if (c.w.hurt == 0) {
                    c.request(anim::kCruise);
                    k.work.speed = 40.0f;
                    k.play_sound(kChargeSound);
                }
                c.w.turn_rate = 0;
                c.w.step = 7;
            }
            break;
        case 7:
            if (k.work.speed < 60.0f) {
                k.work.speed = k.equation(site::kChargeSpeedSite, k.work.speed + 5.0f);
            }
            if (c.turn_direction(k.object.rotation_y, k.angle_to_player(), kChargeTolerance) != 0) {
                k.work.speed = 20.0f;
                c.w.count = 0;
                c.w.step = 8;
            }
            if (c.w.hurt == kHurt) {
                c.w.step = 9;
                c.w.hurt = 0;
                k.work.speed = 0.0f;
                c.request(anim::kHurtCharge);
            }
            break;
        case 8:
            if (!brake(c, site::kRiseAgainBrakeSite)) {
                c.w.turn_rate = 10;
            }
            c.advance_count(9.0f);
            k.object.y = k.equation(site::kRiseAgainHeightSite, kTopHeight * c.sine_of_count(kRiseAgainFactor));
            if (c.w.count >= 90) {
                c.w.step = 2;
                k.work.speed = 30.0f;
            }
            break;
        case 9:
            if (k.animation_ended()) {
                k.object.y = 0.0f;
                k.enter(creature_state::kSpin);
            }
            break;
        default:
            break;
    }
}

void hop_step(const Creature& c) {
    const EnemyKind& k = c.k;
    switch (c.w.step) {
        case 0:
            if (c.frame_reached(33.0f, kHopFramePc)) {
                c.w.step = 1;
            }
            break;
        case 1:
            c.advance_count(18.0f);
            k.object.y = k.equation(site::kHopHeightSite, kHopHeight * c.sine_of_count(kHopFactor));
            if (c.w.count >= 90) {
                c.request(anim::kHopTop);
                c.w.step = 2;
            }
            break;
        case 2:
            if (k.animation_ended_unsampled()) {
                c.request(anim::kStrafe);
                k.work.speed = 45.0f;
                k.work.heading = k.wrap(k.work.heading, k.random_below(2) != 0 ? 90.0f : -90.0f);
                c.w.step = 3;
            }
            break;
        case 3:
            if (k.player_within_flat(kClose)) {
                c.request(anim::kLandNearPlayer);
                c.w.count = 0;
                c.w.step = 4;
            }
            break;
        case 4:
            brake(c, site::kHopBrakeSite);
            if (k.object.y > 0.0f) {
                c.advance_count(18.0f);
                k.object.y = k.equation(site::kHopLandHeightSite, kHopHeight * c.cosine_of_count(kHopLandFactor));
            } else {
                k.object.y = 0.0f;
            }
            if (k.animation_ended()) {
                k.enter(creature_state::kMissileAttack);
            }
            break;
        default:
            return;
    }
}

}  // namespace

void velm_s37_remaining_8021F084(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(anim::kRise);
        c.w.step = 0;
        c.w.count = 0;
        c.w.turn_rate = 0;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
    }
    if (c.w.step < 0 || c.w.step >= 10) {
        return;
    }
    rise_and_charge_step(c);
    detach_if_done(c, kGrowth);
    const float toward = k.turn_toward_player(static_cast<float>(c.w.turn_rate.get()));
    k.work.heading = k.equation(site::kChargeHeadingSite, toward);
    k.object.rotation_y = k.equation(site::kChargeYawSite, toward);
}

void velm_s37_creature_spin(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.request(anim::kSpin);
        c.w.step = 0;
        c.w.count = 0;
        c.w.turn_rate = 0;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
        c.create_child(kBackEffect, kBackEffectList, k.object.rotation_y);
    }
    switch (c.w.step) {
        case 0:
            if (c.frame_reached(150.0f, kSpinFramePc)) {
                c.pause_animation(1);
                create_growth(c);
                c.w.step = 1;
            }
            break;
        case 1: {
            detach_if_done(c, kBackEffect);
            bool ready = c.child_in_state(kGrowth, kGrowthWithering);
            if (c.w.turn_rate < kSpinTopRate) {
                c.store_counted(site::kSpinRateUpSite, c.w.turn_rate, c.w.turn_rate + 2);
            } else {
                if (const std::uint32_t growth = c.child(kGrowth); growth != 0) {
                    velm_object_record{k.mem(), growth}.state = kGrowthWithering;
                }
                ready = true;
            }
            if (ready) {
                c.pause_animation(0);
                c.w.step = 2;
            }
            break;
        }
        case 2:
            if (c.w.turn_rate > 0) {
                c.store_counted(site::kSpinRateDownSite, c.w.turn_rate, c.w.turn_rate - 1);
            }
            if (k.animation_ended() && c.child_in_state(kGrowth, kStateDefeated)) {
                c.detach(kGrowth);
                k.work.first_call = 0;
                if (c.w.hit_points < kLateHitPoints) {
                    k.object.state = creature_state::kDecoySweep;
                } else {
                    const bool marked = k.call().call_at(fn3::velm_game_byte_15_get).v0() != 0;
                    k.object.state = marked ? creature_state::kEntrance : creature_state::kHop;
                }
            }
            break;
        default:
            break;
    }
    const float spun = k.wrap(k.work.heading, static_cast<float>(c.w.turn_rate.get()));
    k.work.heading = k.equation(site::kSpinHeadingSite, spun);
    k.object.rotation_y = k.equation(site::kSpinYawSite, spun);
}

void velm_s37_remaining_8021FB90(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.work.first_call == 0) {
        if (hurt_at_entry(c)) {
            return;
        }
        k.work.first_call = 1;
        c.request(anim::kHopStart);
        c.w.step = 0;
        c.w.count = 0;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
    }
    if (c.w.step < 0 || c.w.step >= 5) {
        return;
    }
    hop_step(c);
    if (c.w.step < 2) {
        return;
    }
    k.work.heading = k.equation(site::kHopHeadingSite, k.turn_toward_player(10.0f));
    const float to_player = k.angle_to_player();
    const std::int32_t d = c.turn_direction(k.object.rotation_y, to_player, kHopYawStep);
    if (d != 0) {
        k.object.rotation_y =
            k.equation(site::kHopYawSite, k.wrap(k.object.rotation_y, static_cast<float>(d) * kHopYawStep));
    } else {
        k.object.rotation_y = to_player;
    }
}

void velm_s37_creature_missile_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.work.first_call == 0) {
        if (hurt_at_entry(c)) {
            return;
        }
        k.work.first_call = 1;
        c.request(anim::kMissileAttack);
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
        c.create_child(kMissile, kMissileList, 0.0f);
    }
    if (c.frame_reached(36.0f, kMissileFirstPc) || c.frame_reached(81.0f, kMissileSecondPc)) {
        c.play_sound_restarted(kMissileSoundA);
        c.play_sound_restarted(kMissileSoundB);
    }
    const float toward = k.turn_toward_player(5.0f);
    k.work.heading = k.equation(site::kMissileHeadingSite, toward);
    k.object.rotation_y = k.equation(site::kMissileYawSite, toward);
    if (k.animation_ended() && c.unrequested()) {
        if (c.child(kMissile) != 0) {
            c.detach(kMissile);
        }
        k.work.first_call = 0;
        if (!k.player_within_flat(kClose)) {
            k.object.state = creature_state::kHop;
        }
    }
}

// Kind 389, the flying creature.
#include "game/section07/flying_creature.h"

#include "chain_steps.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/circling_creature.h"
#include "game/section07/first_creature.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace flying_creature {

constexpr float kAboveGround = 50.0f;
constexpr std::int16_t kBlinkBase = 50;
constexpr std::int32_t kBlinkSpread = 50;
constexpr std::uint32_t kTalkSound = 283;
constexpr float kRadius = 200.0f;
constexpr float kTangent = 90.0f;
constexpr float kUp = 270.0f;
constexpr float kFirstRise = 5.0f;
constexpr float kLoopFrame = 30.0f;
constexpr float kRiseStep = 5.0f;
constexpr std::int16_t kRiseEnd = 90;
constexpr std::int16_t kLoopAbove = 50;
constexpr std::int16_t kCircleStep = 2;
constexpr std::int16_t kCircleEnd = 360;
constexpr std::int16_t kRestTicks = 50;
constexpr std::uint16_t kReactionsToTransform = 8;

float cos_of(const EnemyKind& k, float x) { return k.call().f12(x).call_at(game::section00::fn::velm_cosf).f0(); }

void rise(const EnemyKind& k) {
    const auto angle = k.work.counter[1];
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(angle.get()), kRiseStep)));
    k.object.y = static_cast<float>(k.work.home_y + kLoopAbove);
    k.object.y = k.equation(site::kFlierRiseSite,
                            k.object.y + kRadius * k.sin(static_cast<float>(angle * k.constant(kKind389RiseFactor))));
    if (angle >= kRiseEnd) {
        k.start_animation(k.object.address(), 2);
        k.work.counter[0] = 2;
    }
}

// Round its home, its height on a wave of the circle's angle.
void circle(const EnemyKind& k) {
    const auto angle = k.work.counter[7];
    angle = static_cast<std::int16_t>(angle + kCircleStep);
    const double factor = k.constant(kKind389CircleFactor);
    const auto turn = static_cast<float>(angle * factor);
    k.object.x = static_cast<float>(k.work.home_x.get());
    k.object.z = static_cast<float>(k.work.home_z.get());
    k.object.x = k.equation(site::kFlierCircleXSite, k.object.x + kRadius * k.sin(turn));
    k.object.z = k.equation(site::kFlierCircleZSite, k.object.z + kRadius * cos_of(k, turn));
    k.object.y = static_cast<float>(k.work.home_y + kLoopAbove);
    const auto wave = static_cast<float>((k.constant(kKind389WaveV) - angle * k.constant(kKind389WaveU)) * factor);
    k.object.y = k.equation(site::kFlierCircleHeightSite, k.object.y + kRadius * k.sin(wave));
    k.object.rotation_y = k.equation(site::kFlierCircleYawSite, k.wrap(static_cast<float>(angle.get()), kTangent));
    if (angle >= kCircleEnd) {
        k.enter(kFlierRest);
    }
}

}  // namespace flying_creature

void velm_s7_kind389_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const GuestMemory mem{rdram};
    if (velm_stage_progress(mem) != 2) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind389List, false);
    if (created == 0) {
        return;
    }
    const velm_object_record record{mem, created};
    record.y = ground_under(rdram, ctx, created) + kAboveGround;
    record.state = kFlierLoop;
    const velm_object_work work{mem, record.work};
    work.counter[8] = static_cast<std::int16_t>(
        kBlinkBase + GuestCall{rdram, ctx}.arg(kBlinkSpread).call_at(game::section00::fn::velm_random_below).s_v0());
    work.counter[7] = 0;
    // On its circle at angle 0: 200 along +z from the spawn point, facing along the circle.
    const std::int16_t angle = work.counter[7];
    const float across = GuestCall{rdram, ctx}.f12(0.0f).call_at(game::section00::fn::velm_sinf).f0();
    record.x = record.x + kRadius * across;
    const auto turn = static_cast<float>(angle * mem.f64(kKind389SpawnFactor));
    const float along = GuestCall{rdram, ctx}.f12(turn).call_at(game::section00::fn::velm_cosf).f0();
    record.z = record.z + kRadius * along;
    record.rotation_y = GuestCall{rdram, ctx}
                            .f12(static_cast<float>(angle))
                            .f14(kTangent)
                            .call_at(game::section00::fn::velm_angle_add_wrap360)
                            .f0();
}

void velm_s7_kind389_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state != kFlierRest) {
        return;
    }
    play_in_slot(k, 0, kTalkSound);
    k.call().arg(kKind389Message).call_at(game::section03::fn::velm_world_show_message);
    k.enter(kFlierTalk);
}

void velm_s7_kind389_fly_away(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        k.start_held_animation(1);
        show_script(k, 2, kKind389Script);
        k.work.vertical_speed = 0.0f;
        step = 0;
        scale = 1.0f;
    }
    if (step == 0) {
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), 2);
            k.work.pitch = kUp;
            k.work.vertical_speed = kFirstRise;
            step = 1;
        }
    } else if (step == 1) {
        if (fly_off(k, scale,
                    {site::kFlierSpinSite, site::kFlierRiseSpeedSite, site::kFlierShrinkSite, kKind389RiseGrowth,
                     kKind389Shrink})) {
            return;
        }
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s7_kind389_flight_loop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        k.start_held_animation(1);
        show_script(k, 2, kKind389Script);
        k.work.counter[1] = 0;
        step = 0;
        k.work.counter[7] = 0;
    }
    if (step == 0) {
        if (k.frame_reached(kLoopFrame, frame_site(7, site::kFlierLoopFrameSite))) {
            step = 1;
        }
    } else if (step == 1) {
        rise(k);
    } else if (step == 2) {
        circle(k);
    }
}

void velm_s7_kind389_rest(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    const auto ticks = k.work.counter[0];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        ticks = 0;
    }
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks >= kRestTicks && k.animation_ended()) {
        k.enter(kFlierLoop);
    }
}

void velm_s7_kind389_talk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 3);
        back_to = k.wrap(static_cast<float>(k.work.counter[7].get()), kTangent);
        k.work.heading = k.object.rotation_y.get();
        k.work.counter[0] = 0;
    }
    if (face_and_return(k, back_to, site::kFlierTalkHeadingSite, site::kFlierTalkYawSite)) {
        k.enter(kFlierLoop);
    }
}

void velm_s7_kind389_reaction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    react(EnemyKind{rdram, ctx}, {kReactionsToTransform, kKind389AlternateScript, kKind390List, kKind390Script, 3,
                                  kFlierRest, site::kFlierReactionHeadingSite, site::kFlierReactionYawSite});
}

void velm_s7_kind389_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_creature;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind389_behaviour, kRomAddress, velm_s7_kind389_behaviour)) {
        return;
    }
    const auto blink = k.work.counter[8];
    blink = static_cast<std::int16_t>(blink - 1);
    if (blink <= 0) {
        blink = static_cast<std::int16_t>(kBlinkBase + k.random_below(kBlinkSpread));
        k.play_script_once(2, kKind389BlinkScript);
    }
    switch (k.object.state) {
        case kFlierFlyAway:
            k.call().call(velm_s7_kind389_fly_away);
            break;
        case kFlierLoop:
            k.call().call(velm_s7_kind389_flight_loop);
            break;
        case kFlierRest:
            k.call().call(velm_s7_kind389_rest);
            break;
        case kFlierTalk:
            k.call().call(velm_s7_kind389_talk);
            break;
        case kFlierReaction:
            k.call().call(velm_s7_kind389_reaction);
            break;
        default:
            break;
    }
}

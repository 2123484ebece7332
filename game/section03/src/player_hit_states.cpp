// The hit and knock-back states. Each sequence plays the hit, throws the player back or up once
// (the launch latch keeps the throw to one per animation), lands when the ground is under the feet,
// recovers, and returns to free play with a short protection time, or hands over to a defeat at
// zero health. Their control routines run only the contact guard, with argument 1, so a pending hit
// does not restart a hit state.
#include "game/section03/player_hit_states.h"

#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_state_steps.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;
using velm_player_globals::kProbeGround;

namespace {

constexpr std::int16_t kNoCounter = -1;
constexpr std::uint32_t kNoSound = 0;
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;
constexpr std::uint32_t kNoSite = 0;

struct Rumble {
    std::uint32_t a, b, c;
};
constexpr Rumble kNoRumble{0, 0, 0};
constexpr Rumble kLightHit{10, 2, 2};
constexpr Rumble kHeavyHit{8, 3, 1};

// A hit entry: the recipe's steps in their order, each left out where its value says so.
struct HitEntry {
    std::int32_t state;
    std::int32_t animation;  // kKeepAnimation: the current one goes on
    bool held;
    std::uint32_t effect;
    std::int16_t counter;  // work +0x44, kNoCounter: untouched
    std::uint32_t sound;   // on slot 0 with parameter 1
    bool full_sound;       // then the slot's parameter 255
    std::uint32_t voice;
    Rumble rumble;
    std::uint32_t notify_site;
};

constexpr HitEntry kHurtAir{
    32, 27, false, player_effect::kHit, kNoCounter, kNoSound, false, player_voice::kHit, kLightHit, kNoSite};
constexpr HitEntry kHurtAirLanding{33,       28,        true,   player_effect::kPlain, kNoCounter, kNoSound, false,
                                   kNoVoice, kNoRumble, kNoSite};
constexpr HitEntry kRecover34{34,       29,        true,   player_effect::kPlain, kNoCounter, kNoSound, false,
                              kNoVoice, kNoRumble, kNoSite};
constexpr HitEntry kHurtGround{
    35, 27, false, player_effect::kHit, kNoCounter, kNoSound, false, player_voice::kHit, kLightHit, kNoSite};
constexpr HitEntry kHurtGroundLanding{36,       30,        true,   player_effect::kPlain, kNoCounter, kNoSound, false,
                                      kNoVoice, kNoRumble, kNoSite};
constexpr HitEntry kBlastA{37,        27,     false, player_effect::kHit, 0, kNoSound, false, player_voice::kBlastHit,
                           kHeavyHit, kNoSite};
constexpr HitEntry kBlastB{40, 27, false, player_effect::kHit, 0, 289, false, player_voice::kHit, kHeavyHit, kNoSite};
constexpr HitEntry kBlastC{43, 27, false, player_effect::kHit, 0, 260, false, player_voice::kHit, kHeavyHit, kNoSite};
constexpr HitEntry kHurtDelayed{46,        27,
                                false,     player_effect::kHit,
                                20,        kNoSound,
                                false,     player_voice::kHit,
                                kLightHit, site::kPlayerDelayedEntrySite};
constexpr HitEntry kHurtDelayedLanding{
    47, 30, true, player_effect::kPlain, kNoCounter, kLandingSound, true, kNoVoice, kNoRumble, kNoSite};
constexpr HitEntry kHurtFlight{
    48, 31, false, player_effect::kHit, kNoCounter, kNoSound, false, player_voice::kHit, kHeavyHit, kNoSite};
constexpr HitEntry kFloatStart{49,        kKeepAnimation,
                               false,     player_effect::kHit,
                               0,         kLandingSound,
                               true,      kNoVoice,
                               kNoRumble, site::kPlayerFloatStartEntrySite};

constexpr HitEntry blast_landing(std::int32_t state) {
    return {state, 28, true, player_effect::kPlain, kNoCounter, kLandingSound, true, kNoVoice, kNoRumble, kNoSite};
}
constexpr HitEntry blast_recovery(std::int32_t state) {
    return {state, 29, true, player_effect::kPlain, kNoCounter, kNoSound, false, kNoVoice, kNoRumble, kNoSite};
}

// Value sites: the probe flags of the landing tests.
// Notifications at the end of the recoveries.
// Skip-block sites of the counter steps, the three-way site of blast B and its end notification.
// Frame events of the knock-backs.

constexpr float kHurtAirLift = 30.0f;
constexpr float kHurtGroundLift = 15.0f;
constexpr float kBlastLift = 70.0f;
constexpr float kHalfTurn = 180.0f;
constexpr std::uint32_t kKnockBackSpeedLevel = 3;
constexpr std::int16_t kBlastBFrozenTicks = 16;
constexpr std::int16_t kBlastBLaunched = 100;
constexpr std::int16_t kFloatStartTicks = 20;

// The three answers at blast B's step site.
constexpr std::int32_t kStepDone = 1;
constexpr std::int32_t kAlreadyLaunched = 2;

void enter_hit(std::uint8_t* rdram, guest_context* ctx, const HitEntry& e) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(e.state);
    if (e.animation != kKeepAnimation) {
        s.set_animation(e.animation);
    }
    if (e.held) {
        s.hold_animation();
    }
    s.start_effect(e.effect);
    if (e.counter != kNoCounter) {
        s.work().state_counter = e.counter;
    }
    s.clear_airborne();
    if (e.sound != kNoSound) {
        if (e.full_sound) {
            s.play_full_sound(e.sound);
        } else {
            s.play_sound(0, e.sound, 1);
        }
    }
    if (e.voice != kNoVoice) {
        s.play_voice(e.voice);
    }
    if (e.rumble.a != 0) {
        s.rumble(e.rumble.a, e.rumble.b, e.rumble.c);
    }
    if (e.notify_site != kNoSite) {
        s.preview(e.notify_site);
    }
}

float knock_back_speed(const PlayerStateSteps& s) {
    return static_cast<float>(s.character().level_speed[kKnockBackSpeedLevel]);
}

// A hit that arrived while the protection was still the one a hit left gives a full protection;
// a new pending hit gives one tick.
void set_protection(const PlayerStateSteps& s) {
    const velm_player_work_block work = s.work();
    work.hit_state = work.hit_state == velm_player_work_block::kHitPending ? velm_player_work_block::kProtectionStart
                                                                           : velm_player_work_block::kHitReady;
}

void recover(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s) {
    set_protection(s);
    GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    s.work().heading = s.object().rotation_y;
}

void land_when_grounded(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s, std::uint32_t site,
                        guest_func landing) {
    if ((s.probe_flags_at(site) & kProbeGround) != 0) {
        GuestCall{rdram, ctx}.call(landing);
    }
}

// The end of a hit's landing with the health test: recovery with protection, or the defeat.
void recovery_control(std::uint8_t* rdram, guest_context* ctx, std::uint32_t end_site) {
    const PlayerStateSteps s{rdram, ctx};
    if (!s.contact_guard_switched(1) && s.animation_ended()) {
        if (s.health() != 0) {
            recover(rdram, ctx, s);
        } else {
            GuestCall{rdram, ctx}.call(velm_player_enter_defeat);
        }
    }
    s.preview(end_site);
}

// The blasts' recoveries test no health: their defeat was decided at the hit.
void blast_recovery_control(std::uint8_t* rdram, guest_context* ctx, std::uint32_t end_site) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.animation_ended()) {
        recover(rdram, ctx, s);
    }
    s.preview(end_site);
}

void after_animation(std::uint8_t* rdram, guest_context* ctx, guest_func next) {
    if (PlayerStateSteps{rdram, ctx}.animation_ended()) {
        GuestCall{rdram, ctx}.call(next);
    }
}

// A blast that lands while the player's health lasts; at zero health its defeat.
void blast_control(std::uint8_t* rdram, guest_context* ctx, guest_func defeat, std::uint32_t site, guest_func landing) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.health() == 0) {
        GuestCall{rdram, ctx}.call(defeat);
        return;
    }
    if (!s.contact_guard_switched(1)) {
        land_when_grounded(rdram, ctx, s, site, landing);
    }
}

void throw_up(const PlayerStateSteps& s) {
    const velm_player_work_block work = s.work();
    work.velocity_y = kBlastLift;
    s.set_airborne();
    work.speed = 0.0f;
    s.params().takeoff_speed = 0.0f;
}

void blast_motion(const PlayerStateSteps& s, std::uint32_t step_site) {
    const velm_player_work_block work = s.work();
    if (!s.preview_skips(step_site)) {
        work.state_counter = static_cast<std::int16_t>(work.state_counter + 1);
        if (work.state_counter == 1) {
            throw_up(s);
        }
    }
    work.animation_step = kSlowAnimationStep;
    s.air_steer();
    s.level_model();
}

// The throw backwards away from the hit, once per animation.
bool knocked_back(const PlayerStateSteps& s, std::uint32_t frame_site, float lift) {
    const velm_player_work_block work = s.work();
    if (!s.frame_reached(0.0f, frame_site) || work.launch_latch != 0) {
        return false;
    }
    work.launch_latch = 1;
    work.velocity_y = lift;
    s.set_airborne();
    work.heading = s.angle_add(work.contact_direction, kHalfTurn);
    work.speed = knock_back_speed(s);
    return true;
}

}  // namespace

void velm_player_enter_hurt_air(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kHurtAir); }

void velm_player_hurt_air_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (!s.contact_guard_switched(1)) {
        land_when_grounded(rdram, ctx, s, site::kPlayerHurtAirLandingSite, velm_player_enter_hurt_air_landing);
    }
}

void velm_player_hurt_air_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (knocked_back(s, site::kPlayerHurtAirFrameSite, kHurtAirLift)) {
        s.params().takeoff_speed = s.work().speed;
    }
    s.air_steer();
    s.level_model();
}

void velm_player_enter_hurt_air_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, kHurtAirLanding);
}

void velm_player_hurt_air_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    if (!PlayerStateSteps{rdram, ctx}.contact_guard_switched(1)) {
        after_animation(rdram, ctx, velm_player_enter_hurt_air_recover);
    }
}

void velm_player_enter_hurt_air_recover(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kRecover34); }

void velm_player_hurt_air_recover_control(std::uint8_t* rdram, guest_context* ctx) {
    recovery_control(rdram, ctx, site::kPlayerRecover34Site);
}

void velm_player_enter_hurt_ground(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kHurtGround); }

void velm_player_hurt_ground_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (!s.contact_guard_switched(1)) {
        land_when_grounded(rdram, ctx, s, site::kPlayerHurtGroundLandingSite, velm_player_enter_hurt_ground_landing);
    }
}

void velm_player_hurt_ground_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    knocked_back(s, site::kPlayerHurtGroundFrameSite, kHurtGroundLift);
    s.level_model();
}

void velm_player_enter_hurt_ground_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, kHurtGroundLanding);
}

void velm_player_hurt_ground_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    recovery_control(rdram, ctx, site::kPlayerRecover36Site);
}

void velm_player_enter_blast_a(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kBlastA); }

void velm_player_blast_a_control(std::uint8_t* rdram, guest_context* ctx) {
    blast_control(rdram, ctx, velm_player_enter_defeat_52, site::kPlayerBlastALandingSite,
                  velm_player_enter_blast_a_landing);
}

void velm_player_blast_a_motion(std::uint8_t* rdram, guest_context* ctx) {
    blast_motion(PlayerStateSteps{rdram, ctx}, site::kPlayerBlastAStepSite);
}

void velm_player_enter_blast_a_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_landing(38));
}

void velm_player_blast_a_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    after_animation(rdram, ctx, velm_player_enter_blast_a_recover);
}

void velm_player_enter_blast_a_recover(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_recovery(39));
}

void velm_player_blast_a_recover_control(std::uint8_t* rdram, guest_context* ctx) {
    blast_recovery_control(rdram, ctx, site::kPlayerRecover39Site);
}

void velm_player_enter_blast_b(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kBlastB); }

// Before the launch (the counter reads 100 from the tick after it) neither the contact guard nor
// the landing test runs, so a ground code under the frozen player does nothing.
void velm_player_blast_b_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.health() == 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_defeat_53);
        return;
    }
    if (s.work().state_counter == kBlastBLaunched && !s.contact_guard_switched(1)) {
        land_when_grounded(rdram, ctx, s, site::kPlayerBlastBLandingSite, velm_player_enter_blast_b_landing);
    }
}

void velm_player_blast_b_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const velm_player_work_block work = s.work();
    const std::int32_t answer = s.preview(site::kPlayerBlastBStepSite);
    bool steer = answer == kAlreadyLaunched;
    if (answer != kStepDone && answer != kAlreadyLaunched) {
        work.state_counter = static_cast<std::int16_t>(work.state_counter + 1);
        const std::int16_t counter = work.state_counter;
        if (counter < kBlastBFrozenTicks) {
            s.set_animation_paused(kPartFlagSet);
            work.speed = 0.0f;
            s.params().air_flags = static_cast<std::uint8_t>(s.params().air_flags & velm_player_params::kAirborneBit);
        } else if (counter == kBlastBFrozenTicks) {
            s.set_animation_paused(kPartFlagClear);
            throw_up(s);
        } else {
            steer = true;
        }
    }
    if (steer) {
        work.animation_step = kSlowAnimationStep;
        s.air_steer();
        work.state_counter = kBlastBLaunched;
    }
    s.object().rotation_x = 0.0f;
    s.preview(site::kPlayerBlastBEndSite);
    s.object().rotation_z = 0.0f;
}

void velm_player_enter_blast_b_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_landing(41));
}

void velm_player_blast_b_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    after_animation(rdram, ctx, velm_player_enter_blast_b_recover);
}

void velm_player_enter_blast_b_recover(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_recovery(42));
}

void velm_player_blast_b_recover_control(std::uint8_t* rdram, guest_context* ctx) {
    blast_recovery_control(rdram, ctx, site::kPlayerRecover42Site);
}

void velm_player_enter_blast_c(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kBlastC); }

void velm_player_blast_c_control(std::uint8_t* rdram, guest_context* ctx) {
    blast_control(rdram, ctx, velm_player_enter_defeat_54, site::kPlayerBlastCLandingSite,
                  velm_player_enter_blast_c_landing);
}

void velm_player_blast_c_motion(std::uint8_t* rdram, guest_context* ctx) {
    blast_motion(PlayerStateSteps{rdram, ctx}, site::kPlayerBlastCStepSite);
}

void velm_player_enter_blast_c_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_landing(44));
}

void velm_player_blast_c_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    after_animation(rdram, ctx, velm_player_enter_blast_c_recover);
}

void velm_player_enter_blast_c_recover(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, blast_recovery(45));
}

void velm_player_blast_c_recover_control(std::uint8_t* rdram, guest_context* ctx) {
    blast_recovery_control(rdram, ctx, site::kPlayerRecover45Site);
}

void velm_player_enter_hurt_delayed(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kHurtDelayed); }

void velm_player_hurt_delayed_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.contact_guard_switched(1) || s.preview_skips(site::kPlayerDelayedCountSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (work.state_counter != 0) {
        work.state_counter = static_cast<std::int16_t>(work.state_counter - 1);
    } else {
        land_when_grounded(rdram, ctx, s, site::kPlayerDelayedLandingSite, velm_player_enter_hurt_delayed_landing);
    }
}

// The player stays in place while the control counts down, then hops backwards once.
void velm_player_hurt_delayed_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const velm_player_work_block work = s.work();
    work.animation_step = kSlowAnimationStep;
    if (s.preview_skips(site::kPlayerDelayedHopSite)) {
        return;
    }
    if (work.state_counter == 1) {
        work.launch_latch = 1;
        work.velocity_y = kHurtGroundLift;
        s.set_airborne();
        work.heading = s.angle_add(work.heading, kHalfTurn);
        work.speed = knock_back_speed(s);
        s.set_animation_paused(kPartFlagClear);
    } else if (work.state_counter > 1) {
        work.speed = 0.0f;
    }
    s.object().rotation_x = 0.0f;
    s.preview(site::kPlayerDelayedEndSite);
    s.object().rotation_z = 0.0f;
}

void velm_player_enter_hurt_delayed_landing(std::uint8_t* rdram, guest_context* ctx) {
    enter_hit(rdram, ctx, kHurtDelayedLanding);
}

void velm_player_hurt_delayed_landing_control(std::uint8_t* rdram, guest_context* ctx) {
    recovery_control(rdram, ctx, site::kPlayerRecover47Site);
}

void velm_player_enter_hurt_flight(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kHurtFlight); }

void velm_player_hurt_flight_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (!s.contact_guard_switched(1) && s.animation_ended()) {
        if (s.health() != 0) {
            set_protection(s);
            GuestCall{rdram, ctx}.call(velm_player_enter_flight_stand);
        } else {
            GuestCall{rdram, ctx}.call(velm_player_enter_defeat_55);
        }
    }
    s.preview(site::kPlayerHurtFlightEndSite);
}

void velm_player_hurt_flight_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kFlightSpeedBrake).call(velm_player_flight_speed);
}

void velm_player_enter_float_start(std::uint8_t* rdram, guest_context* ctx) { enter_hit(rdram, ctx, kFloatStart); }

// The hook may answer the count of the tick's first slice before the comparison.
void velm_player_float_start_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.health() == 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_defeat_56);
    } else if (!s.contact_guard_switched(1)) {
        const auto count = static_cast<std::uint32_t>(static_cast<std::int32_t>(s.work().state_counter));
        if (static_cast<std::int32_t>(s.preview_value(site::kPlayerFloatStartCountSite, count)) > kFloatStartTicks) {
            if (s.health() != 0) {
                set_protection(s);
                GuestCall{rdram, ctx}.call(velm_player_enter_float);
            } else {
                GuestCall{rdram, ctx}.call(velm_player_enter_defeat_56);
            }
        }
    }
    s.preview(site::kPlayerFloatStartEndSite);
}

void velm_player_float_start_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (!s.preview_skips(site::kPlayerFloatStartStepSite)) {
        s.work().state_counter = static_cast<std::int16_t>(s.work().state_counter + 1);
    }
    s.level_model();
}

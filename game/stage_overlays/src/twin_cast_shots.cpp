// The twin creature's thrown and shed kinds: the seeker shot, the straight shot and the ground
// runner; the puffs that shrink as they drift and the debris that tips as it falls; the bursts, of
// which the final one takes the party on, and the sized one-shots.
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_update.h"
#include "game/section03/player_parts.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/stage_overlays/twin_cast.h"
#include "runtime/fatal.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_shots {

namespace fn3 = game::section03::fn;

// The seeker's frames flown, the burst's shrink frame, the sized one-shot's row and the burst's
// variant; the part scale of the puff and the burst (+0x58).
constexpr std::size_t kFramesFlown = kStep;
constexpr std::size_t kShrinkFrame = kStep;
constexpr std::size_t kSizedRow = kCount;
constexpr std::size_t kBurstVariant = kAnimationRequest;
constexpr std::uint32_t kShrinkingScale = 4;

// The seeker turns toward the player on its 10th to 40th frames (counts 9 to 39 before the step).
constexpr std::uint16_t kFirstTurn = 9;
constexpr std::uint16_t kLastTurn = 39;
constexpr float kSeekerTurn = 10.0f;
constexpr std::uint32_t kSeekerSound = 236;
constexpr std::uint32_t kSeekerSoundParameter = 1;
constexpr float kSeekerProbe = 30.0f;
constexpr float kSeekerBurstScale = 2.0f;
constexpr std::uint32_t kSeekerBurstSound = 210;
// The obstacle test at the next position.
constexpr std::uint32_t kProbeNextPosition = 3;

constexpr float kStraightSpeed = 40.0f;
constexpr std::uint32_t kStraightSound = 241;
constexpr float kRunnerSpeed = 20.0f;
constexpr float kRunnerProbe = 20.0f;
constexpr std::uint8_t kOtherDrawPath = 1;

constexpr float kDebrisGravity = 2.0f;
constexpr float kDebrisFirstTip = 270.0f;
constexpr float kDebrisLastTip = 350.0f;
constexpr float kDebrisTipStep = 5.0f;

constexpr float kBurstFirstScale = 0.6f;
constexpr std::int16_t kFinalBurst = 0;
constexpr std::int16_t kFinalShrinkFrame = 576;
constexpr std::int16_t kShrinkFrameOthers = 48;
constexpr std::uint32_t kBurstSound = 234;
constexpr std::uint32_t kFinalArea = 370;
constexpr std::uint32_t kFinalAreaTransition = 1;
constexpr std::uint32_t kDestinationTransition = 2;
constexpr std::uint32_t kFinalFlag = 127;

void set_draw_variant(const EnemyKind& k) {
    k.call().arg(k.object.address()).arg(std::uint32_t{kOtherDrawPath}).call_at(fn3::velm_object_set_draw_variant);
}

void set_velocity_from_heading_pitch(const EnemyKind& k) {
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

// The final burst's road on: section 34 to area 370; section 38 sets flag 127 and goes where its
// area's record says. Nobody of the party alive, nobody goes anywhere.
void take_the_party_on(const TwinCast& c, const EnemyKind& k) {
    if (c.final_destination == TwinFinalDestination::kAreaRecordDestination) {
        k.call().arg(kFinalFlag).call_at(game::section01::fn::velm_event_flag_set);
    }
    if (k.call().call_at(fn3::velm_party_count_alive).v0() == 0) {
        return;
    }
    if (c.final_destination == TwinFinalDestination::kArea370) {
        k.call().arg(kFinalArea).arg(kFinalAreaTransition).call_at(fn3::velm_world_request_area_number);
        return;
    }
    // The area's record is the stage set-up's; a stage without one, or a record naming no
    // destination, would send the change through guest address 0.
    const std::uint32_t area = k.mem().u32(game::section03::velm_world_globals::kCurrentArea);
    const std::uint32_t destination =
        area == 0 ? 0 : static_cast<std::uint32_t>(game::section03::velm_area_record{k.mem(), area}.exit_table);
    if (destination == 0) {
        native_fatal_error("velm_s38_k471_update: the current area's record names no destination");
    }
    k.call().arg(destination).arg(kDestinationTransition).call_at(fn3::velm_world_request_area_change);
}

}  // namespace twin_shots

using namespace twin_shots;

void velm_s34_k419_run(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = kRunnerSpeed;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), 0);
        set_draw_variant(k);
    }
    k.set_scale(1.0f);
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeNextPosition, kRunnerProbe, {0.0f, 0.0f, 0.0f})) {
        k.object.state = kStateDefeated;
    }
}

void velm_s34_k422_burst(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    k.call()
        .f12(k.object.x)
        .f14(k.object.y)
        .arg_float_bits(k.object.z)
        .arg_float_bits(kSeekerBurstScale)
        .arg(kSeekerBurstSound)
        .call_at(fn3::velm_effect_spawn);
    k.destroy();
}

void velm_s34_k424_flight(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.heading = k.object.rotation_y;
        k.work.speed = kStraightSpeed;
        k.work.pitch = k.object.rotation_x;
        play_sound(k, kStraightSound, 0);
    }
    k.set_scale(1.0f);
    set_velocity_from_heading_pitch(k);
    if (k.object.y <= 0.0f) {
        k.stop();
        k.object.state = kStateDefeated;
    }
}

namespace game::stage_overlays {

void twin_seeker_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.seeker.address, c.rom, c.seeker.translated)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        run(k, c.seeker_flight);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s34_k422_burst);
    }
}

void twin_seeker_flight(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto flown = k.work.counter[kFramesFlown];
    if (k.first_run()) {
        k.start_sprite_anim(2, c.seeker_script);
        k.start_animation(k.object.address(), 0);
        flown = 0;
        k.work.heading = k.object.rotation_y;
        k.work.pitch = 0.0f;
        play_sound(k, kSeekerSound, kSeekerSoundParameter);
    }
    const auto count = static_cast<std::uint16_t>(flown.get());
    flown = static_cast<std::int16_t>(count + 1);
    if (count >= kFirstTurn && count <= kLastTurn) {
        const float heading = k.equation(c.seeker_heading_site, k.turn_toward_player(kSeekerTurn));
        k.work.heading = heading;
        k.object.rotation_y = stored_at(k, c.seeker_yaw_site, heading);
    }
    k.set_scale(1.0f);
    set_velocity_from_heading_pitch(k);
    if (k.move_blocked(kProbeNextPosition, kSeekerProbe, {0.0f, 0.0f, 0.0f})) {
        k.object.state = kStateDefeated;
    }
}

void twin_straight_shot_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.straight_shot.address, c.rom, c.straight_shot.translated)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s34_k424_flight);
    } else if (k.object.state == kStateDefeated) {
        k.call().call_at(fn3::velm_current_object_destroy_with_drop);
    }
}

void twin_ground_runner_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.ground_runner.address, c.rom, c.ground_runner.translated)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s34_k419_run);
    } else if (k.object.state == kStateDefeated) {
        k.call().call_at(fn3::velm_current_object_destroy_with_drop);
    }
}

void twin_puff_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.puff.address, c.rom, c.puff.translated)) {
        return;
    }
    const GuestField<float> part_scale = k.work.value_float[kShrinkingScale];
    if (k.first_run()) {
        part_scale = 1.0f;
    }
    const double step = k.constant(c.puff_shrink);
    const float shrunk = static_cast<float>(static_cast<double>(part_scale) - step);
    // The work scale takes the layer's value; the model gets the one computed before the call.
    part_scale = k.equation(c.puff_part_scale_site, shrunk);
    k.set_scale(shrunk);
    const float grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(c.puff_growth));
    // One register carries the size through the three stores.
    k.object.scale_x = k.equation(c.puff_scale_x_site, grown);
    k.object.scale_z = k.equation(c.puff_scale_z_site, k.object.scale_x);
    k.object.scale_y = k.equation(c.puff_scale_y_site, k.object.scale_z);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (step >= static_cast<double>(shrunk)) {
        k.destroy();
    }
}

void twin_debris_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.debris.address, c.rom, c.debris.translated)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        run(k, c.debris_fall);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_with_effect);
    }
}

void twin_debris_fall(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.call()
            .arg(k.object.address())
            .arg_float_bits(0.0f)
            .arg_float_bits(kDebrisGravity)
            .call_at(fn3::velm_object_set_vertical_motion);
        k.object.rotation_x = kDebrisFirstTip;
    }
    if (k.object.rotation_x < kDebrisLastTip) {
        k.object.rotation_x = k.equation(c.debris_tip_site, k.wrap(k.object.rotation_x, kDebrisTipStep));
    }
    k.set_scale(1.0f);
    if (k.call()
            .arg(k.object.address())
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .call_at(fn3::velm_object_fall_and_land)
            .v0() != 0) {
        k.object.state = kStateDefeated;
    }
}

void twin_burst_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.burst.address, c.rom, c.burst.translated)) {
        return;
    }
    const GuestField<float> part_scale = k.work.value_float[kShrinkingScale];
    const std::int16_t variant = k.work.counter[kBurstVariant];
    if (k.first_run()) {
        part_scale = kBurstFirstScale;
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(std::int32_t{variant}));
        k.start_sprite_anim(2, c.burst_script);
        if (variant == kFinalBurst) {
            k.work.hit_flash = 0;
            k.work.counter[kShrinkFrame] = kFinalShrinkFrame;
        } else {
            k.work.counter[kShrinkFrame] = kShrinkFrameOthers;
            play_sound(k, kBurstSound, 0);
        }
    }
    if (k.animation_time() >= static_cast<float>(k.work.counter[kShrinkFrame].get())) {
        const float shrunk = static_cast<float>(static_cast<double>(part_scale) - k.constant(c.burst_shrink));
        // The routine stores the value it computed, whatever the layer answers.
        k.equation(c.burst_scale_site, shrunk);
        part_scale = shrunk;
        k.set_scale(shrunk);
    }
    if (k.animation_ended()) {
        if (variant == kFinalBurst) {
            take_the_party_on(c, k);
        }
        k.destroy();
    }
}

void twin_sized_one_shot_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.sized_one_shot.address, c.rom, c.sized_one_shot.translated)) {
        return;
    }
    if (k.first_run()) {
        const float s =
            static_cast<float>(static_cast<double>(k.work.counter[kSizedRow].get()) * k.constant(c.sized_factor));
        k.object.scale_z = s;
        k.object.scale_y = s;
        k.object.scale_x = s;
        k.start_animation(k.object.address(), 0);
        set_draw_variant(k);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

}  // namespace game::stage_overlays

// Kinds 339 and 340, the weaving trailer and its trail.
#include "game/section15/weaving_trailer.h"

#include "game/section03/object_update.h"
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace weaving_trailer {

constexpr std::uint32_t kScriptSlot = 2;
constexpr float kWakeRadius = 500.0f;
constexpr float kStayRadius = 700.0f;
constexpr std::int16_t kIdleTrailTicks = 4;
constexpr std::int16_t kWeaveTrailTicks = 3;
constexpr FramePoint kBehind{0.0f, 0.0f, -30.0f};
constexpr float kWeaveSpeed = 20.0f;
constexpr float kSwing = 90.0f;
constexpr std::int16_t kPhaseStep = 10;
constexpr std::int16_t kLastPhase = 900;
constexpr float kTurnStep = -10.0f;
constexpr std::int16_t kTurnTicks = 18;
constexpr float kAbovePlayer = 100.0f;
constexpr std::int16_t kHomeBand = 200;
constexpr float kFloorAway = 110.0f;
constexpr float kSinkRise = 10.0f;
constexpr float kSinkGravity = 2.0f;
constexpr float kSinkTilt = 30.0f;
constexpr float kSinkTiltStep = 5.0f;
constexpr float kSinkFloorBelow = 70.0f;

// Kind 339's phases in its state 2.
enum Phase : std::int16_t { kWeaving = 0, kTurning = 1 };

void play_once(const EnemyKind& k, std::uint32_t script) { k.play_script_once(kScriptSlot, script); }

// One trail object 30 behind, facing the trailer's yaw.
void emit_trail(const EnemyKind& k) {
    const float yaw = k.object.rotation_y;
    const FramePoint at = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kBehind);
    const std::uint32_t made = k.create_group(kKind339TrailList, at, yaw);
    if (made != 0) {
        k.turn_axes(made);
    }
}

// Counts the ticks at `ticks` and emits a trail object every `every`.
void trail_every(const EnemyKind& k, const GuestField<std::int16_t>& ticks, std::int16_t every) {
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks == every) {
        ticks = 0;
        emit_trail(k);
    }
}

void weave(const EnemyKind& k, const GuestField<std::int16_t>& phase, const GuestField<std::int16_t>& swing,
           const GuestField<float>& base) {
    k.work.speed = kWeaveSpeed;
    k.work.heading = k.equation(site::kTrailerSwingSite,
                                kSwing * k.sin(static_cast<float>(swing * k.constant(kKind339WeaveFactor))));
    k.work.heading = k.equation(site::kTrailerSwingWrapSite, k.wrap(k.work.heading, 0.0f));
    swing = static_cast<std::int16_t>(swing + kPhaseStep);
    if (swing > kLastPhase) {
        swing = 0;
        phase = kTurning;
    }
    k.work.heading = k.equation(site::kTrailerHeadingSite, k.wrap(k.work.heading, base));
}

void turn_about(const EnemyKind& k, const GuestField<std::int16_t>& phase, const GuestField<std::int16_t>& ticks,
                const GuestField<float>& base) {
    k.work.speed = 0.0f;
    k.work.heading = k.equation(site::kTrailerTurnSite, k.wrap(k.work.heading, kTurnStep));
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks != kTurnTicks) {
        return;
    }
    ticks = 0;
    if (k.player_within_flat(kStayRadius)) {
        phase = kWeaving;
        base = k.wrap(base, 180.0f);
    } else {
        k.enter(kTrailerIdle);
        play_once(k, kKind339RestScript);
    }
}

// Eased toward 100 above the player, but a step that would leave the band of 200 around its home
// height is not taken.
void ease_height(const EnemyKind& k, const GuestField<float>& before) {
    before = k.object.y.get();
    const float y = k.object.y;
    const float toward = k.mem().f32(game::section03::kPlayerCopyY) + kAbovePlayer - y;
    k.object.y = k.equation(site::kTrailerHeightSite, static_cast<float>(y + toward * k.constant(kKind339HeightShare)));
    const std::int16_t home = k.work.home_y;
    if (k.object.y > static_cast<float>(home + kHomeBand) || k.object.y < static_cast<float>(home - kHomeBand)) {
        k.object.y = before.get();
    }
}

}  // namespace weaving_trailer

void velm_s15_kind339_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind339List, false);
    if (created == 0) {
        return;
    }
    play_part_script_once(rdram, ctx, created, weaving_trailer::kScriptSlot, kKind339RestScript);
    turn_object_axes(rdram, ctx, created);
}

void velm_s15_kind339_idle(std::uint8_t* rdram, guest_context* ctx) {
    using namespace weaving_trailer;
    const EnemyKind k{rdram, ctx};
    const auto ticks = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        ticks = 0;
        k.start_animation(k.object.address(), 0);
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    trail_every(k, ticks, kIdleTrailTicks);
    if (k.player_within_flat(kWakeRadius)) {
        k.enter(kTrailerWeave);
        k.start_animation(k.object.address(), 1);
    }
}

void velm_s15_kind339_weave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace weaving_trailer;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    // The weave's phase in degrees, or the turn's ticks.
    const auto swing = k.work.counter[1];
    const auto trail_ticks = k.work.counter[2];
    const auto before = k.work.value_float[4];
    const auto base = k.work.value_float[5];
    if (k.first_run()) {
        trail_ticks = 0;
        swing = 0;
        phase = 0;
        before = 0.0f;
        base = k.object.rotation_y.get();
        play_once(k, kKind339WeaveScript);
    }
    if (phase == kWeaving) {
        weave(k, phase, swing, base);
    } else {
        turn_about(k, phase, swing, base);
    }
    ease_height(k, before);
    trail_every(k, trail_ticks, kWeaveTrailTicks);
    k.set_velocity_from_heading();
    const EnemyKind::FloorProbe floor = k.probe_floor(-kFloorAway);
    if (floor.result != 0) {
        k.object.y = floor.second + kFloorAway;
    }
    k.object.rotation_y = k.equation(site::kTrailerYawSite, k.work.heading);
}

void velm_s15_kind339_sink_out(std::uint8_t* rdram, guest_context* ctx) {
    using namespace weaving_trailer;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kSinkRise)
            .arg_float_bits(kSinkGravity)
            .call_at(game::section03::fn::velm_object_set_vertical_motion);
    }
    if (k.object.rotation_x < kSinkTilt) {
        k.object.rotation_x = k.equation(site::kTrailerSinkTiltSite, k.wrap(k.object.rotation_x, kSinkTiltStep));
    }
    if (fall_and_land(k, -kSinkFloorBelow, 0.0f) == 1) {
        k.destroy();
    }
}

void velm_s15_kind339_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind339_behaviour, kRomAddress, velm_s15_kind339_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kTrailerIdle:
            k.call().call(velm_s15_kind339_idle);
            break;
        case kTrailerWeave:
            k.call().call(velm_s15_kind339_weave);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind339_sink_out);
            break;
        default:
            break;
    }
}

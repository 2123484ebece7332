// Object kinds 511, 538, 539, 580 and 581, the stage objects.
#include "game/section41/stage_objects.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cmath>

using namespace game::section41;
using namespace game::stage_overlays;

namespace stage_objects {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kOutbound = 0;
constexpr float kPopUpSpeed = 40.0f;
constexpr float kPopUpGravity = 3.5f;
constexpr float kPopUpRise = 150.0f;
constexpr float kPopUpSettleFall = -20.0f;
constexpr std::uint32_t kStruckSound = 0xEF;
constexpr std::int16_t kStruckFrames = 20;
constexpr float kSlideTurn = 270.0f;
constexpr float kSlideSpeed = 26.0f;
constexpr std::uint32_t kSlideSoundSlot = 2;
constexpr std::uint32_t kSlideSound = 0xED;
constexpr std::int16_t kSlideFrames = 10;

// The shuttle's fields: its leg, its move flag and its second point.
struct Shuttle {
    explicit Shuttle(const EnemyKind& k)
        : leg(k.work.counter[7]),
          moves(k.work.counter[8]),
          far_x(k.work.value_float[11]),
          far_y(k.work.value_float[12]) {}
    GuestField<std::int16_t> leg;
    GuestField<std::int16_t> moves;
    GuestField<float> far_x;
    GuestField<float> far_y;
};

struct Leg {
    float dx;
    float dy;
};

Leg toward_target(const EnemyKind& k, const Shuttle& s) {
    const float x = s.leg == kOutbound ? s.far_x : static_cast<float>(k.work.home_x);
    const float y = s.leg == kOutbound ? s.far_y : static_cast<float>(k.work.home_y);
    return {x - k.object.x, y - k.object.y};
}

// The object library's own step, the world's trigger word marked and the object gone.
void finish_for_good(const StageObject& k, std::uint32_t flag) {
    k.set_flag(flag);
    // velm_trigger_set_found_object: the trigger word the area triggers compare.
    k.report_scene_done();
    k.destroy();
}

}  // namespace stage_objects

// Arrived within one step of its target (not snapped to it), the shuttle turns for the other point.
void velm_s41_kind511_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_objects;
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s41_kind511_behaviour, kRomAddress, velm_s41_kind511_behaviour)) {
        return;
    }
    const Shuttle s{k};
    if (s.moves == 0) {
        return;
    }
    Leg leg = toward_target(k, s);
    const float speed = k.work.speed;
    if (leg.dx * leg.dx + leg.dy * leg.dy < speed * speed) {
        s.leg = s.leg == kOutbound ? 1 : kOutbound;
        leg = toward_target(k, s);
        k.work.heading = k.call().f12(leg.dx).f14(0.0f).call_at(fn0::velm_atan2_deg360).f0();
        float run = std::sqrt(leg.dx * leg.dx);
        if (std::isnan(run)) {
            run = k.call().f12(leg.dx * leg.dx).call_at(fn0::velm_sqrtf).f0();
        }
        k.work.pitch = k.call().f12(leg.dy).f14(run).call_at(fn0::velm_atan2_deg_reverse).f0();
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

// The pop-up: a jump, then resting 150 above where it was struck once it falls at 20 a frame.
void velm_s41_kind538_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_objects;
    const EnemyKind k{rdram, ctx};
    const GuestField<float> settle = k.work.value_float[4];
    if (k.first_run()) {
        set_vertical_motion(k, kPopUpSpeed, kPopUpGravity);
        settle = k.object.y + kPopUpRise;
    }
    fall_and_land(k, 0.0f, 0.0f);
    if (k.work.velocity_y <= kPopUpSettleFall) {
        k.object.y = settle;
        k.work.velocity_y = 0.0f;
        // State 1 has no routine: the child rests, its state-entered byte left set.
        k.object.state = kStateFirst;
    }
}

void velm_s41_kind538_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s41_kind538_behaviour, kRomAddress, velm_s41_kind538_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStruckState, velm_s41_kind538_state2}});
}

// Only a type-6 projectile hit that leaves hit points strikes the carrier, once; its child pops up.
void velm_s41_kind539_contact(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactHit || k.object.state != kStateFirst ||
        k.work.contact_type != kStrikingContactType) {
        return;
    }
    k.object.state = kStruckState;
    const std::uint32_t child = k.pool_record(k.work.child[0]);
    if (child != 0) {
        velm_object_record{k.mem(), child}.state = kStruckState;
    }
}

void velm_s41_kind539_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_objects;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> frames = k.work.counter[0];
    if (k.first_run()) {
        frames = 0;
        play_slot0_sound(k, kStruckSound, 0);
    }
    if (frames >= kStruckFrames) {
        return;
    }
    frames = static_cast<std::int16_t>(frames + 1);
    const double s = k.object.scale_x;
    const auto blended = static_cast<float>(s + (k.constant(kStruckTargetScale) - s) * k.constant(kStruckBlend));
    k.object.scale_x = k.equation(site::kStruckScaleXSite, blended);
    k.object.scale_z = k.equation(site::kStruckScaleZSite, blended);
    k.object.scale_y = k.equation(site::kStruckScaleYSite, blended);
}

void velm_s41_kind539_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s41_kind539_behaviour, kRomAddress, velm_s41_kind539_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStruckState, velm_s41_kind539_state2}});
}

// Nine moves of 26 at right angles to its yaw, its sound in slot 2 stopped as it goes.
void velm_s41_kind580_state100(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_objects;
    const StageObject k{rdram, ctx};
    const GuestField<std::int16_t> frames = k.work.counter[0];
    if (k.first_run()) {
        k.work.heading = k.wrap(k.object.rotation_y, kSlideTurn);
        k.work.speed = kSlideSpeed;
        frames = 0;
        k.play_sound_in(kSlideSoundSlot, kSlideSound);
    }
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames < kSlideFrames) {
        k.set_velocity_from_heading();
    } else if (frames == kSlideFrames) {
        k.stop_sound_in(kSlideSoundSlot);
        finish_for_good(k, kSlideAwayFlag);
    }
}

void velm_s41_kind580_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s41_kind580_behaviour, kRomAddress, velm_s41_kind580_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStartedFromOutside, velm_s41_kind580_state100}});
}

// Part 0's scale stepped from 0 each frame until it passes the end.
void velm_s41_kind581_state100(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const GuestField<float> scale = k.work.value_float[4];
    if (k.first_run()) {
        scale = 0.0f;
    }
    scale = k.equation(site::kScaleAwaySite, static_cast<float>(static_cast<double>(scale) - k.constant(kVanishStep)));
    k.set_scale(scale);
    if (static_cast<double>(scale) < k.constant(kVanishEnd)) {
        stage_objects::finish_for_good(k, kScaleAwayFlag);
    }
}

void velm_s41_kind581_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s41_kind581_behaviour, kRomAddress, velm_s41_kind581_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStartedFromOutside, velm_s41_kind581_state100}});
}

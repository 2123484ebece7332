// State 6 of the creature: the alternate body (child 4) takes over its looks and drives its walk;
// three walking cycles, a spinning rise of 30 frames, a swing of 80 frames around a circle, a
// spinning descent, and again, until the hurt-phase flag sends it back to state 3.
#include "game/section37/alternate_body_state.h"

#include "creature_steps.h"
#include "game/section00/math.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section37/creature.h"
#include "game/section37/hook_sites.h"
#include "runtime/native_hooks/overlay_tracking.h"

#include <cmath>

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The state's fields besides the creature's common ones.
struct velm_s37_swing_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> swing_frames{this, 0x3A};
    GuestField<float> centre_x{this, 0x58};
    GuestField<float> centre_z{this, 0x5C};
    GuestField<float> angle{this, 0x60};
    GuestField<float> radius{this, 0x64};
    GuestField<float> end_angle{this, 0x68};
};

constexpr std::int16_t kTakeOver = 8;
constexpr std::int16_t kLeave = 13;
constexpr std::uint32_t kBodyTakeOver = 0;
constexpr std::uint32_t kBodyCycle = 1;
constexpr std::uint32_t kBodyBeforeSwing = 2;
constexpr std::uint32_t kSwapSound = 257;
constexpr std::uint32_t kStepSound = 248;
constexpr std::int16_t kCycles = 3;
constexpr std::int16_t kRiseFrames = 30;
constexpr std::int16_t kSwingFrames = 80;
constexpr float kSwingSpan = 400.0f;
constexpr float kBackwards = -3.0f;

// Child 4's part 0: its time and model, the model handed to the enemy layer's latch.
struct BodyTime {
    float time;
    std::uint32_t model;
};

BodyTime body_time(const EnemyKind& k, std::uint32_t body) {
    const float time = k.call().arg(body).arg(0u).call_at(fn0::velm_object_part_get_anim_time).f0();
    const auto model = static_cast<std::uint32_t>(k.context()->r[reg::a0]);
    velm_native_enemy_latch_model(k.rdram(), model);
    return {time, model};
}

// The short animation-frame test on child 4's model: `exact` is the game's own comparison.
bool body_frame_reached(const EnemyKind& k, BodyTime t, float frame, std::uint32_t pc, bool exact) {
    if (velm_native_in_continuous_slice() || velm_native_model_has_native_frame(k.rdram(), t.model)) {
        return velm_native_animation_frame_reached(k.rdram(), t.model, t.time, frame, frame_site(kSectionNumber, pc));
    }
    return exact;
}

bool body_at_frame(const EnemyKind& k, std::uint32_t body, float frame, std::uint32_t pc) {
    const BodyTime t = body_time(k, body);
    return body_frame_reached(k, t, frame, pc, t.time == frame);
}

// The end of child 4's animation, its model sampled for the native model layer after the test.
bool body_animation_ended(const EnemyKind& k, std::uint32_t body) {
    const std::uint32_t ended = k.call().arg(body).arg(0u).call_at(fn0::velm_object_part_anim_ended).v0();
    NativeHookSite site{k.context()};
    site.a0 = velm_object_record{k.mem(), body}.part_handle(0);
    site.v0 = ended;
    velm_native_sample_model_animation(k.rdram(), k.context());
    return site.v0 != 0;
}

void body_animation(const EnemyKind& k, std::uint32_t body, std::uint32_t animation) {
    k.start_animation(body, animation);
}

void set_hidden(const EnemyKind& k, std::uint32_t hidden) {
    k.call().arg(k.object.address()).arg(0u).arg(hidden).call_at(fn0::velm_object_part_set_hidden);
}

// The walk with the alternate body: its time drives the speed; the third cycle's end leads to the
// swing, or back when the creature was hurt.
void walk(const Creature& c, std::uint32_t body) {
    const EnemyKind& k = c.k;
    const BodyTime t = body_time(k, body);
    const float p = body_frame_reached(k, t, 0.0f, 0x802203B8, t.time == 0.0f) ? 0.0f : t.time / 3.0f;
    if (body_frame_reached(k, t, 9.0f, 0x802203E4, p == 3.0f)) {
        k.play_sound(kStepSound);
    }
    k.work.speed = k.equation(site::kWalkSpeedSite, static_cast<float>(static_cast<double>(std::fabs(p - 7.0f)) *
                                                                       k.constant(kWalkSpeedFactor)));
    k.object.rotation_y = k.equation(site::kWalkYawSite, k.work.heading);
    if (!body_animation_ended(k, body)) {
        return;
    }
    c.w.count = static_cast<std::int16_t>(c.w.count + 1);
    if (c.w.count != kCycles) {
        return;
    }
    c.w.count = 0;
    k.work.speed = 0.0f;
    if (c.w.hurt == kHurt) {
        c.w.hurt = 0;
        c.w.step = 5;
    } else {
        body_animation(k, body, kBodyBeforeSwing);
        c.w.step = 3;
    }
}

// The circle around a point between the creature and the player, the creature on it.
void set_up_swing(const Creature& c, const velm_s37_swing_work& s) {
    const EnemyKind& k = c.k;
    const float dx = k.mem().f32(game::section03::kPlayerCopyX) - k.object.x;
    const float dz = k.mem().f32(game::section03::kPlayerCopyZ) - k.object.z;
    const double fraction = k.constant(kCentreFraction);
    const auto part_x = static_cast<float>(static_cast<double>(dx) * fraction);
    const auto part_z = static_cast<float>(static_cast<double>(dz) * fraction);
    s.centre_x = k.object.x + part_x;
    s.centre_z = k.object.z + part_z;
    s.angle = k.wrap(k.call().f12(dx).f14(dz).call_at(fn0::velm_atan2_deg360).f0(), 180.0f);
    s.end_angle = s.angle + kSwingSpan;
    s.radius = game::section00::hardware_sqrt(k.rdram(), k.context(), part_x * part_x + part_z * part_z);
    c.w.turn_rate = 0;
    s.swing_frames = 0;
    c.w.step = 4;
}

void swing(const Creature& c, const velm_s37_swing_work& s, std::uint32_t body) {
    const EnemyKind& k = c.k;
    if (s.swing_frames < kSwingFrames) {
        s.swing_frames = static_cast<std::int16_t>(s.swing_frames + 1);
        k.object.x = s.centre_x;
        k.object.z = s.centre_z;
        s.angle = k.equation(site::kSwingAngleSite,
                             static_cast<float>(static_cast<double>(s.angle.get()) +
                                                static_cast<double>(s.end_angle - s.angle) * k.constant(kSwingEasing)));
        const float radians = static_cast<float>(static_cast<double>(s.angle.get()) * k.constant(kSwingFactor));
        k.object.x = k.equation(site::kSwingXSite, k.object.x + s.radius * k.sin(radians));
        k.object.z =
            k.equation(site::kSwingZSite, k.object.z + s.radius * k.call().f12(radians).call_at(fn0::velm_cosf).f0());
        return;
    }
    if (c.w.count > 0) {
        c.store_counted(site::kDescentSpinSite, c.w.count, c.w.count - 1);
        k.object.y = k.equation(site::kDescentHeightSite, k.object.y - 2.0f);
        return;
    }
    k.work.heading = k.object.rotation_y;
    k.object.y = 0.0f;
    if (c.w.hurt == kHurt) {
        c.w.hurt = 0;
        c.w.step = 5;
    } else {
        body_animation(k, body, kBodyCycle);
        c.w.step = 2;
        c.w.turn_rate = 10;
    }
}

// The sub-step of this frame; false when none ran.
bool alternate_body_step(const Creature& c, const velm_s37_swing_work& s) {
    const EnemyKind& k = c.k;
    const std::uint32_t body = c.child(kAlternateBody);
    if (c.w.step != 0 && c.w.step != 7 && body == 0) {
        return false;
    }
    switch (c.w.step) {
        case 0:
            if (k.animation_ended() && c.unrequested()) {
                if (const std::uint32_t made = c.create_child(kAlternateBody, kAlternateBodyList, 0.0f); made != 0) {
                    k.call().arg(made).arg(0u).call_at(fn0::velm_object_part_copy_model_data);
                    body_animation(k, made, kBodyTakeOver);
                    k.call().arg(made).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_hold);
                    k.play_sound(kSwapSound);
                }
                c.w.step = 1;
            }
            return true;
        case 1:
            if (body_at_frame(k, body, 42.0f, 0x8022032C)) {
                set_hidden(k, 1);
            }
            if (body_animation_ended(k, body)) {
                // velm_object_part_release_model_data: the two copies let go.
                k.call().arg(body).arg(0u).call_at(fn0::velm_object_part_drop_model_data_copies);
                body_animation(k, body, kBodyCycle);
                c.w.turn_rate = 10;
                k.set_immune(0);
                c.w.step = 2;
            }
            return true;
        case 2:
            walk(c, body);
            return true;
        case 3:
        case 4:
            if (c.w.step == 3) {
                if (c.w.count < kRiseFrames) {
                    c.w.count = static_cast<std::int16_t>(c.w.count + 1);
                    k.object.y = k.equation(site::kRiseSpinHeightSite, k.object.y + 2.0f);
                } else {
                    set_up_swing(c, s);
                }
            } else {
                swing(c, s, body);
            }
            k.object.rotation_y =
                k.equation(site::kSwingYawSite, k.wrap(k.object.rotation_y, static_cast<float>(c.w.count.get())));
            return true;
        case 5: {
            body_animation(k, body, kBodyTakeOver);
            const float length = k.call().arg(body).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
            k.call().arg(body).arg(0u).arg_float_bits(length).call_at(fn0::velm_object_part_set_anim_time);
            k.call().arg(body).arg_float_bits(kBackwards).call_at(fn3::velm_object_set_anim_rate);
            k.call().arg(body).arg(0u).call_at(fn0::velm_object_part_copy_model_data);
            k.play_sound(kSwapSound);
            c.w.step = 6;
            return true;
        }
        case 6:
            if (body_at_frame(k, body, 42.0f, 0x8022083C)) {
                set_hidden(k, 0);
            }
            if (body_at_frame(k, body, 0.0f, 0x80220874)) {
                c.detach(kAlternateBody);
                c.request(kLeave);
                c.w.step = 7;
            }
            return true;
        case 7:
            if (k.animation_ended()) {
                k.enter(creature_state::kSpin);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

void velm_s37_remaining_8022019C(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    const velm_s37_swing_work s{k.mem(), k.work.address()};
    if (k.first_run()) {
        c.request(kTakeOver);
        s.swing_frames = 0;
        c.w.turn_rate = 0;
        c.w.count = 0;
        c.w.step = 0;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
        k.set_immune(1);
    }
    if (alternate_body_step(c, s)) {
        k.work.heading =
            k.equation(site::kAlternateBodyHeadingSite, k.turn_toward_player(static_cast<float>(c.w.turn_rate.get())));
    }
}

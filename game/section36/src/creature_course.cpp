// The creature's set-up, its sway and spit, its leap through the gate and its swim up.
#include "game/section36/creature_course.h"

#include "creature_steps.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"

using namespace game::section36;
using namespace game::stage_overlays;

namespace game::section36::creature_course {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// The set-up: the second model, and the body's node 6 hung on its node 0.
constexpr std::uint32_t kSecondModel = 1;
constexpr std::uint32_t kHungNode = 6;
// The sway: 10 degrees of the counter a tick, 45 degrees to each side, the spit at frame 3 from
// the mouth's place in the creature's frame.
constexpr std::uint32_t kSwayAnimation = 6;
constexpr float kSwayStep = 10.0f;
constexpr float kSwayWidth = 45.0f;
constexpr float kSpitFrame = 3.0f;
constexpr FramePoint kMouth = {-20.0f, 45.0f, 45.0f};
constexpr std::uint32_t kSpitSound = 218;
// The leap toward the gate.
constexpr std::uint32_t kLeapAnimation = 3;
constexpr FramePoint kGate = {0.0f, 160.0f, 790.0f};
constexpr float kLeapSpeed = 13.0f;
constexpr float kLeapRise = 26.0f;
constexpr float kLeapGravity = 2.0f;
// The swim up: where it waits hidden, how it climbs, where it stops.
constexpr std::uint32_t kResurfaceAnimation = 0;
constexpr float kResurfaceHeading = 180.0f;
constexpr float kClimbPitch = 320.0f;
constexpr FramePoint kHiddenAt = {0.0f, 80.0f, 870.0f};
constexpr float kStopDistance = 600.0f;
constexpr float kSwimSpeed = 7.0f;
constexpr std::int16_t kClimbFrames = 40;

enum ResurfacePhase : std::int16_t { kHidden = 0, kReleased = 1, kClimbing = 2, kLevel = 3 };

void set_hidden(const EnemyKind& k, std::uint32_t hidden) {
    k.call().arg(k.object.address()).arg(0u).arg(hidden).call_at(fn0::velm_object_part_set_hidden);
}

std::uint32_t create_child(const EnemyKind& k, std::uint32_t entry, std::uint32_t list, FramePoint at) {
    return k.call()
        .arg(k.object.address())
        .arg(entry)
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(0.0f)
        .call_at(fn3::velm_object_create_child)
        .v0();
}

void spit(const Creature& c) {
    const EnemyKind& k = c.k;
    const float yaw = k.object.rotation_y;
    const FramePoint at = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kMouth);
    k.create_group(kShotList, at, yaw);
    c.play_sound_restarted(kSpitSound);
}

}  // namespace game::section36::creature_course

void velm_s36_creature_appear(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature_course;
    const EnemyKind k{rdram, ctx};
    k.call().arg(k.object.address()).arg(kSecondModel).arg(kSecondModel).call_at(fn0::velm_object_part_create_model);
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(kSecondModel)
        .arg(kHungNode)
        .arg(0u)
        .call_at(fn0::velm_object_part_attach_node);
    k.start_sprite_anim(2, kFlashScript);
    k.enter(kSway);
}

void velm_s36_creature_sway(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature_course;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.phase = 0;
        c.w.heading = k.object.rotation_y.get();
        c.w.mark = k.object.rotation_y.get();
        k.start_animation(k.object.address(), kSwayAnimation);
    }
    c.w.phase = static_cast<std::int16_t>(k.wrap(static_cast<float>(c.w.phase.get()), kSwayStep));
    const auto argument = static_cast<float>(static_cast<double>(c.w.phase.get()) * k.constant(kSwayFactor));
    const float yaw = k.wrap(c.w.mark, kSwayWidth * k.sin(argument));
    c.w.heading = k.equation(site::kSwayHeadingSite, yaw);
    k.object.rotation_y = k.equation(site::kSwayYawSite, yaw);
    if (k.frame_reached(kSpitFrame, frame_site(kSectionNumber, site::kSwaySpitFrameSite))) {
        spit(c);
    }
    if (k.animation_ended()) {
        if (c.w.stage_request == 1) {
            k.enter(kLeap);
        } else {
            k.start_animation(k.object.address(), kSwayAnimation);
        }
    }
}

void velm_s36_creature_leap(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature_course;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.mark = kGate.z;
        create_child(k, kGateEntry, kGateList, kGate);
        c.w.speed = kLeapSpeed;
        c.w.heading = k.call().f12(kGate.x - k.object.x).f14(kGate.z - k.object.z).call_at(fn0::velm_atan2_deg360).f0();
        c.w.stage_request = 0;
        c.w.vertical_velocity = kLeapRise;
        k.start_held_animation(kLeapAnimation);
    }
    c.w.vertical_velocity = k.equation(site::kLeapFallSite, c.w.vertical_velocity - kLeapGravity);
    if (k.object.y < 0.0f) {
        c.w.vertical_velocity = 0.0f;
        c.w.speed = 0.0f;
        k.enter(kResurface);
        set_hidden(k, 1);
        k.call().arg(k.object.address()).arg(0u).call_at(fn3::velm_object_work_set_byte_2c);
    }
    k.set_velocity_from_heading();
}

void velm_s36_creature_resurface(std::uint8_t* rdram, guest_context* ctx) {
    using namespace game::section36::creature_course;
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.heading = kResurfaceHeading;
        c.w.speed = 0.0f;
        c.w.pitch = kClimbPitch;
        k.object.rotation_y = kResurfaceHeading;
        c.w.count = 0;
        c.w.phase = kHidden;
        k.object.x = kHiddenAt.x;
        k.object.y = kHiddenAt.y;
        k.object.z = kHiddenAt.z;
        c.w.mark = kStopDistance;
        k.call().arg(k.object.address()).arg(0u).arg(kHungNode).call_at(fn0::velm_object_part_detach_node);
        k.start_animation(k.object.address(), kResurfaceAnimation);
        k.object.scale_x = 1.0f;
        k.object.scale_y = 1.0f;
        k.object.scale_z = 1.0f;
    }
    switch (c.w.phase) {
        case kReleased:
            c.w.phase = kClimbing;
            c.w.speed = kSwimSpeed;
            set_hidden(k, 0);
            create_child(k, kFollowerEntry, kFollowerList, {0.0f, 0.0f, 0.0f});
            break;
        case kClimbing:
            c.w.count = static_cast<std::int16_t>(c.w.count + 1);
            if (c.w.count == kClimbFrames) {
                c.w.pitch = 0.0f;
                c.w.phase = kLevel;
            }
            break;
        case kLevel: {
            const float z = k.object.z;
            const float stop = c.w.mark;
            if ((z < 0.0f ? -z : z) <= (stop < 0.0f ? -stop : stop)) {
                k.object.z = stop;
                k.work.first_call = 0;
                c.w.speed = 0.0f;
                k.object.state = kOrbitA;
            }
            break;
        }
        default:
            break;
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

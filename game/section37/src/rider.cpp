// Kind 451, the rider, and kind 447, the alternate body: the two children that ride the creature
// whole, the rider on its back 130 above it, turned with its yaw and x-axis angle.
#include "game/section37/rider.h"

#include "creature_steps.h"
#include "game/section03/object_motion.h"
#include "game/section37/addresses.h"
#include "game/section37/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

struct velm_s37_rider_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> step{this, 0x34};
    // 1 once its fall has started.
    GuestField<std::int16_t> falling{this, 0x36};
    GuestField<float> part_scale{this, 0x58};
};

constexpr std::int32_t kDropping = 1;
constexpr std::int32_t kRiding = 2;
constexpr float kDropStartScale = 0.05f;
constexpr float kFallSpeed = 10.0f;
constexpr float kFallGravity = 4.0f;
constexpr float kStandHeight = 130.0f;
constexpr float kVanishPartScale = 0.7f;
constexpr std::uint32_t kCreatedSound = 238;
constexpr std::uint32_t kLandedSound = 248;
// The creature's sub-step the rider writes once it stands on it.
constexpr std::uint32_t kParentStep = 0x34;
constexpr std::int16_t kParentMayGoOn = 100;

// The scale s taken toward `target` by the fraction at `fraction` on x, z and y through their sites.
void scale_toward(const EnemyKind& k, std::uint32_t target, std::uint32_t fraction, const std::uint32_t (&sites)[3]) {
    const double s = k.object.scale_x;
    const float next = static_cast<float>(s + (k.constant(target) - s) * k.constant(fraction));
    k.object.scale_x = k.equation(sites[0], next);
    k.object.scale_z = k.equation(sites[1], next);
    k.object.scale_y = k.equation(sites[2], next);
}

}  // namespace

void velm_s37_alt_body_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_alt_body_update, kRomAddress, velm_s37_alt_body_update)) {
        return;
    }
    const std::uint32_t parent = parent_of(k);
    if (parent == 0) {
        k.destroy();
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    k.object.rotation_y = p.rotation_y;
    k.object.rotation_x = p.rotation_x;
}

void velm_s37_rider_drop(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = parent_of(k);
    if (parent == 0) {
        return;
    }
    const velm_s37_rider_work w{k.mem(), k.work.address()};
    if (k.first_run()) {
        w.falling = 0;
        w.step = 0;
        k.object.scale_x = kDropStartScale;
        k.object.scale_y = kDropStartScale;
        k.object.scale_z = kDropStartScale;
        k.play_sound(kCreatedSound);
    }
    if (k.object.scale_x < 1.0f) {
        scale_toward(k, kRiderGrowTarget, kRiderGrowFraction,
                     {site::kRiderGrowScaleXSite, site::kRiderGrowScaleZSite, site::kRiderGrowScaleYSite});
    } else {
        k.object.scale_x = 1.0f;
        k.object.scale_y = 1.0f;
        k.object.scale_z = 1.0f;
    }
    if (k.constant(kRiderFallScale) > static_cast<double>(k.object.scale_x.get())) {
        return;
    }
    if (w.falling == 0) {
        w.falling = 1;
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kFallSpeed)
            .arg_float_bits(kFallGravity)
            .call_at(fn3::velm_object_set_vertical_motion);
        k.call().arg(parent).arg(0u).arg(0u).call_at(fn0::velm_object_part_set_anim_paused);
    }
    const bool landed = k.call()
                            .arg(k.object.address())
                            .arg(0u)
                            .arg(0u)
                            .arg_float_bits(-kStandHeight)
                            .arg_float_bits(0.0f)
                            .call_at(fn3::velm_object_fall_and_land)
                            .v0() != 0;
    if (!landed) {
        return;
    }
    k.work.velocity_y = 0.0f;
    k.object.y = kStandHeight;
    if (k.object.scale_x == 1.0f) {
        k.enter(kRiding);
        k.start_animation(k.object.address(), 0);
        k.play_sound(kLandedSound);
        k.mem().set_s16(velm_object_record{k.mem(), parent}.work + kParentStep, kParentMayGoOn);
    }
}

void velm_s37_rider_ride(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = parent_of(k);
    if (parent == 0) {
        return;
    }
    const velm_object_record p{k.mem(), parent};
    const EnemyKind::AxisTurn turns[] = {{p.rotation_y, {0.0f, 1.0f, 0.0f}}, {p.rotation_x, {1.0f, 0.0f, 0.0f}}};
    const FramePoint at = k.point_through(turns, 2, {p.x, p.y, p.z}, {0.0f, kStandHeight, 0.0f});
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
}

void velm_s37_rider_vanish(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s37_rider_work w{k.mem(), k.work.address()};
    if (k.first_run()) {
        w.part_scale = kVanishPartScale;
    }
    if (static_cast<double>(w.part_scale.get()) <= k.constant(kRiderVanishLimit)) {
        k.destroy();
        return;
    }
    w.part_scale =
        k.equation(site::kRiderVanishPartScaleSite,
                   static_cast<float>(static_cast<double>(w.part_scale.get()) - k.constant(kRiderVanishStep)));
    k.set_scale(w.part_scale);
    scale_toward(k, kRiderVanishTarget, kRiderVanishLimit,
                 {site::kRiderVanishScaleXSite, site::kRiderVanishScaleZSite, site::kRiderVanishScaleYSite});
}

void velm_s37_rider_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_rider_update, kRomAddress, velm_s37_rider_update)) {
        return;
    }
    switch (k.object.state) {
        case kDropping:
            k.call().call(velm_s37_rider_drop);
            break;
        case kRiding:
            k.call().call(velm_s37_rider_ride);
            break;
        case kStateDefeated:
            k.call().call(velm_s37_rider_vanish);
            break;
        default:
            break;
    }
}

// Section 33's spinners (kind 405) and their trail segments (kind 406): a spinner stands 200 beside
// the creature stretching while held, then roams at speed 22 bouncing off what it meets, shrinking
// from its 82nd frame until it ends; its three segments follow its ground path three frames late.
#include "game/section33/spinners.h"

#include "game/section33/addresses.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section33;
using namespace game::stage_overlays;

namespace {

constexpr float kSpin = 25.0f;
// Where a held spinner stands in the creature's frame, by its side, and how it is turned.
constexpr FramePoint kHeldAt{200.0f, 20.0f, 85.0f};
constexpr float kHeldTurn = 20.0f;
constexpr float kRoamSpeed = 22.0f;
constexpr std::uint32_t kRoamMode = 1;
constexpr float kRoamAhead = 30.0f;
constexpr std::int16_t kRoamShrinkFrom = 82;
constexpr std::uint32_t kSegments = 3;
constexpr std::uint32_t kSegmentNumber = 8;  // counter +0x44

// The spinner's and the segment's work words.
struct velm_s33_trail_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> step{this, 0x34};
    GuestField<std::int16_t> stretch{this, kStretchCount};
    GuestArrayField<float, 3> x_history{this, 0x58};
    GuestArrayField<float, 3> z_history{this, 0x64};
    GuestField<float> scale_value{this, 0x78};
};

velm_s33_trail_work trail_work(const EnemyKind& k) { return {k.mem(), k.work.address()}; }
velm_s33_trail_work trail_work_of(const EnemyKind& k, std::uint32_t record) {
    return {k.mem(), velm_object_record{k.mem(), record}.work};
}

}  // namespace

void velm_s33_spinner_attached(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s33_trail_work w = trail_work(k);
    const bool replay = velm_native_enemy_original_replay_active();
    if (!replay && k.first_run()) {
        w.stretch = 0;
        k.object.scale_y = 0.0f;
    }
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    if (parent == 0) {
        k.object.scale_y = 1.0f;
        k.enter(spinner_state::kRoaming);
        return;
    }
    const velm_object_record p{k.mem(), parent};
    const bool first_side = w.step == 0;
    const FramePoint at =
        k.point_in_frame(p.rotation_y, {p.x, p.y, p.z}, {first_side ? kHeldAt.x : -kHeldAt.x, kHeldAt.y, kHeldAt.z});
    k.work.heading = k.wrap(p.rotation_y, first_side ? -kHeldTurn : kHeldTurn);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    if (replay) {
        return;
    }
    w.stretch = static_cast<std::int16_t>(w.stretch + 1);
    const double sy = k.object.scale_y;
    if (w.stretch < kStretchEnds) {
        k.object.scale_y = k.equation(site::kSpinnerStretchSite,
                                      static_cast<float>(sy + (kStretchTarget - sy) * k.constant(kStretchFactor)));
    } else if (w.stretch < kStretchShrinkEnds) {
        k.object.scale_y =
            k.equation(site::kSpinnerStretchSite, static_cast<float>(sy + (-sy) * k.constant(kStretchShrinkFactor)));
    }
}

void velm_s33_spinner_roam(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s33_trail_work w = trail_work(k);
    if (k.first_run()) {
        k.work.speed = kRoamSpeed;
        w.scale_value = 1.0f;
        w.step = 0;
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            if (EnemyKind::pool_record(k.work.child[i]) != 0) {
                continue;
            }
            const std::uint32_t segment = k.call()
                                              .arg(k.object.address())
                                              .arg(i)
                                              .arg(kTrailList)
                                              .arg_float_bits(k.object.x)
                                              .arg_float_bits(k.object.y)
                                              .arg_float_bits(k.object.z)
                                              .arg_float_bits(0.0f)
                                              .call_at(game::section03::fn::velm_object_create_child)
                                              .v0();
            if (segment != 0) {
                trail_work_of(k, segment).counter[kSegmentNumber] = static_cast<std::int16_t>(i);
            }
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kRoamMode, kRoamAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        k.set_velocity_from_heading();
        k.move_blocked(kRoamMode, kRoamAhead, {0.0f, 0.0f, 0.0f});
    }
    w.step = static_cast<std::int16_t>(w.step + 1);
    if (w.step >= kRoamShrinkFrom) {
        w.scale_value =
            k.equation(site::kSpinnerShrinkSite,
                       static_cast<float>(static_cast<double>(w.scale_value.get()) - k.constant(kRoamShrinkStep)));
    }
    k.set_scale(w.scale_value);
    if (k.constant(kRoamEndScale) >= static_cast<double>(w.scale_value.get())) {
        k.object.state = kStateDefeated;
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            if (EnemyKind::pool_record(k.work.child[i]) != 0) {
                k.call().arg(k.object.address()).arg(i).call_at(game::section03::fn::velm_object_detach_child);
            }
        }
    }
}

void velm_s33_spinner_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_spinner_update, kRomAddress, velm_s33_spinner_update)) {
        return;
    }
    k.object.rotation_y = k.equation(site::kSpinnerSpinSite, k.wrap(k.object.rotation_y, kSpin));
    switch (k.object.state) {
        case spinner_state::kHeld:
            k.call().call(velm_s33_spinner_attached);
            break;
        case spinner_state::kRoaming:
            k.call().call(velm_s33_spinner_roam);
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_destroy_with_drop);
            break;
        default:
            break;
    }
}

void velm_s33_trail_follow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const velm_s33_trail_work w = trail_work(k);
    if (k.first_run()) {
        w.step = 0;
        w.scale_value = 1.0f;
        for (std::uint32_t n = 0; n < 3; ++n) {
            w.x_history[n] = k.object.x;
            w.z_history[n] = k.object.z;
        }
    }
    // The leader: the spinner for segment 0, the segment before it for the others.
    std::uint32_t leader = EnemyKind::pool_record(k.work.parent);
    const std::int16_t i = k.work.counter[kSegmentNumber];
    if (leader != 0 && i > 0) {
        const velm_object_work spinner{k.mem(), velm_object_record{k.mem(), leader}.work};
        leader = i <= static_cast<std::int16_t>(velm_object_work::kLinks)
                     ? EnemyKind::pool_record(spinner.child[static_cast<std::uint32_t>(i - 1)])
                     : 0;
    }
    w.step = leader != 0 ? 1 : 0;
    if (leader == 0) {
        k.enter(kStateDefeated);
        return;
    }
    const velm_object_record l{k.mem(), leader};
    w.scale_value = k.equation(site::kTrailScaleSite,
                               static_cast<float>(static_cast<double>(trail_work_of(k, leader).scale_value.get()) *
                                                  k.constant(kTrailScaleFactor)));
    k.set_scale(w.scale_value);
    k.object.x = k.equation(site::kTrailXSite, w.x_history[0]);
    w.x_history[0] = k.equation(site::kTrailXShiftSite, w.x_history[1]);
    w.x_history[1] = w.x_history[2].get();
    w.x_history[2] = k.equation(site::kTrailXNewestSite, l.x);
    k.object.z = k.equation(site::kTrailZSite, w.z_history[0]);
    w.z_history[0] = k.equation(site::kTrailZShiftSite, w.z_history[1]);
    w.z_history[1] = w.z_history[2].get();
    w.z_history[2] = k.equation(site::kTrailZNewestSite, l.z);
    k.object.rotation_y = k.equation(site::kTrailSpinSite, k.wrap(k.object.rotation_y, kSpin));
    k.object.y = k.equation(site::kTrailHeightSite, l.y);
}

void velm_s33_trail_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_trail_update, kRomAddress, velm_s33_trail_update)) {
        return;
    }
    if (k.object.state == trail_state::kFollowing) {
        k.call().call(velm_s33_trail_follow);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_with_drop);
    }
}

// The risers the creature raises and lowers, and the markers that name its jump targets.
#include "game/section35/risers_and_markers.h"

#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section35/addresses.h"
#include "game/section35/functions.h"
#include "game/section35/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_arith.h"

using namespace game::section35;
using namespace game::stage_overlays;

namespace risers_and_markers {

// The riser: 250 below the floor, up by 9 degrees of its swing a tick, down by 5.
constexpr float kRiserTravel = 250.0f;
constexpr float kRiserRiseStep = 9.0f;
constexpr float kRiserSinkStep = 5.0f;
constexpr std::int16_t kSwingEnd = 90;
constexpr std::uint32_t kRiseSound = 238;
// The marker: its bob about 50 below the floor, its leap and its shrink under -200.
constexpr float kMarkerRestHeight = -50.0f;
constexpr float kBobStep = 30.0f;
constexpr std::uint32_t kBobAngleScale = riser_doubles::kBobAngleScale;
constexpr float kLeapSpeed = 24.0f;
constexpr float kLeapGravity = 2.0f;
constexpr float kShrinkBelow = -200.0f;
constexpr std::uint32_t kMarkerShrink = 0x80221280;
constexpr std::uint32_t kAngleCounter = 0;
constexpr std::uint32_t kMarkerValue = 4;
// The height's register at the bob's store: the native layer reads it there.
constexpr unsigned kBobHeightRegister = 2;

void set_immune(const EnemyKind& k, std::uint32_t immune) {
    k.call().arg(k.object.address()).arg(immune).call_at(game::section03::fn::velm_object_work_set_byte_df);
}

// The swing angle stepped on by `step`, kept in whole degrees.
std::int16_t swing(const EnemyKind& k, float step) {
    const auto angle = k.work.counter[kAngleCounter];
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(angle, step)));
    return angle;
}

float sine_of(const EnemyKind& k, std::int16_t angle, std::uint32_t scale) {
    return k.sin(static_cast<float>(static_cast<double>(angle) * k.constant(scale)));
}

}  // namespace risers_and_markers

void velm_s35_riser_rise(std::uint8_t* rdram, guest_context* ctx) {
    using namespace risers_and_markers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kAngleCounter] = 0;
        k.play_sound(kRiseSound);
    }
    const std::int16_t angle = swing(k, kRiserRiseStep);
    k.object.y = kRiserTravel * sine_of(k, angle, kRiseAngleScale);
    k.object.y = k.equation(site::kRiserRiseHeightSite, k.object.y + -kRiserTravel);
    if (angle >= kSwingEnd) {
        k.enter(kRest);
        set_immune(k, 0);
    }
}

void velm_s35_riser_sink(std::uint8_t* rdram, guest_context* ctx) {
    using namespace risers_and_markers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kAngleCounter] = 0;
        set_immune(k, 1);
    }
    const std::int16_t angle = swing(k, kRiserSinkStep);
    k.object.y = k.equation(site::kRiserSinkHeightSite, -kRiserTravel * sine_of(k, angle, kSinkAngleScale));
    if (angle >= kSwingEnd) {
        k.enter(kRest);
    }
}

void velm_s35_riser_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_riser_update, kRomAddress, velm_s35_riser_update)) {
        return;
    }
    switch (k.object.state) {
        case kRise:
            k.call().call(velm_s35_riser_rise);
            break;
        case kSink:
            k.call().call(velm_s35_riser_sink);
            break;
        case kStateDefeated:
            k.call().call_at(game::section03::fn::velm_current_object_destroy_with_drop);
            break;
        default:
            break;
    }
}

void velm_s35_marker_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kMarkerList, false);
}

void velm_s35_marker_bob(std::uint8_t* rdram, guest_context* ctx) {
    using namespace risers_and_markers;
    const EnemyKind k{rdram, ctx};
    const auto amplitude = k.work.value_float[kMarkerValue];
    if (k.first_run()) {
        k.work.counter[kAngleCounter] = static_cast<std::int16_t>(k.random_below(2) == 0 ? 180 : 0);
        amplitude = static_cast<float>(10 * k.random_below(5) + 50);
    }
    const std::int16_t angle = swing(k, kBobStep);
    k.object.y = kMarkerRestHeight;
    guest_set_fpr_s(ctx, kBobHeightRegister, amplitude * sine_of(k, angle, kBobAngleScale) + k.object.y);
    velm_native_enemy_equation_hook(rdram, ctx, site::kMarkerBobHeightSite);
    k.object.y = guest_fpr_s(ctx, kBobHeightRegister);
    const float left = amplitude - 1.0f;
    amplitude = k.equation(site::kMarkerBobAmplitudeSite, left);
    if (left <= 0.0f) {
        k.object.y = kMarkerRestHeight;
        k.enter(kRest);
    }
}

void velm_s35_marker_leap(std::uint8_t* rdram, guest_context* ctx) {
    using namespace risers_and_markers;
    const EnemyKind k{rdram, ctx};
    const auto scale = k.work.value_float[kMarkerValue];
    if (k.first_run()) {
        scale = 1.0f;
        k.work.velocity_y = kLeapSpeed;
    }
    k.work.velocity_y = k.equation(site::kMarkerLeapFallSite, k.work.velocity_y - kLeapGravity);
    if (k.object.y < kShrinkBelow) {
        const double step = k.constant(kMarkerShrink);
        scale = k.equation(site::kMarkerLeapScaleSite, static_cast<float>(static_cast<double>(scale) - step));
        k.set_scale(scale);
        if (step > static_cast<double>(scale)) {
            k.destroy();
        }
    }
}

void velm_s35_marker_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_marker_update, kRomAddress, velm_s35_marker_update)) {
        return;
    }
    if (k.object.state == kBob) {
        k.call().call(velm_s35_marker_bob);
    } else if (k.object.state == kLeapAway) {
        k.call().call(velm_s35_marker_leap);
    }
}

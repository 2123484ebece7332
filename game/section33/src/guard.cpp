// Section 33's guard (kind 401): it rides 170 above and 100 ahead of the creature, grows in from
// frame 18 of the creature's animation to its last frame, and pulses for a half turn of its counter
// when hit, immune the while.
#include "game/section33/guard.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/section33/addresses.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section33;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

constexpr FramePoint kRidingAt{0.0f, 170.0f, 100.0f};
// The parent's animation time from which the guard grows.
constexpr float kGrowFrom = 18.0f;
constexpr std::uint32_t kGrowSound = 241;
constexpr std::int16_t kPulseStep = 12;
constexpr std::int16_t kPulseEnd = 360;

}  // namespace

void velm_s33_guard_grow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.object.scale_y = 0.0f;
        k.object.scale_x = 0.0f;
        k.set_immune(1);
    }
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    if (parent == 0) {
        return;
    }
    const float t = k.call().arg(parent).arg(0u).call_at(fn0::velm_object_part_get_anim_time).f0() - kGrowFrom;
    float s = 0.0f;
    if (t > 0.0f) {
        const float length = k.call().arg(parent).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
        s = t / (length - kGrowFrom);
        k.object.scale_y = k.equation(site::kGuardGrowScaleYSite, s);
        k.object.scale_x = k.equation(site::kGuardGrowScaleXSite, s);
        k.play_sound(kGrowSound);
    }
    if (s == 1.0f) {
        k.object.state = guard_state::kIdle;
        k.set_immune(0);
    }
}

void velm_s33_guard_pulse(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& counter = k.work.counter[0];
    const auto& value = k.work.target_scale;
    if (k.first_run()) {
        counter = 0;
        value = 0.0f;
        k.set_immune(1);
    }
    counter = static_cast<std::int16_t>(counter + kPulseStep);
    const float w = k.sin(static_cast<float>(static_cast<double>(counter.get()) * k.constant(kPulseFactor)));
    const double p = static_cast<double>(w) * k.constant(kPulseAmplitude);
    const double v = p < 0.0 ? k.constant(kPulseBaseBelow) + p : k.constant(kPulseBaseAbove) - p;
    value = k.equation(site::kGuardPulseValueSite, static_cast<float>(v));
    k.set_scale(value);
    const float q = static_cast<float>(static_cast<double>(value.get()) + k.constant(kPulseScaleOffset));
    k.object.scale_y = k.equation(site::kGuardPulseScaleYSite, q);
    k.object.scale_x = k.equation(site::kGuardPulseScaleXSite, q);
    k.object.scale_x = k.equation(site::kGuardPulseScaleXAgainSite, q);
    if (counter >= kPulseEnd) {
        k.object.state = guard_state::kIdle;
        k.set_immune(0);
        k.object.scale_y = 1.0f;
        k.object.scale_x = 1.0f;
    }
}

void velm_s33_guard_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_guard_update, kRomAddress, velm_s33_guard_update)) {
        return;
    }
    if (const std::uint32_t parent = EnemyKind::pool_record(k.work.parent); parent != 0) {
        const velm_object_record p{k.mem(), parent};
        const FramePoint at = k.point_in_frame(p.rotation_y, {p.x, p.y, p.z}, kRidingAt);
        k.object.x = at.x;
        k.object.y = at.y;
        k.object.z = at.z;
        k.object.rotation_y = p.rotation_y;
    }
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    switch (k.object.state) {
        case guard_state::kGrow:
            k.call().call(velm_s33_guard_grow);
            break;
        case guard_state::kPulse:
            k.call().call(velm_s33_guard_pulse);
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_destroy_with_drop);
            break;
        default:
            break;
    }
}

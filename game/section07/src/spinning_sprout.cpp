// Kind 391, the spinning sprout.
#include "game/section07/spinning_sprout.h"

#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_arith.h"

#include <bit>

using namespace game::section07;
using namespace game::stage_overlays;

namespace spinning_sprout {

// 5 degrees in radians, as the game stores it.
constexpr float kFirstAngle = std::bit_cast<float>(0x3DB2B8C2u);
constexpr float kStep = 5.0f;
constexpr std::int16_t kQuarter = 90;

// The angle stepped by `step`, wrapped and truncated to whole degrees.
std::int16_t stepped(const EnemyKind& k, const GuestField<std::int16_t>& angle, float step) {
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(angle.get()), step)));
    return angle;
}

// sin(angle times the overlay double `factor`) times the overlay double `size`.
float sized_sine(const EnemyKind& k, std::int16_t angle, std::uint32_t factor, std::uint32_t size) {
    return static_cast<float>(k.sin(static_cast<float>(angle * k.constant(factor))) * k.constant(size));
}

}  // namespace spinning_sprout

void velm_s7_kind391_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace spinning_sprout;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind391_behaviour, kRomAddress, velm_s7_kind391_behaviour)) {
        return;
    }
    const auto step = k.work.counter[0];
    const auto angle = k.work.counter[1];
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        angle = 0;
        step = 0;
        scale = 1.0f;
        k.object.scale_y = static_cast<float>(k.sin(kFirstAngle) * k.constant(kKind391FirstHeight));
    }
    if (step == 0) {
        // Widening, its spin slowing from 85 degrees a tick to none.
        const std::int16_t a = stepped(k, angle, kStep);
        k.object.rotation_y =
            k.equation(site::kSproutSpinSite, k.wrap(k.object.rotation_y, static_cast<float>(kQuarter - a)));
        k.object.scale_x = k.equation(site::kSproutWidenXSite, sized_sine(k, a, kKind391WidenAngle, kKind391WidenSize));
        k.object.scale_z = k.equation(site::kSproutWidenZSite, k.object.scale_x);
        if (a >= kQuarter) {
            angle = 0;
            step = 1;
        }
    } else if (step == 1) {
        const std::int16_t a = stepped(k, angle, kStep);
        k.object.scale_y = k.equation(site::kSproutGrowSite, sized_sine(k, a, kKind391GrowAngle, kKind391GrowSize));
        if (a >= kQuarter) {
            angle = kQuarter;
            step = 2;
        }
    } else if (step == 2) {
        const std::int16_t a = stepped(k, angle, -kStep);
        scale = k.equation(site::kSproutModelScaleSite, k.sin(static_cast<float>(a * k.constant(kKind391ShrinkAngle))));
        k.set_scale(scale);
        k.object.scale_x =
            k.equation(site::kSproutShrinkXSite, sized_sine(k, a, kKind391ShrinkAngle, kKind391ShrinkSize));
        k.object.scale_z = k.equation(site::kSproutShrinkZSite, k.object.scale_x);
        if (a == 0) {
            k.destroy();
        }
    }
}

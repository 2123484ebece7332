// Kind 453, the defeat effect: its growth to scale 7, its spin slowing from 20 to 3 degrees a
// frame, its shrink and the area change that ends the encounter.
#include "game/section37/defeat_effect.h"

#include "game/section03/area_changes.h"
#include "game/section03/player_parts.h"
#include "game/section37/addresses.h"
#include "game/section37/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section37;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The effect's work block: its phase (0 growing, 1 shrinking), its part scale and its spin rate.
struct velm_s37_defeat_effect_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> phase{this, 0x34};
    GuestField<float> part_scale{this, 0x58};
    GuestField<float> spin{this, 0x5C};
};

constexpr std::int16_t kGrowing = 0;
constexpr std::int16_t kShrinking = 1;
constexpr float kShownTime = 120.0f;
constexpr float kFirstScale = 0.1f;
constexpr float kGrowTarget = 7.0f;
constexpr float kGrowLimit = 6.0f;
constexpr float kFirstSpin = 20.0f;
constexpr float kLastSpin = 3.0f;
constexpr std::uint32_t kAreaTransition = 1;

// True when the effect has shrunk away and is gone.
bool shrink(const EnemyKind& k, const velm_s37_defeat_effect_work& w) {
    const double step = k.constant(kDefeatEffectShrinkStep);
    k.object.scale_x = k.equation(site::kDefeatEffectShrinkSite,
                                  static_cast<float>(static_cast<double>(k.object.scale_x.get()) - step));
    w.part_scale = k.equation(
        site::kDefeatEffectPartShrinkSite,
        static_cast<float>(static_cast<double>(w.part_scale.get()) - k.constant(kDefeatEffectPartShrinkStep)));
    k.set_scale(w.part_scale);
    if (step <= static_cast<double>(w.part_scale.get())) {
        return false;
    }
    k.destroy();
    if (k.call().call_at(fn3::velm_party_count_alive).v0() != 0) {
        k.call().arg(kNextArea).arg(kAreaTransition).call_at(fn3::velm_world_request_area_number);
    }
    return true;
}

}  // namespace

void velm_s37_defeat_effect_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s37_defeat_effect_update, kRomAddress, velm_s37_defeat_effect_update)) {
        return;
    }
    const velm_s37_defeat_effect_work w{k.mem(), k.work.address()};
    if (k.first_run()) {
        w.part_scale = 1.0f;
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg_float_bits(kShownTime)
            .call_at(fn0::velm_object_part_set_anim_time);
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_paused);
        k.object.scale_x = kFirstScale;
        k.object.scale_y = kFirstScale;
        k.object.scale_z = kFirstScale;
        w.phase = kGrowing;
        w.spin = kFirstSpin;
    }
    if (w.phase == kGrowing) {
        const float s = k.object.scale_x;
        if (s <= kGrowLimit) {
            k.object.scale_x =
                k.equation(site::kDefeatEffectGrowSite,
                           static_cast<float>(static_cast<double>(s) + static_cast<double>(kGrowTarget - s) *
                                                                           k.constant(kDefeatEffectGrowFraction)));
        } else {
            w.phase = kShrinking;
        }
    } else if (w.phase == kShrinking && shrink(k, w)) {
        return;
    }
    k.object.scale_z = k.equation(site::kDefeatEffectScaleZSite, k.object.scale_x);
    k.object.scale_y = k.equation(site::kDefeatEffectScaleYSite, k.object.scale_x);
    if (w.spin > kLastSpin) {
        w.spin = k.equation(site::kDefeatEffectSpinSite, w.spin - 1.0f);
    }
    k.object.rotation_y = k.equation(site::kDefeatEffectYawSite, k.wrap(k.object.rotation_y, w.spin));
    k.object.rotation_x = k.equation(site::kDefeatEffectPitchSite, k.wrap(k.object.rotation_x, w.spin));
}

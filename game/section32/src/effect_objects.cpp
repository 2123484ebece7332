// Kinds 294 and 296, the one-shot effect objects.
#include "game/section32/effect_objects.h"

#include "game/section00/sprite_anims.h"
#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section32;
using namespace game::stage_overlays;

namespace effect_objects {

constexpr std::int16_t kGrowthFrames = 16;
constexpr std::int16_t kFadeFromFrame = 20;
constexpr float kGrowth = 0.8f;
constexpr float kPartStart = 0.7f;
constexpr float kFadeStep = 0.04f;
constexpr float kPartEnd = 0.1f;
constexpr float kSpinStep = 60.0f;
constexpr std::size_t kFrameCount = 0;  // +0x34
constexpr std::size_t kPartScale = 4;   // value +0x58

void sprite(const EnemyKind& k, std::uint32_t slot, std::uint32_t script) { k.start_sprite_anim(slot, script); }

}  // namespace effect_objects

using namespace effect_objects;

void velm_s32_k294_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s32_k294_update, kRomAddress, velm_s32_k294_update)) {
        return;
    }
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 0);
        sprite(k, 2, kFlashScript);
        sprite(k, 3, kSparkScript);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

// The part's scale steps by 0.04 from 0.7 toward 0.1; where a step passes 0.1 without meeting it,
// the next frame sets it to 0.1, and the frame whose part scale is 0.1 ends the object.
void velm_s32_k296_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s32_k296_update, kRomAddress, velm_s32_k296_update)) {
        return;
    }
    const auto frames = k.work.counter[kFrameCount];
    const auto part = k.work.value_float[kPartScale];
    if (k.first_run()) {
        frames = 0;
        part = kPartStart;
    }
    const std::int16_t c = frames;
    if (c < kGrowthFrames) {
        k.object.scale_x = k.equation(site::kEffectSwellXSite, k.object.scale_x + kGrowth);
        k.object.scale_y = k.equation(site::kEffectSwellYSite, k.object.scale_y + kGrowth);
        k.object.scale_z = k.equation(site::kEffectSwellZSite, k.object.scale_z + kGrowth);
    } else if (c >= kFadeFromFrame) {
        if (part <= kPartEnd) {
            part = kPartEnd;
        } else {
            part = k.equation(site::kEffectFadeSite, part - kFadeStep);
        }
    }
    k.object.rotation_y = k.equation(site::kEffectSpinSite, k.wrap(k.object.rotation_y, kSpinStep));
    const float scale = part;
    k.set_scale(scale);
    frames = static_cast<std::int16_t>(c + 1);
    if (scale == kPartEnd) {
        k.destroy();
    }
}

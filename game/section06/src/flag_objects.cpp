// Section 6's kinds 519, 79, 513 and 492: objects whose visibility and animation follow their
// phase or the event flags.
#include "game/section06/flag_objects.h"

#include "game/section03/object_creation.h"
#include "game/section06/addresses.h"
#include "game/section06/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::FramePoint;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace {

// Kind 519's phases of state 1: idling, asked to play its one-shot animation, playing it.
constexpr std::int16_t kFigureIdle = 0;
constexpr std::int16_t kFigureAsked = 1;
constexpr std::int16_t kFigurePlaying = 2;
constexpr std::uint32_t kIdleAnimation = 0;
constexpr std::uint32_t kOneShotAnimation = 1;

// Kind 79's phases of its scene: growing in, talking, shrinking away; and its work halfwords.
constexpr std::int16_t kGrowing = 0;
constexpr std::int16_t kTalking = 1;
constexpr std::int16_t kShrinking = 2;
constexpr float kScaleStep = 0.05f;
constexpr float kHiddenScale = 0.1f;
constexpr std::uint32_t kVariant = 7;      // work +0x42
constexpr std::uint32_t kFlagSeen = 8;     // work +0x44: flag 10 seen set (kind 492: its variant)
constexpr std::uint32_t kActiveFlag = 10;  // shows kind 492 and turns kind 79 to animation 0
constexpr std::uint32_t kSceneSeenFlag = 14;
constexpr std::uint32_t kRewardFlagA = 12;
constexpr std::uint32_t kRewardFlagB = 13;
constexpr std::int16_t kRewardBVariant = 2;
constexpr std::int16_t kShownVariant = 1;
constexpr std::uint32_t kRewardItem = 1;
constexpr float kPickupBelow = 50.0f;
constexpr float kPickupBehind = 150.0f;

// Kind 513's turn a tick and the flag that shows it.
constexpr float kTurnStep = 10.0f;
constexpr std::uint32_t kTurnerShownFlag = 112;

// The scale x, z and y of the object set to `s` through their sites, and the size value following
// the scale x.
void store_scale(const StageObject& k, float s, std::uint32_t x_site, std::uint32_t z_site, std::uint32_t y_site,
                 std::uint32_t size_site) {
    s = k.equation(x_site, s);
    k.object.scale_x = s;
    s = k.equation(z_site, s);
    k.object.scale_z = s;
    s = k.equation(y_site, s);
    k.object.scale_y = s;
    k.work.shadow_size = k.equation_in(size_site, 2, k.object.scale_x);
}

// Kind 79's first message: its variant, whether flag 10 was seen and the reward flag of the
// variant's message table.
std::uint32_t first_message(const StageObject& k) {
    const bool shown_variant = k.work.counter[kVariant] == kShownVariant;
    if (k.work.counter[kFlagSeen] == 0) {
        return shown_variant ? kKind79FirstVariant1 : kKind79FirstOther;
    }
    return k.flag_set(shown_variant ? kRewardFlagA : kRewardFlagB) ? kKind79RewardTaken : kKind79RewardWaiting;
}

// Kind 79's reward, once: the flag of its variant, the message, the item shown and counted.
void give_reward(const StageObject& k) {
    const bool b = k.work.counter[kVariant] == kRewardBVariant;
    const std::uint32_t flag = b ? kRewardFlagB : kRewardFlagA;
    if (k.flag_set(flag)) {
        return;
    }
    k.set_flag(flag);
    k.show_message_frozen(b ? kKind79RewardFlag13 : kKind79RewardFlag12);
    // The count is credited here whether or not the pickup could be shown.
    const FramePoint at{k.object.x, k.object.y - kPickupBelow, k.object.z - kPickupBehind};
    const std::uint32_t created = k.create_group(game::section03::kDropListD, at, 0.0f);
    k.give_item(kRewardItem, 1);
    k.show_as_collected(created);
    k.work.counter[0] = kTalking;
}

}  // namespace

void velm_s6_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind519List, false);
}

void velm_s6_8023D758(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = kFigureIdle;
        k.start_animation(k.object.address(), kIdleAnimation);
    }
    switch (k.work.counter[0]) {
        case kFigureAsked:
            k.work.counter[0] = kFigurePlaying;
            k.start_held_animation(kOneShotAnimation);
            break;
        case kFigurePlaying:
            if (k.animation_ended()) {
                k.work.first_call = 0;
            }
            break;
        default:
            break;
    }
}

void velm_s6_8023D830(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023D830, kRomAddress, velm_s6_8023D830)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s6_8023D758);
    }
}

void velm_s6_8023D884(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind79List, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record r{k.mem(), created};
    const game::section03::velm_object_work w{k.mem(), r.work};
    k.set_part_hidden(created, 0, true);
    k.set_shadow(created, false);
    r.scale_x = kHiddenScale;
    r.scale_y = kHiddenScale;
    r.scale_z = kHiddenScale;
    const bool seen = k.flag_set(kActiveFlag);
    w.counter[kFlagSeen] = seen ? 1 : 0;
    k.start_animation(created, seen ? kIdleAnimation : kOneShotAnimation);
    w.counter[kVariant] = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
}

void velm_s6_8023D9B0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.set_part_hidden(false);
        k.set_shadow(true);
        k.work.counter[0] = kGrowing;
        if (!k.flag_set(kSceneSeenFlag)) {
            k.set_flag(kSceneSeenFlag);
        }
    }
    const std::int16_t phase = k.work.counter[0];
    if (phase == kGrowing) {
        store_scale(k, k.object.scale_x + kScaleStep, site::kGrowScaleXSite, site::kGrowScaleZSite,
                    site::kGrowScaleYSite, site::kGrowSizeSite);
        if (k.object.scale_x >= 1.0f) {
            k.show_message_frozen(first_message(k));
            k.work.counter[0] = kTalking;
        }
    } else if (phase == kTalking) {
        if (k.message_pending()) {
            return;
        }
        k.work.counter[0] = kShrinking;
        if (k.work.counter[kFlagSeen] == 1) {
            give_reward(k);
        }
    } else if (phase >= kShrinking) {
        store_scale(k, k.object.scale_x - kScaleStep, site::kShrinkScaleXSite, site::kShrinkScaleZSite,
                    site::kShrinkScaleYSite, site::kShrinkSizeSite);
        if (k.constant(kKind79EndScale) > static_cast<double>(k.object.scale_x)) {
            k.set_part_hidden(true);
            k.set_shadow(false);
            k.report_scene_done();
            k.enter(kStateFirst);
        }
    }
}

void velm_s6_8023DCE4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023DCE4, kRomAddress, velm_s6_8023DCE4)) {
        return;
    }
    if (k.object.state == kKind79Scene) {
        k.call().call(velm_s6_8023D9B0);
    }
    if (k.work.counter[kFlagSeen] == 0 && k.flag_set(kActiveFlag)) {
        k.start_animation(k.object.address(), kIdleAnimation);
        k.work.counter[kFlagSeen] = 1;
    }
}

void velm_s6_8023DD7C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind513List, false);
    const StageObject k{rdram, ctx};
    if (created != 0 && !k.flag_set(kTurnerShownFlag)) {
        k.set_part_hidden(created, 0, true);
    }
}

void velm_s6_8023DE34(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023DE34, kRomAddress, velm_s6_8023DE34)) {
        return;
    }
    k.object.rotation_y = k.equation(site::kTurnYawSite, k.wrap(k.object.rotation_y, kTurnStep));
    if (k.work.first_call == 0 && k.flag_set(kTurnerShownFlag)) {
        k.work.first_call = 1;
        k.set_part_hidden(false);
    }
}

void velm_s6_8023E9A0(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind492List, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record r{k.mem(), created};
    game::section03::velm_object_work{k.mem(), r.work}.counter[kFlagSeen] =
        game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    k.set_part_hidden(created, 0, true);
}

void velm_s6_8023EA4C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023EA4C, kRomAddress, velm_s6_8023EA4C)) {
        return;
    }
    if (k.work.first_call == 0 && k.work.counter[kFlagSeen] == kShownVariant && k.flag_set(kActiveFlag)) {
        k.set_part_hidden(false);
        k.start_sprite_anim(kSpriteSlot, kKind492Script);
        k.set_shadow(true);
        k.work.first_call = 1;
    }
}

// Section 18's kinds 29 and 30: standing talkers whose message flag 35 and their spawn's number
// choose.
#include "game/section18/standing_talkers.h"

#include "game/section03/object_kinds.h"
#include "game/section18/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "talk_steps.h"

using namespace game::section18;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kStandingTalk = 2;
// The messages of spawn numbers 1 to 4 once flag 35 is set.
constexpr std::uint32_t kNumberedMessages[] = {0x80232C98, 0x80232CA4, 0x80232CAC, 0x80232CB4};

void spawn_standing_talker(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const StageObject k{rdram, ctx};
    const std::optional<std::int32_t> variant = variant_by_mode(k);
    if (!variant) {
        return;
    }
    const std::uint32_t record = spawn_group(k, list);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.counter[work_word::kSpawnNumber] = spawn_parameter(k);
    k.start_sprite_anim(record, kFacePart, kStandingIdleSprites + static_cast<std::uint32_t>(*variant) * kScriptStride);
    created_work.counter[work_word::kVariant] = static_cast<std::int16_t>(*variant);
}

}  // namespace

void velm_s18_8022D6D0(std::uint8_t* rdram, guest_context* ctx) { spawn_standing_talker(rdram, ctx, kKind29List); }

void velm_s18_8022D854(std::uint8_t* rdram, guest_context* ctx) { spawn_standing_talker(rdram, ctx, kKind30List); }

void velm_s18_8022D9D8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStandingTalk) {
        return;
    }
    k.play_sound(kTalkSound);
    if (!k.flag_set(kFlag35)) {
        show_message(k, kBeforeFlagMessage);
    } else {
        const std::int32_t number = k.work.counter[work_word::kSpawnNumber];
        if (number >= 1 && number <= 4) {
            show_message(k, kNumberedMessages[number - 1]);
        }
    }
    k.enter(kStandingTalk);
}

void velm_s18_8022DB4C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    five_frame_talk(k, {static_cast<std::uint32_t>(k.work.counter[work_word::kVariant] + 1), kStandingTalkSprites,
                        kStandingIdleSprites, kStandingTurnBackFactor, site::kStandingTurnBackSite, true, nullptr});
}

void velm_s18_8022DE28(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_8022DE28, velm_s18_8022DE28)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kStandingTalk) {
        k.call().call(velm_s18_8022DB4C);
    }
}

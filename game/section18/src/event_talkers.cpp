// Section 18's event talkers: kind 69, which once flags 97 and 98 are set turns about after its
// talk, walks off and is gone for good, and kind 70, which speaks on its own in a trigger's scene
// and hands over item 13 once.
#include "game/section18/event_talkers.h"

#include "game/section03/object_kinds.h"
#include "game/section03/world_module.h"
#include "game/section18/hook_sites.h"
#include "talk_steps.h"

using namespace game::section18;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kStateRead = 2;
constexpr std::int32_t kStateScene = 100;

// Kind 69.
constexpr std::uint32_t kBefore98Message = 0x80233638;
constexpr std::uint32_t kReadingAnimation = 2;
constexpr std::uint32_t kTurningAnimation = 1;
constexpr float kLeavingTurn = 10.0f;
constexpr float kLeavingSpeed = 10.0f;
constexpr std::int16_t kTurnFrames = 18;
constexpr std::int16_t kWalkFrames = 30;

// Kind 70.
constexpr std::uint32_t kFlag80Message = 0x802336B4;
constexpr std::uint32_t kSpokenMessage = 0x802336D4;
constexpr std::uint32_t kKind70GiftMessage = 0x802336DC;
constexpr std::int16_t kSceneAnimation = 2;
constexpr std::int16_t kSceneWaitFrames = 50;
constexpr std::uint32_t kKind70Item = 13;

bool leaving_flags(const StageObject& k) { return k.flag_set(kFlag97) && k.flag_set(kFlag98); }

// Item 13 shown beside the talker and counted, flag 101 set with it; with no free record neither
// changes, and a later talk offers it again.
void hand_over_item13(const StageObject& k) {
    if (hand_over(k, kItem13List, k.object.rotation_y, kKind70Item)) {
        k.set_flag(kFlag101);
    }
}

bool gift_due(const StageObject& k) { return k.flag_set(kFlag80) && !k.flag_set(kFlag101); }

}  // namespace

void velm_s18_802322B8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kFlag99)) {
        return;
    }
    const std::uint32_t record = spawn_group(k, kKind69List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    velm_object_work{k.mem(), created.work}.heading = created.rotation_y;
    k.start_sprite_anim(record, kFacePart, kKind69Face);
    k.start_sprite_anim(record, kSecondSpritePart, kKind69Sprite);
}

void velm_s18_80232394(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateRead) {
        return;
    }
    k.play_sound(kEventTalkSound);
    if (!k.flag_set(kFlag97)) {
        show_message(k, kBefore97Message);
    } else if (!k.flag_set(kFlag98)) {
        show_message(k, kBefore98Message);
    } else {
        k.show_message_frozen(kLeavingMessage);
        if (!k.flag_set(kFlag99)) {
            k.set_flag(kFlag99);
        }
    }
    k.enter(kStateRead);
}

void velm_s18_802324BC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), kReadingAnimation);
    }
    if (!k.message_pending()) {
        k.enter(leaving_flags(k) ? kStateScene : kStateIdle);
    }
}

// 10 degrees a frame for 18 frames, then straight ahead at speed 10 until the 30th frame of the
// walk, when the world resumes and the talker is gone: its spawn point is used up.
void velm_s18_80232558(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), kTurningAnimation);
    }
    const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kCount] + 1);
    if (k.work.counter[work_word::kPhase] == 0) {
        k.work.heading = k.equation(site::kLeavingHeadingSite, k.wrap(k.work.heading, kLeavingTurn));
        k.work.counter[work_word::kCount] = frames;
        if (frames >= kTurnFrames) {
            k.work.counter[work_word::kCount] = 0;
            k.work.speed = kLeavingSpeed;
            k.work.counter[work_word::kPhase] = 1;
        }
    } else {
        k.work.counter[work_word::kCount] = frames;
        if (frames == kWalkFrames) {
            k.call().arg(1u).call_at(game::section03::fn::velm_world_set_running);
            k.destroy();
            return;
        }
    }
    k.object.rotation_y = k.equation(site::kLeavingYawSite, k.work.heading);
    k.set_velocity_from_heading();
}

void velm_s18_80232690(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80232690, velm_s18_80232690)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kStateRead) {
        k.call().call(velm_s18_802324BC);
    } else if (k.object.state == kStateScene) {
        k.call().call(velm_s18_80232558);
    }
}

void velm_s18_80232710(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t spoken = k.flag_set(kFlag100) ? 1 : 0;
    const std::uint32_t record = spawn_group(k, kKind70List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.counter[work_word::kVariant] = static_cast<std::int16_t>(spoken + 1);
    k.start_sprite_anim(record, kFacePart, kKind70Faces + spoken * kScriptStride);
    k.start_sprite_anim(record, kSecondSpritePart, kKind70Sprite);
}

void velm_s18_80232804(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateRead) {
        return;
    }
    k.play_sound(kEventTalkSound);
    k.enter(kStateRead);
    const bool flag80 = k.flag_set(kFlag80);
    const bool spoken = k.flag_set(kFlag100);
    if (flag80 && spoken && !k.flag_set(kFlag101)) {
        show_message(k, kKind70GiftMessage);
    } else if (spoken) {
        show_message(k, kSpokenMessage);
    } else if (flag80) {
        show_message(k, kFlag80Message);
    } else {
        show_message(k, kKind70FirstMessage);
    }
}

void velm_s18_80232944(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(k.work.counter[work_word::kVariant]));
    }
    if (k.message_pending()) {
        return;
    }
    k.enter(kStateIdle);
    if (k.flag_set(kFlag100) && gift_due(k)) {
        hand_over_item13(k);
    }
}

// A trigger that found the talker near the player holds the world still while it waits 50 frames,
// speaks, and reports its scene done once the window has closed.
void velm_s18_80232A3C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[work_word::kVariant] = kSceneAnimation;
        k.start_animation(k.object.address(), kSceneAnimation);
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.start_sprite_anim(k.object.address(), kFacePart, kKind70SceneFace);
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kCount] + 1);
        k.work.counter[work_word::kCount] = frames;
        if (frames == kSceneWaitFrames) {
            k.play_sound(kEventTalkSound);
            k.show_message_frozen(gift_due(k) ? kSceneGiftMessage : kSceneMessage);
            k.work.counter[work_word::kPhase] = 1;
        }
    } else if (!k.message_pending()) {
        k.enter(kStateIdle);
        k.report_scene_done();
        k.set_flag(kFlag100);
        if (gift_due(k)) {
            hand_over_item13(k);
        }
    }
}

void velm_s18_80232C04(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80232C04, velm_s18_80232C04)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kStateRead) {
        k.call().call(velm_s18_80232944);
    } else if (k.object.state == kStateScene) {
        k.call().call(velm_s18_80232A3C);
    }
}

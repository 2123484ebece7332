// Section 18's kind 46, which jumps between two talks and hands over item 2 once, and kind 68,
// which stands on the ground below its spawn point and can wait hidden until flag 98 is set.
#include "game/section18/jumping_and_hidden.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section18/hook_sites.h"
#include "runtime/guest_arith.h"
#include "talk_steps.h"

using namespace game::section18;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kJumperTalk = 2;

// Kind 46.
constexpr std::int32_t kStateJump = 3;
constexpr std::int16_t kJumperEarly = 1;
constexpr std::int16_t kJumperLate = 4;
constexpr std::uint32_t kFirst114Message = 0x802333D8;
constexpr std::uint32_t kAfter114Message = 0x8023342C;
constexpr std::uint32_t kJumpAgainMessage = 0x8023345C;
constexpr std::uint32_t kAfterJumpMessage = 0x80233460;
constexpr std::uint32_t kAfterJump125Message = 0x8023346C;
constexpr std::uint32_t kLaterMessage = 0x80233478;
constexpr std::uint32_t kFlag31Message = 0x80233484;
constexpr std::int16_t kJumps = 1;
constexpr std::uint32_t kJumperItem = 2;
constexpr float kJumpPitch = 270.0f;
constexpr float kJumpHeight = 400.0f;
constexpr float kJumpStep = 3.0f;
constexpr std::int16_t kJumpTop = 180;
constexpr std::int16_t kSoundEvery = 9;
constexpr std::uint32_t kJumpSound = 296;
constexpr std::int16_t kPhaseCrouch = 0;
constexpr std::int16_t kPhaseRise = 1;

// Kind 68.
constexpr std::int32_t kStateHidden = 100;
constexpr std::uint32_t kLaterFace = 0x802335F0;

enum class HiddenSpawn { none, shown, later, hidden };

HiddenSpawn hidden_spawn(const StageObject& k, std::int16_t mode) {
    const auto by_flags = [&k]() { return k.flag_set(kFlag98) ? HiddenSpawn::shown : HiddenSpawn::hidden; };
    if (mode >= 1 && mode <= 3) {
        return k.flag_set(kFlag100) ? HiddenSpawn::later : by_flags();
    }
    if (mode == 4) {
        return k.flag_set(kLaterStoryFlag) ? HiddenSpawn::later : HiddenSpawn::none;
    }
    if (mode == 5) {
        return k.flag_set(kFlag100) ? HiddenSpawn::none : by_flags();
    }
    return HiddenSpawn::shown;
}

// The table of kind 68's messages and where it ends: the first table in three places until their
// flag is set, else by the story's flags.
struct HiddenTable {
    std::uint32_t table;
    std::uint32_t end;
};
HiddenTable hidden_table(const StageObject& k) {
    const std::int16_t area = game::section00::velm_game_state{k.mem()}.current_area_number;
    const bool first_place = (area == 212 && !k.flag_set(kFlag67)) || (area == 173 && !k.flag_set(kFlag35)) ||
                             (area >= 256 && area <= 267 && !k.flag_set(kFlag97));
    if (!first_place) {
        if (k.flag_set(kLaterStoryFlag)) {
            return {kHiddenLaterTable, kHiddenFace};
        }
        if (k.flag_set(kFlag100)) {
            return {kHiddenFlag100Table, kHiddenLaterTable};
        }
        if (k.flag_set(kFlag98)) {
            return {kHiddenFlag98Table, kHiddenFlag100Table};
        }
    }
    return {kHiddenFirstTable, kHiddenFlag98Table};
}

std::int32_t jumper_end(const StageObject& k) {
    if (k.work.counter[work_word::kVariant] == kJumps) {
        return kStateJump;
    }
    if (k.work.value_float[work_float::kStandingItemMark] == kItemDue) {
        k.work.value_float[work_float::kStandingItemMark] = 0.0f;
        const std::uint32_t created = k.create_group(kItem2List, {k.object.x, k.object.y, k.object.z}, 0.0f);
        k.give_item(kJumperItem, 1);
        k.show_as_collected(created);
    }
    return kStateIdle;
}

}  // namespace

void velm_s18_80231184(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_group(k, kKind46List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    velm_object_work{k.mem(), created.work}.heading = created.rotation_y;
    k.start_sprite_anim(record, kFacePart, k.flag_set(kFlag112) ? kJumperEarlyIdleSprite : kJumperLateIdleSprite);
}

void velm_s18_80231254(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kJumperTalk) {
        return;
    }
    k.enter(kJumperTalk);
    k.work.counter[work_word::kVariant] = 0;
    if (!k.flag_set(kFlag113)) {
        show_message(k, kJumperBefore113Message);
    } else if (k.flag_set(kLaterStoryFlag)) {
        show_message(k, kLaterMessage);
    } else if (k.flag_set(kFlag31)) {
        show_message(k, kFlag31Message);
    } else if (k.flag_set(kFlag112)) {
        k.work.counter[work_word::kVariant] = kJumps;
        k.show_message_frozen(k.flag_set(kFlag115) ? kJumpAgainMessage : kJumpOfferMessage);
    } else if (k.flag_set(kFlag114)) {
        show_message(k, kAfter114Message);
    } else {
        k.set_flag(kFlag114);
        show_message(k, kFirst114Message);
    }
}

void velm_s18_802313E0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.work.first_call == 0) {
        k.work.counter[work_word::kSpawnNumber] = k.flag_set(kFlag112) ? kJumperEarly : kJumperLate;
    }
    const std::int16_t greeting = k.work.counter[work_word::kSpawnNumber];
    const bool early = greeting == kJumperEarly;
    closing_talk(k, {static_cast<std::uint32_t>(greeting), early ? kJumperEarlyTalkSprite : kJumperLateTalkSprite,
                     early ? kJumperEarlyIdleSprite : kJumperLateIdleSprite, site::kJumperTurnBackSite, jumper_end});
}

// 400 units high on a sine of 3 degrees a frame, the height set, not added; the jump's sound on
// every third frame of its 60.
void velm_s18_802317BC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(kCrouchAnimation);
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.vertical_speed = 0.0f;
        k.work.pitch = kJumpPitch;
    }
    const std::int16_t phase = k.work.counter[work_word::kPhase];
    if (phase == kPhaseCrouch) {
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), kRiseAnimation);
            k.work.counter[work_word::kPhase] = kPhaseRise;
        }
    } else if (phase == kPhaseRise) {
        if (guest_remainder(k.work.counter[work_word::kCount], kSoundEvery) == 0) {
            k.call()
                .arg(k.object.address())
                .arg(0u)
                .arg(kJumpSound)
                .arg(1u)
                .arg(0u)
                .call_at(game::section00::fn::velm_object_play_sound);
        }
        const std::int16_t angle = static_cast<std::int16_t>(
            guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[work_word::kCount]), kJumpStep)));
        k.work.counter[work_word::kCount] = angle;
        const float r = static_cast<float>(static_cast<double>(angle) * k.constant(kJumpRadians));
        k.object.y = k.equation(site::kJumpHeightSite, kJumpHeight * k.sin(r));
        if (angle >= kJumpTop) {
            k.start_held_animation(kLandAnimation);
            k.work.counter[work_word::kPhase] = 2;
        }
    } else if (k.animation_ended()) {
        k.enter(kJumperTalk);
        k.work.counter[work_word::kVariant] = 0;
        if (k.flag_set(kFlag115)) {
            show_message(k, k.flag_set(kFlag125) ? kAfterJump125Message : kAfterJumpMessage);
        } else {
            k.work.value_float[work_float::kStandingItemMark] = kItemDue;
            k.set_flag(kFlag115);
            show_message(k, kJumperGiftMessage);
        }
        if (k.flag_set(kFlag125) && !k.flag_set(kFlag116)) {
            k.set_flag(kFlag116);
        }
    }
}

void velm_s18_80231A90(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80231A90, velm_s18_80231A90)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kJumperTalk) {
        k.call().call(velm_s18_802313E0);
    } else if (k.object.state == kStateJump) {
        k.call().call(velm_s18_802317BC);
    }
}

void velm_s18_80231B10(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t mode = spawn_mode(k);
    const HiddenSpawn how = hidden_spawn(k, mode);
    if (how == HiddenSpawn::none) {
        return;
    }
    const std::uint32_t record = spawn_group(k, kKind68List);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.counter[work_word::kVariant] = static_cast<std::int16_t>(mode - 1);
    created.y = k.ground_height_at(record);
    if (how == HiddenSpawn::shown) {
        k.start_sprite_anim(record, kFacePart, kHiddenShownFace);
    } else if (how == HiddenSpawn::later) {
        k.start_sprite_anim(record, kFacePart, kLaterFace);
    } else {
        k.set_part_hidden(record, kBodyPart, true);
        created_work.hit_flash = 0;
        k.call().arg(record).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
        k.set_shadow(record, false);
        created.state = kStateHidden;
    }
    k.start_sprite_anim(record, kSecondSpritePart, kHiddenSecondSprite);
}

void velm_s18_80231D30(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kJumperTalk) {
        return;
    }
    k.play_sound(kEventTalkSound);
    k.enter(kJumperTalk);
    const HiddenTable t = hidden_table(k);
    show_message(k, table_message(k, t.table, t.end, k.work.counter[work_word::kVariant]));
}

void velm_s18_80231F18(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    five_frame_talk(
        k, {k.flag_set(kFlag100) ? 2u : 1u, 0, 0, kHiddenTurnBackFactor, site::kHiddenTurnBackSite, true, nullptr});
}

void velm_s18_802321B0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.flag_set(kFlag98)) {
        return;
    }
    k.set_part_hidden(false);
    k.work.hit_flash = 1;
    k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
    k.set_shadow(true);
    k.object.state = kStateIdle;
    k.start_sprite_anim(k.object.address(), kFacePart, kHiddenShownFace);
}

void velm_s18_80232238(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80232238, velm_s18_80232238)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kJumperTalk) {
        k.call().call(velm_s18_80231F18);
    } else if (k.object.state == kStateHidden) {
        k.call().call(velm_s18_802321B0);
    }
}

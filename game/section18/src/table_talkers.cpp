// Section 18's kinds 35 and 36, which read five message tables and hand over item 8 at most twice,
// and kinds 39 and 40, which greet with an animation before they talk.
#include "game/section18/table_talkers.h"

#include "game/section03/object_kinds.h"
#include "game/section18/hook_sites.h"
#include "talk_steps.h"

using namespace game::section18;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kTableTalkerTalk = 2;

// Kinds 35 and 36.
constexpr std::uint32_t kSecondGiftMessage = 0x80233070;
constexpr std::int16_t kGiverNumber = 5;
constexpr std::uint32_t kTableGiftItem = 8;

// Kinds 39 and 40.
constexpr std::int16_t kKind39 = 39;
constexpr std::int16_t kKind40 = 40;
constexpr std::int16_t kGreeterEarly = 1;
constexpr std::int16_t kGreeterLate = 4;
constexpr std::uint32_t kGreeterEarlyIdleSprite = 0x8023322C;
constexpr std::uint32_t kGreeterEarlyTalkSprite = 0x80233244;
constexpr std::uint32_t kKind40Flag112 = 0x802331E0;
constexpr std::uint32_t kKind40Before112 = 0x802331D8;
constexpr std::uint32_t kKind40Mode3 = 0x802331E8;
constexpr std::uint32_t kGreeterLaterMessage = 0x802331FC;

bool pair_flags(const StageObject& k) { return k.flag_set(kFlag65) && k.flag_set(kFlag66); }

void spawn_table_talker(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const StageObject k{rdram, ctx};
    const bool later = pair_flags(k) || k.flag_set(kFlag100) || k.flag_set(kLaterStoryFlag);
    const std::uint32_t record = spawn_group(k, list);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.counter[work_word::kSpawnNumber] = index_from_mode(k);
    k.start_sprite_anim(record, kFacePart, kTableIdleSprites + (later ? kScriptStride : 0));
    created_work.counter[work_word::kVariant] = later ? 1 : 0;
}

// Entry k of the table the flags choose; the number-5 talker may follow it with the gift's own
// message in the same window.
void table_talker_message(const StageObject& k) {
    const std::int32_t number = k.work.counter[work_word::kSpawnNumber];
    if (!k.flag_set(kFlag67)) {
        show_message(k, kBeforeFlag67Message);
    } else if (k.flag_set(kLaterStoryFlag)) {
        show_message(k, table_message(k, kLaterTable, kFirstGiftMessage, number));
    } else if (k.flag_set(kFlag100)) {
        show_message(k, table_message(k, kFlag100Table, kLaterTable, number));
        if (!k.flag_set(kFlag64) && number == kGiverNumber) {
            k.work.value_float[work_float::kStandingItemMark] = kItemDue;
            show_message(k, kSecondGiftMessage);
        }
    } else if (k.flag_set(kFlag123)) {
        show_message(k, table_message(k, kFlag123Table, kFlag100Table, number));
    } else if (pair_flags(k)) {
        show_message(k, table_message(k, kPairTable, kFlag123Table, number));
        if (!k.flag_set(kFlag63) && number == kGiverNumber) {
            k.work.value_float[work_float::kStandingItemMark] = kItemDue;
            show_message(k, kFirstGiftMessage);
        }
    } else {
        show_message(k, table_message(k, kFirstTable, kPairTable, number));
    }
}

// The gift's flags record a hand-over only once the item is given: a talk that found no free
// record offers it again.
void table_talker_end(const StageObject& k) {
    if (k.work.counter[work_word::kSpawnNumber] != kGiverNumber ||
        k.work.value_float[work_float::kStandingItemMark] != kItemDue) {
        return;
    }
    k.work.value_float[work_float::kStandingItemMark] = 0.0f;
    if (!hand_over(k, kItem8List, 0.0f, kTableGiftItem)) {
        return;
    }
    if (!k.flag_set(kFlag63)) {
        k.set_flag(kFlag63);
    } else if (!k.flag_set(kFlag64)) {
        k.set_flag(kFlag64);
    }
}

bool greeter_comes(const StageObject& k) {
    const std::int16_t mode = spawn_mode(k);
    if (mode == 2) {
        return !k.flag_set(kFlag112);
    }
    if (mode == 1 || mode == 3) {
        return k.flag_set(kLaterStoryFlag);
    }
    return true;
}

void spawn_greeter(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const StageObject k{rdram, ctx};
    if (!greeter_comes(k)) {
        return;
    }
    const std::uint32_t record = spawn_group(k, list);
    if (record == 0) {
        return;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.counter[work_word::kSpawnNumber] = spawn_mode(k);
    k.start_sprite_anim(record, kFacePart, k.flag_set(kFlag112) ? kGreeterEarlyIdleSprite : kGreeterLateIdleSprite);
}

std::uint32_t greeter_message(const StageObject& k) {
    const std::int16_t kind = k.work.kind;
    if (kind == kKind39) {
        return k.flag_set(kFlag113) ? kGreeterLaterMessage : kKind39Before113;
    }
    if (kind != kKind40 || !k.flag_set(kFlag113)) {
        return kind == kKind40 ? kKind40Before113 : 0;
    }
    if (k.flag_set(kLaterStoryFlag)) {
        const std::int16_t mode = k.work.counter[work_word::kSpawnNumber];
        return mode == 1 ? kGreeterLaterMessage : mode == 3 ? kKind40Mode3 : 0;
    }
    return k.flag_set(kFlag112) ? kKind40Flag112 : kKind40Before112;
}

}  // namespace

void velm_s18_8022EA68(std::uint8_t* rdram, guest_context* ctx) { spawn_table_talker(rdram, ctx, kKind35List); }

void velm_s18_8022EBBC(std::uint8_t* rdram, guest_context* ctx) { spawn_table_talker(rdram, ctx, kKind36List); }

void velm_s18_8022ED10(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kTableTalkerTalk) {
        return;
    }
    table_talker_message(k);
    k.enter(kTableTalkerTalk);
}

void velm_s18_8022EF4C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    five_frame_talk(k, {static_cast<std::uint32_t>(k.work.counter[work_word::kVariant] + 1), kTableTalkSprites,
                        kTableIdleSprites, kTableTurnBackFactor, site::kTableTurnBackSite, true, table_talker_end});
}

// The look changes to the later one while the object stands in the stage, once flags 65 and 66 are
// set while flag 123 is not.
void velm_s18_8022F2C8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_8022F2C8, velm_s18_8022F2C8)) {
        return;
    }
    if (k.work.counter[work_word::kVariant] == 0 && !k.flag_set(kFlag123) && pair_flags(k)) {
        k.start_sprite_anim(k.object.address(), kFacePart, kTableIdleSprites + kScriptStride);
        k.work.counter[work_word::kVariant] = 1;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kTableTalkerTalk) {
        k.call().call(velm_s18_8022EF4C);
    }
}

void velm_s18_8022FD5C(std::uint8_t* rdram, guest_context* ctx) { spawn_greeter(rdram, ctx, kKind39List); }

void velm_s18_8022FE98(std::uint8_t* rdram, guest_context* ctx) { spawn_greeter(rdram, ctx, kKind40List); }

void velm_s18_8022FFD4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kTableTalkerTalk) {
        return;
    }
    k.enter(kTableTalkerTalk);
    show_message(k, greeter_message(k));
    k.work.counter[work_word::kVariant] = k.flag_set(kLaterStoryFlag) ? kGreeterEarly : kGreeterLate;
}

void velm_s18_8023018C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t greeting = k.work.counter[work_word::kVariant];
    const bool early = greeting == kGreeterEarly;
    closing_talk(k, {static_cast<std::uint32_t>(greeting), early ? kGreeterEarlyTalkSprite : kGreeterLateTalkSprite,
                     early ? kGreeterEarlyIdleSprite : kGreeterLateIdleSprite, site::kGreeterTurnBackSite,
                     [](const StageObject&) { return kStateIdle; }});
}

void velm_s18_80230494(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80230494, velm_s18_80230494)) {
        return;
    }
    if (k.object.state == kStateIdle) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kTableTalkerTalk) {
        k.call().call(velm_s18_8023018C);
    }
}

// Section 18's walking talkers: kinds 31 and 32, which hand over item 8, kinds 37 and 38, which read
// the standing talkers' message tables, and kind 41, which turns by an animation at each end.
#include "game/section18/walking_talkers.h"

#include "game/section00/math.h"
#include "game/section03/object_kinds.h"
#include "game/section18/hook_sites.h"
#include "game/section18/table_talkers.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "talk_steps.h"

using namespace game::section18;
using game::stage_overlays::kContactAction;

namespace {

constexpr std::int32_t kStateWalk = 1;
constexpr std::int32_t kStatePause = 2;
constexpr std::int32_t kWalkerTalk = 3;
constexpr float kWalkSpeed = 5.0f;
constexpr float kReverse = 180.0f;
constexpr float kPauseTurn = 5.0f;
constexpr std::int16_t kPauseFrames = 40;
constexpr std::int16_t kPauseTurnedFrames = 75;
constexpr std::uint32_t kStandingAnimation = 0;
constexpr std::uint32_t kPauseTurnAnimation = 4;

// Kinds 31 and 32.
constexpr std::uint32_t kGiverTalkSprites = 0x80232DD4;
constexpr std::uint32_t kGiverTurnBackFactor = 0x80233B90;
constexpr std::uint32_t kGiverWalkAnimation = 3;
constexpr std::uint32_t kGiverItem = 8;
constexpr std::uint32_t kBeforeStoryMessage = 0x80232D58;
constexpr std::uint32_t kStoryMessage = 0x80232D60;
constexpr std::uint32_t kFlag123Message = 0x80232D84;
constexpr std::uint32_t kGiverGiftMessage = 0x80232D8C;
constexpr std::uint32_t kGivenMessage = 0x80232D9C;

// Kinds 37 and 38.
constexpr std::uint32_t kTableWalkerTalkSprites = 0x80233158;
constexpr std::uint32_t kTableWalkerTurnBackFactor = 0x80234568;

// Kind 41.
constexpr std::uint32_t kKind41WalkAnimation = 2;
constexpr std::uint32_t kKind41Greeting = 3;
constexpr std::uint32_t kKind41TalkSprite = 0x80233244;
constexpr std::uint32_t kKind41IdleSprite = 0x8023322C;
constexpr std::uint32_t kKind41Flag = 113;
constexpr std::uint32_t kKind41Message = 0x802332C4;
constexpr std::uint32_t kKind41LaterMessage = 0x802332CC;

// The spawn every walker takes: heading from the yaw, the radius, and part 2's first sprite.
std::uint32_t spawn_walker(const StageObject& k, std::uint32_t list, std::uint32_t sprite) {
    const std::uint32_t record = spawn_group(k, list);
    if (record == 0) {
        return 0;
    }
    const velm_object_record created{k.mem(), record};
    const velm_object_work created_work{k.mem(), created.work};
    created_work.heading = created.rotation_y;
    created_work.value_float[work_float::kRadius] = walking_radius(k);
    k.start_sprite_anim(record, kFacePart, sprite);
    return record;
}

void spawn_giver(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::optional<std::int32_t> variant) {
    const StageObject k{rdram, ctx};
    if (!variant) {
        return;
    }
    const std::uint32_t record =
        spawn_walker(k, list, kGiverIdleSprites + static_cast<std::uint32_t>(*variant) * kScriptStride);
    if (record != 0) {
        velm_object_work{k.mem(), velm_object_record{k.mem(), record}.work}.counter[work_word::kVariant] =
            static_cast<std::int16_t>(*variant);
    }
}

// The walk to the end of the line through home in the heading's direction, `radius` from home: it
// arrives when no more than one step at the last frame's speed is left.
void walk_line(const StageObject& k, std::uint32_t radians, std::uint32_t animation, bool turns_on_arrival) {
    if (k.first_run()) {
        k.start_animation(k.object.address(), animation);
    }
    const float t = static_cast<float>(static_cast<double>(k.work.heading) * k.constant(radians));
    const float radius = k.work.value_float[work_float::kRadius];
    const float px = static_cast<float>(k.work.home_x) + radius * k.sin(t);
    const float pz = static_cast<float>(k.work.home_z) + radius * k.cos(t);
    const float dx = px - k.object.x;
    const float dz = pz - k.object.z;
    const float speed = k.work.speed;
    if (dx * dx + dz * dz <= speed * speed) {
        k.object.x = px;
        k.object.z = pz;
        if (turns_on_arrival) {
            k.work.heading = k.wrap(k.work.heading, kReverse);
        }
        k.enter(kStatePause);
    }
}

// 40 frames standing, then 5 degrees a frame for frames 41 to 76: about in place.
void pause_and_turn(const StageObject& k, std::uint32_t heading_site, std::uint32_t yaw_site) {
    if (k.first_run()) {
        k.work.counter[work_word::kPhase] = 0;
        k.start_animation(k.object.address(), kStandingAnimation);
        k.work.value_float[work_float::kSavedHeading] = k.wrap(k.work.heading, kReverse);
    }
    const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kPhase] + 1);
    k.work.counter[work_word::kPhase] = frames;
    if (frames == kPauseFrames) {
        k.start_animation(k.object.address(), kPauseTurnAnimation);
    }
    if (frames > kPauseFrames) {
        const float heading = k.equation(heading_site, k.wrap(k.work.heading, kPauseTurn));
        k.work.heading = heading;
        k.object.rotation_y = k.equation(yaw_site, heading);
        if (frames > kPauseTurnedFrames) {
            k.enter(kStateWalk);
            k.object.rotation_y = k.work.heading;
        }
    }
}

void walker_behaviour(const StageObject& k, guest_func walk, guest_func pause, guest_func talk) {
    game::stage_overlays::run_state_routine(k, {{kStateWalk, walk}, {kStatePause, pause}, {kWalkerTalk, talk}});
    k.work.speed = k.object.state == kStateWalk ? kWalkSpeed : 0.0f;
    k.set_velocity_from_heading();
}

// The talk's end hands over item 8 when the talk that began it marked the hand-over; flag 36 is set
// only once the item is given, so a talk that found no free record offers it again.
void giver_end(const StageObject& k) {
    if (k.work.value_float[work_float::kItemMark] != kItemDue) {
        return;
    }
    k.work.value_float[work_float::kItemMark] = 0.0f;
    if (hand_over(k, kItem8List, 0.0f, kGiverItem)) {
        k.set_flag(kFlag36);
    }
}

std::uint32_t giver_message(const StageObject& k) {
    if (!k.flag_set(kFlag35)) {
        return kBeforeStoryMessage;
    }
    if (!k.flag_set(kFlag100)) {
        return k.flag_set(kFlag123) ? kFlag123Message : kStoryMessage;
    }
    if (!k.flag_set(kFlag36)) {
        k.work.value_float[work_float::kItemMark] = kItemDue;
        return kGiverGiftMessage;
    }
    return kGivenMessage;
}

// The table kinds 37 and 38 read once flag 67 is set, and where it ends.
struct MessageTable {
    std::uint32_t table;
    std::uint32_t end;
};
MessageTable table_walker_table(const StageObject& k) {
    if (k.flag_set(kLaterStoryFlag)) {
        return {kFlag100Table, kLaterTable};
    }
    if (k.flag_set(kFlag123)) {
        return {kFlag123Table, kFlag100Table};
    }
    if (k.flag_set(kFlag65) && k.flag_set(kFlag66)) {
        return {kPairTable, kFlag123Table};
    }
    return {kFirstTable, kPairTable};
}

}  // namespace

void velm_s18_8022DE7C(std::uint8_t* rdram, guest_context* ctx) {
    spawn_giver(rdram, ctx, kKind31List, variant_by_mode(StageObject{rdram, ctx}));
}

void velm_s18_8022E01C(std::uint8_t* rdram, guest_context* ctx) { spawn_giver(rdram, ctx, kKind32List, 0); }

void velm_s18_8022E0F8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kWalkerTalk) {
        return;
    }
    k.play_sound(kTalkSound);
    if (k.object.state != kStatePause) {
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
    }
    show_message(k, giver_message(k));
    k.enter(kWalkerTalk);
}

void velm_s18_8022E234(std::uint8_t* rdram, guest_context* ctx) {
    walk_line(StageObject{rdram, ctx}, kGiverRadians, kGiverWalkAnimation, false);
}

void velm_s18_8022E35C(std::uint8_t* rdram, guest_context* ctx) {
    pause_and_turn(StageObject{rdram, ctx}, site::kGiverPauseHeadingSite, site::kGiverPauseYawSite);
}

void velm_s18_8022E474(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    five_frame_talk(k, {static_cast<std::uint32_t>(k.work.counter[work_word::kVariant]), kGiverTalkSprites,
                        kGiverIdleSprites, kGiverTurnBackFactor, site::kGiverTurnBackSite, false, giver_end});
}

void velm_s18_8022E7B4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_8022E7B4, velm_s18_8022E7B4)) {
        return;
    }
    walker_behaviour(k, velm_s18_8022E234, velm_s18_8022E35C, velm_s18_8022E474);
}

void velm_s18_8022F388(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_walker(k, kKind37List, kTableWalkerIdleSprites);
    if (record != 0) {
        const velm_object_work created_work{k.mem(), velm_object_record{k.mem(), record}.work};
        created_work.counter[work_word::kSpawnNumber] = index_from_mode(k);
        created_work.counter[work_word::kVariant] = 0;
    }
}

void velm_s18_8022F4D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t record = spawn_walker(k, kKind38List, kTableWalkerIdleSprites);
    if (record != 0) {
        const velm_object_work created_work{k.mem(), velm_object_record{k.mem(), record}.work};
        created_work.counter[work_word::kSpawnNumber] = index_from_mode(k);
        created_work.counter[work_word::kVariant] = 0;
    }
}

void velm_s18_8022F618(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kWalkerTalk) {
        return;
    }
    if (k.object.state != kStatePause) {
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
    }
    if (!k.flag_set(kFlag67)) {
        show_message(k, kBeforeFlag67Message);
    } else {
        const MessageTable t = table_walker_table(k);
        show_message(k, table_message(k, t.table, t.end, k.work.counter[work_word::kSpawnNumber]));
    }
    k.enter(kWalkerTalk);
}

void velm_s18_8022F780(std::uint8_t* rdram, guest_context* ctx) {
    walk_line(StageObject{rdram, ctx}, kTableWalkerRadians, kGiverWalkAnimation, false);
}

void velm_s18_8022F8A8(std::uint8_t* rdram, guest_context* ctx) {
    pause_and_turn(StageObject{rdram, ctx}, site::kTableWalkerPauseHeadingSite, site::kTableWalkerPauseYawSite);
}

void velm_s18_8022F9C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    five_frame_talk(
        k, {static_cast<std::uint32_t>(k.work.counter[work_word::kVariant]), kTableWalkerTalkSprites,
            kTableWalkerIdleSprites, kTableWalkerTurnBackFactor, site::kTableWalkerTurnBackSite, false, nullptr});
}

void velm_s18_8022FC90(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_8022FC90, velm_s18_8022FC90)) {
        return;
    }
    walker_behaviour(k, velm_s18_8022F780, velm_s18_8022F8A8, velm_s18_8022F9C0);
}

void velm_s18_802304E8(std::uint8_t* rdram, guest_context* ctx) {
    spawn_walker(StageObject{rdram, ctx}, kKind41List, kKind41Sprite);
}

void velm_s18_802305BC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kWalkerTalk) {
        return;
    }
    if (k.object.state == kStatePause && k.work.counter[work_word::kPhase] >= kPauseFrames) {
        k.object.rotation_y = k.angle_to_player();
    }
    show_message(k, k.flag_set(kKind41Flag) ? kKind41LaterMessage : kKind41Message);
    k.enter(kWalkerTalk);
}

void velm_s18_80230684(std::uint8_t* rdram, guest_context* ctx) {
    walk_line(StageObject{rdram, ctx}, kKind41Radians, kKind41WalkAnimation, true);
}

void velm_s18_802308B4(std::uint8_t* rdram, guest_context* ctx) {
    closing_talk(StageObject{rdram, ctx},
                 {kKind41Greeting, kKind41TalkSprite, kKind41IdleSprite, site::kAnimatedWalkerTurnBackSite,
                  [](const StageObject&) { return kStateWalk; }});
}

void velm_s18_80230B48(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (layer_ran(k, fn::velm_s18_80230B48, velm_s18_80230B48)) {
        return;
    }
    walker_behaviour(k, velm_s18_80230684, velm_s18_802307D4, velm_s18_802308B4);
}

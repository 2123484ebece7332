// Section 45's animated doors, kinds 502, 503, 504 and 510.
#include "game/section45/animated_doors.h"

#include "door_steps.h"
#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section45/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section45;
using game::stage_overlays::StageObject;

namespace {

namespace fn0 = game::section00::fn;

// The resource index of the object system that the open door takes, and the closed one.
constexpr std::uint32_t kOpenResource = 1;
constexpr std::uint32_t kClosedResource = 0;
constexpr std::uint32_t kHoldSet = 1;

void set_resource(const StageObject& k, std::uint32_t record, std::uint32_t index) {
    k.call().arg(record).arg(index).call_at(game::section03::fn::velm_object_work_set_hword_22);
}

void hold_part(const StageObject& k, std::uint32_t record) {
    k.call().arg(record).arg(0u).arg(kHoldSet).call_at(fn0::velm_object_part_set_anim_hold);
}

// A door made with the player near stands open, hidden, from the start; else it shows the last
// frame of its closing animation, its resource index as the object system gave it.
void make_animated_door(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_object_work w{k.mem(), game::section00::velm_object_record{k.mem(), created}.work};
    if (player_near(k, created, kDoorOpenReach)) {
        k.set_part_hidden(created, 0, true);
        set_resource(k, created, kOpenResource);
        w.counter[kDoorOpenFlag] = 1;
        return;
    }
    w.counter[kDoorOpenFlag] = 0;
    k.start_animation(created, kClosingAnimation);
    const float length = k.call().arg(created).arg(0u).call_at(fn0::velm_object_part_get_anim_length).f0();
    k.call().arg(created).arg(0u).arg_float_bits(length).call_at(fn0::velm_object_part_set_anim_time);
    hold_part(k, created);
}

// Idle: an open door starts closing, shown again, once the player is beyond `close_reach`; a
// closed one opening within 400 (for kind 504 only while its flag is set, tested first). The
// animation is held at its end, and the tick it starts plays the sound.
void idle(std::uint8_t* rdram, guest_context* ctx, float close_reach, bool needs_flag) {
    const StageObject k{rdram, ctx};
    const std::uint32_t self = k.object.address();
    if (k.work.counter[kDoorOpenFlag] == 1 && !player_near(k, self, close_reach)) {
        k.set_part_hidden(false);
        k.start_animation(self, kClosingAnimation);
        set_resource(k, self, kClosedResource);
        k.object.state = kDoorClosing;
    } else if (k.work.counter[kDoorOpenFlag] == 0 && (!needs_flag || k.flag_set(kFlagDoorFlag)) &&
               player_near(k, self, kDoorOpenReach)) {
        k.start_animation(self, kOpeningAnimation);
        set_resource(k, self, kOpenResource);
        k.object.state = kDoorOpening;
    }
    hold_part(k, self);
    if (k.object.state != kDoorIdle) {
        play_door_sound(k);
    }
}

}  // namespace

void velm_s45_8023DA80(std::uint8_t* rdram, guest_context* ctx) { make_animated_door(rdram, ctx, kAnimatedDoorList); }

void velm_s45_8023DDCC(std::uint8_t* rdram, guest_context* ctx) {
    make_animated_door(rdram, ctx, kSecondAnimatedDoorList);
}

void velm_s45_8023E118(std::uint8_t* rdram, guest_context* ctx) { make_animated_door(rdram, ctx, kFlagDoorList); }

void velm_s45_8023EBD4(std::uint8_t* rdram, guest_context* ctx) {
    make_animated_door(rdram, ctx, kFourthAnimatedDoorList);
}

void velm_s45_8023DBA0(std::uint8_t* rdram, guest_context* ctx) { idle(rdram, ctx, kAnimatedDoorCloseReach, false); }

void velm_s45_8023DEEC(std::uint8_t* rdram, guest_context* ctx) { idle(rdram, ctx, kNearDoorCloseReach, false); }

void velm_s45_8023E238(std::uint8_t* rdram, guest_context* ctx) { idle(rdram, ctx, kNearDoorCloseReach, true); }

// Opening: once the animation has ended the door is hidden, open and idle.
void velm_s45_8023DCA8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.animation_ended()) {
        return;
    }
    k.set_part_hidden(true);
    k.work.counter[kDoorOpenFlag] = 1;
    k.object.state = kDoorIdle;
}

// Closing: once the animation has ended the door is closed and idle, still shown, held on the
// closing animation's last frame.
void velm_s45_8023DD04(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.animation_ended()) {
        return;
    }
    k.work.counter[kDoorOpenFlag] = 0;
    k.object.state = kDoorIdle;
}

namespace {
constexpr DoorStates kAnimatedDoorStates{velm_s45_8023DBA0, velm_s45_8023DCA8, velm_s45_8023DD04};
constexpr DoorStates kNearDoorStates{velm_s45_8023DEEC, velm_s45_8023DCA8, velm_s45_8023DD04};
constexpr DoorStates kFlagDoorStates{velm_s45_8023E238, velm_s45_8023DCA8, velm_s45_8023DD04};
}  // namespace

void velm_s45_8023DD4C(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023DD4C, velm_s45_8023DD4C, kAnimatedDoorStates);
}

void velm_s45_8023E098(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023E098, velm_s45_8023E098, kNearDoorStates);
}

void velm_s45_8023E3F4(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023E3F4, velm_s45_8023E3F4, kFlagDoorStates);
}

void velm_s45_8023EEA0(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023EEA0, velm_s45_8023EEA0, kNearDoorStates);
}

// Section 45's sliding doors, kinds 501, 508 and 509.
#include "game/section45/sliding_doors.h"

#include "door_steps.h"
#include "game/section03/object_pool.h"
#include "game/section45/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section45;
using game::stage_overlays::StageObject;

namespace {

// Work +0x34: the ticks of the current move; the move's last step is the seventh.
constexpr std::uint32_t kMoveTicks = 0;
constexpr std::int16_t kLastMoveTick = 6;
// The turns from the door's yaw of the heading it opens and closes along.
constexpr float kOpeningTurn = 270.0f;
constexpr float kClosingTurn = 90.0f;

// A door made with the player near stands open from the start: moved to the point of its own frame
// where the open door stands, at its own height.
void make_sliding_door(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record door{k.mem(), created};
    const game::section03::velm_object_work w{k.mem(), door.work};
    w.counter[kDoorOpenFlag] = 0;
    if (!player_near(k, created, kDoorOpenReach)) {
        return;
    }
    const game::stage_overlays::FramePoint open =
        k.point_in_frame(door.rotation_y, {door.x, door.y, door.z}, {kSlidingDoorOpenOffset, 0.0f, 0.0f});
    door.x = open.x;
    door.z = open.z;
    w.counter[kDoorOpenFlag] = 1;
}

// One tick of a move: the door stops at rest after its seventh step, its open flag saying where.
void slide_step(const StageObject& k, std::int16_t open_at_rest) {
    if (k.work.counter[kMoveTicks] > kLastMoveTick) {
        k.work.speed = 0.0f;
        k.work.counter[kDoorOpenFlag] = open_at_rest;
        k.object.state = kDoorIdle;
    } else {
        k.work.counter[kMoveTicks] = static_cast<std::int16_t>(k.work.counter[kMoveTicks] + 1);
    }
    k.set_velocity_from_heading();
}

constexpr DoorStates kSlidingDoorStates{velm_s45_8023D82C, velm_s45_8023D944, velm_s45_8023D9A4};

}  // namespace

void velm_s45_8023D6D0(std::uint8_t* rdram, guest_context* ctx) { make_sliding_door(rdram, ctx, kSlidingDoorList); }

void velm_s45_8023E474(std::uint8_t* rdram, guest_context* ctx) {
    make_sliding_door(rdram, ctx, kSecondSlidingDoorList);
}

void velm_s45_8023E824(std::uint8_t* rdram, guest_context* ctx) {
    make_sliding_door(rdram, ctx, kThirdSlidingDoorList);
}

// Idle: an open door starts closing once the player is beyond 600, a closed one opening within
// 400, along the heading turned from its yaw; the tick that starts the move plays the sound and
// does not move it yet.
void velm_s45_8023D82C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.work.counter[kMoveTicks] = 0;
    const bool open = k.work.counter[kDoorOpenFlag] == 1;
    const bool closed = k.work.counter[kDoorOpenFlag] == 0;
    std::int32_t next = 0;
    float turn = 0.0f;
    if (open && !player_near(k, k.object.address(), kSlidingDoorCloseReach)) {
        next = kDoorClosing;
        turn = kClosingTurn;
    } else if (closed && player_near(k, k.object.address(), kDoorOpenReach)) {
        next = kDoorOpening;
        turn = kOpeningTurn;
    }
    if (next != 0) {
        k.work.heading = k.wrap(k.object.rotation_y, turn);
        k.work.speed = kSlidingDoorSpeed;
        k.object.state = next;
    }
    if (k.work.speed != 0.0f) {
        play_door_sound(k);
    }
}

void velm_s45_8023D944(std::uint8_t* rdram, guest_context* ctx) { slide_step(StageObject{rdram, ctx}, 1); }

void velm_s45_8023D9A4(std::uint8_t* rdram, guest_context* ctx) { slide_step(StageObject{rdram, ctx}, 0); }

void velm_s45_8023DA00(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023DA00, velm_s45_8023DA00, kSlidingDoorStates);
}

void velm_s45_8023E7A4(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023E7A4, velm_s45_8023E7A4, kSlidingDoorStates);
}

void velm_s45_8023EB54(std::uint8_t* rdram, guest_context* ctx) {
    run_door(rdram, ctx, fn::velm_s45_8023EB54, velm_s45_8023EB54, kSlidingDoorStates);
}

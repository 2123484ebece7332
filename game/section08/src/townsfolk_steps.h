#pragma once
// The walking townsfolk of kinds 13-17 and 20-22 are one design in eight copies: each kind's row
// holds what its copy differs in (its lists, faces, messages, stretch, conversation animations and
// preview sites), and the steps below run any row. Each guest routine of a kind is a one-line
// entry that hands its row to the step.

#include "character_steps.h"
#include "game/section08/functions.h"
#include "game/section08/hook_sites.h"

#include <cstdint>

namespace game::section08 {

// The look a spawn gives a walking variant: its face, and the conversation's base animation (work
// +0x44; -1 leaves it) and face set (work +0x42).
struct TownsfolkLook {
    std::uint32_t face;
    std::int16_t base_animation;
    std::int16_t face_set;
};
constexpr std::int16_t kBaseAnimationLeft = -1;

// The stretch a character walks: along x or z, within `radius` of home, or between two fixed
// ends (radius 0) of which the direction word watches one.
enum class TownAxis { x, z };
struct TownsfolkStretch {
    TownAxis axis;
    std::int16_t radius;
    // Fixed ends: with the direction word set the end at `watched_when_set` is watched and the
    // character is placed one unit inside it; with it clear the other end.
    std::int16_t watched_when_set;
    std::int16_t watched_when_clear;
};

// The conversation: its animations from the base (first, talking, turning back) or fixed at 3, 4
// and 5; the talking and turning-back faces, from the face set or fixed.
struct TownsfolkTalk {
    bool fixed_animations;
    bool faces_by_set;
    std::uint32_t talking_faces;
    std::uint32_t turning_back_faces;
    // Kind 13 alone starts its turning-back face with the first animation, and at the end of a
    // conversation in face set 2 goes back to the face its first look walks with (0: none).
    bool turning_back_face_first;
    std::uint32_t face_after_set_2;
};

struct TownsfolkSites {
    std::uint32_t wait_entry;
    std::uint32_t wait_end;
    std::uint32_t walk_entry;
    std::uint32_t walk_end;
    std::uint32_t talk_entry;
    std::uint32_t talk_turn;
    std::uint32_t talk_end;
};

struct TownsfolkRow {
    std::int16_t kind;
    std::uint32_t list;
    TownsfolkLook walking;
    TownsfolkLook later;
    // The state the later look starts in: walking, or kind 21's standing facing 0.
    std::int32_t later_state;
    std::uint32_t resting_face;
    // The node of part 0 the resting variant's extra model hangs from; 0: it has none.
    std::uint32_t extra_model_node;
    std::uint32_t message;
    std::uint32_t later_message;
    TownsfolkStretch stretch;
    TownsfolkTalk talk;
    TownsfolkSites sites;
    guest_func wait;
    guest_func walk;
    guest_func converse;
    guest_func rest;
};

extern const TownsfolkRow kTownsfolk13;
extern const TownsfolkRow kTownsfolk14;
extern const TownsfolkRow kTownsfolk15;
extern const TownsfolkRow kTownsfolk16;
extern const TownsfolkRow kTownsfolk17;
extern const TownsfolkRow kTownsfolk20;
extern const TownsfolkRow kTownsfolk21;
extern const TownsfolkRow kTownsfolk22;

void townsfolk_spawn(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
void townsfolk_contact(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
void townsfolk_behaviour(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
void townsfolk_wait(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
void townsfolk_walk(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
void townsfolk_talk(std::uint8_t* rdram, guest_context* ctx, const TownsfolkRow& row);
// The resting pose with its pose animation; a companion scale other than 1 is given to the child.
void townsfolk_rest(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pose_animation, float companion_scale);

// A waiting character past its 40 frames is in its turning animation: an examination then snaps
// its yaw to the player.
void snap_turning_waiter_to_player(const StageObject& k);
// Speed 5.0 in the walking state and 0.0 otherwise, as the velocity of the heading.
void townsfolk_walk_speed(const StageObject& k);

}  // namespace game::section08

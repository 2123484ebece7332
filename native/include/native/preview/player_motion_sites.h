#pragma once
// The player's per-tick motion steps as functions of time while the preview runs the player's
// update once per slice: the first slice of a tick records the step's inputs and its end-of-tick
// result, and every slice answers the value at its end, so that the slice that ends the tick lands
// on the game's own step. Here: gravity, the vertical drive, the height, the hover, the
// horizontal translation, the scripted turns, the ceiling test and the update's exits.

#include "native/preview/player_tick_latches.h"

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velm::native_preview {

struct PlayerGravityRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    float gravity = 0.0f;
    float start_speed = 0.0f;
    float end_speed = 0.0f;
    float last_answer = 0.0f;
    bool terminal = false;
    bool valid = false;
};

struct PlayerDriveRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    float target = 0.0f;
    float step = 0.0f;
    float bias = 0.0f;
    float cap = 0.0f;
    float start_speed = 0.0f;
    float end_speed = 0.0f;
    float last_answer = 0.0f;
    bool terminal = false;
    bool valid = false;
};

// The height while hovering rises at the tick-start vertical speed.
struct PlayerHoverHeightRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    float speed = 0.0f;
    float start_height = 0.0f;
    float last_height = 0.0f;
    bool valid = false;
};

// The height under the gravity record's speed, from the slice at which this record was written.
struct PlayerHeightRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    std::uint64_t gravity_start = 0;
    float gravity_speed = 0.0f;
    float gravity = 0.0f;
    float start_height = 0.0f;
    float last_height = 0.0f;
    bool valid = false;
};

// The hover step of state 63: the tick's six end values and velocity change, run once on the side
// from the player as it stood at the tick's start.
struct PlayerHoverRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    std::array<std::uint32_t, 12> sample{};
    std::array<std::uint32_t, 7> inputs{};
    std::array<float, 6> start_values{};
    std::array<float, 6> targets{};
    std::array<float, 3> start_velocity{};
    std::array<float, 3> velocity_change{};
    std::uint32_t target_08 = 0;
    bool pending = false;
    bool valid = false;
};

struct PlayerTranslationRecord {
    PlayerTickIdentity identity;
    std::uint64_t last_end = 0;
    double position = 0.0;
    float last_position = 0.0f;
    std::uint32_t velocity_x = 0;  // work +0x10 at the last answer
    std::uint32_t velocity_z = 0;  // work +0x18 at the last answer
    bool changed = false;
    bool valid = false;
};

struct PlayerTurnRecord {
    PlayerTickIdentity identity;
    std::uint64_t start = 0;
    std::uint64_t last_end = 0;
    std::array<std::int32_t, 2> key{};
    float start_angle = 0.0f;
    float rate = 0.0f;
    float last_answer = 0.0f;
    bool valid = false;
};

struct PlayerMotionRecords {
    PlayerGravityRecord gravity;
    PlayerDriveRecord drive;
    PlayerHoverHeightRecord hover_height;
    PlayerHeightRecord height;
    PlayerHoverRecord hover;
    PlayerTranslationRecord x;
    PlayerTranslationRecord z;
    PlayerTurnRecord turn;
};
PlayerMotionRecords& player_motion_records();

// The answer at one of these sites, or nothing when `site` is none of them.
std::optional<std::int32_t> native_preview_player_motion_site(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site);

}  // namespace velm::native_preview

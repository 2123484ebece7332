#pragma once
// The player's records bound as the player's set-up leaves them (the player record of pool slot 1
// with its work block, the parameter record, character 2's record with distinct speeds), the
// game's sine and cosine constants and the module's degree-to-radian factors, and a room's
// collision mesh (test_support/room_mesh.h). The player's tests and benchmarks plant them alike.

#include "../section00/trig_constants.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "runtime/guest_memory.h"
#include "test_support/room_mesh.h"

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

namespace player_globals = game::section03::velm_player_globals;

constexpr std::uint32_t kPlayerWorkBlock = 0x80650000;
constexpr std::int32_t kTestCharacter = 2;
// Ground speeds of the stick levels 0 to 4, the flight and float speeds, and the gravity.
constexpr std::int16_t kLevelSpeeds[5] = {2, 9, 17, 26, 38};
constexpr std::int16_t kFlightSpeed = 31;
constexpr std::int16_t kFloatSpeed = 12;
constexpr float kGravity = 2.5f;

using test_support::kRoomHalfSize;
using test_support::kRoomHeads;
using test_support::kRoomLists;
using test_support::kRoomMesh;
using test_support::kRoomTriangles;

inline std::uint32_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v); }

using test_support::level_floor;
using test_support::RoomSurface;

// The sine, cosine and arc tangent constants and every degree-to-radian factor the player reads.
inline void plant_player_constants(const GuestMemory& mem) {
    namespace s3 = game::section03;
    section00_test::plant_trig_constants(mem);
    mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
    for (const std::uint32_t factor :
         {s3::kVelocity3dRadians, s3::kVelocityFromHeadingRadians, s3::kVerticalFromPitchRadians,
          s3::kObjectPushRadians, s3::kSupportFollowRadians, s3::kProbeAheadRadians}) {
        mem.set_f64(factor, std::numbers::pi / 180.0);
    }
}

inline void plant_player_records(const GuestMemory& mem) {
    namespace s3 = game::section03;
    plant_player_constants(mem);
    mem.set_u32(player_globals::kObject, s3::kPlayerRecord);
    mem.set_u32(player_globals::kWork, kPlayerWorkBlock);
    mem.set_u32(player_globals::kParamsPointer, s3::kPlayerParamsRecord);
    game::section00::velm_game_state{mem}.current_character = kTestCharacter;
    const game::section01::velm_character_record character{mem, kTestCharacter};
    mem.set_u32(player_globals::kCharacter, character.address());
    for (std::uint32_t level = 0; level < 5; ++level) {
        character.level_speed[level] = kLevelSpeeds[level];
    }
    character.flight_speed = kFlightSpeed;
    character.float_speed = kFloatSpeed;
    character.gravity = kGravity;
    const s3::velm_object_record player{mem, s3::kPlayerRecord};
    player.state = 1;
    player.work = kPlayerWorkBlock;
    const s3::velm_player_params params{mem, s3::kPlayerParamsRecord};
    params.support_slot = -1;
    params.support_kind = -1;
}

using test_support::build_room;

// A wall probe set: direction 0 ahead along +x, 1 behind, 2 and 3 to the sides and back, each at
// three heights; the wall bits and push table push away from the wall of each direction.
inline void plant_probe_set(const GuestMemory& mem, std::uint32_t set) {
    namespace s3 = game::section03;
    const float offsets[4][2] = {{20.0f, 0.0f}, {-20.0f, 0.0f}, {-25.0f, 20.0f}, {-25.0f, -20.0f}};
    const float heights[3] = {10.0f, 60.0f, 110.0f};
    for (std::uint32_t i = 0; i < s3::kPlayerProbeCount; ++i) {
        const std::uint32_t e = set + 12 * i;
        mem.set_f32(e, offsets[i % 4][0]);
        mem.set_f32(e + 4, heights[i / 4]);
        mem.set_f32(e + 8, offsets[i % 4][1]);
    }
    mem.set_u32(s3::kPlayerWallBits, 0x01020408);
    const std::int32_t pushes[][3] = {{1, -1, 0}, {2, 1, 0}, {4, 0, -1}, {8, 0, 1}};
    for (const auto& p : pushes) {
        mem.set_s32(s3::kPlayerPushTable + 8 * static_cast<std::uint32_t>(p[0]), p[1]);
        mem.set_s32(s3::kPlayerPushTable + 8 * static_cast<std::uint32_t>(p[0]) + 4, p[2]);
    }
}

}  // namespace section03_test

#pragma once
// The player's records bound as the player's set-up leaves them (the player record of pool slot 1
// with its work block, the parameter record, character 2's record with distinct speeds), the
// game's sine and cosine constants and the module's degree-to-radian factors, and a room's
// collision mesh built from planes over rectangles as the room data holds them: one grid cell
// listing every triangle. The player's tests and benchmarks plant them alike.

#include "../section00/trig_constants.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "runtime/guest_memory.h"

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

constexpr std::uint32_t kRoomMesh = 0x80400000;
constexpr std::uint32_t kRoomTriangles = 0x100;
constexpr std::uint32_t kRoomLists = 0x3000;
constexpr std::uint32_t kRoomHeads = 0x3400;
// The grid spans x and z from -1000 to 1000 in one cell.
constexpr std::int32_t kRoomHalfSize = 1000;

inline std::uint32_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// A surface of the room: the plane a x + b y + c z = d over the rectangle x0..x1, z0..z1, with the
// surface code, parameter and level bytes of its attribute word.
struct RoomSurface {
    float x0, z0, x1, z1;
    float a, b, c, d;
    std::uint8_t code = 0;
    std::uint8_t parameter = 0;
    std::uint8_t level = 0;
};

inline RoomSurface level_floor(float x0, float z0, float x1, float z1, float height, std::uint8_t code = 0,
                               std::uint8_t parameter = 0, std::uint8_t level = 0) {
    return {x0, z0, x1, z1, 0.0f, 1.0f, 0.0f, height, code, parameter, level};
}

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

// The room's mesh: every surface as two triangles, wound as the mesh query expects for the side
// its plane faces, with the query's grid constants; its one cell spans x and z from -half_size to
// half_size.
inline void build_room(const GuestMemory& mem, const std::vector<RoomSurface>& surfaces,
                       std::int32_t half_size = kRoomHalfSize) {
    namespace collision = game::section00::collision;
    mem.set_f64(collision::kSnapAddPositiveX, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeX, 0.5);
    mem.set_f64(collision::kSnapAddPositiveZ, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeZ, 0.5);
    mem.set_f64(collision::kCellsPerUnit, 1.0 / (2.0 * half_size));
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    const auto half = static_cast<std::uint32_t>(half_size);
    const std::uint32_t header[] = {0u - half, 0u - half, half, half, kRoomTriangles, kRoomLists, kRoomHeads};
    for (std::uint32_t i = 0; i < std::size(header); ++i) {
        mem.set_u32(kRoomMesh + 4 * i, header[i]);
    }
    std::uint32_t count = 0;
    for (const RoomSurface& s : surfaces) {
        const bool faces_down = s.b <= -1.0f;
        const float first[6] = {s.x0, s.z0, s.x1, s.z1, s.x1, s.z0};
        const float second[6] = {s.x0, s.z0, s.x0, s.z1, s.x1, s.z1};
        const float first_down[6] = {s.x0, s.z0, s.x1, s.z0, s.x1, s.z1};
        const float second_down[6] = {s.x0, s.z0, s.x1, s.z1, s.x0, s.z1};
        for (const float* corners : {faces_down ? first_down : first, faces_down ? second_down : second}) {
            const std::uint32_t at = kRoomMesh + kRoomTriangles + collision::kTriangleSize * count;
            for (std::uint32_t i = 0; i < 6; ++i) {
                mem.set_f32(at + 4 * i, corners[i]);
            }
            mem.set_f32(at + 0x18, s.a);
            mem.set_f32(at + 0x1C, s.b);
            mem.set_f32(at + 0x20, s.c);
            mem.set_f32(at + 0x24, s.d);
            mem.set_u32(at + 0x28, (std::uint32_t{s.code} << 24) | (std::uint32_t{s.parameter} << 16) |
                                       (std::uint32_t{s.level} << 8));
            mem.set_u16(kRoomMesh + kRoomLists + 2 * count, static_cast<std::uint16_t>(count));
            ++count;
        }
    }
    mem.set_u16(kRoomMesh + kRoomLists + 2 * count, collision::kListEnd);
    mem.set_u16(kRoomMesh + kRoomHeads, 0);
    mem.set_u32(collision::kCurrentMesh, kRoomMesh);
}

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

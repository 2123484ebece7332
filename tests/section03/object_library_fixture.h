#pragma once
// One object and the player on synthetic guest RAM for the object library's tests: the object's
// record and work block, its kind descriptor, the player's record behind the player word, the
// game's trigonometry on the shared test planting, and a room's collision mesh that the point
// queries read, built of faces around the spots where the queries land.

#include "../section00/trig_constants.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "player_room.h"
#include "section03_fixture.h"

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

// Where a point query lands on the ground plane, and the room's faces there: squares around the
// spot, each a plane a x + b y + c z = d whose height at the spot is given. An upward face below
// the point is its ground; one above it is the top of the solid the point lies in, and a downward
// face below it the bottom of one.
struct Spot {
    float x, z;
};
inline RoomSurface face_at(Spot s, float height, float nx = 0.0f, float ny = 1.0f) {
    constexpr float kHalf = 10.0f;
    return {s.x - kHalf, s.z - kHalf, s.x + kHalf, s.z + kHalf, nx, ny, 0.0f, nx * s.x + ny * height};
}
inline RoomSurface underside_at(Spot s, float height) { return face_at(s, height, 0.0f, -1.0f); }

class ObjectLibraryTest : public Section03Test {
protected:
    static constexpr std::int32_t kSlot = 40;
    static constexpr std::uint32_t kWork = 0x80510000;
    static constexpr std::int16_t kKind = 17;
    static constexpr std::uint32_t kPlayer = 0x804B1D9C;  // pool slot 1

    // The degree-to-radian factors, one per routine (the script's values).
    static constexpr double kHeadingFactor = std::numbers::pi / 180.0;
    static constexpr double kPitchFactor = std::numbers::pi / 190.0;
    static constexpr double kHeadingPitchFactor = std::numbers::pi / 170.0;
    static constexpr double kAroundFactor = std::numbers::pi / 160.0;

    ObjectLibraryTest() {
        using namespace game::section03;
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_f64(kHeadingVelocityRadians, kHeadingFactor);
        mem.set_f64(kPitchVelocityRadians, kPitchFactor);
        mem.set_f64(kHeadingPitchVelocityRadians, kHeadingPitchFactor);
        mem.set_f64(kProbeAroundRadians, kAroundFactor);
        mem.set_f64(kUnsignedWordLift, 4294967296.0);
        object.state = 1;
        object.work = kWork;
        work.kind = kKind;
        mem.set_u32(kPlayerObject, kPlayer);
    }

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

    void place(float x, float y, float z) const {
        object.x = x;
        object.y = y;
        object.z = z;
    }
    void move(float vx, float vy, float vz) const {
        work.velocity_x = vx;
        work.velocity_y = vy;
        work.velocity_z = vz;
    }
    void place_player(float x, float y, float z) const {
        player.x = x;
        player.y = y;
        player.z = z;
    }

    game::section03::velm_object_record object{mem, game::section03::object_record_address(kSlot)};
    game::section03::velm_object_work work{mem, kWork};
    game::section03::velm_object_record player{mem, kPlayer};
    game::section03::velm_object_kind kind{mem, game::section03::object_kind_address(kKind)};

    void build_room(const std::vector<RoomSurface>& faces) const { section03_test::build_room(mem, faces); }
};

}  // namespace section03_test

#pragma once
// One object and the player on synthetic guest RAM for the object library's tests: the object's
// record and work block, its kind descriptor, the player's record behind the player word, the
// game's trigonometry on the shared test planting, and a room that answers each point query from
// a script in the order of the queries and remembers where it was asked.

#include "../section00/trig_constants.h"
#include "game/pending_functions.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "section03_fixture.h"

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

// One surface of a scripted query answer: height, plane normal and plane constant.
struct Surface {
    float height, nx, ny, nz, d;
};
inline constexpr Surface kLevelFloor{0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

struct QueryAnswer {
    bool enclosed;
    Surface below;
    Surface above;
};
// An open point whose ground is a level floor at `height`.
inline QueryAnswer open_at(float height) { return {false, {height, 0.0f, 1.0f, 0.0f, -height}, kLevelFloor}; }
// A point inside a solid whose top is at `height`.
inline QueryAnswer inside_below(float height) { return {true, kLevelFloor, {height, 0.0f, 1.0f, 0.0f, -height}}; }

struct QueryPoint {
    std::uint32_t x, y, z;  // float bits
    bool operator==(const QueryPoint&) const = default;
};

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
        stand_in(game::section03::fn::velm_collision_result_check,
                 [this](std::uint8_t*, guest_context* c) { answer_query(c); });
    }

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
    static QueryPoint point(float x, float y, float z) { return {bits(x), bits(y), bits(z)}; }
    static QueryPoint point_bits(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return {x, y, z}; }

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

    // The answers of the next queries, in order; past the last one every point is open above a
    // level floor at 0.
    std::vector<QueryAnswer> answers;
    std::vector<QueryPoint> queried;

private:
    // The post-query check runs right after the mesh query, which keeps the point's x and y as
    // doubles in f12 and f14 and its z as the double stack argument just below the query's sp.
    void answer_query(guest_context* c) {
        namespace collision = game::section00::collision;
        const auto sp = static_cast<std::uint32_t>(c->r[reg::sp]);
        queried.push_back(
            point(static_cast<float>(c->f[12].d), static_cast<float>(c->f[14].d), static_cast<float>(mem.f64(sp - 8))));
        const QueryAnswer a = queried.size() <= answers.size() ? answers[queried.size() - 1] : open_at(0.0f);
        mem.set_s32(collision::kStatus, a.enclosed ? 1 : 0);
        write_surface(collision::kGroundResult, a.below);
        write_surface(collision::kCeilingResult, a.above);
    }
    void write_surface(std::uint32_t at, const Surface& s) const {
        const game::section03::velm_collision_hit hit{mem, at};
        hit.height = s.height;
        hit.normal_x = s.nx;
        hit.normal_y = s.ny;
        hit.normal_z = s.nz;
        hit.plane_constant = s.d;
    }
};

}  // namespace section03_test

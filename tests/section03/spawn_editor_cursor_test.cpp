// The spawn-point editor's cursor: the step test on a room's ground (the same plane, a small step
// down, a drop too deep, a slope too steep), the grid snap, the stick's speeds with their dead
// zone, and the kind stepping that wraps and skips kinds without an overlay code.
#include "game/section03/spawn_editor_cursor.h"
#include "game/section00/controller_tables.h"
#include "game/section00/scene_reset.h"
#include "game/section03/addresses.h"
#include "game/section03/spawn_editor_list.h"
#include "object_world_fixture.h"
#include "osemu/os_records.h"
#include "player_room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace spawn_editor_cursor_test {

using namespace game::section03;
namespace editor = game::section03::spawn_editor;
namespace s0 = game::section00;

constexpr std::int16_t kKind = 300;
constexpr std::uint32_t kCursorWorkBlock = 0x80660000;

class SpawnEditorCursorTest : public section03_test::ObjectWorldTest {
protected:
    SpawnEditorCursorTest() {
        section03_test::plant_player_constants(mem);
        for (const std::int16_t k : {std::int16_t{0}, kKind, std::int16_t{591}}) {
            kind(k).description = list(objects({object(static_cast<std::uint16_t>(k))}));
            kind(k).overlay = 1;
        }
        mem.set_u32(editor::kCursorRecord, object_record_address(1));
        mem.set_u32(editor::kCursorWork, kCursorWorkBlock);
        cursor().state = 1;
        cursor().work = kCursorWorkBlock;
        mem.set_s16(editor::kCursorKind, kKind);
        call(velm_spawn_editor_build_object, {object_record_address(1), static_cast<std::uint32_t>(kKind)});
        section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 1000, 1000, 0)});
    }
    velm_object_record cursor() const { return record(1); }
    velm_object_work cursor_work() const { return {mem, kCursorWorkBlock}; }
    void place(float x, float y, float z) const {
        cursor().x = x;
        cursor().y = y;
        cursor().z = z;
    }
    // One frame of the place sub-mode with the current controller's words and stick.
    void place_frame(std::uint16_t held, std::uint16_t pressed = 0, std::uint16_t repeated = 0, float stick_x = 0,
                     float stick_y = 0) {
        mem.set_u16(s0::kCurrentPadHeld, held);
        mem.set_u16(s0::kCurrentPadNewlyPressed, pressed);
        mem.set_u16(s0::kPadRepeatOutput, repeated);
        mem.set_f32(s0::kCurrentPadStickX, stick_x);
        mem.set_f32(s0::kCurrentPadStickY, stick_y);
        call(velm_spawn_editor_place_mode);
    }
    std::int32_t step_test(float x, float y, float z) {
        return call().f12(x).f14(y).arg_float_bits(z).call(velm_spawn_editor_step_test).s_v0();
    }
};

struct StepCase {
    const char* ground;
    std::vector<section03_test::RoomSurface> room;
    std::int32_t result;
};

// The cursor stands at the origin on a floor at height 0 reaching x = 200; the target is at
// x = 300, where the room has one of these grounds.
TEST_F(SpawnEditorCursorTest, TheStepTestTellsWhichGroundTheCursorCanWalkTo) {
    using section03_test::level_floor;
    const float slope = 61.0f * 3.14159265f / 180.0f;
    const float nx = std::sin(slope);
    const float ny = std::cos(slope);
    const StepCase cases[] = {
        {"the same floor", {level_floor(-1000, -1000, 1000, 1000, 0)}, editor::kSameGround},
        {"a step 20 down",
         {level_floor(-1000, -1000, 200, 1000, 0), level_floor(200, -1000, 1000, 1000, -20)},
         editor::kReachedBelow},
        {"a drop of 40",
         {level_floor(-1000, -1000, 200, 1000, 0), level_floor(200, -1000, 1000, 1000, -40)},
         editor::kBlockedBelow},
        {"a 61-degree slope",
         {level_floor(-1000, -1000, 200, 1000, 0), {200, -1000, 1000, 1000, nx, ny, 0.0f, nx * 200.0f}},
         editor::kBlockedBelow},
    };
    for (const StepCase& c : cases) {
        section03_test::build_room(mem, c.room);
        place(0.0f, 0.0f, 0.0f);
        call().f12(0.0f).f14(0.0f).call(velm_spawn_editor_settle_cursor);
        EXPECT_EQ(step_test(300.0f, 0.0f, 0.0f), c.result) << c.ground;
    }
}

// Beneath a second floor 100 units up every probe point is enclosed with its ground far above
// the cursor's: every probe is blocked on every side, the push never frees the cursor and the
// search gives up after 35 pushes of 8 units along the table's direction for all four sides.
TEST_F(SpawnEditorCursorTest, ThePushOutOfWallsEndsAfterThirtyFivePushes) {
    using section03_test::level_floor;
    section03_test::build_room(mem,
                               {level_floor(-1000, -1000, 1000, 1000, 0), level_floor(-1000, -1000, 1000, 1000, 100)});
    const float ground[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    for (std::uint32_t k = 0; k < 4; ++k) {
        mem.set_f32(editor::kGroundPlane[k], ground[k]);
        mem.set_f32(editor::kGroundTilt[k], 0.0f);
    }
    mem.set_f32(editor::kGroundHeight, 0.0f);
    for (std::uint32_t j = 0; j < editor::kProbeCount; ++j) {
        mem.set_f32(editor::kProbeOffsets + 12 * j, 0.0f);
    }
    mem.set_u32(editor::kProbeSides, 0x01020408);
    mem.set_s32(editor::kPushDirections + 8 * 15, 1);
    mem.set_s32(editor::kPushDirections + 8 * 15 + 4, 0);
    place(0.0f, 50.0f, 0.0f);
    ASSERT_EQ(step_test(0.0f, 50.0f, 0.0f), editor::kBlockedAbove);
    // Mode 2 skips the ground following, not the push.
    call(velm_spawn_editor_move_cursor, {editor::kProbeOffsets, 2, section03_test::float_bits(50.0f), 0});
    EXPECT_EQ(static_cast<float>(cursor().x), 35.0f * 8.0f);
    EXPECT_EQ(static_cast<float>(cursor().z), 0.0f);
    place(0.0f, 50.0f, 0.0f);
    call(velm_spawn_editor_move_cursor, {editor::kProbeOffsets, 1, section03_test::float_bits(50.0f), 0});
    EXPECT_EQ(static_cast<float>(cursor().x), 0.0f) << "mode 1 does not push";
}

TEST_F(SpawnEditorCursorTest, LSnapsTheCursorToTheNearestMultipleOfFifty) {
    struct Case {
        float from;
        float to;
    };
    for (const Case c : {Case{-24.9f, 0.0f}, Case{-25.0f, -50.0f}, Case{74.9f, 50.0f}, Case{24.9f, 0.0f},
                         Case{25.0f, 50.0f}, Case{-75.0f, -100.0f}}) {
        place(c.from, 0.0f, -c.from);
        place_frame(osemu::kContButtonL);
        EXPECT_EQ(static_cast<float>(cursor().x), c.to) << c.from;
        EXPECT_EQ(static_cast<float>(cursor().z), c.to == 0.0f ? 0.0f : -c.to) << c.from;
    }
}

TEST_F(SpawnEditorCursorTest, TheStickMovesTheCursorByAThirdBeyondTenAndAAndBRaiseAndLowerIt) {
    struct Case {
        float stick;
        float speed;
    };
    for (const Case c : {Case{10.0f, 0.0f}, Case{-10.0f, 0.0f}, Case{10.5f, 3.5f}, Case{-10.5f, -3.5f}}) {
        place(0.0f, 0.0f, 0.0f);
        place_frame(0, 0, 0, c.stick, c.stick);
        EXPECT_EQ(static_cast<float>(cursor_work().velocity_x), c.speed) << c.stick;
        EXPECT_EQ(static_cast<float>(cursor_work().velocity_z), -c.speed) << "the stick's y is reversed";
        EXPECT_EQ(static_cast<float>(cursor().x), c.speed) << c.stick;
    }
    place(0.0f, 100.0f, 0.0f);
    place_frame(osemu::kContButtonA | osemu::kContButtonB);
    EXPECT_EQ(static_cast<float>(cursor_work().velocity_y), 10.0f) << "A wins";
    EXPECT_EQ(static_cast<float>(cursor().y), 110.0f);
    place_frame(osemu::kContButtonB);
    EXPECT_EQ(static_cast<float>(cursor().y), 100.0f);
}

TEST_F(SpawnEditorCursorTest, WhileZIsHeldWithoutARepeatTheCursorNeitherMovesNorTurnsNorSnaps) {
    place(-24.9f, 0.0f, 7.0f);
    cursor().rotation_y = 90.0f;
    place_frame(osemu::kContButtonZ | osemu::kContButtonL, 0, osemu::kContButtonRight, 30.0f, 0.0f);
    EXPECT_EQ(static_cast<float>(cursor().x), -24.9f);
    EXPECT_EQ(static_cast<float>(cursor().rotation_y), 90.0f);
    EXPECT_EQ(mem.s16(editor::kCursorKind), kKind);
}

TEST_F(SpawnEditorCursorTest, TheKindStepsWrapAndSkipKindsWithoutAnOverlayCode) {
    struct Case {
        std::int16_t from;
        std::uint16_t repeated;
        std::int16_t to;
    };
    for (const Case c : {Case{591, osemu::kContButtonA, 0}, Case{0, osemu::kContButtonB, 591},
                         Case{5, osemu::kContButtonA, kKind}, Case{kKind, osemu::kContButtonB, 0}}) {
        mem.set_s16(editor::kCursorKind, c.from);
        cursor().rotation_y = 30.0f;
        place_frame(osemu::kContButtonZ, 0, c.repeated);
        EXPECT_EQ(mem.s16(editor::kCursorKind), c.to) << c.from;
        EXPECT_EQ(static_cast<float>(cursor().rotation_y), 0.0f) << c.from;
    }
}

TEST_F(SpawnEditorCursorTest, StartAddsAnEntryAtTheTruncatedCursorAndAFullListAddsNone) {
    const velm_spawn_point first{mem, kSpawnPoints};
    first.kind = velm_spawn_point::kTableEnd;
    place(12.9f, -3.7f, 400.5f);
    cursor().rotation_y = 271.9f;
    place_frame(0, osemu::kContButtonStart);
    EXPECT_EQ((std::vector<std::int16_t>{first.kind, first.x, first.y, first.z, first.parameter[0]}),
              (std::vector<std::int16_t>{kKind, 12, -3, 400, 271}));
    EXPECT_EQ(mem.u8(kSpawnPointStates), 1);
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        velm_spawn_point{mem, kSpawnPoints + kSpawnPointSize * static_cast<std::uint32_t>(n)}.kind = 7;
    }
    mem.set_u8(kSpawnPointStates, 0);
    place_frame(0, osemu::kContButtonStart);
    EXPECT_EQ(mem.u8(kSpawnPointStates), 0) << "no free entry";
}

}  // namespace spawn_editor_cursor_test

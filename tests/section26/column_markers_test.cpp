// The markers start one a tick in column order and end in the third tick after their start; the
// cursor moves on after the markers of columns 0 and 1; the target cube turns once to the target
// face and from phase 4 on comes forward to 200 in 12 ticks, turning once round.
#include "game/section26/column_markers.h"

#include "game/section26/addresses.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace column_markers_test {

using namespace game::section26;
using section26_test::Section26Test;

// The markers' own runs need their models, which the set-up makes: the whole race shows them
// (cube_race_run_test.cpp). Here only what needs none: an inactive first marker, the cursor's count
// and the target cube.
class ColumnMarkers : public Section26Test {
protected:
    ColumnMarkers() {
        object(cursor_slot(2)).state = 1;
        object(cursor_slot(2)).view_x = -150.0f;
    }
    void tick() {
        call(velm_s26_column_markers_update, {2});
        call(velm_s26_cursor_advance, {2});
    }
    std::vector<std::int16_t> states() const {
        return {record(2).marker_state[0], record(2).marker_state[1], record(2).marker_state[2]};
    }
};

TEST_F(ColumnMarkers, AnInactiveMarkerEndsTheLoopWhileTheCursorCountsTheStarts) {
    record(2).stopped = 3;
    std::vector<std::int16_t> started;
    for (int t = 0; t < 4; ++t) {
        tick();
        started.push_back(record(2).markers_started);
    }
    EXPECT_EQ(states(), (std::vector<std::int16_t>{0, 0, 0}));
    EXPECT_EQ(started, (std::vector<std::int16_t>{1, 2, 2, 2}));
    EXPECT_EQ(object(cursor_slot(2)).view_x, -150.0f);
    object(cursor_slot(2)).state = 0;
    record(2).markers_started = 0;
    tick();
    EXPECT_EQ(record(2).markers_started, 0) << "an inactive cursor counts nothing";
}

TEST_F(ColumnMarkers, TheTargetCubeTurnsOnceThenComesForwardTurningOnceRound) {
    plant_face_table();
    mem.set_s16(kTargetFace, 3);  // row (180, 0)
    const auto target = object(kTargetCubeSlot);
    target.state = 1;
    target.view_z = kTargetCubeStart;
    set_angles(target, 0.0f, 0.0f, 0.0f);
    mem.set_s32(kPhase, kPhaseReveal);
    call(velm_s26_target_cube_update);
    EXPECT_EQ(target.rotation_x, 180.0f);
    EXPECT_EQ(target.view_z, -400.0f) << "no move before phase 4";
    EXPECT_EQ(mem.s16(kTargetTurned), 1);
    call(velm_s26_target_cube_update);
    EXPECT_EQ(target.rotation_x, 180.0f) << "the turn happens once";
    mem.set_s32(kPhase, kPhaseBeforePlay);
    for (int t = 1; t <= 14; ++t) {
        call(velm_s26_target_cube_update);
        const int moved = std::min(t, 12);
        EXPECT_EQ(target.view_z, -400.0f + 50.0f * static_cast<float>(moved)) << t;
        EXPECT_EQ(target.rotation_x, std::fmod(180.0f + 30.0f * static_cast<float>(moved), 360.0f)) << t;
    }
    // A top target turns about z, then x by the row's x angle.
    mem.set_s16(kTargetTurned, 0);
    mem.set_s16(kTargetFace, 5);  // row (0, -90)
    set_angles(target, 10.0f, 20.0f, 30.0f);
    call(velm_s26_target_cube_update);
    EXPECT_EQ(target.rotation_z, 300.0f);
    EXPECT_EQ(target.rotation_y, 20.0f);
    EXPECT_EQ(target.rotation_x, 10.0f);
}

}  // namespace column_markers_test

// The quad-animation viewer: the leave one frame after A, camera 0's distance floor and camera
// 3's cycle, the records it turns only while something else made them live, its own screen bit
// for the native UI frame, and the animation record that stays dead since no asset is ever set.
#include "game/section49/quad_viewer.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "test_overlay_fixture.h"

#include <gtest/gtest.h>

namespace quad_viewer_test {

using namespace game::section49;
namespace s0 = game::section00;

class QuadViewerTest : public section49_test::TestOverlayTest {
protected:
    QuadViewerTest() {
        call(velm_quad_viewer_entry);
        marked().clear();
        velm_native_ui_mark_screen.install([](std::uint8_t*, std::uint32_t bit) { marked().push_back(bit); });
    }
    static std::vector<std::uint32_t>& marked() {
        static std::vector<std::uint32_t> bits;
        return bits;
    }
    s0::velm_camera cam(std::uint32_t n) const { return s0::velm_camera{mem, camera(n)}; }
    s0::velm_object_record object(std::uint32_t n) const { return s0::velm_object_record{mem, s0::objects::record(n)}; }
};

TEST_F(QuadViewerTest, AfterATheViewerRunsOneMoreFrameBeforeTheMenuLoads) {
    object(1).state = 1;
    press(kButtonA);
    call(velm_quad_viewer_update);
    EXPECT_EQ(mem.s32(kQuadLeaveCounter), 1);
    EXPECT_EQ(slot_entry(0), fn::velm_quad_viewer_update);
    press(0);
    call(velm_quad_viewer_update);
    EXPECT_EQ(game_mode(), 90u);
    EXPECT_EQ(mode_argument(90), 1);
    EXPECT_EQ(slot_entry(0), kModeDispatcher);
    EXPECT_EQ(static_cast<float>(object(1).rotation_y), 4.0f) << "turned in both frames";
    EXPECT_EQ(static_cast<float>(object(1).rotation_x), 6.0f);
}

TEST_F(QuadViewerTest, OnlyLiveRecordsTurnAndTheStickMovesRecordZero) {
    object(0).state = 0;
    object(2).state = 1;
    object(2).rotation_y = 359.0f;
    call(velm_quad_viewer_update);
    EXPECT_EQ(static_cast<float>(object(0).rotation_y), 0.0f);
    EXPECT_EQ(static_cast<float>(object(2).rotation_y), 1.0f) << "wrapped past 360";
    struct Case {
        std::int8_t stick;
        float x;
    };
    for (const Case c : {Case{10, 5.0f}, Case{-10, 5.0f}, Case{25, 7.5f}, Case{-20, 3.0f}}) {
        object(0).view_x = 5.0f;
        mem.set_s8(s0::kPadStickX, c.stick);
        call(velm_quad_viewer_update);
        EXPECT_EQ(static_cast<float>(object(0).view_x), c.x) << int{c.stick};
    }
}

TEST_F(QuadViewerTest, CameraZeroStopsAtFiftyAndCameraThreeCyclesFromFiftyPastTwoThousand) {
    struct Case {
        std::uint16_t held;
        float from;
        float to;
    };
    const Case cases[] = {
        {kDpadUp, 120.0f, 70.0f},
        {kDpadUp, 80.0f, 50.0f},
        {kDpadUp, 50.0f, 50.0f},
        {kDpadDown, 60.0f, 110.0f},
        {kDpadUp | kDpadDown, 60.0f, 110.0f},
    };
    for (const Case& c : cases) {
        cam(0).distance = c.from;
        hold(c.held);
        call(velm_quad_viewer_update);
        EXPECT_EQ(static_cast<float>(cam(0).distance), c.to) << c.from;
    }
    hold(0);
    cam(3).distance = 1995.0f;
    std::vector<float> far;
    for (int frame = 0; frame < 3; ++frame) {
        call(velm_quad_viewer_update);
        far.push_back(cam(3).distance);
    }
    EXPECT_EQ(far, (std::vector<float>{2005.0f, 50.0f, 60.0f}));
}

TEST_F(QuadViewerTest, TheCameraButtonsTurnCameraZeroByTwoAndTheSideCamerasByEight) {
    cam(0).yaw = 1.0f;
    cam(0).pitch = 10.0f;
    cam(1).yaw = 356.0f;
    cam(2).yaw = 4.0f;
    hold(kCRight | kCUp);
    call(velm_quad_viewer_update);
    EXPECT_EQ(static_cast<float>(cam(0).yaw), 359.0f);
    EXPECT_EQ(static_cast<float>(cam(0).pitch), 12.0f);
    EXPECT_EQ(static_cast<float>(cam(1).yaw), 4.0f);
    EXPECT_EQ(static_cast<float>(cam(2).yaw), 356.0f);
}

TEST_F(QuadViewerTest, TheCameraMarksTheViewersOwnScreenBitNotTheSpawnEditors) {
    call(velm_quad_viewer_update);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{kQuadViewerScreenBit}));
    EXPECT_NE(kQuadViewerScreenBit, 0x2000u);
}

TEST_F(QuadViewerTest, TheAnimationRecordStaysDeadWhateverTheUnsetAssetIndicesPointAt) {
    // Asset 0 holds some other resource, as it would after the overlay area's clear.
    s0::asset_records(mem)[0].data = 0x80350000;
    mem.set_u32(0x80350000, 0x47494D4F);
    object(kQuadRecord).state = 1;
    call(velm_quad_viewer_entry);
    EXPECT_EQ(object(kQuadRecord).state, 0);
    EXPECT_EQ(mem.u32(kQuadControlRecord), 0u);
    const std::uint32_t before = drawn();
    call(velm_quad_viewer_draw);
    EXPECT_GT(drawn(), before) << "the frame, the title and the meter are drawn";
}

}  // namespace quad_viewer_test

// The quad-animation viewer: the leave one frame after A, camera 0's distance floor and camera
// 3's cycle, the records it turns only while something else made them live, the screen bit it
// marks for the native UI frame, and the animation it builds from its three assets, steps each
// frame and draws as a mesh under record 20's matrix.
#include "game/section49/quad_viewer.h"

#include "game/section49/debug_menu.h"

#include "game/section00/camera.h"
#include "game/section00/cel_anim.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "osemu/os_records.h"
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
    press(osemu::kContButtonA);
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
        {osemu::kContButtonUp, 120.0f, 70.0f},
        {osemu::kContButtonUp, 80.0f, 50.0f},
        {osemu::kContButtonUp, 50.0f, 50.0f},
        {osemu::kContButtonDown, 60.0f, 110.0f},
        {osemu::kContButtonUp | osemu::kContButtonDown, 60.0f, 110.0f},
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
    hold(osemu::kContButtonCRight | osemu::kContButtonCUp);
    call(velm_quad_viewer_update);
    EXPECT_EQ(static_cast<float>(cam(0).yaw), 359.0f);
    EXPECT_EQ(static_cast<float>(cam(0).pitch), 12.0f);
    EXPECT_EQ(static_cast<float>(cam(1).yaw), 4.0f);
    EXPECT_EQ(static_cast<float>(cam(2).yaw), 356.0f);
}

TEST_F(QuadViewerTest, TheCameraControlAtItsAddressMarksTheScreenCameraBit) {
    call(velm_quad_viewer_update);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{0x2000u}));
    call().call_at(0x801B5788);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{0x2000u, 0x2000u})) << "the function the native UI names";
}

// Asset indices that name no loaded asset (as the overlay leaves them: it never sets them) build
// nothing: record 20 is live, but neither the step nor the mesh draw touches a control record.
TEST_F(QuadViewerTest, WithoutLoadedAssetsNoAnimationIsBuiltAndTheFrameStillDraws) {
    struct Case {
        const char* what;
        std::uint32_t index;
    };
    for (const Case c : {Case{"an asset record with no data", 0}, Case{"an index past the table", 4096},
                         Case{"a negative index", 0xFFFFFFFF}}) {
        mem.set_u32(kQuadAssetA, c.index);
        mem.set_u32(kQuadControlRecord, 0x12345678);
        call(velm_quad_viewer_entry);
        EXPECT_EQ(object(kQuadRecord).state, 1) << c.what;
        EXPECT_EQ(mem.u32(kQuadControlRecord), 0u) << c.what;
        call(velm_quad_viewer_update);
        const std::uint32_t before = drawn();
        call(velm_quad_viewer_draw);
        EXPECT_GT(drawn(), before) << "the frame, the title and the meter are drawn";
        for (std::uint32_t at = kDisplayList; at < kDisplayList + drawn(); at += 8) {
            EXPECT_FALSE(mem.u32(at) == 0xE200001C && mem.u32(at + 4) == 0x00553078) << c.what << ": no mesh";
        }
    }
}

// Mode 91 entered from the debug menu, whose entry set up the scene heap. The entry's scene reset
// empties the asset table, so nothing the game runs loads the viewer's assets; here they are
// loaded after it (a quad animation, its texture and its palette) and the set-up runs again.
class AnimatedQuadViewerTest : public QuadViewerTest {
protected:
    static constexpr std::uint32_t kScript = 0x80600000;
    static constexpr std::uint32_t kTexture = 0x80601000;
    static constexpr std::uint32_t kPalette = 0x80602000;

    AnimatedQuadViewerTest() {
        call(velm_debug_menu_entry);
        call(velm_quad_viewer_entry);
        const std::uint32_t assets[3][2] = {{kQuadAssetA, 7}, {kQuadAssetB, 12}, {kQuadAssetC, 9}};
        const std::uint32_t data[3] = {kScript, kTexture, kPalette};
        for (std::uint32_t k = 0; k < 3; ++k) {
            mem.set_u32(assets[k][0], assets[k][1]);
            s0::asset_records(mem)[assets[k][1]].data = data[k];
        }
        // Frames {set, duration}: {0, 1}, {1, 0}, the end; the loop goes on at frame 0.
        mem.set_u32(kScript + 4, 16);
        mem.set_u32(kScript + 8, 28);
        mem.set_u8(kScript + 12, 0);
        mem.set_u8(kScript + 13, 2);
        const std::uint8_t frames[3][2] = {{0, 1}, {1, 0}, {255, 0}};
        for (std::uint32_t f = 0; f < 3; ++f) {
            mem.set_u8(kScript + 16 + 4 * f, frames[f][0]);
            mem.set_u8(kScript + 17 + 4 * f, frames[f][1]);
        }
        // Set 0: one part of 6 x 4 at (3, 5), layer 2; set 1: one part of 5 x 2 at (-2, 1).
        plant_set(kScript + 28, 3, 5, 6, 4, 2);
        plant_set(kScript + 44, -2, 1, 5, 2, 6);
        mem.set_u16(kTexture + 4, 0x0008);
        mem.set_u16(kTexture + 6, 32);
        call(velm_quad_viewer_init);
    }
    void plant_set(std::uint32_t at, std::int16_t x, std::int16_t y, std::uint8_t w, std::uint8_t h,
                   std::uint8_t layer) const {
        mem.set_u16(at, 12);
        mem.set_u16(at + 2, 1);
        mem.set_u8(at + 8, w);
        mem.set_u8(at + 9, h);
        mem.set_s16(at + 10, x);
        mem.set_s16(at + 12, y);
        mem.set_u8(at + 14, layer);
    }
    s0::velm_cel_anim animation() const { return s0::velm_cel_anim{mem, mem.u32(kQuadControlRecord)}; }
};

TEST_F(AnimatedQuadViewerTest, TheSetUpBuildsTheLoopingAnimationWithItsQuadsVerticesAtTheOrigin) {
    ASSERT_NE(mem.u32(kQuadControlRecord), 0u);
    const s0::velm_cel_anim a = animation();
    EXPECT_EQ(a.animation, kScript);
    EXPECT_EQ(a.texture, kTexture);
    EXPECT_EQ(a.palette, kPalette);
    EXPECT_EQ(a.flags, 0) << "loops";
    EXPECT_EQ(a.vertex_mode, 1);
    EXPECT_EQ(a.part_total, 2);
    ASSERT_NE(a.vertices, 0u);
    // Set 1's part, bottom-right corner: (x + w, -y - h), z of layer 6, s = 5 x 64, t = 2 x 64.
    const std::uint32_t corner = a.vertices + 64 + 32;
    EXPECT_EQ(mem.s16(corner), 3);
    EXPECT_EQ(mem.s16(corner + 2), -3);
    EXPECT_EQ(mem.s16(corner + 4), 2);
    EXPECT_EQ(mem.s16(corner + 8), 320);
    EXPECT_EQ(mem.s16(corner + 10), 128);
}

TEST_F(AnimatedQuadViewerTest, TheEntrysSceneResetLeavesTheViewerNoAssetsToBuildFrom) {
    object(kQuadRecord).state = 0;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        object(kQuadRecord).position(axis) = 30.0f + static_cast<float>(axis);
    }
    call(velm_quad_viewer_entry);
    EXPECT_EQ(mem.u32(kQuadControlRecord), 0u);
    EXPECT_EQ(object(kQuadRecord).state, 1);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(static_cast<float>(object(kQuadRecord).position(axis)), 0.0f) << axis;
    }
}

TEST_F(AnimatedQuadViewerTest, EachUpdateStepsTheAnimationAlsoAfterA) {
    struct Shown {
        int frame;
        int ticks_left;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    for (int update = 0; update < 4; ++update) {
        press(update == 2 ? osemu::kContButtonA : 0);
        call(velm_quad_viewer_update);
        shown.push_back({animation().frame, animation().ticks_left});
    }
    EXPECT_EQ(game_mode(), 90u) << "A on the third update, the menu requested on the fourth";
    const std::vector<Shown> expected{{0, 0}, {1, 0}, {0, 1}, {0, 0}};
    EXPECT_EQ(shown, expected);
    object(kQuadRecord).state = 0;
    call(velm_quad_viewer_update);
    EXPECT_EQ(animation().frame, 0) << "a dead record 20 is not stepped";
    EXPECT_EQ(animation().ticks_left, 0);
}

TEST_F(AnimatedQuadViewerTest, TheMeshIsDrawnWithItsRenderModeUnderRecordTwentysMatrix) {
    const auto commands = [&] {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
        for (std::uint32_t at = kDisplayList; at < kDisplayList + drawn(); at += 8) {
            list.emplace_back(mem.u32(at), mem.u32(at + 4));
        }
        return list;
    };
    const auto find = [](const auto& list, std::size_t from, std::uint32_t w0, std::uint32_t w1) {
        for (std::size_t i = from; i < list.size(); ++i) {
            if (list[i].first == w0 && (w1 == 0 || list[i].second == w1)) {
                return i;
            }
        }
        return list.size();
    };
    call(velm_quad_viewer_draw);
    const auto list = commands();
    const std::size_t mode = find(list, 0, 0xE200001C, 0x00553078);
    ASSERT_LT(mode, list.size());
    EXPECT_EQ(list[mode + 1], std::make_pair(0xFCFFFFFFu, 0xFFFCF279u));
    // The matrix (G_MTX, opcode 0xDA) comes before the animation's first command, the vertex-mode
    // texture filter, and its quad loads frame 0's four vertices (G_VTX of 4 from 0).
    std::size_t matrix = mode + 2;
    while (matrix < list.size() && list[matrix].first >> 24 != 0xDA) {
        ++matrix;
    }
    const std::size_t filter = find(list, mode + 2, 0xE3001201, 0x00002000);
    const std::size_t vertices = find(list, mode + 2, 0x01004008, animation().vertices);
    EXPECT_LT(matrix, filter);
    EXPECT_LT(filter, vertices);
    EXPECT_LT(vertices, list.size());

    object(kQuadRecord).state = 0;
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    call(velm_quad_viewer_draw);
    EXPECT_EQ(find(commands(), 0, 0xE200001C, 0x00553078), commands().size()) << "no mesh without record 20";
}

}  // namespace quad_viewer_test

// The spawn-point editor's camera (its steps, the distance floor, several buttons at once, the
// native UI frame's bit), the sub-mode toggle, and the shadow under an object: none above 1000
// units, the smallest size from 500 units up, none drawn when the frame has no room.
#include "game/section03/spawn_editor_mode.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_build.h"
#include "game/section03/addresses.h"
#include "game/section03/spawn_editor_drawing.h"
#include "game/section03/spawn_editor_list.h"
#include "object_world_fixture.h"
#include "osemu/os_records.h"
#include "player_room.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace spawn_editor_mode_test {

using namespace game::section03;
namespace editor = game::section03::spawn_editor;
namespace s0 = game::section00;

class SpawnEditorModeTest : public section03_test::ObjectWorldTest {
protected:
    SpawnEditorModeTest() {
        marked().clear();
        velm_native_ui_mark_screen.install([](std::uint8_t*, std::uint32_t bit) { marked().push_back(bit); });
    }
    ~SpawnEditorModeTest() override { uninstall_native_hooks(); }
    static std::vector<std::uint32_t>& marked() {
        static std::vector<std::uint32_t> bits;
        return bits;
    }
    s0::velm_camera camera() const { return {mem, editor::kCamera}; }
};

TEST_F(SpawnEditorModeTest, TheCameraButtonsAllApplyInOneFrameAndTheDistanceStopsAtTwenty) {
    call(velm_spawn_editor_camera_reset);
    EXPECT_EQ((std::vector<float>{camera().target_y, camera().pitch, camera().yaw, camera().distance}),
              (std::vector<float>{100.0f, 18.0f, 0.0f, 700.0f}));
    struct Case {
        std::uint16_t held;
        float yaw, pitch, distance;
    };
    const Case cases[] = {
        {0x0001 | 0x0008 | 0x0400, 4.0f, 22.0f, 45.0f},
        {0x0002 | 0x0004, 356.0f, 14.0f, 25.0f},
        {0x0800, 0.0f, 18.0f, 20.0f},
        {0x0001 | 0x0002 | 0x0400 | 0x0800, 0.0f, 18.0f, 25.0f},
    };
    for (const Case& c : cases) {
        camera().yaw = 0.0f;
        camera().pitch = 18.0f;
        camera().distance = 25.0f;
        mem.set_u16(s0::kCurrentPadHeld, c.held);
        call(velm_spawn_editor_camera_update);
        EXPECT_EQ((std::vector<float>{camera().yaw, camera().pitch, camera().distance}),
                  (std::vector<float>{c.yaw, c.pitch, c.distance}))
            << c.held;
    }
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>(4, editor::kEditorScreenBit)));
}

TEST_F(SpawnEditorModeTest, RFlipsTheSubModeBetweenPlacingAndBrowsing) {
    call(velm_spawn_editor_sub_mode_reset);
    std::vector<std::int8_t> modes;
    for (const std::uint16_t pressed : {osemu::kContButtonR, std::uint16_t{0}, osemu::kContButtonR}) {
        mem.set_u16(s0::kCurrentPadNewlyPressed, pressed);
        call(velm_spawn_editor_sub_mode_toggle);
        modes.push_back(mem.s8(editor::kSubMode));
    }
    EXPECT_EQ(modes, (std::vector<std::int8_t>{editor::kBrowseMode, editor::kBrowseMode, editor::kPlaceMode}));
}

class SpawnEditorShadowTest : public SpawnEditorModeTest {
protected:
    static constexpr std::uint32_t kShadowModelAsset = 6;
    static constexpr std::uint32_t kDisplayList = 0x80720000;
    static constexpr std::uint32_t kWorkArea = 0x80100000;

    SpawnEditorShadowTest() {
        section03_test::plant_player_constants(mem);
        section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 1000, 1000, 0)});
        plant_asset(kShadowModelAsset, editor::kEditorShadowModelItem, kModelData);
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        call(velm_spawn_editor_create_shadow);
        caster().state = 1;
        caster().work = call(velm_heap_alloc, {kObjectWorkSize}).v0();
        call(velm_object_work_init, {caster().work});
        velm_object_work{mem, caster().work}.shadow_size = 2.0f;
    }
    velm_object_record caster() const { return record(10); }
    velm_object_record shadow() const { return {mem, editor::kEditorShadowRecord}; }
    void draw_at_height(float y) {
        caster().x = 40.0f;
        caster().y = y;
        caster().z = -30.0f;
        shadow().matrix_valid = 0;
        call(velm_spawn_editor_draw_shadow, {caster().address()});
    }
};

TEST_F(SpawnEditorShadowTest, TheShadowShrinksWithHeightDownToThreeEighthsFromFiveHundredUnits) {
    struct Case {
        float height;
        float scale;
    };
    // (800 - min(h, 500)) x 2 / 800.
    for (const Case c : {Case{0.0f, 2.0f}, Case{100.0f, 1.75f}, Case{500.0f, 0.75f}, Case{900.0f, 0.75f}}) {
        draw_at_height(c.height);
        EXPECT_EQ((std::vector<float>{shadow().scale_x, shadow().scale_y, shadow().scale_z}),
                  (std::vector<float>(3, c.scale)))
            << c.height;
        EXPECT_EQ(static_cast<float>(shadow().view_y), 5.0f) << "5 above the ground";
        EXPECT_EQ(static_cast<float>(shadow().view_x), 40.0f);
        EXPECT_EQ(shadow().matrix_valid, 1) << "drawn at " << c.height;
    }
}

TEST_F(SpawnEditorShadowTest, NoShadowAboveAThousandUnitsOrWhenTheFrameHasNoRoom) {
    draw_at_height(100.0f);
    shadow().scale_x = 7.0f;
    draw_at_height(1000.5f);
    EXPECT_EQ(static_cast<float>(shadow().scale_x), 7.0f) << "not posed";
    EXPECT_EQ(shadow().matrix_valid, 0);
    velm_native_distance_has_room.install([] { return false; });
    draw_at_height(100.0f);
    EXPECT_EQ(static_cast<float>(shadow().scale_x), 1.75f) << "posed";
    EXPECT_EQ(shadow().matrix_valid, 0) << "but not drawn";
}

}  // namespace spawn_editor_mode_test

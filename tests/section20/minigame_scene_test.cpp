// The fog and the scene objects: the range test at its boundary, streaming entries into and out of
// the records of the scene range, the set-up and its heap, and the two draw passes.
#include "game/section20/minigame_scene.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section03/room_scenery.h"
#include "scene_fixture.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace minigame_scene_test {

using namespace game::section20;
namespace s0 = game::section00;
namespace s3 = game::section03;
using game::section00::velm_object_record;
using section20_test::Section20Test;
using section20_test::Words;

using section20_test::Entry;
using section20_test::kFlags;
using section20_test::kList;
using section20_test::kModels;
using section20_test::kSceneCount;
using section20_test::kSceneFlags;
using section20_test::SceneTest;

TEST_F(SceneTest, TheRangeEndsJustShortOfSixteenThousandUnits) {
    mem.set_f32(s3::kViewPointX, 1000.0f);
    mem.set_f32(s3::kViewPointY, -50.0f);
    mem.set_f32(s3::kViewPointZ, 0.25f);
    struct Case {
        float x, y, z;
        std::uint32_t inside;
    };
    const Case cases[] = {{17000.0f, -50.0f, 0.25f, 0},
                          {16999.0f, -50.0f, 0.25f, 1},
                          {1000.0f, 15950.0f, 0.25f, 0},
                          {1000.0f, -50.0f, -15999.75f, 0},
                          {1000.0f, -50.0f, -15998.75f, 1},
                          // (9600, 12800) is 16000 from the view point in the plane.
                          {10600.0f, 12750.0f, 0.25f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(call().f12(c.x).f14(c.y).arg_float_bits(c.z).call(velm_minigame_scene_in_range).v0(), c.inside)
            << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(SceneTest, AnEntryAtSixteenThousandIsNotLoadedAndAHeldOneThereIsDropped) {
    scene(100, 110, {{7, 16000.0f, 0.0f, 0.0f}, {8, 0.0f, 15999.0f, 0.0f}, {9, 0.0f, 0.0f, 16000.0f}});
    hold(101, 2, 0.0f, 0.0f, 16000.0f);
    record(101).asset = 209;
    plant_model(9, 24);
    call(velm_minigame_stream_scene_objects);

    EXPECT_EQ(record(101).state, 0);
    EXPECT_EQ(flag(2), 0);
    // Marked once by the drop and once by the release of the record's resources.
    EXPECT_EQ(pending_releases_of(209), 2);
    EXPECT_EQ(flag(0), 0);
    ASSERT_EQ(flag(1), 1);
    const velm_object_record loaded = record(100);
    EXPECT_EQ(loaded.state, 2);
    EXPECT_EQ(loaded.asset, 208);
    EXPECT_EQ(loaded.part_kind(0), 1);
    EXPECT_EQ(loaded.part_handle(0), kModels + 0x800);
    EXPECT_EQ(loaded.x, 0.0f);
    EXPECT_EQ(loaded.y, 15999.0f);
    EXPECT_EQ(loaded.rotation_x, 1.5f);
    EXPECT_EQ(loaded.rotation_y, 16001.5f);
    EXPECT_EQ(loaded.rotation_z, 3.5f);
    EXPECT_EQ(loaded.scale_x, 1.0f);
    EXPECT_EQ(loaded.scale_y, 1.0f);
    EXPECT_EQ(loaded.scale_z, 1.0f);
    EXPECT_EQ(loaded.rotation_axis_order(0), 2);
    EXPECT_EQ(loaded.rotation_axis_order(1), 0);
    EXPECT_EQ(loaded.rotation_axis_order(2), 1);
    for (std::uint32_t slot = 102; slot < 110; ++slot) {
        EXPECT_EQ(record(slot).state, 0) << slot;
    }
}

TEST_F(SceneTest, ARecordDroppedThisTickTakesTheEntryThatCameIntoRange) {
    scene(100, 101, {{5, 20000.0f, 0.0f, 0.0f}, {6, 10.0f, 20.0f, 30.0f}});
    hold(100, 0, 20000.0f, 0.0f, 0.0f);
    call(velm_minigame_stream_scene_objects);
    EXPECT_EQ(record(100).state, 2);
    EXPECT_EQ(record(100).x, 10.0f);
    EXPECT_EQ(record(100).z, 30.0f);
    EXPECT_EQ(flag(0), 0);
    EXPECT_EQ(flag(1), 1);
}

TEST_F(SceneTest, WithTooFewRecordsTheEarlierEntriesWinAndTheOthersWait) {
    scene(100, 102, {{1, 1.0f, 0.0f, 0.0f}, {2, 2.0f, 0.0f, 0.0f}, {3, 3.0f, 0.0f, 0.0f}});
    record(99).state = 0;
    call(velm_minigame_stream_scene_objects);
    EXPECT_EQ(record(100).state, 1);
    EXPECT_EQ(record(101).state, 2);
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(record(99).state, 0);
    EXPECT_EQ(record(102).state, 0);
    // Entry 0 leaves the range: the next tick drops it and the waiting entry takes its record.
    mem.set_f32(kList + 4, 30000.0f);
    record(100).x = 30000.0f;
    call(velm_minigame_stream_scene_objects);
    EXPECT_EQ(record(100).state, 3);
    EXPECT_EQ(flag(0), 0);
    EXPECT_EQ(flag(2), 1);
}

TEST_F(SceneTest, AnEmptyListLoadsNothingWhileTheDropPassStillRuns) {
    scene(100, 103, {});
    hold(102, 4, 0.0f, 0.0f, -16000.0f);
    call(velm_minigame_stream_scene_objects);
    EXPECT_EQ(record(102).state, 0);
    EXPECT_EQ(record(100).state, 0);
    EXPECT_EQ(flag(4), 0);
}

TEST_F(SceneTest, AListWithoutItsEndStopsAtTheFlagArraysLength) {
    scene(100, 104, {});
    mem.set_u32(kSceneCount, 2);
    for (std::uint32_t e = 0; e < 4; ++e) {
        mem.set_s32(kList + 40 * e, 4);
    }
    plant_model(4, 24);
    call(velm_minigame_stream_scene_objects);
    EXPECT_EQ(record(100).state, 1);
    EXPECT_EQ(record(101).state, 2);
    EXPECT_EQ(record(102).state, 0);
}

TEST_F(SceneTest, TheSetUpTakesItsFlagsFromTheHeapAndReturnsTheLoadedList) {
    ram.write_bytes(0x80200000, std::vector<std::uint8_t>(0x200, 0xAB));
    call(velm_heap_init, {0x80200000, 0x10000});
    const s0::velm_asset_record list = s0::asset_records(mem)[300];
    list.data = kList;
    list.id = 500000 + 7;
    mem.set_f32(s3::kViewPointX, 5.0f);
    mem.set_f32(s3::kViewPointZ, 6.0f);
    call_with_stack(velm_minigame_scene_setup, {100, 400, 500, 50, 7});
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::v0]), kList);
    EXPECT_EQ(mem.u32(s3::kSceneryFirst), 400u);
    EXPECT_EQ(mem.u32(s3::kSceneryEnd), 500u);
    EXPECT_EQ(mem.u32(kSceneCount), 100u);
    EXPECT_EQ(mem.u32(s3::kSceneryModelData), kList);
    const std::uint32_t flags = mem.u32(kSceneFlags);
    ASSERT_NE(flags, 0u);
    EXPECT_EQ(ram.read_bytes(flags, 100), std::vector<std::uint8_t>(100, 0));
    EXPECT_EQ(mem.f32(s3::kViewPointX), 0.0f);
    EXPECT_EQ(mem.f32(s3::kViewPointZ), 0.0f);
}

TEST_F(SceneTest, ASetUpTheHeapCannotServeEndsWithAMessage) {
    call(velm_heap_init, {0x80200000, 0x40});
    EXPECT_EXIT(call_with_stack(velm_minigame_scene_setup, {100, 100, 500, 50, 7}), ::testing::ExitedWithCode(80),
                "Game heap exhausted: no block of 100 bytes for the minigame scene's flags");
}

TEST_F(SceneTest, TheFogSetKeepsTheLowBytesAndHalvesAndTheApplySwitchesTheFogParameterOn) {
    call_with_stack(velm_minigame_fog_set, {0x1FF, 0x201, 0x302, 0x403, 0x103E3, 0x203E8});
    EXPECT_EQ(mem.u8(0x801C32E8), 0xFF);
    EXPECT_EQ(mem.u8(0x801C32DC), 0x01);
    EXPECT_EQ(mem.u8(0x801C3308), 0x02);
    EXPECT_EQ(mem.u8(0x801C33E0), 0x03);
    EXPECT_EQ(mem.u16(0x801C333C), 995);
    EXPECT_EQ(mem.u16(0x801C33F0), 1000);
    call(velm_minigame_apply_fog);
    EXPECT_EQ(mem.u32(s0::kDrawParam2), 1u);
    EXPECT_FALSE(display_list().empty());
    call(velm_world_fog_clear);
    EXPECT_EQ(mem.u32(s0::kDrawParam2), 0u);
}

class SceneDraw : public SceneTest {
protected:
    static constexpr std::uint32_t kWorkArea = 0x80600000;
    SceneDraw() {
        scene(100, 104, {});
        call_with_stack(velm_minigame_fog_set, {255, 255, 255, 255, 995, 1000});
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        mem.set_f32(s3::kViewPointX, 1.0f);
        mem.set_f32(s3::kViewPointY, 2.0f);
        mem.set_f32(s3::kViewPointZ, 3.0f);
        mem.set_f32(s3::kCameraEyeX, 500.0f);
        mem.set_f32(s3::kCameraEyeZ, -500.0f);
        // 100 and 102 of class 24 (102 turning to the camera), 101 of class 25, 103 free.
        const std::uint32_t classes[] = {24, 25, 24};
        for (std::uint32_t k = 0; k < 3; ++k) {
            plant_model(k, classes[k], k == 2 ? 33 : 0);
            const velm_object_record r = record(100 + k);
            r.state = static_cast<std::int32_t>(k + 1);
            r.part_handle(0) = kModels + 0x100 * k;
            r.x = 10.0f * static_cast<float>(k + 1);
            r.y = 20.0f;
            r.z = 30.0f;
            r.view_x = -1.0f;
            r.rotation_y = 45.0f;
        }
    }
    std::vector<std::uint32_t> matrix_commands() const {
        const Words list = display_list();
        std::vector<std::uint32_t> addresses;
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            if (list[i] == 0xDA380003) {
                addresses.push_back(list[i + 1]);
            }
        }
        return addresses;
    }
};

TEST_F(SceneDraw, TheFirstPassDrawsOnlyClassTwentyFourRelativeToTheViewPoint) {
    call(velm_minigame_draw_objects, {0});
    EXPECT_EQ(mem.u32(s0::kDrawMode), 1u);
    EXPECT_EQ(record(100).view_x, 9.0f);
    EXPECT_EQ(record(100).view_y, 18.0f);
    EXPECT_EQ(record(100).view_z, 27.0f);
    EXPECT_EQ(record(101).view_x, -1.0f);
    EXPECT_EQ(record(102).view_x, 29.0f);
    EXPECT_EQ(record(100).rotation_y, 45.0f);
    EXPECT_NE(record(102).rotation_y, 45.0f);
    EXPECT_EQ(matrix_commands(), (std::vector<std::uint32_t>{kWorkArea + 0x140, kWorkArea + 0x180}));
    EXPECT_EQ(mem.u32(s0::kMatrixSlotCounter), 2u);
}

TEST_F(SceneDraw, TheSecondPassDrawsOnlyClassTwentyFive) {
    mem.set_u32(s0::kMatrixSlotCounter, 5);
    call(velm_minigame_draw_objects, {1});
    EXPECT_EQ(mem.u32(s0::kDrawMode), 2u);
    EXPECT_EQ(record(100).view_x, -1.0f);
    EXPECT_EQ(record(101).view_x, 19.0f);
    EXPECT_EQ(record(102).view_x, -1.0f);
    EXPECT_EQ(matrix_commands(), (std::vector<std::uint32_t>{kWorkArea + 0x140 + 5 * 64}));
}

TEST_F(SceneDraw, TheMatrixSlotsAddressComesFromTheDistanceStorage) {
    velm_native_distance_matrix_address.install(
        [](std::uint8_t*, std::uint32_t slot, std::uint32_t) { return 0x80700000 + 0x40 * slot; });
    call(velm_minigame_draw_objects, {1});
    EXPECT_EQ(matrix_commands(), (std::vector<std::uint32_t>{0x80700000}));
}

}  // namespace minigame_scene_test

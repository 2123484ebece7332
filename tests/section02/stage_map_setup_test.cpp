// The stage map's set-up: a chapter start's game state and first point, the map shown or a new
// game sent on by the mode argument, a saved point outside the table, the screen's images, camera
// and scene models, and the autosave armed as the very last step.
#include "game/section02/stage_map_setup.h"

#include "game/section00/camera.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section02/menu_frame.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_update.h"
#include "menu_screen_fixture.h"
#include "runtime/native_hooks/save_screen.h"

#include <gtest/gtest.h>

namespace stage_map_setup_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;

constexpr std::uint32_t kMapItems = 3400;
constexpr std::uint32_t kMapImageIndices[3] = {0, 2, 37};

class StageMapSetupTest : public MenuScreenTest {
protected:
    StageMapSetupTest() {
        put_map_scene_items();
        for (std::uint32_t k = 0; k < 3; ++k) {
            put_image_item(kMapItems + k);
            mem.set_u32(kMapAssetList + 8 * k, kMapItems + k);
            mem.set_u32(kMapAssetList + 8 * k + 4, kMapImageIndices[k]);
        }
        mem.set_s32(kMapAssetList + 24, -1);
        for (std::int32_t n = 0; n <= kLastMapPoint; ++n) {
            velm_map_point{mem, n}.area = 100 + n;
        }
        velm_map_point{mem, kLastMapPoint + 1}.area = -1;
        stand_in(game::section01::fn::velm_game_state_init, [](std::uint8_t* rdram, guest_context* c) {
            events().push_back("state init " + std::to_string(GuestArgs{rdram, c}.u32(0)));
        });
        stand_in(game::section01::fn::velm_game_state_byte_set3,
                 [](std::uint8_t*, guest_context*) { events().push_back("continues 3"); });
        autosave_latch.install([](std::uint8_t* rdram, guest_context*) {
            const auto slots = s0::process_slots(GuestMemory{rdram});
            events().push_back("autosave latch, slot 0 at " + std::to_string(slots[0].entry));
        });
        state().save_slot = 2;
        mem.set_s32(kCurrentMapPoint, 9);
    }
    s0::velm_game_state state() const { return s0::velm_game_state{mem}; }
    void set_up(std::uint8_t chapter, std::uint8_t argument) {
        state().byte_3763 = chapter;
        enter_with_argument(30, argument);
        events().clear();
        call(velm_s2_menu_801BB704);
    }
    static std::string latch_after(std::uint32_t entry) { return "autosave latch, slot 0 at " + std::to_string(entry); }
};

struct ChapterCase {
    std::uint8_t chapter;
    std::uint8_t argument;
    Events calls;  // the game-state calls, before the map's music and the latch
    std::int32_t point;
    bool shown;
};

class StageMapChapter : public StageMapSetupTest, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(StageMapChapter, StartsTheChapterAndShowsTheMapOrGoesOn) {
    const ChapterCase& c = GetParam();
    set_up(c.chapter, c.argument);
    Events expected = c.calls;
    if (c.shown) {
        expected.push_back("music 21");
    }
    expected.push_back(latch_after(c.shown ? fn::velm_s2_menu_801BB52C : s0::fn::velm_initial_game_process));
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(mem.s32(kCurrentMapPoint), c.point);
    EXPECT_EQ(mem.s32(kMapPreviousPoint), c.point);
    EXPECT_EQ(state().save_slot, c.chapter != 0 ? 0u : 2u);
    if (c.shown) {
        EXPECT_EQ(slot(0).entry, fn::velm_s2_menu_801BB52C);
        EXPECT_EQ(slot(1).entry, fn::velm_stage_map_draw);
        EXPECT_EQ(mem.s32(kMapLeaveCountdown), 0);
    } else {
        EXPECT_EQ(game_mode(), 1u) << "straight into the world";
        EXPECT_EQ(mode_argument(1), 2);
        EXPECT_EQ(state().current_area_number, 350);
        EXPECT_EQ(mem.s32(kMapLeaveCountdown), kLeaveTicks);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, StageMapChapter,
                         ::testing::Values(ChapterCase{0, 3, {}, 9, true}, ChapterCase{0, 1, {}, 9, true},
                                           ChapterCase{0, 2, {}, 9, false},
                                           ChapterCase{1, 2, {"state init 0", "continues 3"}, 0, false},
                                           ChapterCase{2, 2, {"state init 2", "continues 3"}, 0, true},
                                           ChapterCase{3, 2, {"state init 3", "continues 3"}, 6, true},
                                           ChapterCase{5, 2, {"state init 5", "continues 3"}, 18, true},
                                           ChapterCase{8, 2, {"state init 8", "continues 3"}, 22, true},
                                           ChapterCase{9, 2, {"state init 9", "continues 3"}, 9, true},
                                           ChapterCase{4, 3, {"continues 3"}, 9, true}));

TEST_F(StageMapSetupTest, AChapterStartTurnsTheArgumentIntoTheMapsOwn) {
    set_up(4, 2);
    EXPECT_EQ(game_mode(), 30u);
    EXPECT_EQ(mode_argument(30), 3);
    EXPECT_EQ(mem.s32(kCurrentMapPoint), 12);
}

TEST_F(StageMapSetupTest, AnotherArgumentInstallsNothing) {
    set_up(0, 5);
    EXPECT_NE(slot(0).entry, fn::velm_s2_menu_801BB52C);
    EXPECT_EQ(events(), (Events{latch_after(slot(0).entry)}));
}

// A save's point outside the table would index the point records by the walker, the view and
// the markers: the map stands on the nearest point it has.
TEST_F(StageMapSetupTest, ASavedPointOutsideTheTableStandsOnTheNearestPoint) {
    for (const auto& [saved, kept] : {std::pair{40, 23}, std::pair{-3, 0}, std::pair{23, 23}, std::pair{0, 0}}) {
        mem.set_s32(kCurrentMapPoint, saved);
        set_up(0, 3);
        EXPECT_EQ(mem.s32(kCurrentMapPoint), kept) << saved;
        EXPECT_EQ(mem.s32(kMapPreviousPoint), kept) << saved;
    }
}

TEST_F(StageMapSetupTest, StartsFromAFreshScreenWithItsImagesCameraAndSceneModels) {
    for (const std::uint32_t word :
         {kMapState, kMapCursorCounter, kMapBobRising, kMapInfoText, kMapArrowPulse, kMapArrowDirection,
          kMapPoint22Wait, kMapMoveCounter, kMapViewX, kMapViewY, kMapStoryEvent}) {
        mem.set_s32(word, 5);
    }
    mem.set_f32(kMapWalkerBob, 0.5f);
    const s0::velm_camera camera{mem, kMenuCamera};
    camera.target_x = 1.0f;
    camera.target_z = 2.0f;
    camera.pitch = 3.0f;
    camera.yaw = 4.0f;
    camera.cleared_with_yaw = 5.0f;
    set_up(0, 3);

    for (const std::uint32_t word :
         {kMapState, kMapCursorCounter, kMapBobRising, kMapInfoText, kMapArrowPulse, kMapArrowDirection,
          kMapPoint22Wait, kMapMoveCounter, kMapViewX, kMapViewY, kMapStoryEvent}) {
        EXPECT_EQ(mem.s32(word), 0) << std::hex << word;
    }
    EXPECT_EQ(mem.u32(kMapWalkerBob), 0u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(item_of(menu_handle(mem, kMapHandles, kMapImageIndices[k])),
                  static_cast<std::int32_t>(kMapItems + k));
    }
    EXPECT_EQ(mem.u32(kMenuCamera + 0x00), 0u);
    EXPECT_EQ(mem.f32(kMenuCamera + 0x04), 70.0f);
    EXPECT_EQ(mem.u32(kMenuCamera + 0x08), 0u);
    EXPECT_EQ(mem.u32(kMenuCamera + 0x18), 0u);
    EXPECT_EQ(mem.u32(kMenuCamera + 0x1C), 0u);
    EXPECT_EQ(mem.u32(kMenuCamera + 0x20), 0u);
    EXPECT_EQ(mem.f32(kMenuCamera + 0x30), 300.0f);

    const s0::velm_object_record scene{mem, kMapSceneObject};
    const s0::velm_object_record models{mem, kMapSceneModels};
    EXPECT_EQ(scene.state, 1);
    EXPECT_EQ(models.state, 1);
    EXPECT_EQ(scene.view_z, 50.0f) << "the first object takes the scene's depth";
    EXPECT_EQ(models.view_z, 0.0f);
    const auto entry_item = [&](const s0::velm_object_record& object, std::uint32_t list, std::uint32_t e) {
        return item_of(mem.s16(object.list(list) + 2 * e));
    };
    ASSERT_EQ(scene.list_count(1), 1u);
    ASSERT_EQ(scene.list_count(2), 10u);
    EXPECT_EQ(entry_item(scene, 1, 0), 917);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(entry_item(scene, 2, i), static_cast<std::int32_t>(918 + i));
    }
    ASSERT_EQ(models.list_count(1), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entry_item(models, 1, i), static_cast<std::int32_t>(51 * 10000 + 1235 + i));
    }
    for (std::uint32_t part = 0; part < 4; ++part) {
        EXPECT_NE(models.part_handle(part), 0u) << "part " << part << " has its model";
    }
    EXPECT_NE(scene.part_handle(0), 0u);
}

}  // namespace stage_map_setup_test

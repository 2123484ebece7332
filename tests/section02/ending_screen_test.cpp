// The ending screen's logic and its showcase object: the showcase's flight in (z = 0 on its 201st
// tick), hover and flight out, the credits' scroll and end, the end title's rise and hold, the
// pictures' phases, and the leave on the end or a press.
#include "game/section02/ending_screen.h"

#include "game/section00/camera.h"
#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section02/ending_scene.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

namespace ending_screen_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::MenuScreenTest;

// Credit texts in the section's data: lines 0-4, then the end marker.
constexpr std::uint32_t kTexts = 0x801C5800;
constexpr std::int32_t kLines = 5;

class EndingScreenTest : public MenuScreenTest {
protected:
    EndingScreenTest() {
        for (std::int32_t n = 0; n <= kLines; ++n) {
            const std::uint32_t text = kTexts + 8 * static_cast<std::uint32_t>(n);
            mem.set_u32(kEndingCredits + 4 * static_cast<std::uint32_t>(n), text);
            mem.set_u8(text, n == kLines ? 0x97 : 0x82);
            mem.set_u8(text + 1, n == kLines ? 0xB9 : static_cast<std::uint8_t>(0x60 + n));
        }
        mem.set_s32(kEndingAssetList, -1);
        mem.set_f64(kEndingBobRadians, 0.0);  // the bob stays at 0
        mem.set_f64(kShowcaseArrivalScale, 0.5);
        mem.set_f64(kShowcaseArrivalDrop, 410.0);
        enter_with_argument(38, 2);
        call(velm_ending_setup_entry);
    }
    s0::velm_object_record showcase() const { return s0::velm_object_record{mem, kShowcaseObject}; }
    void place_showcase() const {
        showcase().state = 1;
        showcase().view_y = -410.0f;
        showcase().view_z = -3600.0f;
    }
    void update(std::uint16_t buttons = 0) {
        press(buttons);
        call(velm_ending_update);
        press(0);
    }
};

TEST_F(EndingScreenTest, TheShowcaseReachesItsPlaceOnTheTwoHundredFirstTick) {
    put_map_scene_items();
    put_image_item(1169);
    mem.set_u32(s0::kSceneMemoryTop, 0x80385000);
    mem.set_u32(s0::kHeapSize, 0x30000);
    call(velm_scene_heap_init);
    call(velm_ending_create_showcase);
    EXPECT_EQ(showcase().state, 1);
    EXPECT_NE(showcase().part_handle(0), 0u) << "its model";
    EXPECT_EQ(static_cast<float>(showcase().view_y), -410.0f);
    EXPECT_EQ(static_cast<float>(showcase().view_z), -3600.0f);
    for (int t = 1; t <= 201; ++t) {
        call(velm_menu_showcase_step);
        if (t <= 3) {
            // bob 0 + speed x 0.5 - 410, the speed before this tick's step
            EXPECT_EQ(static_cast<float>(showcase().view_y), -410.0f + 0.5f * static_cast<float>(t - 1)) << t;
        }
        if (t == 200) {
            EXPECT_EQ(static_cast<float>(showcase().view_z), 0.0f);
            EXPECT_EQ(mem.s32(kShowcaseState), kShowcaseArriving) << "z of 0 is not past it";
        }
    }
    EXPECT_EQ(static_cast<float>(showcase().view_z), 0.0f) << "18 past it, put back on it";
    EXPECT_EQ(mem.s32(kShowcaseState), kShowcaseHovering);
    EXPECT_EQ(mem.f32(kShowcaseSpeed), 201.0f);
}

TEST_F(EndingScreenTest, TheShowcaseHoversWithTheBobAndLeavesAtLine111UpToZ960) {
    place_showcase();
    mem.set_s32(kShowcaseState, kShowcaseHovering);
    mem.set_f32(kEndingBob, 3.5f);
    mem.set_s32(kEndingFirstLine, 110);
    call(velm_menu_showcase_step);
    EXPECT_EQ(static_cast<float>(showcase().view_y), -46.5f);
    EXPECT_EQ(mem.s32(kShowcaseState), kShowcaseHovering);
    mem.set_s32(kEndingFirstLine, 111);
    call(velm_menu_showcase_step);
    EXPECT_EQ(mem.s32(kShowcaseState), kShowcaseLeaving);
    showcase().view_z = 940.0f;
    call(velm_menu_showcase_step);
    EXPECT_EQ(static_cast<float>(showcase().view_y), -47.5f);
    EXPECT_EQ(static_cast<float>(showcase().view_z), 952.0f);
    call(velm_menu_showcase_step);
    EXPECT_EQ(static_cast<float>(showcase().view_z), 960.0f);
    call(velm_menu_showcase_step);
    EXPECT_EQ(static_cast<float>(showcase().view_z), 960.0f);
    EXPECT_EQ(static_cast<float>(showcase().view_x), 0.0f);
}

TEST_F(EndingScreenTest, AShowcaseWithoutItsObjectStaysPut) {
    mem.set_s32(kShowcaseState, kShowcaseArriving);
    showcase().view_z = -3600.0f;
    call(velm_menu_showcase_step);
    EXPECT_EQ(static_cast<float>(showcase().view_z), -3600.0f);
}

// A line enters every 12 ticks while the lines scroll a pixel a tick; the end marker (line 5) is
// found when it would be made available, on tick 60.
TEST_F(EndingScreenTest, TheCreditsScrollAndFindTheirEnd) {
    struct At {
        int tick;
        std::int32_t y;
        std::int32_t first;
        std::int32_t available;
        std::int32_t end;
    };
    const At checks[] = {{1, 219, 0, 1, 0},  {11, 209, 0, 1, 0}, {12, 208, 0, 2, 0},
                         {48, 172, 0, 5, 0}, {59, 161, 0, 5, 0}, {60, 160, 0, 5, 1}};
    int tick = 0;
    for (const At& at : checks) {
        while (tick < at.tick) {
            call(velm_ending_scroll_step);
            ++tick;
        }
        EXPECT_EQ(mem.s32(kEndingLineY), at.y) << at.tick;
        EXPECT_EQ(mem.s32(kEndingFirstLine), at.first) << at.tick;
        EXPECT_EQ(mem.s32(kEndingLinesAvailable), at.available) << at.tick;
        EXPECT_EQ(mem.s32(kEndingEndMarker), at.end) << at.tick;
    }
    // At y 20 the top line leaves and the next one takes its place 12 lower.
    mem.set_s32(kEndingLineY, 21);
    call(velm_ending_scroll_step);
    EXPECT_EQ(mem.s32(kEndingLineY), 32);
    EXPECT_EQ(mem.s32(kEndingFirstLine), 1);
    mem.set_s32(kEndingFirstLine, 5);
    mem.set_s32(kEndingLineY, 21);
    call(velm_ending_scroll_step);
    EXPECT_EQ(mem.s32(kEndingFirstLine), 5) << "never past the lines available";
}

// The credits are cartridge data: without an end marker they end at the end of their table, and a
// line whose text lies outside the section ends them.
TEST_F(EndingScreenTest, CreditsWithoutAnEndMarkerEndAtTheirTable) {
    const std::uint32_t entries = (kEndingCreditsEnd - kEndingCredits) / 4;
    for (std::uint32_t n = 0; n < entries; ++n) {
        mem.set_u32(kEndingCredits + 4 * n, kTexts);
    }
    mem.set_u32(kEndingCreditsEnd, 0x801C5808);  // the marker's text, past the table
    mem.set_s32(kEndingLinesAvailable, static_cast<std::int32_t>(entries) - 1);
    mem.set_s32(kEndingLineTicks, 11);
    call(velm_ending_scroll_step);
    EXPECT_EQ(mem.s32(kEndingLinesAvailable), static_cast<std::int32_t>(entries));
    EXPECT_EQ(mem.s32(kEndingEndMarker), 0);
    mem.set_s32(kEndingLineTicks, 11);
    call(velm_ending_scroll_step);
    EXPECT_EQ(mem.s32(kEndingLinesAvailable), static_cast<std::int32_t>(entries));
    EXPECT_EQ(mem.s32(kEndingEndMarker), 1);

    for (const std::uint32_t text : {0x80000000u, kRamAddress + kSize - 1}) {
        call(velm_ending_setup);
        mem.set_u32(kEndingCredits + 4, text);
        mem.set_s32(kEndingLineTicks, 11);
        call(velm_ending_scroll_step);
        EXPECT_EQ(mem.s32(kEndingEndMarker), 1) << std::hex << text;
        EXPECT_EQ(mem.s32(kEndingLinesAvailable), 1);
    }
}

// The end title waits 90 ticks from the end marker's, rises 116 pixels and holds 80 ticks; then
// the screen leaves for the title with a fade twice as long as the others'.
TEST_F(EndingScreenTest, TheEndTitleRisesHoldsAndLeadsToTheTitleScreen) {
    fade_finished();
    int end_marker = 0;
    int title_moves = 0;
    int done = 0;
    for (int tick = 1; tick <= 400 && done == 0; ++tick) {
        update();
        if (end_marker == 0 && mem.s32(kEndingEndMarker) != 0) {
            end_marker = tick;
        }
        if (title_moves == 0 && mem.s32(kEndingTitleY) != 220) {
            title_moves = tick;
        }
        if (mem.s32(kEndingDone) != 0) {
            done = tick;
        }
    }
    EXPECT_EQ(end_marker, 60);
    EXPECT_EQ(title_moves, 150) << "the marker's own tick counts the first of the 90";
    EXPECT_EQ(done, 150 + 116 + 80);
    EXPECT_EQ(mem.s32(kEndingTitleY), 104);
    EXPECT_EQ(mem.s32(kEndingLeaveCountdown), 32);
    EXPECT_EQ(game_mode(), 31u);
    EXPECT_EQ(mode_argument(31), 2);
    for (int t = 0; t < 31; ++t) {
        update();
    }
    EXPECT_NE(slot(0).entry, s0::fn::velm_initial_game_process);
    update();
    EXPECT_EQ(slot(0).entry, s0::fn::velm_initial_game_process) << "the hand-over on the 32nd update";
}

TEST_F(EndingScreenTest, APressLeavesAtOnceAndOnlyOnce) {
    update(osemu::kContButtonStart);
    EXPECT_EQ(mem.s32(kEndingLeaveCountdown), 32) << "no wait for the fade";
    EXPECT_EQ(game_mode(), 31u);
    update(osemu::kContButtonA);
    EXPECT_EQ(mem.s32(kEndingLeaveCountdown), 31);
    call(velm_ending_setup);
    enter_with_argument(38, 1);
    update(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 90u);
    EXPECT_EQ(mode_argument(90), 1);
    call(velm_ending_setup);
    enter_with_argument(38, 3);
    update(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 38u) << "no mode of its own for another argument";
    EXPECT_EQ(mem.s32(kEndingLeaveCountdown), 32);
}

// Pictures wait for the showcase; each fades for 86 ticks and holds for 139, and after the fifth
// the fade out of the last one ends the sequence.
TEST_F(EndingScreenTest, ThePicturesFadeAndHoldInTurn) {
    call(velm_ending_picture_step);
    EXPECT_EQ(mem.s32(kEndingPictureCounter), 0) << "while the showcase arrives";
    mem.set_s32(kShowcaseState, kShowcaseHovering);
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;  // (phase, picture) as each begins
    std::int32_t phase = 0;
    std::int32_t picture = 0;
    std::vector<int> lengths;
    int since = 0;
    for (int tick = 0; tick < 2000 && phase != kPicturesFinished; ++tick) {
        call(velm_ending_picture_step);
        ++since;
        if (mem.s32(kEndingPicturePhase) != phase || mem.s32(kEndingPicture) != picture) {
            phase = mem.s32(kEndingPicturePhase);
            picture = mem.s32(kEndingPicture);
            changes.emplace_back(phase, picture);
            lengths.push_back(since);
            since = 0;
        }
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
        {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5}, {1, 5}, {2, 5}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(lengths, (std::vector<int>{86, 139, 86, 139, 86, 139, 86, 139, 86, 139, 86, 1}));
}

TEST_F(EndingScreenTest, TheBobAngleTurnsEvery37Ticks) {
    for (int t = 1; t <= 36; ++t) {
        update();
        EXPECT_EQ(mem.f32(kEndingBobAngle), 10.0f * static_cast<float>(t)) << t;
    }
    update();
    EXPECT_EQ(mem.f32(kEndingBobAngle), 0.0f);
    EXPECT_EQ(mem.f32(kEndingBob), 0.0f);
}

TEST_F(EndingScreenTest, TheCameraLooksDownOnTheSceneFromAfar) {
    const std::uint32_t record = kMenuCamera + 52;
    for (std::uint32_t offset = 0; offset < 52; offset += 4) {
        mem.set_f32(record + offset, 7.0f);
    }
    call(velm_ending_camera_reset, {1});
    const s0::velm_camera camera{mem, record};
    EXPECT_EQ(static_cast<float>(camera.target_x), 0.0f);
    EXPECT_EQ(static_cast<float>(camera.target_y), 0.0f);
    EXPECT_EQ(static_cast<float>(camera.target_z), 0.0f);
    EXPECT_EQ(static_cast<float>(camera.yaw), 0.0f);
    EXPECT_EQ(static_cast<float>(camera.cleared_with_yaw), 0.0f);
    EXPECT_EQ(static_cast<float>(camera.pitch), 10.0f);
    EXPECT_EQ(static_cast<float>(camera.distance), 800.0f);
    EXPECT_EQ(static_cast<float>(camera.eye_x), 7.0f) << "the orbit sets the eye";
    EXPECT_EQ(mem.f32(kMenuCamera), 0.0f) << "record 0 untouched";
}

}  // namespace ending_screen_test

// The road a player takes into the game, as far as the menu overlay's built screens go: from
// power-on through the boot screen to the world's request, then from the title (where the world's
// opening ends) through the file screen, with a new file, to the stage map's request. The screens
// run as the game loop runs them: the kernel's mode dispatcher loads the overlays from a synthetic
// cartridge, and each tick runs the update pass, the screen fade and then either the mode switch
// or the draw pass. The controller read is left out: the test scripts the new presses. The road
// starts where the dispatcher's first boot has chosen the boot screen (mode 34, argument 2): its
// load of the save slots from EEPROM before that is the kernel's, and needs guest threads.
// From the world's request the road returns to the stage map as the world does after a stage, and
// shows the autosave armed by the map's set-up and run on its first idle tick. Later issues extend
// the road into the world from here.
#include "game/section00/frame_bank.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/save_slots.h"
#include "game/section02/boot_screen.h"
#include "game/section02/file_screen.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/stage_map_update.h"
#include "game/section02/title_screen.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/save_screen.h"

#include <gtest/gtest.h>

namespace menu_road_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;
using Words = std::vector<std::uint32_t>;

// The screens' images, items of ROM table 0: the title's six, the file screen's 49 and the stage
// map's 47.
constexpr std::uint32_t kTitleItems = 3200;
constexpr std::uint32_t kFileItems = 3300;
constexpr std::uint32_t kFileImages = 49;
constexpr std::uint32_t kMapItems = 3400;
constexpr std::uint32_t kMapImages = 47;

class MenuRoadTest : public MenuScreenTest {
protected:
    MenuRoadTest() {
        install_overlay_sections(test_support::mode_overlays({1, 2}));
        stand_ins({game::section01::fn::velm_common_load_assets, game::section01::fn::velm_text_load_assets,
                   game::section01::fn::velm_window_load_assets});
        plant_menu_data();
        for (std::uint32_t bank = 0; bank < 2; ++bank) {
            s0::velm_frame_bank{mem, s0::frame_bank(bank)}.framebuffer = 0x80400000 + 0x30000 * bank;
        }
        mem.set_u8(s0::kPadPresentMask, 0x01);
        enter_with_argument(34, 2);
        call(velm_process_init_all);
        call(velm_process_fill, {0, s0::fn::velm_initial_game_process, s0::kUpdatePass});
        call(velm_process_release, {0});
        record_autosave_calls();
    }

    // The overlay's data as the cartridge holds it: the asset lists and the card's jump tables;
    // the guest RAM there stays empty until the dispatcher loads the section.
    void plant_menu_data() {
        put_image_item(kBootLogoItem);
        put_map_scene_items();
        const auto plant_list = [&](std::uint32_t list, std::uint32_t first_item, std::uint32_t count) {
            for (std::uint32_t k = 0; k < count; ++k) {
                put_image_item(first_item + k);
                mem.set_u32(list + 8 * k, first_item + k);
                mem.set_u32(list + 8 * k + 4, k);
            }
            mem.set_s32(list + 8 * count, -1);
        };
        plant_list(kTitleAssetList, kTitleItems, 6);
        plant_list(kFileAssetList, kFileItems, kFileImages);
        plant_list(kMapAssetList, kMapItems, kMapImages);
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(0x801C5538 + 4 * i, 0x801BE7C0 + 0x10 * i);
            mem.set_u32(0x801C5550 + 4 * i, 0x801BE8F0);
        }
        cartridge.put(kRomAddress, ram.read_bytes(kRamAddress, kSize));
        cartridge.install();
        mem.fill(kRamAddress, 0, kSize);
    }

    // One game tick as the loop runs it, with `buttons` newly pressed.
    void tick(std::uint16_t buttons = 0) {
        press(buttons);
        call(velm_process_run_pass, {s0::kUpdatePass});
        press(0);
        call(velm_fade_step);
        if (mem.u32(s0::kPendingSwitch) != s0::kNoSwitch) {
            call(velm_mode_switch_step, {0});
        } else {
            restart_list();
            call(velm_process_run_pass, {s0::kDrawPass});
        }
        if (modes.empty() || modes.back() != game_mode()) {
            modes.push_back(game_mode());
        }
    }
    // Ticks until the update process in slot 0 is `entry`; false when it does not come.
    bool ticks_until_running(std::uint32_t entry, int most = 200) {
        for (int t = 0; t < most; ++t) {
            if (slot(0).entry == entry && slot(0).state == s0::kProcessRunning) {
                return true;
            }
            tick();
        }
        return false;
    }
    void ticks(int n) {
        for (int t = 0; t < n; ++t) {
            tick();
        }
    }

    // The autosave's two calls, with what the map shows when each comes.
    static Events& autosave_calls() {
        static Events calls;
        return calls;
    }
    static void record_autosave_calls() {
        autosave_calls().clear();
        autosave_latch.install([](std::uint8_t* rdram, guest_context*) {
            const auto slots = s0::process_slots(GuestMemory{rdram});
            const bool on_map =
                slots[0].entry == fn::velm_s2_menu_801BB52C && slots[1].entry == fn::velm_stage_map_draw;
            autosave_calls().push_back(on_map ? "latch on the map" : "latch off the map");
        });
        autosave_run.install([](std::uint8_t* rdram, guest_context*) {
            const GuestMemory mem{rdram};
            const bool idle =
                mem.s32(kMapState) == kMapWalking && mem.s32(kMapLeaveCountdown) == 0 && mem.s32(kMapMoveCounter) == 0;
            autosave_calls().push_back(idle ? "run idle" : "run busy");
        });
    }

    Words modes;
};

TEST_F(MenuRoadTest, FromTheFirstBootsChoiceThroughTheBootScreenToTheWorld) {
    ASSERT_TRUE(ticks_until_running(fn::velm_boot_screen_update)) << "the first boot enters the boot screen";
    EXPECT_EQ(mode_argument(34), 2);
    ticks(76);
    EXPECT_EQ(slot(0).entry, s0::fn::velm_initial_game_process) << "the hand-over after 76 ticks";
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(mode_argument(1), 2);
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, 376);
    EXPECT_EQ(modes, (Words{34, 1}));
    EXPECT_FALSE(any_pending_called());
}

TEST_F(MenuRoadTest, FromTheTitleThroughANewFileToTheStageMap) {
    // Where the world's opening ends: the title screen, entered with argument 2.
    ASSERT_TRUE(ticks_until_running(fn::velm_boot_screen_update));
    enter_with_argument(31, 2);
    mem.set_u32(s0::kPendingSwitch, s0::kNoSwitch);
    call(velm_process_install, {s0::fn::velm_initial_game_process, 0, 1});
    modes.clear();
    ASSERT_TRUE(ticks_until_running(fn::velm_title_screen_update));
    ticks(20);  // the fade in from white
    tick(osemu::kContButtonStart);
    ASSERT_TRUE(ticks_until_running(fn::velm_s2_menu_801BFAA4)) << "the file screen";
    EXPECT_EQ(mode_argument(32), 2);
    ticks(20);
    tick(osemu::kContButtonA);  // play
    tick(osemu::kContButtonA);  // the first slot, empty: a new file
    tick(osemu::kContButtonA);  // its option
    EXPECT_EQ(mem.s32(kFileState), kFileStart);
    tick(osemu::kContButtonA);  // start on the stage map
    EXPECT_EQ((s0::velm_save_slot{mem, s0::save_slot(0)}.in_use), 1) << "the new file is in the first slot's image";
    EXPECT_EQ(s0::velm_game_state{mem}.save_slot, 0u);
    ticks(17);
    ASSERT_EQ(slot(0).entry, fn::velm_s2_menu_801BB704) << "the dispatcher starts the stage map next";
    EXPECT_EQ(mode_argument(30), 2);
    tick();
    EXPECT_EQ(slot(0).entry, s0::fn::velm_initial_game_process) << "a new file goes straight into the world";
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(mode_argument(1), 2);
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, 350);
    EXPECT_EQ(modes, (Words{31, 32, 30, 1}));
    EXPECT_EQ(autosave_calls(), (Events{"latch off the map"})) << "the map that never shows arms nothing";
    EXPECT_FALSE(any_pending_called());

    // Where the first stage ends, the world hands back to the stage map with argument 3: the map
    // shows, arms the autosave as its set-up ends, and saves on its first idle tick.
    enter_with_argument(30, 3);
    mem.set_u32(s0::kPendingSwitch, s0::kNoSwitch);
    call(velm_process_install, {s0::fn::velm_initial_game_process, 0, 1});
    autosave_calls().clear();
    ASSERT_TRUE(ticks_until_running(fn::velm_s2_menu_801BB52C)) << "the stage map";
    EXPECT_EQ(slot(1).entry, fn::velm_stage_map_draw);
    EXPECT_EQ(autosave_calls(), (Events{"latch on the map"}));
    tick();
    EXPECT_EQ(autosave_calls(), (Events{"latch on the map", "run idle"}));
    ticks(20);  // the fade in from white
    tick(osemu::kContButtonB);
    ASSERT_EQ(mem.s32(kMapState), kMapSavePromptB);
    autosave_calls().clear();
    tick();
    EXPECT_EQ(autosave_calls(), Events{}) << "no autosave while a prompt is open";
    EXPECT_FALSE(any_pending_called());
}

}  // namespace menu_road_test

// The boot screen: its set-up, the logo's three seconds and the hand-over to the world on the
// 76th tick, the leave by mode argument, and the notice that stays when controller 1 is missing.
#include "game/section02/boot_screen.h"

#include "game/section00/game_heap.h"
#include "game/section00/progress_record.h"
#include "game/section02/addresses.h"
#include "menu_screen_fixture.h"

#include <gtest/gtest.h>

namespace boot_screen_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;

class BootScreenTest : public MenuScreenTest {
protected:
    BootScreenTest() {
        put_image_item(kBootLogoItem, 100, 50);
        enter_with_argument(34, 2);
        mem.set_u8(s0::kPadPresentMask, 0x01);
        velm_native_mark_scene_image.install([](std::uint8_t*) { events().push_back("mark scene image"); });
    }
    void init() { call(velm_boot_screen_init); }
    // Runs the updates and returns the 1-based update on which the dispatcher was installed, 0 if none.
    int updates_until_hand_over(int updates) {
        for (int u = 1; u <= updates; ++u) {
            call(velm_boot_screen_update);
            if (slot(0).entry == kModeDispatcher) {
                return u;
            }
        }
        return 0;
    }
};

TEST_F(BootScreenTest, TheInitSetsTheMenuSceneUpOpensBlackAndArmsTheSceneImage) {
    init();
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingIn);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 0);
    EXPECT_EQ(mem.u8(s0::fade::kStep), 16);
    EXPECT_EQ(mem.s16(s0::fade::kX1), 320);
    EXPECT_EQ(mem.s16(s0::fade::kY1), 240);
    EXPECT_EQ(slot(0).entry, fn::velm_boot_screen_update);
    EXPECT_EQ(slot(1).entry, fn::velm_boot_screen_draw);
    // The bump area starts at 0x801C6A30, already a multiple of 16; the heap runs to the framebuffer.
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), 0x801C6A30u);
    EXPECT_EQ(mem.u32(s0::kHeapSize), kFramebuffer - 0x801C6A30u);
    EXPECT_EQ(item_of(mem.s32(kBootLogoHandle)), static_cast<std::int32_t>(kBootLogoItem));
    EXPECT_EQ(mem.s32(kBootLogoTimer), 60);
    EXPECT_EQ(mem.s32(kBootNoController), 0);
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{game::section01::fn::velm_common_load_assets,
                                                              game::section01::fn::velm_text_load_assets}));
    EXPECT_EQ(events(), (Events{"mark scene image"}));
}

TEST_F(BootScreenTest, TheLogoStaysSixtyTicksAndTheWorldIsHandedOverOnTheSeventySixthUpdate) {
    init();
    for (int u = 1; u <= 59; ++u) {
        call(velm_boot_screen_update);
    }
    EXPECT_EQ(game_mode(), 34u);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingIn);
    call(velm_boot_screen_update);
    EXPECT_EQ(game_mode(), 1u) << "the 60th tick chooses the world";
    EXPECT_EQ(mode_argument(1), 2);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingOut);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    EXPECT_EQ(mem.u8(s0::fade::kBlue), 255);
    EXPECT_EQ(mem.s32(kBootLeaveCountdown), 16);
    const s0::velm_game_state state{mem};
    EXPECT_EQ(state.current_area_number, 376);
    EXPECT_EQ(state.continue_game, 0);
    EXPECT_EQ(state.demo, 0);
    EXPECT_EQ(updates_until_hand_over(20), 16) << "76 updates in all";
    EXPECT_EQ(mem.s32(kBootLeaveCountdown), 1);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 2u);
}

struct LeaveCase {
    std::uint8_t argument;
    std::uint32_t mode;
    std::uint8_t mode_argument;
};

class BootLeave : public BootScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BootLeave, TheModeArgumentChoosesTheNextMode) {
    const LeaveCase& c = GetParam();
    enter_with_argument(34, c.argument);
    call(velm_boot_screen_leave);
    EXPECT_EQ(game_mode(), c.mode);
    EXPECT_EQ(mode_argument(c.mode), c.mode_argument);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingOut) << "the fade to white runs whatever comes next";
    EXPECT_EQ(mem.s32(kBootLeaveCountdown), 16);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BootLeave,
                         ::testing::Values(LeaveCase{1, 90, 1}, LeaveCase{2, 1, 2}, LeaveCase{3, 34, 3},
                                           LeaveCase{0, 34, 0}));

TEST_F(BootScreenTest, WithoutControllerOneTheNoticeStaysAndAControllerPluggedInLaterChangesNothing) {
    mem.set_u8(s0::kPadPresentMask, 0x0E);
    init();
    EXPECT_EQ(mem.s32(kBootNoController), 1);
    EXPECT_EQ(updates_until_hand_over(100), 0);
    mem.set_u8(s0::kPadPresentMask, 0x0F);
    EXPECT_EQ(updates_until_hand_over(100), 0);
    EXPECT_EQ(game_mode(), 34u);
    EXPECT_EQ(mem.s32(kBootLogoTimer), 60);
}

TEST_F(BootScreenTest, TheNoticeIsAWindowWithThreeLinesOfText) {
    mem.set_s32(kBootNoController, 1);
    std::vector<std::vector<std::uint32_t>> seen;
    const auto record = [&](std::uint32_t words) {
        return [&seen, words](std::uint8_t* rdram, guest_context* c) {
            const GuestArgs args{rdram, c};
            std::vector<std::uint32_t> got;
            for (std::uint32_t i = 0; i < words; ++i) {
                got.push_back(args.u32(i));
            }
            seen.push_back(got);
        };
    };
    stand_in(game::section01::fn::velm_window_draw_frame, record(5));
    stand_in(game::section01::fn::velm_dl_emit_2d_setup, record(0));
    stand_in(game::section01::fn::velm_text_draw_string, record(3));
    call(velm_boot_screen_draw);
    EXPECT_EQ(seen,
              (std::vector<std::vector<std::uint32_t>>{
                  {1, 40, 88, 280, 140}, {}, {0x801C5740, 52, 96}, {0x801C5764, 52, 108}, {0x801C5788, 52, 120}}));
    EXPECT_TRUE(events().empty()) << "no logo";
}

struct LogoCase {
    std::uint32_t width;
    std::uint32_t height;
    const char* drawn;
};

class BootLogo : public BootScreenTest, public ::testing::WithParamInterface<LogoCase> {};

// The centre is worked out on unsigned words: a logo wider than the screen wraps far to the right.
TEST_P(BootLogo, TheLogoIsCentredOnUnsignedHalves) {
    const LogoCase& c = GetParam();
    put_image_item(kBootLogoItem, c.width, c.height);
    init();
    events().clear();
    call(velm_boot_screen_draw);
    EXPECT_EQ(events(), (Events{c.drawn}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BootLogo,
                         ::testing::Values(LogoCase{100, 50, "image 2969 at 110,95 option 0"},
                                           LogoCase{101, 51, "image 2969 at 109,94 option 0"},
                                           LogoCase{322, 240, "image 2969 at 2.14748e+09,0 option 0"}));

}  // namespace boot_screen_test

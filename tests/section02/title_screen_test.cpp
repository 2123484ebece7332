// The title screen: its set-up and opening fade by mode argument, the prompt's cycle, the press
// that leads to the file screen, the idle timer's demonstrations in turn, and the picture.
#include "game/section02/title_screen.h"

#include "game/section00/progress_record.h"
#include "game/section02/addresses.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace title_screen_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;
using section02_test::Words;

constexpr std::uint32_t kDemoToggle = 0x801B36E4;
constexpr std::uint32_t kRandomState = 0x801AA620;
// The title's six images, ROM items of table 0 whose handles the asset list puts at index k.
constexpr std::uint32_t kImageItems[6] = {2900, 2901, 2902, 2903, 2904, 2905};

class TitleScreenTest : public MenuScreenTest {
protected:
    TitleScreenTest() {
        // The list names the items in another order than their handle indexes.
        std::uint32_t at = kTitleAssetList;
        for (const std::uint32_t k : {3u, 0u, 5u, 1u, 4u, 2u}) {
            put_image_item(kImageItems[k]);
            mem.set_u32(at, kImageItems[k]);
            mem.set_u32(at + 4, k);
            at += 8;
        }
        mem.set_s32(at, -1);
        enter_with_argument(31, 3);
        velm_native_ui_mark_screen.install(
            [](std::uint8_t*, std::uint32_t bit) { events().push_back("mark " + std::to_string(bit)); });
    }
    void init() {
        call(velm_title_screen_init);
        fade_finished();
        events().clear();
    }
    void update() { call(velm_title_screen_update); }
    // Runs the updates and returns the 1-based update on which the dispatcher was installed, 0 if none.
    int updates_until_hand_over(int updates) {
        for (int u = 1; u <= updates; ++u) {
            update();
            if (slot(0).entry == kModeDispatcher) {
                return u;
            }
        }
        return 0;
    }
    std::int32_t alpha() const { return mem.s32(kTitlePromptAlpha); }
};

struct OpeningCase {
    std::uint8_t argument;
    std::uint8_t colour;
};

class TitleOpening : public TitleScreenTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(TitleOpening, TheScreenOpensCoveredInTheArgumentsColourAndStartsItsMusic) {
    enter_with_argument(31, GetParam().argument);
    mem.set_u32(0x800DD3F0, 7);
    mem.set_u32(0x800FE878, 0x3F800000);
    mem.set_u32(0x800DAE54, 1);
    call(velm_title_screen_init);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingIn);
    EXPECT_EQ(mem.u8(s0::fade::kRed), GetParam().colour);
    EXPECT_EQ(mem.u8(s0::fade::kGreen), GetParam().colour);
    EXPECT_EQ(mem.u8(s0::fade::kStep), 16);
    EXPECT_EQ(slot(0).entry, fn::velm_title_screen_update);
    EXPECT_EQ(slot(1).entry, fn::velm_title_screen_draw);
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(mem.s32(kTitleIdleTimer), 1060);
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(item_of(mem.s16(kTitleHandles + 2 * k)), static_cast<std::int32_t>(kImageItems[k])) << k;
    }
    EXPECT_EQ((Words{mem.u32(0x800DD3F0), mem.u32(0x800FE878), mem.u32(0x800DAE54)}), (Words{0, 0, 0}))
        << "the view point is cleared";
    EXPECT_EQ(called_addresses(),
              (Words{game::section01::fn::velm_window_load_assets, game::section01::fn::velm_text_load_assets}));
    EXPECT_EQ(events(), (Events{"music 4"}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, TitleOpening,
                         ::testing::Values(OpeningCase{2, 255}, OpeningCase{3, 0}, OpeningCase{1, 0}));

TEST_F(TitleScreenTest, ThePromptRisesTwentySixTicksHoldsEightAndFallsTwentySix) {
    init();
    std::vector<std::int32_t> seen;
    for (int t = 0; t < 62; ++t) {
        call(velm_title_screen_prompt_step);
        seen.push_back(alpha());
    }
    EXPECT_EQ(seen[24], 250);
    EXPECT_EQ(seen[25], 255) << "clamped, never 260";
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 255);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 255), 9) << "the tick that reaches 255 and eight of holding";
    EXPECT_EQ(seen[34], 245);
    EXPECT_EQ(seen[58], 5);
    EXPECT_EQ(seen[59], 0) << "clamped at 0, and the cycle starts again";
    EXPECT_EQ(seen[60], 10);
    EXPECT_EQ(std::count(events().begin(), events().end(), "mark 8"), 62);
}

TEST_F(TitleScreenTest, APressOfAOrStartLeadsToTheFileScreenAndHandsOverSixteenUpdatesLater) {
    for (const std::uint16_t button : {osemu::kContButtonA, osemu::kContButtonStart}) {
        init();
        press(button);
        update();
        press(0);
        EXPECT_EQ(last_effect(), 227);
        EXPECT_EQ(game_mode(), 32u);
        EXPECT_EQ(mode_argument(32), 2);
        EXPECT_EQ(fade_mode(), s0::fade::kFadingOut);
        EXPECT_EQ(mem.u8(s0::fade::kRed), 0);
        EXPECT_EQ(mem.s32(kTitleLeaveCountdown), 16);
        const std::int32_t prompt = alpha();
        fade_finished();
        EXPECT_EQ(updates_until_hand_over(20), 16);
        EXPECT_NE(alpha(), prompt) << "the prompt keeps cycling during the leave";
    }
}

TEST_F(TitleScreenTest, PressesWhileAFadeRunsAndOtherButtonsAreIgnored) {
    call(velm_title_screen_init);
    press(osemu::kContButtonA);
    update();
    EXPECT_EQ(mem.s32(kTitleLeaveCountdown), 0) << "the opening fade still runs";
    fade_finished();
    press(osemu::kContButtonB | osemu::kContButtonL | osemu::kContButtonUp);
    update();
    EXPECT_EQ(mem.s32(kTitleLeaveCountdown), 0);
    EXPECT_EQ(mem.s32(kTitleIdleTimer), 1058) << "both ticks counted the idle time";
}

TEST_F(TitleScreenTest, APressOnTheTickTheIdleTimerWouldEndTakesThePress) {
    init();
    mem.set_s32(kTitleIdleTimer, 1);
    press(osemu::kContButtonStart);
    update();
    EXPECT_EQ(game_mode(), 32u);
    EXPECT_EQ(mem.s32(kTitleIdleTimer), 1);
}

TEST_F(TitleScreenTest, TheIdleTimerStartsTheTwoDemonstrationsInTurn) {
    mem.set_u8(kDemoToggle, 0);
    init();
    for (int u = 0; u < 1059; ++u) {
        update();
    }
    EXPECT_EQ(game_mode(), 31u);
    update();
    const s0::velm_game_state state{mem};
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(mode_argument(1), 2);
    EXPECT_EQ(state.current_area_number, 169);
    EXPECT_EQ(mem.u16(kRandomState), 4617);
    EXPECT_EQ(state.demo, 1);
    EXPECT_EQ(state.joined(0), 1);
    EXPECT_EQ(state.current_item, 8);
    EXPECT_EQ(state.current_character, 0);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingOut);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    EXPECT_EQ(mem.u8(kDemoToggle), 1);

    // The next visit: the toggle lives in the game state, which the mode load does not clear.
    enter_with_argument(31, 2);
    mem.set_u16(kRandomState, 77);
    init();
    mem.set_s32(kTitleIdleTimer, 1);
    update();
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(state.current_area_number, 376);
    EXPECT_EQ(state.demo, 0);
    EXPECT_EQ(mem.u16(kRandomState), 77) << "the first demonstration draws from the running generator";
    EXPECT_EQ(mem.u8(kDemoToggle), 0);
}

struct ArgumentCase {
    std::uint8_t argument;
    std::uint32_t mode;
    std::int8_t fade;
};

class TitleLeave : public TitleScreenTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(TitleLeave, TheModeArgumentDecidesWhereAPressLeads) {
    const ArgumentCase& c = GetParam();
    enter_with_argument(31, c.argument);
    init();
    press(osemu::kContButtonA);
    update();
    EXPECT_EQ(game_mode(), c.mode);
    EXPECT_EQ(fade_mode(), c.fade);
    EXPECT_EQ(mem.s32(kTitleLeaveCountdown), 16) << "the hand-over comes in any case";
}

INSTANTIATE_TEST_SUITE_P(Arguments, TitleLeave,
                         ::testing::Values(ArgumentCase{1, 90, s0::fade::kCleared},
                                           ArgumentCase{2, 32, s0::fade::kFadingOut},
                                           ArgumentCase{0, 31, s0::fade::kCleared},
                                           ArgumentCase{4, 31, s0::fade::kCleared}));

TEST_F(TitleScreenTest, ThePictureIsSixImagesWithThePromptLastAtItsAlpha) {
    init();
    mem.set_s32(kTitlePromptAlpha, 0x1C4);
    restart_list();
    call(velm_title_screen_draw);
    EXPECT_EQ(events(), (Events{"image 2905 at 0,0 option 1", "image 2901 at 52,40 option 0",
                                "image 2902 at 220,24 option 0", "image 2900 at 68,100 option 1",
                                "image 2904 at 24,204 option 0", "image 2903 at 72,156 option 0"}));
    const Words list = display_list();
    const Words prompt_state = {0xDE000000, 0x801C3E98, 0xFA000000, 0xFFFFFFC4};
    ASSERT_GE(list.size(), prompt_state.size());
    EXPECT_EQ(Words(list.end() - 4, list.end()), prompt_state)
        << "the prompt's state and its alpha come just before the prompt";
}

}  // namespace title_screen_test

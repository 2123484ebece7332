// The continue screen and its heading: the four motions tick by tick (values worked by hand where
// every step is a sum of floats that single precision holds exactly, and by hop_expectations.py
// for the hop's gravities and squash), the panel's tick, the
// choice and the leave by the continues left, and a save's count held to three.
#include "game/section02/continue_screen.h"

#include "game/section00/progress_record.h"
#include "game/section02/heading_items.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace continue_screen_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;

class ContinueScreenTest : public MenuScreenTest {
protected:
    ContinueScreenTest() {
        // Handle index k holds ROM item 3400 + k: the question, the heading, the counts, the
        // labels, the background and the cursor's frames.
        for (std::uint32_t k = 0; k < 22; ++k) {
            put_image_item(3400 + k);
            mem.set_u32(kContinueAssetList + 8 * k, 3400 + k);
            mem.set_u32(kContinueAssetList + 8 * k + 4, k);
        }
        mem.set_s32(kContinueAssetList + 8 * 22, -1);
        enter_with_argument(33, 2);
        stand_in(game::section01::fn::velm_party_restore_health);
    }
    void init(std::int8_t continues) {
        s0::velm_game_state{mem}.menu_byte = static_cast<std::uint8_t>(continues);
        call(velm_continue_init);
        fade_finished();
        events().clear();
    }
    void update(std::uint16_t buttons = 0, std::uint16_t dpad = 0) {
        press(buttons);
        press_dpad(dpad);
        call(velm_continue_update);
        press(0);
        press_dpad(0);
    }
    velm_menu_item item(std::uint32_t n) const { return velm_menu_item{mem, n}; }
    void steps(std::int32_t kind, int ticks) {
        for (int t = 0; t < ticks; ++t) {
            for (std::uint32_t n = 0; n < 8; ++n) {
                heading_item_step(rdram, &ctx, kind, n);
            }
        }
    }
};

TEST_F(ContinueScreenTest, TheSlideInStopsLeftOfThePlacesThenGlidesOntoThem) {
    for (std::uint32_t n = 0; n < 8; ++n) {
        heading_item_setup(rdram, &ctx, kSlideIn, n);
    }
    EXPECT_EQ(mem.s32(kContinuePanelTick), 30);
    EXPECT_EQ(static_cast<float>(item(7).x), 471.0f);
    std::vector<float> first;
    for (int t = 0; t < 14; ++t) {
        steps(kSlideIn, 1);
        first.push_back(item(0).x);
    }
    EXPECT_EQ(first, (std::vector<float>{302, 256, 214, 176, 142, 112, 86, 64, 46, 32, 22, 16, 14, 16}));
    EXPECT_EQ(static_cast<float>(item(0).x_speed), 0.0f) << "stopped when its speed turned positive";
    steps(kSlideIn, 6);
    EXPECT_EQ(mem.s32(kHeadingArrived), 0);
    steps(kSlideIn, 1);
    EXPECT_EQ(mem.s32(kHeadingArrived), 1) << "item 7 stops on tick 21, seven ticks late";
    EXPECT_EQ(static_cast<float>(item(7).x), 135.0f);
    std::vector<float> glide;
    for (int t = 0; t < 4; ++t) {
        steps(kSlideIn, 1);
        glide.push_back(item(7).x);
    }
    EXPECT_EQ(glide, (std::vector<float>{165.25f, 195.5f, 225.75f, 256.0f})) << "a quarter of 121 a tick";
    steps(kSlideIn, 10);
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(static_cast<float>(item(n).drawn_x), 32.0f * static_cast<float>(n) + 32.0f) << n;
        EXPECT_EQ(static_cast<float>(item(n).x_speed), 0.0f) << n;
    }
}

TEST_F(ContinueScreenTest, TheTwoRowsReachTheTopAndShakeOutByOneEverySecondTick) {
    for (std::uint32_t n = 0; n < 8; ++n) {
        heading_item_setup(rdram, &ctx, kRise, n);
    }
    EXPECT_EQ(mem.s32(kContinuePanelTick), 20);
    EXPECT_EQ((std::vector<float>{item(0).drawn_x, item(3).drawn_x, item(4).drawn_x, item(7).drawn_x}),
              (std::vector<float>{96, 192, 96, 192}));
    std::vector<float> upper;
    std::vector<float> lower;
    for (int t = 0; t < 14; ++t) {
        steps(kRise, 1);
        upper.push_back(item(0).drawn_y);
        lower.push_back(item(5).drawn_y);
    }
    EXPECT_EQ(upper, (std::vector<float>{-60, -40, -20, 0, 20, 40, 60, 80, 70, 80, 71, 80, 72, 80}));
    EXPECT_EQ(lower[7], 128.0f) << "the lower row mirrors the upper one";
    steps(kRise, 20);
    EXPECT_EQ(static_cast<float>(item(0).y), 80.0f);
    EXPECT_EQ(static_cast<float>(item(0).y_speed), 0.0f);
    const std::int32_t phase = item(0).phase;
    steps(kRise, 3);
    EXPECT_EQ(static_cast<std::int32_t>(item(0).phase), phase) << "at speed 0 it never moves again";
}

TEST_F(ContinueScreenTest, AFallThatPassesTheFloorIsClampedAndBouncesOnTheSameTick) {
    heading_item_setup(rdram, &ctx, kFallBounce, 2);
    EXPECT_EQ(mem.s32(kContinuePanelTick), 90);
    EXPECT_LT(static_cast<std::int32_t>(item(2).ticks), 20);
    item(2).ticks = 3;
    mem.set_s32(kContinueTicks, 2);
    call(velm_menu_item_fall_bounce_step, {2});
    EXPECT_EQ(static_cast<float>(item(2).y), -34.0f) << "before its start tick";
    mem.set_s32(kContinueTicks, 3);
    std::vector<float> ys;
    for (int t = 0; t < 10; ++t) {
        call(velm_menu_item_fall_bounce_step, {2});
        ys.push_back(item(2).drawn_y);
    }
    EXPECT_EQ(ys, (std::vector<float>{-32, -28, -22, -14, -4, 8, 22, 38, 56, 72}));
    EXPECT_EQ(static_cast<std::int32_t>(item(2).phase), 1);
    EXPECT_EQ(static_cast<float>(item(2).y_speed), -19.0f) << "speed 20 less 1, reversed";
}

TEST_F(ContinueScreenTest, TheHopStartsEachItemThirtySixTicksFromItsPlace) {
    mem.set_s32(kHeadingArrived, 1);
    const float starts[8] = {-256, -80, 24, 92, 196, 264, 368, 544};
    const float speeds[8] = {8, 4, 2, 1, -1, -2, -4, -8};
    for (std::uint32_t n = 0; n < 8; ++n) {
        item(n).scale_y = 0.5f;
        heading_item_setup(rdram, &ctx, kHop, n);
        EXPECT_EQ(static_cast<float>(item(n).target_x), 32.0f * static_cast<float>(n) + 32.0f) << n;
        EXPECT_EQ(static_cast<float>(item(n).x), starts[n]) << n;
        EXPECT_EQ(static_cast<float>(item(n).drawn_x), starts[n]) << n;
        EXPECT_EQ(static_cast<float>(item(n).x_speed), speeds[n]) << n;
        EXPECT_EQ(static_cast<float>(item(n).y), -34.0f);
        EXPECT_EQ(static_cast<float>(item(n).drawn_y), -34.0f);
        EXPECT_EQ(static_cast<float>(item(n).acceleration), 0.1f);
        EXPECT_EQ(static_cast<float>(item(n).scale_y), 1.0f);
    }
    EXPECT_EQ(mem.s32(kContinuePanelTick), 50);
    EXPECT_EQ(mem.s32(kHeadingArrived), 0);
}

// Heights and vertical scales of one hop (hop_expectations.py, each step rounded as the console
// rounds it) with the squash doubles 0.05 while falling low, 0.1 on landing and 0.0625 after.
constexpr std::uint32_t kHopBits[45][2] = {
    {0xC207999A, 0x3F800000}, {0xC206CCCD, 0x3F800000}, {0xC205999A, 0x3F800000}, {0xC2040000, 0x3F800000},
    {0xC2020000, 0x3F800000}, {0xC1FF3333, 0x3F800000}, {0xC1F99999, 0x3F800000}, {0xC1F33333, 0x3F800000},
    {0xC1EC0000, 0x3F800000}, {0xC1E40000, 0x3F800000}, {0xC1DB3333, 0x3F800000}, {0xC1D19999, 0x3F800000},
    {0xC1C73332, 0x3F800000}, {0xC1BBFFFF, 0x3F800000}, {0xC1AFFFFF, 0x3F800000}, {0xC1A33332, 0x3F800000},
    {0xC1959998, 0x3F800000}, {0xC1873331, 0x3F800000}, {0xC16FFFFB, 0x3F800000}, {0xC14FFFFB, 0x3F800000},
    {0xC12E6661, 0x3F800000}, {0xC10B332E, 0x3F800000}, {0xC0C9998F, 0x3F800000}, {0xC06CCCB7, 0x3F800000},
    {0xBF66660C, 0x3F800000}, {0x4006667E, 0x3F800000}, {0x40A999A6, 0x3F800000}, {0x410B333A, 0x3F800000},
    {0x4144CCD4, 0x3F800000}, {0x4182666A, 0x3F800000}, {0x41A5999E, 0x3F800000}, {0x41CC0005, 0x3F800000},
    {0x41F5999F, 0x3F800000}, {0x4213999C, 0x3F800000}, {0x42306669, 0x3F800000}, {0x42513336, 0x3F733333},
    {0x42760003, 0x3F666666}, {0x428F6668, 0x3F599999}, {0x42900000, 0x3F4CCCCC}, {0x42A20000, 0x3F333332},
    {0x42B40000, 0x3F199998}, {0x42A20000, 0x3F299998}, {0x42900000, 0x3F399998}, {0x427C0000, 0x3F499998},
    {0x427C0000, 0x3F499998}};

TEST_F(ContinueScreenTest, TheHopFallsWithGrowingGravityAndSquashesOnLanding) {
    mem.set_f64(kHopFallSquash, 0.05);
    mem.set_f64(kHopLandingSquash, 0.1);
    mem.set_f64(kHopRecovery, 0.0625);
    for (const std::uint32_t n : {0u, 7u}) {
        heading_item_setup(rdram, &ctx, kHop, n);
    }
    for (std::uint32_t t = 0; t < 45; ++t) {
        for (const std::uint32_t n : {0u, 7u}) {
            heading_item_step(rdram, &ctx, kHop, n);
        }
        EXPECT_EQ(mem.u32(item(0).address() + 0x04), kHopBits[t][0]) << "drawn y, tick " << t + 1;
        EXPECT_EQ(mem.u32(item(0).address() + 0x0C), kHopBits[t][1]) << "scale y, tick " << t + 1;
        EXPECT_EQ(mem.u32(item(7).address() + 0x04), kHopBits[t][0]) << "item 7 alike, tick " << t + 1;
        const float x0 = t + 1 <= 36 ? -256.0f + 8.0f * static_cast<float>(t + 1) : 32.0f;
        const float x7 = t + 1 <= 36 ? 544.0f - 8.0f * static_cast<float>(t + 1) : 256.0f;
        EXPECT_EQ(static_cast<float>(item(0).drawn_x), x0) << t + 1;
        EXPECT_EQ(static_cast<float>(item(7).drawn_x), x7) << t + 1;
    }
    EXPECT_EQ(static_cast<float>(item(0).x_speed), 0.0f) << "stopped once past its place";
    EXPECT_EQ(static_cast<float>(item(7).x_speed), 0.0f);
    EXPECT_EQ(static_cast<std::int32_t>(item(0).ticks), 6) << "landed on tick 39";
}

TEST_F(ContinueScreenTest, AKindOutsideTheFourMovesNothing) {
    init(2);
    mem.set_s32(kHeadingMotionKind, 4);
    const float x = item(3).x;
    update();
    EXPECT_EQ(static_cast<float>(item(3).x), x);
}

TEST_F(ContinueScreenTest, WithoutContinuesThePanelStaysHiddenAndAPressFromTick20GivesUp) {
    init(0);
    EXPECT_EQ(mem.s32(kHeadingMotionKind), kRise);
    for (int t = 0; t < 20; ++t) {
        update(osemu::kContButtonStart);
    }
    EXPECT_EQ(mem.s32(kContinueLeaveCountdown), 0) << "input before the panel tick is ignored";
    restart_list();
    call(velm_continue_draw);
    EXPECT_EQ(std::count_if(events().begin(), events().end(),
                            [](const std::string& e) { return e.find("at 88,144") != std::string::npos; }),
              0);
    update(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 31u);
    EXPECT_EQ(mode_argument(31), 3);
    EXPECT_EQ(last_effect(), 226);
    EXPECT_EQ(s0::velm_game_state{mem}.continue_game, 1);
}

TEST_F(ContinueScreenTest, ResumingWithTheLastContinueSpendsItAndReturnsToTheWorld) {
    init(1);
    EXPECT_EQ(mem.s32(kHeadingMotionKind), kSlideIn);
    for (int t = 0; t < 30; ++t) {
        update();
    }
    update(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(mode_argument(1), 2);
    EXPECT_EQ(s0::velm_game_state{mem}.menu_byte, 0);
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{game::section01::fn::velm_party_restore_health}));
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    int hand_over = 0;
    for (int u = 1; u <= 20 && hand_over == 0; ++u) {
        update();
        if (slot(0).entry == kModeDispatcher) {
            hand_over = u;
        }
    }
    EXPECT_EQ(hand_over, 16);
}

TEST_F(ContinueScreenTest, RightAndLeftTogetherChooseGivingUp) {
    init(2);
    for (int t = 0; t < 30; ++t) {
        update();
    }
    update(0, osemu::kContButtonRight | osemu::kContButtonLeft);
    EXPECT_EQ(mem.s32(kContinueChoice), 1);
    EXPECT_EQ(last_effect(), 225);
    update(osemu::kContButtonStart);
    EXPECT_EQ(game_mode(), 31u);
    EXPECT_EQ(s0::velm_game_state{mem}.menu_byte, 2) << "giving up costs nothing";
}

TEST_F(ContinueScreenTest, ASavesCountAboveThreeIsShownAndKeptAsThree) {
    init(9);
    EXPECT_EQ(mem.s32(kContinuesLeft), 3);
    init(-4);
    EXPECT_EQ(mem.s32(kContinuesLeft), 0);
    EXPECT_EQ(mem.s32(kHeadingMotionKind), kRise);
}

TEST_F(ContinueScreenTest, ThePanelFadesInOverTwentyTicksWithTheCountAndTheCursor) {
    init(2);
    mem.set_s32(kContinueTicks, 35);
    mem.set_s32(kContinueBlink, 4);
    mem.set_s16(kContinueCursorFrames + 8, 2);
    mem.set_s32(kContinueChoice, 1);
    restart_list();
    call(velm_continue_draw);
    const Events drawn = events();
    ASSERT_GE(drawn.size(), 6u);
    EXPECT_EQ(
        Events(drawn.end() - 6, drawn.end()),
        (Events{"image 3400 at 88,144 option 0", "image 3413 at 112,168 option 0", "image 3412 at 168,168 option 0",
                "image 3417 at 154,168 option 0", "image 3411 at 184,200 option 0", "image 3409 at 256,200 option 0"}));
    const section02_test::Words list = display_list();
    const section02_test::Words white_at_105 = {0xFA000000u, 0xFFFFFF69u};
    EXPECT_NE(std::search(list.begin(), list.end(), white_at_105.begin(), white_at_105.end()), list.end())
        << "alpha 5 x 10 + 55";
    EXPECT_EQ(events().front(), "begin 13");
}

}  // namespace continue_screen_test

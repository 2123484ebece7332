// The message table's shows, steps and draws, and the countdown display: its count, its digit
// layouts and strips, its fade-out.
#include "game/section20/minigame_messages.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_pictures.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace minigame_messages_test {

using namespace game::section20;
using section20_test::Events;
using section20_test::Section20Test;
using section20_test::Words;

constexpr std::uint32_t kMessageTable = 0x801C1E90;
constexpr std::uint32_t kLargeTexels = 0x801C33A4;
constexpr std::uint32_t kLarge2Texels = 0x801C3300;
constexpr std::uint32_t kStripOne = 0x80250000;
constexpr std::uint32_t kStripTwo = 0x80260000;

class MessagesTest : public Section20Test {
protected:
    MessagesTest() {
        // Entry k: fade 300 + k, time 40 + k, x 10 + k, y 100.
        for (std::int32_t k = 0; k <= 12; ++k) {
            const std::uint32_t entry = kMessageTable + 16 * static_cast<std::uint32_t>(k);
            mem.set_s32(entry, 300 + k);
            mem.set_s32(entry + 4, 40 + k);
            mem.set_s32(entry + 8, 10 + k);
            mem.set_s32(entry + 12, 100);
        }
        mem.set_u32(kLargeTexels, kStripOne);
        mem.set_u32(kLarge2Texels, kStripTwo);
    }
};

struct ShowCase {
    std::int32_t message;
    std::int32_t mode;
    float y;
    std::int32_t effect;
};

class MessageShow : public MessagesTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MessageShow, TakesItsEntryPlacesItByTheModeAndPlaysTheSoundOfMessagesTwoAndThree) {
    const ShowCase& c = GetParam();
    for (int show = 0; show < 2; ++show) {
        clear_effect();
        call(velm_minigame_message_show, {static_cast<std::uint32_t>(c.message), static_cast<std::uint32_t>(c.mode)});
        EXPECT_EQ(mem.s32(kMessage), c.message);
        EXPECT_EQ(mem.f32(kMessageX), static_cast<float>(10 + c.message));
        EXPECT_EQ(mem.f32(kMessageY), c.y);
        EXPECT_EQ(mem.s32(kMessageAlpha), 300 + c.message);
        EXPECT_EQ(mem.s32(kMessageTime), 40 + c.message);
        EXPECT_EQ(last_effect(), c.effect) << "show " << show;
    }
}

constexpr std::int32_t kNone = section20_test::kNoEffect;
INSTANTIATE_TEST_SUITE_P(Modes, MessageShow,
                         ::testing::Values(ShowCase{1, 1, 40.0f, kNone}, ShowCase{2, 2, 150.0f, 271},
                                           ShowCase{3, 0, 100.0f, 271}, ShowCase{4, 3, 100.0f, kNone},
                                           ShowCase{12, -1, 100.0f, kNone}));

TEST_F(MessagesTest, TheShowHandsTheRecorderItsSoundCallWhetherOrNotItPlayed) {
    static std::vector<std::uint32_t> callees;
    callees.clear();
    velm_native_minigame_call.install([](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t callee,
                                         std::uint32_t flag) { callees.push_back(callee | flag); });
    call(velm_minigame_message_show, {1, 0});
    call(velm_minigame_message_show, {2, 0});
    EXPECT_EQ(callees, (std::vector<std::uint32_t>{0x800444C0, 0x800444C0}));
}

TEST_F(MessagesTest, EachStepLowersTimeAndFadeAndTheLastStepClearsTheMessage) {
    call(velm_minigame_message_show_at, {5, std::bit_cast<std::uint32_t>(7.5f), 0, 15, 2});
    EXPECT_EQ(mem.f32(kMessageX), 7.5f);
    call(velm_minigame_message_step);
    EXPECT_EQ(mem.s32(kMessage), 5);
    EXPECT_EQ(mem.s32(kMessageAlpha), 5);
    call(velm_minigame_message_step);
    EXPECT_EQ(mem.s32(kMessage), 0);
    EXPECT_EQ(mem.s32(kMessageAlpha), -5);
    call(velm_minigame_message_step);
    EXPECT_EQ(mem.s32(kMessageTime), -1);
    EXPECT_EQ(mem.s32(kMessageAlpha), -15);
}

struct DrawCase {
    std::int32_t message;
    std::int32_t alpha;
    // The translucent state's alpha word, 0 for none, and the images drawn.
    std::uint32_t prim_colour;
    std::size_t images;
};

class MessageDraw : public MessagesTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(MessageDraw, ImageMessagesFadeBelowOpaqueAndBannersNever) {
    const DrawCase& c = GetParam();
    mem.set_s32(kMessage, c.message);
    mem.set_s32(kMessageAlpha, c.alpha);
    mem.set_f32(kMessageX, 30.0f);
    mem.set_f32(kMessageY, 40.0f);
    mem.set_s32(0x801B3688, 3);  // player 0 plays character 3, which message 9 names
    for (std::uint32_t k = 0; k < 12; ++k) {
        plant_picture(60 + k, 2800 + k);
        mem.set_u32(0x801C33A8 + 4 * k, 60 + k);
    }
    plant_picture(72, 2723);
    mem.set_u32(0x801C3498, 72);
    call(velm_s20_mini_801BB574);
    const Words list = display_list();
    // The 2D state's nine commands, then five translucent ones where the fade shows.
    ASSERT_EQ(list.size(), 2u * (9 + (c.prim_colour != 0 ? 5 : 0)));
    if (c.prim_colour != 0) {
        EXPECT_EQ(list.back(), c.prim_colour);
    }
    EXPECT_EQ(events().size(), c.images);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MessageDraw,
                         ::testing::Values(DrawCase{1, 255, 0, 1}, DrawCase{2, 254, 0xFFFFFFFE, 1},
                                           DrawCase{5, -10, 0xFFFFFFF6, 1}, DrawCase{4, 100, 0xFFFFFF64, 1},
                                           // Banner parts 14, the icon, name and suffix; the still banner 12 and
                                           // its label.
                                           DrawCase{9, 10, 0, 17}, DrawCase{12, 10, 0, 13}, DrawCase{13, 10, 0, 0},
                                           DrawCase{-1, 10, 0xFFFFFF0A, 0}));

TEST_F(MessagesTest, NoMessageDrawsNothing) {
    mem.set_s32(kMessage, 0);
    call(velm_s20_mini_801BB574);
    EXPECT_TRUE(display_list().empty());
}

// A digit the timer drew: its strip's texels, its x and its cell.
struct Digit {
    std::uint32_t texels;
    std::uint32_t x;
    std::uint32_t cell;
    bool operator==(const Digit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Digit& d) {
    return out << "{" << std::hex << d.texels << std::dec << " x " << d.x << " cell " << d.cell << "}";
}

class TimerTest : public MessagesTest {
protected:
    std::vector<Digit> drawn_digits() const {
        const Words list = display_list();
        std::vector<Digit> digits;
        std::uint32_t texels = 0;
        std::uint32_t cell = 0;
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            if ((list[i] & 0xFFFFF000) == 0xFD480000) {
                texels = list[i + 1];
            } else if ((list[i] >> 24) == 0xF4) {
                cell = ((list[i] >> 12) & 0xFFF) / 2 / 24;
            } else if ((list[i] >> 24) == 0xE4) {
                digits.push_back({texels, ((list[i + 1] >> 12) & 0xFFF) / 4, cell});
            }
        }
        return digits;
    }
};

struct LayoutCase {
    std::int32_t count;
    std::vector<Digit> digits;
};

class TimerLayout : public TimerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TimerLayout, TheCountShowsInTheLayoutOfItsDigits) {
    const LayoutCase& c = GetParam();
    mem.set_s32(kTimerState, 1);
    mem.set_s32(kTimerFade, 400);
    mem.set_s32(kTimerCount, c.count);
    call(velm_minigame_timer_draw);
    EXPECT_EQ(drawn_digits(), c.digits);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TimerLayout,
    ::testing::Values(LayoutCase{2019, {{kStripOne, 124, 1}, {kStripOne, 148, 0}, {kStripOne, 172, 0}}},
                      LayoutCase{19999, {{kStripOne, 124, 9}, {kStripOne, 148, 9}, {kStripOne, 172, 9}}},
                      LayoutCase{620, {{kStripOne, 136, 3}, {kStripOne, 160, 1}}},
                      LayoutCase{200, {{kStripOne, 136, 1}, {kStripOne, 160, 0}}},
                      LayoutCase{199, {{kStripOne, 148, 9}}}, LayoutCase{120, {{kStripOne, 148, 6}}},
                      LayoutCase{119, {{kStripTwo, 148, 5}}}, LayoutCase{19, {{kStripTwo, 148, 0}}}));

TEST_F(TimerTest, AShowOfSixHundredCountsDownThenFadesAndHidesOnTheFortyFirstFadingStep) {
    call(velm_minigame_timer_show, {600, 1});
    EXPECT_EQ(mem.s32(kTimerCount), 620);
    EXPECT_EQ(mem.s32(kTimerFade), 400);
    call(velm_minigame_timer_step);
    EXPECT_EQ(mem.s32(kTimerCount), 619);
    for (int step = 2; step <= 600; ++step) {
        call(velm_minigame_timer_step);
    }
    EXPECT_EQ(mem.s32(kTimerState), 1);
    EXPECT_EQ(mem.s32(kTimerCount), 20);
    call(velm_minigame_timer_step);
    EXPECT_EQ(mem.s32(kTimerState), 2);
    for (int step = 1; step <= 40; ++step) {
        call(velm_minigame_timer_step);
        ASSERT_EQ(mem.s32(kTimerState), 2) << "fading step " << step;
    }
    EXPECT_EQ(mem.s32(kTimerFade), 0);
    EXPECT_EQ(mem.s32(kTimerCount), 19);
    call(velm_minigame_timer_step);
    EXPECT_EQ(mem.s32(kTimerState), 0);
    EXPECT_EQ(mem.s32(kTimerFade), -10);
}

struct ShowStateCase {
    std::uint32_t state_argument;
    std::int32_t state;
    std::int32_t count;
    std::int32_t fade;
};

TEST_F(TimerTest, OnlyTheLowHalfOfTheStateCountsAndOnlyStateOneRestartsTheCount) {
    const ShowStateCase cases[] = {{0x10001, 1, 25, 400}, {2, 2, 77, 88}, {0, 0, 77, 88}, {0xFFFF, -1, 77, 88}};
    for (const ShowStateCase& c : cases) {
        mem.set_s32(kTimerCount, 77);
        mem.set_s32(kTimerFade, 88);
        call(velm_minigame_timer_show, {5, c.state_argument});
        EXPECT_EQ(mem.s32(kTimerState), c.state) << std::hex << c.state_argument;
        EXPECT_EQ(mem.s32(kTimerCount), c.count) << std::hex << c.state_argument;
        EXPECT_EQ(mem.s32(kTimerFade), c.fade) << std::hex << c.state_argument;
    }
}

TEST_F(TimerTest, TheFadeShowsTranslucentBelowOpaqueAndAHiddenTimerDrawsNothing) {
    mem.set_s32(kTimerCount, 19);
    mem.set_s32(kTimerState, 0);
    call(velm_minigame_timer_draw);
    EXPECT_TRUE(display_list().empty());
    mem.set_s32(kTimerState, 2);
    mem.set_s32(kTimerFade, 250);
    call(velm_minigame_timer_draw);
    const Words list = display_list();
    ASSERT_GE(list.size(), 28u);
    EXPECT_EQ(list[26], 0xFA000000u);
    EXPECT_EQ(list[27], 0xFFFFFFFAu);
}

TEST_F(TimerTest, TheSetUpLoadsBothLargeStripsAndHidesTheTimer) {
    plant_picture(50, 2687);
    plant_picture(51, 2688);
    mem.set_s32(kTimerState, 1);
    mem.set_s32(kTimerCount, 9);
    mem.set_s32(kTimerFade, 9);
    call(velm_minigame_timer_setup);
    EXPECT_EQ(mem.u32(kLargeTexels), texels_of(50));
    EXPECT_EQ(mem.u32(kLarge2Texels), texels_of(51));
    EXPECT_EQ(mem.s32(kTimerState), 0);
    EXPECT_EQ(mem.s32(kTimerCount), 0);
    EXPECT_EQ(mem.s32(kTimerFade), 0);
}

}  // namespace minigame_messages_test

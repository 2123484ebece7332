// The sound test page: the music start that waits four calls without drawing, music 3 that
// starts nothing, a sequence effect that did not start, the B and R presses that do not end the
// input, and the numbers' ranges.
#include "game/section49/debug_menu.h"
#include "osemu/os_records.h"
#include "test_overlay_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace sound_test_page_test {

using namespace game::section49;
namespace s0 = game::section00;
using section49_test::Events;

constexpr std::uint32_t kMusic = 0x801B7CF0;
constexpr std::uint32_t kSequenceEffect = 0x801B7D18;
constexpr std::uint32_t kSoundEffect = 0x801B7D1C;
constexpr std::uint32_t kLastSequenceSlot = 0x801B7D4C;
constexpr std::uint32_t kMusicDelay = 0x801B7D50;

class SoundTestPageTest : public section49_test::TestOverlayTest {
protected:
    SoundTestPageTest() {
        call(velm_debug_menu_entry);
        mem.set_s32(kMenuPage, kPageSoundTest);
        events().clear();
    }
    // One frame of the page: its input call with these buttons, then its draw call.
    void frame(std::uint16_t pressed = 0, std::uint16_t repeated = 0) {
        input(pressed, repeated);
        draw();
    }
    void input(std::uint16_t pressed, std::uint16_t repeated) {
        press(pressed);
        repeat(repeated);
        call(velm_s49_remaining_801B4F50, {0});
    }
    // The draw call; true when it drew anything.
    bool draw() {
        const std::uint32_t before = drawn();
        call(velm_s49_remaining_801B4F50, {1});
        return drawn() != before;
    }
    void row(std::int32_t r) const { mem.set_s32(kPage4Cursor, r); }
};

TEST_F(SoundTestPageTest, AMusicStartStopsTheMusicAndStartsTheChoiceOnceFourCallsLaterWithoutDrawing) {
    row(0);
    mem.set_s32(kMusic, 17);
    input(0, osemu::kContButtonA);
    EXPECT_EQ(events(), (Events{"clear"})) << "stopped at once";
    EXPECT_EQ(mem.s32(kMusicDelay), 4);
    events().clear();
    std::vector<bool> drew;
    std::vector<std::size_t> events_after;
    for (int call = 0; call < 2; ++call) {
        drew.push_back(draw());
        events_after.push_back(events().size());
        input(0, osemu::kContButtonA | osemu::kContButtonRight);
        events_after.push_back(events().size());
    }
    EXPECT_EQ(drew, (std::vector<bool>{false, false}));
    EXPECT_EQ(events_after, (std::vector<std::size_t>{0, 0, 0, 2})) << "nothing before the fourth call";
    EXPECT_EQ(events(), (Events{"clear", "music 17"})) << "one start, on the fourth call";
    EXPECT_EQ(mem.s32(kMusic), 17) << "the calls of the delay read no input";
    EXPECT_TRUE(draw());
}

TEST_F(SoundTestPageTest, MusicThreeIsShownAsZeroAndStartsNoMusic) {
    row(0);
    input(0, osemu::kContButtonA);
    for (int call = 0; call < 4; ++call) {
        draw();
    }
    EXPECT_EQ(mem.s32(kMusic), 3);
    for (const std::string& event : events()) {
        EXPECT_EQ(event, "clear") << "numbers below 4 only stop the music";
    }
}

TEST_F(SoundTestPageTest, ASequenceEffectThatDidNotStartLeavesNoSlotSoTheNextAStopsNothing) {
    // Effect 40's resource is larger than a sequence buffer, so it is not loaded and not started.
    mem.set_u32(s0::kSoundResourceOffsets + 4 * 41, 2 * s0::kSequenceBufferSize);
    row(1);
    input(0, osemu::kContButtonA);
    EXPECT_EQ(mem.s32(kLastSequenceSlot), -1) << "the effect did not start";
    // With -1 kept, a stop would address sequence slot -1 and abort the index check.
    input(0, osemu::kContButtonA);
    EXPECT_EQ(mem.s32(kLastSequenceSlot), -1);
}

TEST_F(SoundTestPageTest, BReturnsToTheMainPageAndTheRowStillActs) {
    row(2);
    mem.set_s32(kSoundEffect, 10);
    input(osemu::kContButtonB | osemu::kContButtonR, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kMenuPage), kPageMain);
    EXPECT_EQ(mem.s32(kSoundEffect), 11);
}

TEST_F(SoundTestPageTest, TheNumbersStayWithinTheirRanges) {
    struct Case {
        std::int32_t row;
        std::uint32_t word;
        std::int32_t from;
        std::uint16_t repeated;
        std::int32_t to;
    };
    const Case cases[] = {
        {0, kMusic, 3, osemu::kContButtonLeft, 3},
        {0, kMusic, 39, osemu::kContButtonRight, 39},
        {0, kMusic, 38, osemu::kContButtonRight, 39},
        {1, kSequenceEffect, 40, osemu::kContButtonLeft, 40},
        {1, kSequenceEffect, 54, osemu::kContButtonRight, 54},
        {1, kSequenceEffect, 41, osemu::kContButtonLeft, 40},
        {2, kSoundEffect, 0, osemu::kContButtonLeft, 0},
        {2, kSoundEffect, 302, osemu::kContButtonRight, 302},
        {2, kSoundEffect, 301, osemu::kContButtonRight, 302},
        {3, kSoundEffect, 100, osemu::kContButtonRight, 100},
    };
    for (const Case& c : cases) {
        row(c.row);
        mem.set_s32(c.word, c.from);
        input(0, c.repeated);
        EXPECT_EQ(mem.s32(c.word), c.to) << "row " << c.row << " from " << c.from;
    }
}

}  // namespace sound_test_page_test

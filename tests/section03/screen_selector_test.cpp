// The selector over the frozen world: each open condition blocking on its own, opening after an
// item use has ended, its input while open, the entries' rules, the cursor's animation, and its
// images loaded and kept.
#include "game/section03/screen_selector.h"
#include "game/section03/addresses.h"
#include "game/section03/gauge.h"
#include "game/section03/item_use.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace screen_selector_test {

using namespace game::section03;
using section03_test::ScreenTest;
namespace sel = game::section03::velm_selector;
namespace frame = game::section03::velm_screen_frame;
namespace globals = game::section03::velm_world_globals;
using Sounds = std::vector<std::int32_t>;

constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::uint16_t kStart = osemu::kContButtonStart;
constexpr std::uint16_t kUp = osemu::kContButtonUp;
constexpr std::uint16_t kDown = osemu::kContButtonDown;

class SelectorTest : public ScreenTest {
protected:
    SelectorTest() {
        // Event flag 3 lets screen A and B open; the cursor's animation shows slots 2, 3, 4.
        flags.insert(3);
        plant_animation({2, 3, 4});
    }
    void plant_animation(const std::vector<std::int16_t>& slots) const {
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            mem.set_s16(sel::kCursorAnimation + 2 * i, slots[i]);
        }
        mem.set_s16(sel::kCursorAnimation + 2 * static_cast<std::uint32_t>(slots.size()), -1);
    }
    std::uint32_t update() { return call(velm_selector_update).v0(); }
    bool open() const { return mem.s8(frame::kSelectorOpen) != 0; }
    std::int8_t cursor() const { return mem.s8(sel::kCursor); }
    bool allowed(guest_func f) { return call(f).v0() != 0; }
};

TEST_F(SelectorTest, StartOpensOnlyWhileEveryConditionHoldsEachBlockingOnItsOwn) {
    struct Case {
        const char* condition;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"none", [] {}},
        {"a demo plays", [this] { game::section00::velm_game_state{mem}.demo = 1; }},
        {"a boss gauge", [this] { mem.set_s16(gauge::kMaximum, 40); }},
        {"the fade is not clear", [this] { mem.set_s8(game::section00::fade::kMode, 1); }},
        {"a cutscene", [this] { mem.set_s32(kCutsceneRunning, 1); }},
        {"an item in use", [this] { call(velm_item_use_begin, {5}); }},
        {"a message pending", [this] { mem.set_u8(globals::kMessagePending, 1); }},
        {"no health", [this] { set_member(0, true, 0); }},
        {"the player respawning", [this] { player().state = 67; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        call(velm_item_use_reset);
        mem.set_s8(frame::kSelectorOpen, 0);
        mem.set_s8(sel::kCursor, 2);
        c.fail();
        press(kStart);
        const bool opens = std::string{c.condition} == "none";
        EXPECT_EQ(update(), opens ? 1u : 0u);
        EXPECT_EQ(open(), opens);
        EXPECT_EQ(cursor(), opens ? 0 : 2);
        EXPECT_EQ(sounds_played(), opens ? Sounds{226} : Sounds{});
        // Undo what the case broke.
        game::section00::velm_game_state{mem}.demo = 0;
        mem.set_s16(gauge::kMaximum, 0);
        mem.set_s8(game::section00::fade::kMode, -2);
        mem.set_s32(kCutsceneRunning, 0);
        mem.set_u8(globals::kMessagePending, 0);
        set_member(0, true, 2);
        player().state = 1;
    }
}

TEST_F(SelectorTest, WithoutStartNothingOpensAndTheWorldRuns) {
    press(kA | kB, kDown);
    EXPECT_EQ(update(), 0u);
    EXPECT_FALSE(open());
    EXPECT_TRUE(sounds_played().empty());
}

// An idle item use holds phase 0 and kind -1: the word over both is 0x0000FFFF, and after a use
// that ran to a later phase it is that phase over 0xFFFF. The kind alone says whether one runs.
TEST_F(SelectorTest, OpensAfterAnItemUseHasEnded) {
    EXPECT_EQ(mem.u32(velm_item_use::kAddress), 0x0000FFFFu);
    press(kStart);
    EXPECT_EQ(update(), 1u) << "idle as the stage set-up leaves it";
    mem.set_s8(frame::kSelectorOpen, 0);
    sounds_played();

    call(velm_item_use_begin, {12});
    velm_item_use{mem}.phase = 3;
    EXPECT_EQ(update(), 0u) << "while the use runs";
    call(velm_item_use_end);
    EXPECT_EQ(mem.u32(velm_item_use::kAddress), 0x0003FFFFu);
    EXPECT_EQ(update(), 1u);
    EXPECT_TRUE(open());
    EXPECT_EQ(sounds_played(), Sounds{226});
}

TEST_F(SelectorTest, OpeningStopsThePlayersChargeSound) {
    mem.set_u8(velm_player_globals::kChargeSound, 1);
    press(kStart);
    update();
    EXPECT_EQ(mem.u8(velm_player_globals::kChargeSound), 0);
}

TEST_F(SelectorTest, BOrStartClosesInTheSameFrameWithoutSoundOrNavigation) {
    for (const std::uint16_t close : {kB, kStart, static_cast<std::uint16_t>(kA | kB)}) {
        mem.set_s8(frame::kSelectorOpen, 1);
        mem.set_s8(sel::kCursor, 1);
        mem.set_s8(sel::kAnimationCounter, 1);
        press(close, kDown);
        EXPECT_EQ(update(), 1u) << close;
        EXPECT_FALSE(open());
        EXPECT_EQ(cursor(), 1);
        EXPECT_EQ(mem.s8(sel::kAnimationCounter), 1) << "no navigation step";
        EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
        EXPECT_TRUE(sounds_played().empty());
    }
}

TEST_F(SelectorTest, TheCursorWrapsUpAndDownWithTheMoveSound) {
    mem.set_s8(frame::kSelectorOpen, 1);
    struct Step {
        std::uint16_t pad;
        std::int8_t cursor;
    };
    const Step steps[] = {{kUp, 2}, {kUp, 1}, {kDown, 2}, {kDown, 0}, {kUp | kDown, 2}, {0, 2}};
    for (const Step& s : steps) {
        press(0, s.pad);
        update();
        EXPECT_EQ(cursor(), s.cursor) << s.pad;
        EXPECT_EQ(sounds_played(), s.pad != 0 ? Sounds{225} : Sounds{}) << s.pad;
    }
}

TEST_F(SelectorTest, AOnAnAllowedEntryOpensItsScreenAndOnADisallowedOneDoesNothing) {
    mem.set_s8(frame::kSelectorOpen, 1);
    flags.clear();  // screens A and B need event flag 3
    press(kA);
    update();
    EXPECT_TRUE(open());
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
    EXPECT_TRUE(sounds_played().empty());

    mem.set_s8(sel::kCursor, 2);
    update();
    EXPECT_EQ(mem.s32(globals::kWorldMode), 3);
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kOpening);
    EXPECT_EQ(mem.u8(frame::kArgument), 0);
    EXPECT_TRUE(open()) << "the screen clears the flag when it closes";
    EXPECT_EQ(sounds_played(), Sounds{226});
}

TEST_F(SelectorTest, EntryRules) {
    struct Case {
        const char* what;
        bool flag3;
        std::uint8_t room_view;
        std::int32_t player_state;
        bool projectile;
        bool a, b, c;
    };
    const Case cases[] = {
        {"all hold", true, 0, 1, false, true, true, true},
        {"state 57", true, 1, 57, false, true, true, true},
        {"state 58", true, 0, 58, false, true, true, true},
        {"state 64", true, 0, 64, false, true, true, true},
        {"state 65", true, 0, 65, false, true, true, true},
        {"state 2", true, 0, 2, false, false, false, false},
        {"no flag 3", false, 0, 1, false, false, false, true},
        {"room view 2", true, 2, 1, false, false, false, false},
        {"a projectile out", true, 0, 1, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flags.clear();
        if (c.flag3) {
            flags.insert(3);
        }
        game::section00::velm_game_state{mem}.camera_set_up = c.room_view;
        player().state = c.player_state;
        velm_object_record{mem, object_record_address(10 + 7)}.state = c.projectile ? 1 : 0;
        EXPECT_EQ(allowed(velm_world_screen_a_allowed), c.a);
        EXPECT_EQ(allowed(velm_world_screen_b_allowed), c.b);
        EXPECT_EQ(allowed(velm_world_screen_c_allowed), c.c);
    }
}

TEST_F(SelectorTest, TheCursorAnimationSkipsTheEndMarkerAndRunsOnlyWhileOpen) {
    mem.set_s8(frame::kSelectorOpen, 1);
    std::vector<std::int8_t> counters;
    for (int i = 0; i < 4; ++i) {
        press(0);
        update();
        counters.push_back(mem.s8(sel::kAnimationCounter));
    }
    EXPECT_EQ(counters, (std::vector<std::int8_t>{1, 2, 0, 1}));

    mem.set_s8(frame::kSelectorOpen, 0);
    update();
    EXPECT_EQ(mem.s8(sel::kAnimationCounter), 1) << "closed: no step";

    plant_animation({6});
    mem.set_s8(frame::kSelectorOpen, 1);
    mem.set_s8(sel::kAnimationCounter, 0);
    update();
    update();
    EXPECT_EQ(mem.s8(sel::kAnimationCounter), 0) << "a list of one entry";

    press(kStart);
    mem.set_s8(frame::kSelectorOpen, 0);
    mem.set_s8(sel::kAnimationCounter, 0);
    plant_animation({2, 3, 4});
    mem.set_s8(sel::kAnimationCounter, 2);
    update();
    EXPECT_EQ(mem.s8(sel::kAnimationCounter), 2) << "opening keeps the counter";
}

TEST_F(SelectorTest, TheNineImagesAreLoadedAtStageSetUpAndKeptWithAReferenceEach) {
    for (std::uint32_t i = 0; i < sel::kImageCount; ++i) {
        mem.set_s16(sel::kImageItems + 2 * i, static_cast<std::int16_t>(2700 + i));
        plant_loaded_asset(3200 + i, static_cast<std::int32_t>(2700 + i), 0x80643000);
    }
    mem.set_s8(frame::kSelectorOpen, 1);
    mem.set_s8(sel::kCursor, 2);
    mem.set_s8(sel::kAnimationCounter, 2);
    call(velm_selector_load_images);
    EXPECT_FALSE(open());
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(mem.s8(sel::kAnimationCounter), 0);
    for (std::uint32_t i = 0; i < sel::kImageCount; ++i) {
        EXPECT_EQ(mem.s16(sel::kImageHandles + 2 * i), static_cast<std::int16_t>(3200 + i));
        EXPECT_EQ(references(3200 + i), 2);
    }
    call(velm_selector_keep_images);
    for (std::uint32_t i = 0; i < sel::kImageCount; ++i) {
        EXPECT_EQ(pending_releases(3200 + i), 1) << i;
    }
}

// The window's four images: slot 5 plain, then entries A, B, C, each drawn translucent (the second
// world state at alpha 96) while its screen may not open; then the cursor at its row.
TEST_F(SelectorTest, TheDrawDimsTheEntriesThatMayNotOpen) {
    stand_in(game::section01::fn::velm_window_draw_frame_b);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t placement = sel::kPlacements + 8 * i;
        mem.set_s16(placement, static_cast<std::int16_t>(70 + i));
        mem.set_s16(placement + 2, static_cast<std::int16_t>(60 + 30 * i));
        mem.set_s16(placement + 4, 16);
        mem.set_s16(placement + 6, 16);
    }
    for (std::uint32_t slot = 0; slot < sel::kImageCount; ++slot) {
        mem.set_s16(sel::kImageHandles + 2 * slot, static_cast<std::int16_t>(kFirstResourceAsset));
    }
    call(velm_selector_draw);
    EXPECT_TRUE(display_list().empty()) << "closed: nothing";

    flags.clear();  // screens A and B may not open, C may
    mem.set_s8(frame::kSelectorOpen, 1);
    call(velm_selector_draw);
    EXPECT_EQ(calls_of(game::section01::fn::velm_window_draw_frame_b).size(), 1u);
    // The render states in the order the images are drawn.
    std::vector<std::uint32_t> states;
    const std::vector<std::uint32_t> list = display_list();
    for (std::size_t w = 0; w + 1 < list.size(); w += 2) {
        if (list[w] == 0xDE000000) {
            states.push_back(list[w + 1]);
        } else if (list[w] == 0xFA000000 && (list[w + 1] & 0xFFFFFF00) == 0xFFFFFF00) {
            states.push_back(list[w + 1]);
        }
    }
    const std::uint32_t plain = 0x801FA020, translucent = 0x801FA080, alpha96 = 0xFFFFFF60;
    EXPECT_EQ(states, (std::vector<std::uint32_t>{plain, translucent, alpha96, translucent, alpha96, plain, plain}));
}

}  // namespace screen_selector_test

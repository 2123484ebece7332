// In-world screen A, the item screen: the grid wrapping across pages and rows, refusals, buying
// with its wait, reviving only among the fallen, using an item, the description's paging, the
// page objects' visibility and their bought effect, and the screen's frame from opening to play.
#include "game/section03/item_screen.h"
#include "../section00/display_list_walk.h"
#include "game/section00/addresses.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace item_screen_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ScreenTest;
namespace item = game::section03::velm_item_screen;
namespace frame = game::section03::velm_screen_frame;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
using Sounds = std::vector<std::int32_t>;

constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::uint16_t kUp = osemu::kContButtonUp;
constexpr std::uint16_t kDown = osemu::kContButtonDown;
constexpr std::uint16_t kLeft = osemu::kContButtonLeft;
constexpr std::uint16_t kRight = osemu::kContButtonRight;

constexpr std::int32_t kMoney = 4;
constexpr std::int32_t kRevive = 2;
constexpr std::int32_t kHeal = 1;  // usable while the current character lacks health
constexpr std::uint32_t kImageData = 0x80645000;
constexpr std::uint32_t kFirstImageAsset = 3500;
constexpr std::uint32_t kTexts = 0x80646000;
constexpr std::uint32_t kLinePointers = 0x80647000;

// The item in each cell: item 2 and item 1 first on page 0, then items 10 on, one per cell.
std::int32_t grid_item(std::int32_t page, std::int32_t cell) {
    if (page == 0 && cell < 2) {
        return cell == 0 ? kRevive : kHeal;
    }
    return 10 + 18 * page + cell;
}

class ItemScreenTest : public ScreenTest {
protected:
    ItemScreenTest() {
        for (std::int32_t p = 0; p < 3; ++p) {
            for (std::int32_t k = 0; k < 18; ++k) {
                mem.set_u8(item::kGridItems + static_cast<std::uint32_t>(18 * p + k),
                           static_cast<std::uint8_t>(grid_item(p, k)));
            }
        }
        for (std::int32_t n = 0; n < 72; ++n) {
            const velm_screen_model_row row{mem, item::kItemRecords + 24 * static_cast<std::uint32_t>(n)};
            row.model = static_cast<std::int16_t>(3000 + n);
            row.x_offset = 0.5f + static_cast<float>(n);
            row.y_offset = -0.25f * static_cast<float>(n);
            row.rotation_x = 10.0f + static_cast<float>(n);
            row.rotation_y = 20.0f + static_cast<float>(n);
            row.scale = 1.0f + 0.125f * static_cast<float>(n);
            set_count(n, -1);
            mem.set_s8(game::section01::kItemDefaults + static_cast<std::uint32_t>(n),
                       static_cast<std::int8_t>(n % 50));
        }
        for (std::int32_t n = 0; n < 64; ++n) {
            plant_resource(3000 + n);
        }
        for (std::uint32_t k = 0; k < 18; ++k) {
            mem.set_s16(item::kCellModelPositions + 4 * k, static_cast<std::int16_t>(40 * (k % 6) - 100));
            mem.set_s16(item::kCellModelPositions + 4 * k + 2, static_cast<std::int16_t>(30 * (k / 6)));
        }
        mem.fill(kImageData, 0, 0x20);
        for (std::uint32_t i = 0; i < item::kImageCount; ++i) {
            mem.set_s16(item::kImageList + 4 * i, static_cast<std::int16_t>(2700 + i));
            mem.set_s16(item::kImageList + 4 * i + 2, static_cast<std::int16_t>(32 - i));
            plant_loaded_asset(kFirstImageAsset + i, static_cast<std::int32_t>(2700 + i), kImageData);
        }
        mem.set_f64(0x80216808, 2.0);
        mem.set_f64(0x80216810, 100.0);
        mem.set_f64(0x80216818, -50.0);
        mem.set_f64(0x80216820, 3.0);
        for (std::uint32_t c = 0; c < 6; ++c) {
            mem.set_s16(item::kUseSounds + 2 * c, static_cast<std::int16_t>(300 + c));
            game::section01::velm_character_record{mem, static_cast<std::int32_t>(c)}.maximum_health =
                static_cast<std::int8_t>(8 + c);
        }
        set_count(kMoney, 30);
        mem.set_s8(frame::kSubState, frame::kOpening);
        update();  // the opening frame: set-up and fade-in
        sounds_played();
    }

    void set_count(std::int32_t n, std::int32_t count) const {
        s0::velm_game_state{mem}.item_count(n) = static_cast<std::uint8_t>(count);
    }
    std::int32_t count(std::int32_t n) const {
        return static_cast<std::int8_t>(s0::velm_game_state{mem}.item_count(n));
    }
    void update() { call(velm_s3_801F31F4); }
    // One running frame with these presses.
    Sounds frame_with(std::uint16_t buttons, std::uint16_t pad = 0) {
        press(buttons, pad);
        update();
        return sounds_played();
    }
    std::int8_t state() const { return mem.s8(item::kPageState); }
    std::int8_t page() const { return mem.s8(item::kPage); }
    std::int8_t cell() const { return mem.s8(item::kCell); }
    void select(std::int8_t page, std::int8_t cell) {
        mem.set_s8(item::kPage, page);
        mem.set_s8(item::kCell, cell);
        call(velm_item_screen_page_release);
        call(velm_item_screen_page_create);
    }
    // From the grid to the action menu on the selected item, then to `option`.
    void open_actions(std::int8_t option) {
        frame_with(kA);
        ASSERT_EQ(state(), item::kActions);
        mem.set_s8(item::kActionOption, option);
    }
    velm_object_record record(std::int32_t n) const { return velm_object_record{mem, object_record_address(n)}; }
    bool hidden(std::int32_t n) const {
        const s0::velm_model_instance model{mem, record(n).part_handle(0)};
        return (model.flags & s0::velm_model_instance::kHidden) != 0;
    }
    velm_object_work work(std::int32_t n) const { return velm_object_work{mem, record(n).work}; }
    bool ended() const {
        return mem.s8(frame::kSubState) == frame::kClosing && mem.s32(globals::kBlankFrames) == 8 &&
               record(item::kFirstItemRecord).state == 0 && record(item::kDetailRecord).state == 0;
    }
};

TEST_F(ItemScreenTest, TheOpeningFrameSetsUpTheFirstPageAndFadesIn) {
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kRunning);
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingIn);
    EXPECT_EQ((std::vector<std::int32_t>{state(), page(), cell(), mem.s8(item::kDrawnState)}),
              (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(record(650).state, 1) << "the screen model";
    EXPECT_EQ(mem.s16(item::kImageHandles + 2 * 32), static_cast<std::int16_t>(kFirstImageAsset)) << "by slot";
    // Cell 7 of page 0 holds item 17: its model at the cell plus the item's offsets.
    const velm_object_record object = record(item::kFirstItemRecord + 7);
    EXPECT_EQ((std::vector<float>{object.view_x, object.view_y, object.rotation_x, object.scale_z}),
              (std::vector<float>{-60.0f + 17.5f, 30.0f - 4.25f, 27.0f, 1.0f + 0.125f * 17.0f}));
    // The detail model of item 2: x 2.5 * 2.0 + 100, y -0.5 * 2.0 - 50, scale 1.25 * 3.0.
    const velm_object_record detail = record(item::kDetailRecord);
    EXPECT_EQ((std::vector<float>{detail.view_x, detail.view_y, detail.scale_y}),
              (std::vector<float>{105.0f, -51.0f, 3.75f}));
    EXPECT_EQ(bits(record(item::kActionCursorRecord).view_x), bits(-70.0f));
}

TEST_F(ItemScreenTest, TheGridWrapsAcrossPagesAndRows) {
    struct Case {
        std::int8_t page, cell;
        std::uint16_t pad;
        std::int8_t to_page, to_cell;
    };
    const Case cases[] = {
        {0, 6, kLeft, 2, 11}, {2, 11, kRight, 0, 6}, {1, 0, kLeft, 0, 5},       {1, 5, kRight, 2, 0},
        {0, 3, kLeft, 0, 2},  {0, 3, kRight, 0, 4},  {0, 4, kUp, 0, 16},        {2, 16, kDown, 2, 4},
        {0, 10, kUp, 0, 4},   {0, 10, kDown, 0, 16}, {1, 7, kLeft | kUp, 1, 6},
    };
    for (const Case& c : cases) {
        select(c.page, c.cell);
        EXPECT_EQ(frame_with(0, c.pad), Sounds{225});
        EXPECT_EQ(page(), c.to_page) << int{c.page} << " " << int{c.cell} << " " << c.pad;
        EXPECT_EQ(cell(), c.to_cell) << int{c.page} << " " << int{c.cell} << " " << c.pad;
        // The page's objects and the detail model are those of the new place.
        const std::int32_t first = grid_item(c.to_page, 0);
        EXPECT_EQ(record(item::kFirstItemRecord).rotation_y, 20.0f + static_cast<float>(first));
        const std::int32_t selected = grid_item(c.to_page, c.to_cell);
        EXPECT_EQ(record(item::kDetailRecord).rotation_x, 10.0f + static_cast<float>(selected));
    }
}

TEST_F(ItemScreenTest, AnItemNeverObtainedIsRefusedAndHasNoModelOrMarker) {
    EXPECT_EQ(frame_with(kA), Sounds{238});
    EXPECT_EQ(state(), item::kGrid);
    EXPECT_TRUE(hidden(item::kFirstItemRecord));
    EXPECT_TRUE(hidden(item::kDetailRecord));
    select(1, 3);
    EXPECT_TRUE(hidden(item::kFirstMarkerRecord + 3)) << "count -1: no marker either";
}

TEST_F(ItemScreenTest, MarkersShowOnlyOnTheShopPagesForItemsNotHeld) {
    set_count(grid_item(0, 4), 0);
    set_count(grid_item(1, 4), 0);
    set_count(grid_item(1, 5), 3);
    select(0, 0);
    EXPECT_TRUE(hidden(item::kFirstMarkerRecord + 4)) << "page 0";
    EXPECT_FALSE(hidden(item::kFirstItemRecord + 4));
    select(1, 0);
    EXPECT_FALSE(hidden(item::kFirstMarkerRecord + 4));
    EXPECT_TRUE(hidden(item::kFirstMarkerRecord + 5));
}

TEST_F(ItemScreenTest, BuyingIsRefusedOnPageZeroForItemsHeldAndWithoutEnoughMoney) {
    struct Case {
        const char* what;
        std::int8_t page;
        std::int32_t count;
        std::int32_t money;
        bool bought;
    };
    // The item in cell 2 of page 1 is 30, of price 30; of page 0, item 12 of price 12.
    const Case cases[] = {
        {"on page 1 with the price", 1, 0, 30, true},
        {"on page 0", 0, 0, 30, false},
        {"an item held", 1, 2, 30, false},
        {"money below the price", 1, 0, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.page, 2);
        mem.set_s8(item::kPageState, item::kGrid);
        set_count(grid_item(c.page, 2), c.count);
        set_count(kMoney, c.money);
        open_actions(1);
        EXPECT_EQ(frame_with(kA), c.bought ? Sounds{226} : Sounds{238});
        EXPECT_EQ(state(), c.bought ? item::kBuy : item::kActions);
        EXPECT_EQ(count(kMoney), c.money);
    }
}

TEST_F(ItemScreenTest, APurchaseAddsTheItemTakesThePriceAndWaits22FramesWithoutInput) {
    select(1, 2);
    set_count(30, 0);
    open_actions(1);
    frame_with(kA);
    EXPECT_EQ(frame_with(0, kRight), Sounds{225});
    EXPECT_EQ(mem.s8(item::kBuyAnswer), 1);
    EXPECT_EQ(frame_with(0, kLeft), Sounds{225});
    EXPECT_EQ(frame_with(kA), Sounds{209});
    EXPECT_EQ(count(30), 1);
    EXPECT_EQ(count(kMoney), 0);
    EXPECT_EQ(mem.s8(item::kBuyWait), 22);
    // The bought effect: both timers start at 20; the same frame's animation takes the first off.
    EXPECT_EQ(work(item::kFirstMarkerRecord + 2).counter[0], 19);
    EXPECT_EQ(work(item::kFirstItemRecord + 2).counter[0], 19);
    for (int f = 0; f < 21; ++f) {
        EXPECT_TRUE(frame_with(kB).empty());
        EXPECT_EQ(state(), item::kBuy) << f;
    }
    EXPECT_TRUE(hidden(item::kFirstMarkerRecord + 2)) << "the marker shrank out";
    frame_with(kB);
    EXPECT_EQ(state(), item::kActions);
}

TEST_F(ItemScreenTest, NoOrBLeavesTheQuestionWithoutBuying) {
    select(2, 0);
    set_count(46, 0);
    set_count(kMoney, 46);
    for (const std::uint16_t leave : {kA, kB}) {
        mem.set_s8(item::kPageState, item::kActions);
        mem.set_s8(item::kActionOption, 1);
        frame_with(kA);
        if (leave == kA) {
            frame_with(0, kRight);
        }
        EXPECT_EQ(frame_with(leave), Sounds{228});
        EXPECT_EQ(state(), item::kActions);
        EXPECT_EQ(count(46), 0);
    }
}

TEST_F(ItemScreenTest, ReviveChoosesOnlyAmongFallenMembers) {
    set_count(kRevive, 2);
    // Fallen: 1 and 4. Member 3 has no health but is not in the party.
    set_member(1, true, 0);
    set_member(3, false, 0);
    set_member(4, true, 0);
    open_actions(0);
    EXPECT_TRUE(frame_with(kA).empty());
    EXPECT_EQ(state(), item::kRevive);
    EXPECT_EQ(mem.s8(item::kReviveCursor), 1);
    struct Step {
        std::uint16_t pad;
        std::int8_t cursor;
    };
    for (const Step& s : {Step{kRight, 4}, Step{kRight, 1}, Step{kLeft, 4}, Step{kUp, 4}}) {
        EXPECT_EQ(frame_with(0, s.pad), s.pad == kUp ? Sounds{} : Sounds{225});
        EXPECT_EQ(mem.s8(item::kReviveCursor), s.cursor) << s.pad;
    }
    EXPECT_EQ(frame_with(kA), Sounds{229});
    EXPECT_EQ(s0::velm_game_state{mem}.health(4), 12) << "the character's maximum";
    EXPECT_EQ(s0::velm_game_state{mem}.health(1), 0);
    EXPECT_EQ(count(kRevive), 1);
    EXPECT_TRUE(ended());
}

TEST_F(ItemScreenTest, WithOneFallenMemberTheReviveCursorStaysAndBGoesBack) {
    set_count(kRevive, 1);
    set_member(5, true, 0);
    open_actions(0);
    frame_with(kA);
    EXPECT_EQ(mem.s8(item::kReviveCursor), 5);
    frame_with(0, kLeft);
    EXPECT_EQ(mem.s8(item::kReviveCursor), 5);
    EXPECT_EQ(frame_with(kB), Sounds{228});
    EXPECT_EQ(state(), item::kActions);
}

TEST_F(ItemScreenTest, UseIsRefusedWhileTheWorldsCheckSaysNoAndAnyPressLeavesTheRefusal) {
    set_count(kRevive, 1);  // nobody fallen
    open_actions(0);
    EXPECT_EQ(frame_with(kA), Sounds{238});
    EXPECT_EQ(state(), item::kRefusal);
    frame_with(kUp | kDown | 0x3000);
    EXPECT_EQ(state(), item::kRefusal) << "neither A nor B";
    frame_with(kB);
    EXPECT_EQ(state(), item::kActions);
}

TEST_F(ItemScreenTest, UsingAnotherItemStartsItsTriggerAndEndsWithTheMembersSound) {
    select(0, 1);
    set_count(kHeal, 1);
    s0::velm_game_state{mem}.current_character = 3;
    set_member(3, true, 1);
    open_actions(0);
    EXPECT_EQ(frame_with(kA), Sounds{303});
    EXPECT_EQ(velm_item_use{mem}.kind, kHeal);
    EXPECT_TRUE(ended());
    // The closing frame: back to play with the room, the selector shut.
    mem.set_s8(frame::kSelectorOpen, 1);
    mem.set_s32(globals::kWorldMode, 1);
    update();
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
    EXPECT_EQ(mem.s8(frame::kSelectorOpen), 0);
}

TEST_F(ItemScreenTest, TheActionMenuWrapsAndBReturnsToTheGrid) {
    set_count(kRevive, 0);
    open_actions(0);
    for (const auto& [pad, option] : {std::pair{kUp, 2}, std::pair{kUp, 1}, std::pair{kDown, 2}, std::pair{kDown, 0}}) {
        EXPECT_EQ(frame_with(0, pad), Sounds{225});
        EXPECT_EQ(mem.s8(item::kActionOption), option);
        EXPECT_EQ(record(item::kActionCursorRecord).view_y, static_cast<float>(-67 - 30 * option));
    }
    EXPECT_EQ(frame_with(kB), Sounds{228});
    EXPECT_EQ(state(), item::kGrid);
}

TEST_F(ItemScreenTest, TheDescriptionPagesUntilItsEndMark) {
    // Lines: three, a page mark, two, the end mark; each line's first code tells them apart.
    const std::uint16_t firsts[] = {0x1001, 0x1002, 0x1003, 0x97F6, 0x1004, 0x1005, 0x88A4};
    for (std::uint32_t i = 0; i < std::size(firsts); ++i) {
        mem.set_u16(kTexts + 16 * i, firsts[i]);
        mem.set_u32(kLinePointers + 4 * i, kTexts + 16 * i);
    }
    mem.set_u32(item::kItemDescriptions + 4 * kRevive, kLinePointers);
    set_count(kRevive, 0);
    open_actions(2);
    EXPECT_EQ(frame_with(kA), Sounds{226});
    EXPECT_EQ(state(), item::kDescription);
    EXPECT_TRUE(frame_with(kA).empty()) << "the first frame reads no input";
    EXPECT_EQ(mem.u32(item::kDescriptionPage), kLinePointers);
    EXPECT_EQ((std::vector<std::int32_t>{mem.s8(item::kLineCount), mem.s8(item::kLastPage)}),
              (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(frame_with(kA), Sounds{225});
    EXPECT_EQ(mem.u32(item::kDescriptionPage), kLinePointers + 16);
    EXPECT_EQ((std::vector<std::int32_t>{mem.s8(item::kLineCount), mem.s8(item::kLastPage)}),
              (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(frame_with(kA), Sounds{225});
    EXPECT_EQ(state(), item::kActions);
}

// Each line of the description reaches the text draw through its pointer variable, which the
// localization sees in v1 beside the text in a0 and may answer with another text.
TEST_F(ItemScreenTest, TheDescriptionLinesPassThroughTheirPointerVariables) {
    stand_ins({game::section01::fn::velm_text_draw_string, game::section01::fn::velm_dl_emit_2d_setup});
    for (std::uint32_t i = 0; i < 2; ++i) {
        mem.set_u32(kLinePointers + 4 * i, kTexts + 16 * i);
    }
    mem.set_s8(item::kDrawnState, item::kDescription);
    mem.set_u32(item::kDescriptionPage, kLinePointers);
    mem.set_s8(item::kLineCount, 2);
    mem.set_u8(item::kLastPage, 1);
    // Each case runs in a process of its own or after this one has emptied it.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    seen.clear();
    velm_native_localize_text_pointer.install([](std::uint8_t*, guest_context* c) {
        seen.emplace_back(static_cast<std::uint32_t>(c->r[reg::v1]), static_cast<std::uint32_t>(c->r[reg::a0]));
        c->r[reg::a0] = guest_sext32(0x807FD000u + 0x10u * static_cast<std::uint32_t>(seen.size()));
    });
    call(velm_item_screen_description_draw);
    velm_native_localize_text_pointer.uninstall();
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kLinePointers, kTexts},
                                                                          {kLinePointers + 4, kTexts + 16}}));
    std::vector<std::uint32_t> drawn;
    for (const auto& c : calls_of(game::section01::fn::velm_text_draw_string)) {
        drawn.push_back(c.args[0]);
    }
    EXPECT_EQ(drawn, (std::vector<std::uint32_t>{0x807FD010, 0x807FD020}));
    seen.clear();
}

TEST_F(ItemScreenTest, ADescriptionPageOfTenLinesOrMoreKeepsThePreviousCount) {
    for (std::uint32_t i = 0; i < 12; ++i) {
        mem.set_u16(kTexts + 16 * i, static_cast<std::uint16_t>(0x2000 + i));
        mem.set_u32(kLinePointers + 4 * i, kTexts + 16 * i);
    }
    mem.set_u16(kTexts + 16 * 10, 0x88A4);
    mem.set_u32(item::kItemDescriptions + 4 * kRevive, kLinePointers);
    set_count(kRevive, 0);
    open_actions(2);
    frame_with(kA);
    frame_with(0);
    EXPECT_EQ((std::vector<std::int32_t>{mem.s8(item::kLineCount), mem.s8(item::kLastPage)}),
              (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(frame_with(kB), Sounds{228});
    EXPECT_EQ(state(), item::kActions);
}

TEST_F(ItemScreenTest, BOnTheGridEndsTheScreen) {
    EXPECT_EQ(frame_with(kB), Sounds{228});
    EXPECT_TRUE(ended());
}

// Each opening loads the screen's images and models and each close gives them back, the images
// by the reference the game's close adds: a release the next sweep carries out, as for the
// models. A hundred screens later the counts show them all, and one sweep settles them.
TEST_F(ItemScreenTest, OpeningAndClosingAHundredTimesLeavesEveryLoadWithItsDeferredRelease) {
    frame_with(kB);
    update();  // back in play
    expect_balanced_after(100,
                          {{kFirstImageAsset + 7, 1},
                           {kFirstImageAsset + 32, 1},
                           {asset_of(2665), 1},
                           {asset_of(2629), 1},
                           {asset_of(1142), 18},
                           {asset_of(3017), 1},
                           {kRoomModelAsset, 0}},
                          [this] { open_and_close(0, velm_s3_801F31F4, kB); });
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
}

// One frame of page 0 in the action menu, interpreted by the renderer: the list runs through to
// its end, and the last image it loads is the ones digit of the last cell's count, drawn after
// the models' second pass.
TEST_F(ItemScreenTest, APageDrawnIsInterpretedToItsEndByTheRenderer) {
    stand_ins({game::section01::fn::velm_text_draw_string, game::section01::fn::velm_dl_emit_2d_setup});
    // The two world render states' lists, as the section's data has them: here empty.
    for (const std::uint32_t list : {0x801FA020u, 0x801FA080u}) {
        mem.set_u32(list, 0xDF000000);
        mem.set_u32(list + 4, 0);
    }
    // Each image slot its own block.
    for (std::uint32_t slot = 0; slot < item::kImageCount; ++slot) {
        const std::uint32_t block = 0x8064A000 + 0x100 * slot;
        mem.fill(block, 0, 0x100);
        s0::asset_records(mem)[static_cast<std::uint16_t>(mem.s16(item::kImageHandles + 2 * slot))].data = block;
    }
    set_count(grid_item(0, 17), 37);
    set_count(grid_item(0, 3), 5);
    set_count(kRevive, 0);
    open_actions(1);
    update();
    call(velm_item_screen_draw);  // shows the grid, as the page state was before this frame
    EXPECT_EQ(mem.s8(item::kDrawnState), item::kActions);
    plant_frame();
    call(velm_item_screen_draw);

    const std::uint32_t end = mem.u32(s0::kDisplayListPointer);
    ASSERT_GT(end, section03_test::kDisplayList);
    section00_test::DisplayListWalk walk{ram};
    walk.run(section03_test::kDisplayList, end);
    const std::uint32_t seven =
        s0::asset_records(mem)[static_cast<std::uint16_t>(mem.s16(item::kImageHandles + 2 * 17))].data;
    const std::uint32_t pixels = call(velm_image_block_pixels, {seven}).v0();
    EXPECT_EQ(walk.state().rdp().textureImage().address, pixels & 0x1FFFFFFF);
}

TEST_F(ItemScreenTest, OutsideTheRunningStateTheDrawOnlyCopiesTheState) {
    mem.set_s8(item::kPageState, item::kBuy);
    mem.set_s8(frame::kSubState, frame::kClosing);
    plant_frame();
    call(velm_item_screen_draw);
    EXPECT_TRUE(display_list().empty());
    EXPECT_EQ(mem.s8(item::kDrawnState), item::kBuy);
}

// The refusal's window: two lines for a shop item not held, one line otherwise, first drawn on the
// frame after the refusal.
TEST_F(ItemScreenTest, TheRefusalShowsItsLinesFromTheFrameAfter) {
    stand_ins({game::section01::fn::velm_text_draw_string, game::section01::fn::velm_dl_emit_2d_setup});
    struct Line {
        std::uint32_t string, x, y;
        bool operator==(const Line&) const = default;
    };
    const auto lines = [this] {
        std::vector<Line> drawn;
        for (const auto& c : calls_of(game::section01::fn::velm_text_draw_string)) {
            if (c.args[0] >= 0x80216840 && c.args[0] <= 0x80216868) {
                drawn.push_back({c.args[0], c.args[1], c.args[2]});
            }
        }
        return drawn;
    };
    struct Case {
        std::int8_t page, cell;
        std::int32_t count;
        std::vector<Line> expected;
    };
    const Case cases[] = {
        {1, 4, 0, {{0x80216840, 128, 162}, {0x80216858, 128, 174}}},
        {0, 0, 1, {{0x80216868, 128, 168}}},  // item 2 with nobody fallen
    };
    for (const Case& c : cases) {
        select(c.page, c.cell);
        mem.set_s8(item::kPageState, item::kGrid);
        set_count(grid_item(c.page, c.cell), c.count);
        open_actions(0);
        call(velm_item_screen_draw);
        frame_with(kA);
        ASSERT_EQ(state(), item::kRefusal);
        forget_calls();
        call(velm_item_screen_draw);
        EXPECT_TRUE(lines().empty()) << "the frame of the refusal still shows the menu";
        forget_calls();
        call(velm_item_screen_draw);
        EXPECT_EQ(lines(), c.expected) << int{c.page};
    }
}

}  // namespace item_screen_test

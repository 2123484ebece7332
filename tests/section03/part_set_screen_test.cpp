// In-world screen B, the part-set screen, on scripted presses: opening on the current part set
// with the layout's cells, buying with enough money and too little, putting a part set on (the
// parts applied at 50, then the close with its blank frames), the notice, and the draw showing
// the previous frame's sub-state inside a balanced pair of layer-9 brackets.
#include "game/section03/part_set_screen.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/screen_layers.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace part_set_screen_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ScreenTest;
namespace ps = game::section03::velm_part_set_screen;
namespace frame = game::section03::velm_screen_frame;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
using Sounds = std::vector<std::int32_t>;

constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::uint16_t kDown = osemu::kContButtonDown;
constexpr std::uint16_t kRight = osemu::kContButtonRight;
constexpr std::int32_t kMoney = 4;
constexpr std::uint32_t kSpriteFrames = 0x80648000;
constexpr std::uint32_t kCharacterModelItem = 3900;

// Part set (c + 3) mod 14 in cell c; part set p costs 10 + p and plays sound 400 + p when put on.
std::int32_t part_set_at(std::int32_t cell) { return (cell + 3) % 14; }
std::int32_t cell_of(std::int32_t p) { return (p + 11) % 14; }

class PartSetTest : public ScreenTest {
protected:
    PartSetTest() {
        stand_ins({fn3::velm_player_model_apply_parts, fn1::velm_text_draw_string, fn1::velm_dl_emit_2d_setup});
        plant_preview_character();
        for (std::int32_t c = 0; c < 14; ++c) {
            const auto k = static_cast<std::uint32_t>(c);
            mem.set_u8(ps::kPartSetAtCell + k, static_cast<std::uint8_t>(part_set_at(c)));
            mem.set_u8(ps::kCellOfPartSet + k, static_cast<std::uint8_t>(cell_of(c)));
            mem.set_s16(ps::kCellPositions + 4 * k, static_cast<std::int16_t>(30 * c));
            mem.set_s16(ps::kCellPositions + 4 * k + 2, static_cast<std::int16_t>(-5 * c));
            mem.set_s16(ps::kFramePositions + 4 * k, static_cast<std::int16_t>(50 + c));
            mem.set_s16(ps::kFramePositions + 4 * k + 2, static_cast<std::int16_t>(60 + c));
            // Layout 0 (12 cells) goes round in rows of six.
            const std::uint8_t next[4] = {
                static_cast<std::uint8_t>((c + 1) % 12), static_cast<std::uint8_t>((c + 11) % 12),
                static_cast<std::uint8_t>((c + 6) % 12), static_cast<std::uint8_t>((c + 6) % 12)};
            for (std::uint32_t d = 0; d < 4; ++d) {
                mem.set_u8(ps::kNavigation[0] + 4 * k + d, next[d]);
            }
            const velm_screen_model_row row{mem, ps::kRows + 24 * k};
            row.model = static_cast<std::int16_t>(3100 + c);
            row.x_offset = 1.5f * static_cast<float>(c);
            row.y_offset = 2.0f + static_cast<float>(c);
            row.scale = 0.25f + 0.5f * static_cast<float>(c);
            plant_resource(3100 + c);
            mem.set_s16(ps::kPutOnSounds + 2 * k, static_cast<std::int16_t>(400 + c));
            mem.set_s16(ps::kPutOnAnimations + 2 * k, 0);
            mem.set_s8(0x801B8418 + 2 * k, static_cast<std::int8_t>(10 + c));
            mem.set_u8(ps::kAvailability + 2 * k, 1);
        }
        for (std::uint32_t i = 0; i < ps::kImageCount; ++i) {
            mem.set_s16(ps::kImageList + 4 * i, static_cast<std::int16_t>(2800 + i));
            mem.set_s16(ps::kImageList + 4 * i + 2, static_cast<std::int16_t>(i));
            plant_resource(static_cast<std::int32_t>(2800 + i));
        }
        s0::velm_game_state{mem}.current_part_set = 5;
        s0::velm_game_state{mem}.counter(5) = 1;
        mem.set_s8(frame::kSubState, frame::kOpening);
        update();
        sounds_played();
        forget_calls();
    }

    // The screen's character as the screen objects build it: one model, one animation, one face image.
    void plant_preview_character() {
        mem.set_s16(0x801FA130, static_cast<std::int16_t>(kCharacterModelItem));
        mem.set_s16(0x801FA132, -1);
        mem.set_s16(0x801FA134, static_cast<std::int16_t>(kCharacterModelItem + 1));
        mem.set_s16(0x801FA136, -1);
        mem.set_s16(0x801FA138, static_cast<std::int16_t>(kCharacterModelItem + 2));
        mem.set_s16(0x801FA13A, -1);
        for (std::int32_t k = 0; k < 3; ++k) {
            plant_resource(static_cast<std::int32_t>(kCharacterModelItem) + k);
        }
        mem.fill(kSpriteFrames, 0, 0x10);
        mem.set_u8(kSpriteFrames + 1, s0::kSpriteFramesEnd);
        const s0::velm_sprite_anim_script script{mem, 0x801FA1F0};
        script.frames = kSpriteFrames;
        script.delays = kSpriteFrames + 8;
    }

    void update() { call(velm_s3_801F5AC8); }
    Sounds frame_with(std::uint16_t buttons, std::uint16_t pad = 0) {
        press(buttons, pad);
        update();
        return sounds_played();
    }
    std::uint8_t sub_state() const { return mem.u8(ps::kSubState); }
    std::int8_t cursor() const { return mem.s8(ps::kCursor); }
    velm_object_record record(std::int32_t n) const { return velm_object_record{mem, object_record_address(n)}; }
    bool hidden(std::int32_t n) const {
        const s0::velm_model_instance model{mem, record(n).part_handle(0)};
        return (model.flags & s0::velm_model_instance::kHidden) != 0;
    }
    std::int32_t money() const { return s0::velm_game_state{mem}.item_count(kMoney); }
    // From browsing to the menu's option on the part set of `cell`.
    void menu_on(std::int32_t cell, std::int16_t option) {
        mem.set_s8(ps::kCursor, static_cast<std::int8_t>(cell));
        frame_with(kA);
        ASSERT_EQ(sub_state(), ps::kMenu);
        mem.set_s16(ps::kMenuCursor, option);
    }
};

TEST_F(PartSetTest, OpensOnTheCurrentPartSetWithCells12And13HiddenInTheSmallLayout) {
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kRunning);
    EXPECT_EQ(cursor(), cell_of(5));
    EXPECT_EQ(mem.s16(ps::kPutOnTimer), -1);
    EXPECT_EQ(mem.u8(ps::kLayout), 0);
    for (const std::int32_t c : {12, 13}) {
        EXPECT_TRUE(hidden(ps::kFirstModelRecord + c)) << c;
        EXPECT_TRUE(hidden(ps::kFirstMarkerRecord + c)) << c;
    }
    EXPECT_FALSE(hidden(ps::kFirstModelRecord + 11));
    EXPECT_TRUE(hidden(ps::kFirstMarkerRecord + cell_of(5))) << "part set 5 is held";
    EXPECT_FALSE(hidden(ps::kFirstMarkerRecord + cell_of(6)));
    // The selection model of part set 5 at its row's offsets, twice its scale.
    const velm_object_record selection = record(ps::kSelectionRecord);
    EXPECT_EQ((std::vector<float>{selection.view_x, selection.view_y, selection.scale_x}),
              (std::vector<float>{7.5f, 66.0f, 2.0f * 2.75f}));
    EXPECT_EQ(bits(record(ps::kPreviewRecord).view_x), bits(-160.0f));
}

TEST_F(PartSetTest, TheCursorFollowsTheLayoutsTable) {
    EXPECT_EQ(frame_with(0, kRight), Sounds{225});
    EXPECT_EQ(cursor(), (cell_of(5) + 1) % 12);
    const std::int32_t p = part_set_at(cursor());
    EXPECT_EQ(record(ps::kSelectionRecord).view_x, 1.5f * static_cast<float>(p));
}

TEST_F(PartSetTest, BuyingWithEnoughMoneyCountsItTakesThePriceAndWaits22Frames) {
    const std::int32_t cell = 3;
    const std::int32_t p = part_set_at(cell);
    ASSERT_EQ(s0::velm_game_state{mem}.counter(p), 0);
    s0::velm_game_state{mem}.item_count(kMoney) = static_cast<std::uint8_t>(10 + p);  // exactly the price
    menu_on(cell, 1);
    EXPECT_EQ(frame_with(kA), Sounds{226});
    EXPECT_EQ(sub_state(), ps::kConfirm);
    EXPECT_EQ(frame_with(kA), Sounds{209});
    EXPECT_EQ(s0::velm_game_state{mem}.counter(p), 1);
    EXPECT_EQ(money(), 0);
    // Both timers were set to 20; the same frame's row update has taken the first frame off.
    const velm_object_work marker{mem, record(ps::kFirstMarkerRecord + cell).work};
    const velm_object_work model{mem, record(ps::kFirstModelRecord + cell).work};
    EXPECT_EQ((std::vector<std::int16_t>{marker.counter[0], model.counter[0]}), (std::vector<std::int16_t>{19, 19}));
    EXPECT_EQ(mem.s8(ps::kPurchaseWait), 22);
    for (int f = 1; f < 22; ++f) {
        EXPECT_TRUE(frame_with(kA).empty()) << f;
        EXPECT_EQ(sub_state(), ps::kConfirm) << f;
    }
    frame_with(kA);
    EXPECT_EQ(sub_state(), ps::kMenu);
    EXPECT_EQ(s0::velm_game_state{mem}.counter(p), 1) << "no second purchase";
}

TEST_F(PartSetTest, TooLittleMoneyOrAHeldPartSetIsRefused) {
    const std::int32_t p = part_set_at(3);
    s0::velm_game_state{mem}.item_count(kMoney) = static_cast<std::uint8_t>(10 + p - 1);
    menu_on(3, 1);
    EXPECT_EQ(frame_with(kA), Sounds{238});
    EXPECT_EQ(sub_state(), ps::kMenu);
    s0::velm_game_state{mem}.item_count(kMoney) = 99;
    mem.set_s8(ps::kCursor, static_cast<std::int8_t>(cell_of(5)));
    EXPECT_EQ(frame_with(kA), Sounds{238});
    EXPECT_EQ(money(), 99);
}

TEST_F(PartSetTest, PuttingOnAppliesThePartsAt50ThenClosesWithEightBlankFrames) {
    const std::int32_t cell = cell_of(5);
    menu_on(cell, 0);
    EXPECT_EQ(frame_with(kA), Sounds{405});
    EXPECT_EQ(mem.s16(ps::kPutOnTimer), 0);
    forget_calls();
    for (int t = 1; t < 50; ++t) {
        const Sounds sounds = frame_with(kB, kDown);
        EXPECT_EQ(sounds, t == 20 ? Sounds{229} : Sounds{}) << t;
        if (t == 20) {
            EXPECT_EQ(record(ps::kEffectRecord).state, 1);
            EXPECT_EQ(record(ps::kSelectionRecord).scale_y, 2.0f * 2.75f + 1.0f) << "one unit larger";
        }
    }
    EXPECT_EQ(mem.s16(ps::kMenuCursor), 0) << "no input while the timer runs";
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kRunning);
    frame_with(0);
    EXPECT_EQ(s0::velm_game_state{mem}.current_part_set, 5);
    const auto applied = calls_of(fn3::velm_player_model_apply_parts);
    ASSERT_EQ(applied.size(), 2u) << "the preview at 20, the player at 50";
    EXPECT_EQ(applied[0].args[0], object_record_address(ps::kPreviewRecord));
    EXPECT_EQ(applied[1].args[0], mem.u32(kPlayerObject));
    EXPECT_EQ(applied[1].args[1], 5u);
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kClosing);
    EXPECT_EQ(mem.s32(globals::kBlankFrames), 8);
    EXPECT_EQ(record(ps::kFirstModelRecord).state, 0) << "released";
    EXPECT_EQ(record(ps::kPreviewRecord).state, 0);

    mem.set_s32(globals::kWorldMode, 2);
    mem.set_s8(frame::kSelectorOpen, 1);
    update();
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
    EXPECT_EQ(mem.s8(frame::kSelectorOpen), 0);
}

TEST_F(PartSetTest, APartSetHeldButNotForThisModelShowsTheNotice) {
    mem.set_u8(ps::kAvailability + 2 * 5, 2);  // only for the flight model
    menu_on(cell_of(5), 0);
    EXPECT_EQ(frame_with(kA), Sounds{238});
    EXPECT_EQ(sub_state(), ps::kNotice);
    frame_with(0x2000);
    EXPECT_EQ(sub_state(), ps::kNotice);
    EXPECT_TRUE(frame_with(kB).empty());
    EXPECT_EQ(sub_state(), ps::kMenu);
}

TEST_F(PartSetTest, TheDrawShowsThePreviousFramesSubStateInsideBalancedLayerBrackets) {
    static std::vector<std::int32_t> layers;
    layers.clear();
    // The screen's own layer; the images and text inside it open layers of their own.
    velm_native_widescreen_layer_begin.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
        if (kind == 9) {
            layers.push_back(9);
        }
    });
    velm_native_widescreen_layer_end.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
        if (kind == 9) {
            layers.push_back(-9);
        }
    });
    const auto notice_drawn = [this] {
        for (const auto& c : calls_of(fn1::velm_text_draw_string)) {
            if (c.args[0] == 0x80216868) {
                return true;
            }
        }
        return false;
    };
    mem.set_u8(ps::kAvailability + 2 * 5, 0);
    menu_on(cell_of(5), 0);
    call(velm_part_set_screen_draw);
    frame_with(kA);  // to the notice
    forget_calls();
    call(velm_part_set_screen_draw);
    EXPECT_FALSE(notice_drawn()) << "the frame of the change draws the menu";
    EXPECT_EQ(mem.u8(ps::kDrawnSubState), ps::kNotice);
    forget_calls();
    call(velm_part_set_screen_draw);
    EXPECT_TRUE(notice_drawn());

    mem.set_s8(frame::kSubState, frame::kClosing);
    forget_calls();
    call(velm_part_set_screen_draw);
    EXPECT_TRUE(calls_of(fn1::velm_text_draw_string).empty()) << "only the brackets outside the running state";
    EXPECT_EQ(layers, (std::vector<std::int32_t>{9, -9, 9, -9, 9, -9, 9, -9}));
}

// As the item screen: every load given back by a release the next sweep carries out.
TEST_F(PartSetTest, OpeningAndClosingAHundredTimesLeavesEveryLoadWithItsDeferredRelease) {
    frame_with(kB);
    update();
    expect_balanced_after(100,
                          {{asset_of(2805), 1},
                           {asset_of(2665), 1},
                           {asset_of(2633), 1},
                           {asset_of(1142), 14},
                           {asset_of(3104), 1},
                           {asset_of(3105), 2},
                           {asset_of(static_cast<std::int32_t>(kCharacterModelItem)), 1}},
                          [this] { open_and_close(1, velm_s3_801F5AC8, kB); });
    EXPECT_EQ(mem.s32(globals::kWorldMode), 0);
}

}  // namespace part_set_screen_test

// The HUD: its images loaded at the stage set-up and released at the area change, the values the
// per-tick update leaves (health half-cells, the charge bar, the hazard digit, the clock) on
// tables of states, and what the draw hands the image draw and writes into the display list,
// element by element in its widescreen layer.
#include "game/section03/hud.h"
#include "game/section03/player_items.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/player_records.h"
#include "game/section03/render_state.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/world_module.h"
#include "section03_fixture.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace hud_test {

using namespace game::section03;
namespace s0 = game::section00;
using Words = std::vector<std::uint32_t>;
using Events = std::vector<std::string>;

constexpr std::uint32_t kDisplayList = 0x80300000;
constexpr std::uint32_t kImageBlocks = 0x80400000;
constexpr std::uint32_t kParty = 0x801B361B;
constexpr std::int32_t kCharacter = 2;

class HudTest : public section03_test::Section03Test {
protected:
    HudTest() {
        events().clear();
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(velm_player_globals::kObject, kPlayerRecord);
        mem.set_u32(velm_player_globals::kParamsPointer, kPlayerParamsRecord);
        mem.set_u32(velm_player_globals::kPartyPair, kParty + 2 * kCharacter);
        mem.set_u32(velm_player_globals::kCharacter, game::section01::velm_character_record::kTable +
                                                         game::section01::velm_character_record::kSize * kCharacter);
        state().current_character = kCharacter;
        set_health(5, 8);
        player_object(mem).state = 1;
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            std::ostringstream event;
            event << "image " << (args.u32(6) - kImageBlocks - 16) / 0x100 << " at " << args.f12() << "," << args.f14()
                  << " " << args.s32(2) << "x" << args.s32(3) << " scale " << args.float_bits(4) << ","
                  << args.float_bits(5) << " palette " << args.u32(7) << " mode " << args.u32(8);
            events().push_back(event.str());
            return true;
        });
        velm_native_widescreen_layer_begin.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
            events().push_back("begin " + std::to_string(kind));
        });
        velm_native_widescreen_layer_end.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
            events().push_back("end " + std::to_string(kind));
        });
    }

    static Events& events() {
        static Events log;
        return log;
    }
    game::section00::velm_game_state state() const { return game::section00::velm_game_state{mem}; }
    velm_hud_state hud() const { return velm_hud_state{mem}; }
    void set_health(std::int8_t health, std::int8_t maximum) const {
        state().health(kCharacter) = health;
        game::section01::velm_character_record{mem, kCharacter}.maximum_health = maximum;
    }
    // An image whose asset n holds a block without a palette at kImageBlocks + 0x100 n; the draw
    // hook reports it by n.
    void plant_image(std::uint32_t asset) const { s0::asset_records(mem)[asset].data = kImageBlocks + 0x100 * asset; }
    void set_item_trigger(std::int32_t item, std::uint8_t mode) const {
        velm_player_item_entry{mem, item}.trigger = mode;
    }
    std::vector<std::int8_t> cells() const {
        std::vector<std::int8_t> list;
        for (std::int32_t i = 0; i < kHudHealthCells; ++i) {
            list.push_back(hud().health_cell[i]);
        }
        return list;
    }
    Words display_list() const {
        return ram.read_words(kDisplayList, (mem.u32(s0::kDisplayListPointer) - kDisplayList) / 4);
    }
    static std::string image(std::uint32_t asset, const char* at_and_size) {
        return "image " + std::to_string(asset) + " at " + at_and_size + " scale 1,1 palette 0 mode 0";
    }
};

TEST_F(HudTest, TheInitLoadsEveryImageAndTheReleaseBooksOneReleaseOfEach) {
    // Each cartridge item already loaded in an asset record of its own, so a load takes a reference.
    struct Loaded {
        std::uint16_t item;
        std::uint32_t asset;
    };
    std::vector<Loaded> loaded;
    const auto plant = [&](std::uint16_t item) {
        const auto asset = static_cast<std::uint32_t>(200 + loaded.size());
        const s0::velm_asset_record record = s0::asset_records(mem)[asset];
        record.data = kImageBlocks + 0x100 * asset;
        record.id = item;
        record.references = 1;
        loaded.push_back({item, asset});
        return asset;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;  // field address, asset
    for (std::uint16_t k = 0; k < 11; ++k) {
        fields.emplace_back(hud().digit_image[k].address(), plant(static_cast<std::uint16_t>(2618 + k)));
    }
    for (std::int32_t c = 0; c < 6; ++c) {
        for (std::int32_t e = 0; e < 7; ++e) {
            const auto item = static_cast<std::uint16_t>(3000 + 10 * c + e);
            mem.set_u16(kHudPortraitItems + 14 * static_cast<std::uint32_t>(c) + 2 * static_cast<std::uint32_t>(e),
                        item);
            fields.emplace_back(hud().portrait[c].image[e].address(), plant(item));
        }
    }
    for (std::int32_t k = 0; k < 14; ++k) {
        const auto item = static_cast<std::uint16_t>(3100 + k);
        mem.set_u16(kHudItemIconItems + 2 * static_cast<std::uint32_t>(k), item);
        fields.emplace_back(hud().item_icon[k + 1].address(), plant(item));
    }
    fields.emplace_back(hud().health_image[0].address(), plant(2565));
    fields.emplace_back(hud().health_image[1].address(), plant(2566));
    fields.emplace_back(hud().gauge_image.address(), plant(2567));
    const std::uint16_t hazard_items[8] = {2568, 2570, 2572, 2574, 2569, 2571, 2573, 2575};
    for (std::int32_t k = 0; k < 8; ++k) {
        fields.emplace_back(hud().hazard_image[k].address(), plant(hazard_items[k]));
    }
    for (std::int32_t i = 0; i < 10; ++i) {
        hud().health_cell[i] = 1;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        hud().clock_glyph[i] = 7;
    }
    hud().hazard_digit = 4;

    call(velm_hud_init);
    for (const auto& [field, asset] : fields) {
        EXPECT_EQ(mem.s16(field), static_cast<std::int16_t>(asset)) << std::hex << field;
    }
    for (const Loaded& l : loaded) {
        EXPECT_EQ(s0::asset_records(mem)[l.asset].references, 2) << l.item;
    }
    EXPECT_EQ(cells(), (std::vector<std::int8_t>{-1, -1, -1, -1, -1, 1, 1, 1, 1, 1}))
        << "the load resets the first five half-cells; the update writes the rest";
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hud().clock_glyph[i], -1);
    }
    EXPECT_EQ(hud().hazard_digit, -1);

    call(velm_hud_release);
    for (const Loaded& l : loaded) {
        EXPECT_EQ(s0::asset_records(mem)[l.asset].pending_releases, 1) << l.item;
        EXPECT_EQ(s0::asset_records(mem)[l.asset].references, 2) << "freed later by the asset table's step";
    }
}

TEST_F(HudTest, HealthCountsHalfCellsUpToTheMaximum) {
    struct Case {
        std::int8_t health, maximum;
        std::vector<std::int8_t> cells;
    };
    const Case cases[] = {
        {3, 6, {0, 1, 0, 3, 2, 3, -1, -1, -1, -1}},
        {0, 4, {2, 3, 2, 3, -1, -1, -1, -1, -1, -1}},
        {1, 4, {0, 3, 2, 3, -1, -1, -1, -1, -1, -1}},
        {10, 10, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.health} << " of " << int{c.maximum});
        set_health(c.health, c.maximum);
        call(velm_hud_health_update);
        EXPECT_EQ(cells(), c.cells);
    }
}

TEST_F(HudTest, HealthFromASaveBeyondTheTenHalfCellsIsPutBackAndNeverWritesPastThem) {
    struct Case {
        std::int8_t health, maximum, stored;
    };
    for (const Case c : {Case{12, 10, 10}, Case{11, 12, 10}, Case{7, 6, 6}, Case{-3, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << int{c.health} << " of " << int{c.maximum});
        set_health(c.health, c.maximum);
        hud().hazard_image[0] = 0x5A5A;
        call(velm_hud_health_update);
        EXPECT_EQ(state().health(kCharacter), c.stored) << "the new game's value for this character";
        EXPECT_EQ(hud().hazard_image[0], 0x5A5A) << "the word after the ten half-cells";
        const auto shown = cells();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](std::int8_t v) { return v == 0 || v == 1; }), c.stored);
    }
}

TEST_F(HudTest, TheChargeBarFollowsTheChargeOnlyForAChargingItem) {
    set_item_trigger(5, velm_player_item_entry::kCharge);
    set_item_trigger(3, 1);
    struct Case {
        std::int32_t item, charge;
        std::int16_t bar;
    };
    const Case cases[] = {
        {5, 25, 33}, {5, 50, 66}, {5, 1, 1},
        {5, 0, 0},   {5, 49, 64}, {3, 40, 64},  // another item: the bar keeps its length
        {0, 40, 64},                            // no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.charge);
        state().current_item = c.item;
        mem.set_s32(velm_player_globals::kCharge, c.charge);
        call(velm_hud_gauge_update);
        EXPECT_EQ(hud().charge_bar, c.bar);
    }
}

TEST_F(HudTest, TheHazardDigitCountsSecondsAndEachFullSecondTicks) {
    const section03_test::SoundStage sound{mem};
    const s0::velm_sound_slot first{mem, s0::kEffectSlots};
    const s0::velm_sound_slot second{mem, s0::kEffectSlots + s0::velm_sound_slot::kSize};
    struct Case {
        std::int16_t countdown;
        std::int8_t digit;
        bool sound;
    };
    const Case cases[] = {
        {199, 9, false}, {200, -1, false}, {1200, -1, false}, {20, 0, true},
        {1, 0, false},   {21, 1, false},   {40, 1, true},     {0, 6, false},  // 0: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        hud().hazard_digit = 6;
        first.handle = 0;
        first.id = -1;
        player_params(mem).hazard_countdown = c.countdown;
        call(velm_hud_hazard_update);
        EXPECT_EQ(hud().hazard_digit, c.digit);
        EXPECT_EQ(first.id, c.sound ? static_cast<std::int32_t>(kHazardTickSound) : -1);
    }
    // A tick while the last one still plays starts no second one.
    player_params(mem).hazard_countdown = 60;
    call(velm_hud_hazard_update);
    ASSERT_EQ(first.id, static_cast<std::int32_t>(kHazardTickSound));
    second.id = -1;
    player_params(mem).hazard_countdown = 80;
    call(velm_hud_hazard_update);
    EXPECT_EQ(second.id, -1) << "not restarted while it plays";
}

TEST_F(HudTest, ThePortraitShowsHowThePlayerFares) {
    for (std::uint32_t n = 0; n < 7; ++n) {
        hud().portrait[kCharacter].image[n] = static_cast<std::int16_t>(40 + n);
        plant_image(40 + n);
    }
    struct Case {
        std::int8_t health;
        std::int32_t state;
        std::uint32_t image;
    };
    const Case cases[] = {
        {2, 1, 3},  {3, 1, 0},  {5, 20, 4}, {1, 17, 4}, {1, 30, 4}, {2, 31, 3}, {5, 31, 0},
        {5, 32, 5}, {5, 49, 5}, {5, 50, 3}, {5, 56, 3}, {2, 57, 3}, {5, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.health} << " in state " << c.state);
        set_health(c.health, 8);
        player_object(mem).state = c.state;
        events().clear();
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        call(velm_s3_801CA828);
        EXPECT_EQ(events(), (Events{"begin 2", image(40 + c.image, "24,16 32x32"), "end 2"}));
        EXPECT_EQ(display_list(), (Words{0xDE000000, kWorldStateListA}));
    }
}

TEST_F(HudTest, TheItemIconIsTheCurrentItemsAndNoItemShowsNone) {
    for (std::int32_t item = 1; item <= 14; ++item) {
        hud().item_icon[item] = static_cast<std::int16_t>(60 + item);
        plant_image(static_cast<std::uint32_t>(60 + item));
    }
    for (const std::int32_t item : {1, 9, 14}) {
        SCOPED_TRACE(item);
        state().current_item = item;
        events().clear();
        call(velm_hud_item_draw);
        EXPECT_EQ(events(),
                  (Events{"begin 3", image(static_cast<std::uint32_t>(60 + item), "264,198 24x24"), "end 3"}));
    }
    state().current_item = 0;
    events().clear();
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    call(velm_hud_item_draw);
    EXPECT_EQ(events(), (Events{"begin 3", "end 3"}));
    EXPECT_TRUE(display_list().empty());
}

TEST_F(HudTest, HealthCellsStandEighteenPixelsApartAndEmptyHalvesAreFaint) {
    hud().health_image[0] = 81;
    hud().health_image[1] = 82;
    plant_image(81);
    plant_image(82);
    set_health(3, 6);
    call(velm_hud_health_update);
    call(velm_hud_health_draw);
    EXPECT_EQ(events(), (Events{"begin 2", image(81, "60,24 8x16"), image(82, "68,24 8x16"), image(81, "78,24 8x16"),
                                image(82, "86,24 8x16"), image(81, "96,24 8x16"), image(82, "104,24 8x16"), "end 2"}));
    const Words full{0xDE000000, kWorldStateListA};
    const Words faint{0xDE000000, kWorldStateListB, 0xFA000000, 0xFFFFFF40};
    Words expected;
    for (const Words* w : {&full, &full, &full, &faint, &faint, &faint}) {
        expected.insert(expected.end(), w->begin(), w->end());
    }
    EXPECT_EQ(display_list(), expected);
}

TEST_F(HudTest, TheChargeGaugeDrawsItsFrameAndABlueBarOfTheBarsLength) {
    hud().gauge_image = 90;
    plant_image(90);
    set_item_trigger(5, velm_player_item_entry::kCharge);
    state().current_item = 5;
    hud().charge_bar = 33;
    call(velm_hud_gauge_draw);
    EXPECT_EQ(events(), (Events{"begin 3", image(90, "184,208 72x12"), "end 3"}));
    // The bar from (187, 211) to (220, 217) in 10.2 fixed point.
    EXPECT_EQ(display_list(), (Words{0xDE000000, kWorldStateListA, 0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0,
                                     0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x00504240, 0xFA000000,
                                     0x0000FF80, 0xF6000364 | (220u << 14), 0x002EC34C}));

    // Between ticks the native frame may move the right edge; the word it leaves is stored.
    velm_native_hud_gauge_edge.install([](std::uint8_t*, guest_context* ctx) {
        EXPECT_EQ(static_cast<std::uint32_t>(ctx->r[reg::a0]), 0xF6000364 | (220u << 14));
        ctx->r[reg::a0] = static_cast<std::int32_t>(0xF6000364 | (881u << 12));
    });
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    call(velm_hud_gauge_draw);
    const Words moved = display_list();
    ASSERT_EQ(moved.size(), 18u);
    EXPECT_EQ(moved[16], 0xF6000364 | (881u << 12));

    state().current_item = 3;
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    events().clear();
    call(velm_hud_gauge_draw);
    EXPECT_TRUE(display_list().empty()) << "no gauge for an item that does not charge";
    EXPECT_EQ(events(), (Events{"begin 3", "end 3"}));
}

TEST_F(HudTest, TheHazardCountdownDrawsItsDigitAndTheBandOfItsTime) {
    for (std::int32_t k = 0; k < 8; ++k) {
        hud().hazard_image[k] = static_cast<std::int16_t>(100 + k);
        plant_image(static_cast<std::uint32_t>(100 + k));
    }
    for (std::int32_t k = 0; k < 11; ++k) {
        hud().digit_image[k] = static_cast<std::int16_t>(120 + k);
        plant_image(static_cast<std::uint32_t>(120 + k));
    }
    // Band n shows the hazard images n - 1 and n + 3 (0 and 4 for band 1, ..., 5 and 1 for band 6).
    const std::int8_t bands[6][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 0}, {5, 1}};
    for (std::uint32_t n = 1; n <= 6; ++n) {
        mem.set_s8(kHudHazardBands + 2 * n, bands[n - 1][0]);
        mem.set_s8(kHudHazardBands + 2 * n + 1, bands[n - 1][1]);
    }
    struct Case {
        std::int16_t countdown;
        Events events;
    };
    const Case cases[] = {
        {1200, {"begin 3", image(105, "256,24 16x32"), image(101, "272,24 16x32"), "end 3"}},
        {199, {"begin 3", image(129, "288,40 16x16"), image(100, "256,24 16x32"), image(104, "272,24 16x32"), "end 3"}},
        {20, {"begin 3", image(120, "288,40 16x16"), image(100, "256,24 16x32"), image(104, "272,24 16x32"), "end 3"}},
        {201, {"begin 3", image(101, "256,24 16x32"), image(105, "272,24 16x32"), "end 3"}},
        {0, {"begin 3", "end 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        player_params(mem).hazard_countdown = c.countdown;
        call(velm_hud_hazard_update);
        events().clear();
        call(velm_hud_hazard_draw);
        EXPECT_EQ(events(), c.events);
    }
}

TEST_F(HudTest, TheDrawRunsTheElementsInOrderEachInItsLayer) {
    for (std::uint32_t asset = 1; asset < 300; ++asset) {
        plant_image(asset);
    }
    hud().portrait[kCharacter].image[3] = 10;  // health 1: hurt
    hud().item_icon[5] = 11;
    hud().health_image[0] = 12;
    hud().health_image[1] = 13;
    hud().gauge_image = 14;
    hud().hazard_image[0] = 15;
    hud().hazard_image[4] = 16;
    hud().digit_image[9] = 17;
    mem.set_s8(kHudHazardBands + 2, 0);
    mem.set_s8(kHudHazardBands + 3, 4);
    set_item_trigger(5, velm_player_item_entry::kCharge);
    state().current_item = 5;
    set_health(1, 2);
    player_params(mem).hazard_countdown = 190;
    call(velm_hud_update);
    call(velm_hud_draw);
    EXPECT_EQ(events(), (Events{"begin 2", image(10, "24,16 32x32"), "end 2", "begin 3", image(11, "264,198 24x24"),
                                "end 3", "begin 2", image(12, "60,24 8x16"), image(13, "68,24 8x16"), "end 2",
                                "begin 3", image(14, "184,208 72x12"), "end 3", "begin 3", image(17, "288,40 16x16"),
                                image(15, "256,24 16x32"), image(16, "272,24 16x32"), "end 3"}));
}

TEST_F(HudTest, TheClockShowsMinutesAndSecondsAndWrapsAfterTenMinutes) {
    struct Case {
        std::int32_t counter;
        std::int8_t glyphs[4];
        std::int32_t next;
    };
    const Case cases[] = {
        {0, {0, 10, 0, 0}, 1},
        {1219, {1, 10, 0, 0}, 1220},
        {1239, {1, 10, 0, 1}, 1240},
        {11999, {9, 10, 5, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        mem.set_s32(kHudClockCounter, c.counter);
        call(velm_hud_clock_update);
        for (std::int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(hud().clock_glyph[i], c.glyphs[i]) << i;
        }
        EXPECT_EQ(mem.s32(kHudClockCounter), c.next);
    }
    for (std::int32_t k = 0; k < 11; ++k) {
        hud().digit_image[k] = static_cast<std::int16_t>(120 + k);
        plant_image(static_cast<std::uint32_t>(120 + k));
    }
    hud().clock_glyph[2] = -1;
    call(velm_hud_clock_draw);
    EXPECT_EQ(events(), (Events{image(129, "234,24 16x16"), image(130, "250,24 16x16"), image(129, "282,24 16x16")}))
        << "no layer of its own; a glyph of -1 is not drawn";
}

TEST_F(HudTest, TheWhitePrimitiveColourTakesTheLowByteAsAlpha) {
    call(velm_dl_set_prim_white_alpha, {0x1C0});
    EXPECT_EQ(display_list(), (Words{0xFA000000, 0xFFFFFFC0}));
}

// Without a translation the kernel's image draw puts the icon on the screen: one texture rectangle
// from (264, 198), 24 wide, in 10.2 fixed point (its bottom edge is the kernel draw's own matter).
TEST_F(HudTest, TheIconReachesTheDisplayListAsATextureRectangle) {
    velm_native_localized_image_hook.uninstall();
    hud().item_icon[9] = 69;
    plant_image(69);
    state().current_item = 9;
    call(velm_hud_item_draw);
    const Words list = display_list();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rectangles;  // lower-right x, upper-left corner
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        if ((list[i] >> 24) == 0xE4) {
            rectangles.emplace_back((list[i] >> 12) & 0xFFF, list[i + 1]);
        }
    }
    EXPECT_EQ(rectangles, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{288 * 4, 264 * 4 << 12 | 198 * 4}}));
}

}  // namespace hud_test

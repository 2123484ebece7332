// The HUD drawing read back from the display list and the widescreen layer hooks: the lap
// display's forty draws and its fade, the finished display's rows, the place digits and their
// growth, the last countdown picture's fade, the map markers' truncation, the icons by place,
// and counters that only the first frame after a tick moves.
#include "game/section21/hud_drawing.h"
#include "game/section00/addresses.h"
#include "game/section21/hud_state.h"
#include "game/section21/race_state.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace hud_drawing_test {

using namespace game::section21;
namespace s0 = game::section00;

constexpr std::uint32_t kDisplayList = 0x80680000;
constexpr std::uint32_t kImageLayer = 1;

// A layer opened: its code and the x it was placed by.
using Layer = std::pair<std::uint32_t, float>;

class HudDrawing : public section21_test::Section21Test {
protected:
    HudDrawing() {
        restart_list();
        layers.clear();
        velm_native_widescreen_layer_begin.install([](std::uint8_t*, guest_context* c, std::uint32_t code) {
            layers.emplace_back(code, std::bit_cast<float>(*guest_fpr_s_ptr(c, 12)));
        });
        // Every table entry its own position: player i's entry of table t at (t + 10 i, 100 + i).
        for (std::uint32_t i = 0; i < 4; ++i) {
            for (const std::uint32_t table : {0x801CC57Cu, 0x801CC59Cu, 0x801CC5BCu, 0x801CC5DCu, 0x801CC5FCu,
                                              0x801CC61Cu, 0x801CC63Cu, 0x801CC65Cu, 0x801CC67Cu, 0x801CC6DCu}) {
                mem.set_s32(table + 8 * i, static_cast<std::int32_t>((table & 0xFFF) / 4 + 10 * i));
                mem.set_s32(table + 8 * i + 4, static_cast<std::int32_t>(100 + i));
            }
            for (const std::uint32_t table : {0x801CC4F4u, 0x801CC69Cu, 0x801CC6ACu, 0x801CC6BCu}) {
                mem.set_s16(table + 4 * i, static_cast<std::int16_t>((table & 0xFFF) / 4 + 10 * i));
                mem.set_s16(table + 4 * i + 2, static_cast<std::int16_t>(100 + i));
            }
        }
    }
    void restart_list() const { mem.set_u32(s0::kDisplayListPointer, kDisplayList); }
    std::vector<std::uint32_t> list() const {
        std::vector<std::uint32_t> words;
        for (std::uint32_t a = kDisplayList; a < mem.u32(s0::kDisplayListPointer); a += 4) {
            words.push_back(mem.u32(a));
        }
        return words;
    }
    // The alpha of each primitive colour command since the list restarted.
    std::vector<std::uint32_t> alphas() const {
        const std::vector<std::uint32_t> words = list();
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            if (words[i] == 0xFA000000) {
                out.push_back(words[i + 1] & 0xFF);
            }
        }
        return out;
    }
    // The upper-left corner of each texture rectangle, in whole pixels.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> corners() const {
        const std::vector<std::uint32_t> words = list();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            if ((words[i] >> 24) == 0xE4) {
                out.emplace_back(((words[i + 1] >> 12) & 0xFFF) / 4, (words[i + 1] & 0xFFF) / 4);
            }
        }
        return out;
    }
    std::vector<Layer> layers_of(std::uint32_t code) const {
        std::vector<Layer> out;
        for (const Layer& layer : layers) {
            if (layer.first == code) {
                out.push_back(layer);
            }
        }
        return out;
    }
    void draw(guest_func routine) {
        restart_list();
        layers.clear();
        call(routine);
    }

    static inline std::vector<Layer> layers;
};

TEST_F(HudDrawing, TheLapDisplayLastsFortyDrawsFadingOverItsLastTwentySix) {
    player(1).lap_flash = 40;
    player(1).laps_left = 3;
    for (std::int32_t draw_n = 1; draw_n <= 40; ++draw_n) {
        SCOPED_TRACE(draw_n);
        draw(velm_s21_draw_times);
        EXPECT_EQ(player(1).lap_flash, 40 - draw_n);
        const std::int32_t a = 10 * (40 - draw_n);
        EXPECT_EQ(alphas(),
                  a < 255 ? std::vector<std::uint32_t>{static_cast<std::uint32_t>(a)} : std::vector<std::uint32_t>{});
        // Six lap digits from the lap digit table, the lap picture, the laps left, the second picture.
        const std::vector<Layer> side = layers_of(17);
        ASSERT_EQ(side.size(), 9u);
        for (std::uint32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(side[k].second, static_cast<float>(0x5BC / 4 + 10 + 12 * k));
        }
        EXPECT_EQ(side[6].second, static_cast<float>(0x61C / 4 + 10));
        EXPECT_EQ(side[7].second, static_cast<float>(0x67C / 4 + 10));
        EXPECT_EQ(side[8].second, static_cast<float>(0x63C / 4 + 10));
    }
    draw(velm_s21_draw_times);
    EXPECT_TRUE(layers_of(17).empty()) << "over after forty draws";
    // On the last lap the last-lap picture stands for the lap picture and its digit.
    player(1).lap_flash = 2;
    player(1).laps_left = 1;
    draw(velm_s21_draw_times);
    const std::vector<Layer> side = layers_of(17);
    ASSERT_EQ(side.size(), 8u);
    EXPECT_EQ(side[6].second, static_cast<float>(0x65C / 4 + 10));
    EXPECT_EQ(side[7].second, static_cast<float>(0x63C / 4 + 10));
}

TEST_F(HudDrawing, AFrameAfterTheFirstSinceATickDrawsTheCountersWithoutMovingThem) {
    // A frame has been built since the last tick.
    mem.set_u32(s0::kDrawnFlag, 1);
    player(2).lap_flash = 20;
    mem.set_s16(kPhase, kPhaseRace);
    mem.set_s16(kCountdownStage, 3);
    mem.set_u16(kGoAlpha, 120);
    for (int frame = 0; frame < 3; ++frame) {
        draw(velm_s21_draw_times);
        EXPECT_EQ(alphas(), std::vector<std::uint32_t>{190});
        draw(velm_s21_draw_countdown);
        EXPECT_EQ(alphas(), std::vector<std::uint32_t>{110});
    }
    EXPECT_EQ(player(2).lap_flash, 20);
    EXPECT_EQ(mem.u16(kGoAlpha), 120);
}

TEST_F(HudDrawing, AFinisherShowsItsLabelsAndBothTimeRows) {
    for (const std::int16_t place : {1, 4}) {
        SCOPED_TRACE(place);
        player(3).place = place;
        player(3).lap_flash = 7;
        draw(velm_s21_draw_times);
        const std::vector<Layer> side = layers_of(17);
        ASSERT_EQ(side.size(), 14u);
        EXPECT_EQ(side[0].second, static_cast<float>(0x5DC / 4 + 30));
        EXPECT_EQ(side[1].second, static_cast<float>(0x5FC / 4 + 30));
        for (std::uint32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(side[2 + 2 * k].second, static_cast<float>(0x57C / 4 + 30 + 12 * k));
            EXPECT_EQ(side[3 + 2 * k].second, static_cast<float>(0x59C / 4 + 30 + 12 * k));
        }
        EXPECT_EQ(player(3).lap_flash, 7) << "no lap display for a finisher";
    }
    // A place beyond the finishers' read unsigned shows the lap display instead.
    player(3).place = -1;
    draw(velm_s21_draw_times);
    EXPECT_EQ(layers_of(17).size(), 8u);
    EXPECT_EQ(player(3).lap_flash, 6);
}

TEST_F(HudDrawing, PlacesShowThePositionTheLabelOrTheGrowingPlaceDigit) {
    player(0).place = 0;
    player(0).position = 3;
    player(1).place = kPlaceDidNotFinish;
    player(2).place = 2;
    mem.set_s16(kPlaceGrow + 4, 32);
    player(3).place = 1;
    mem.set_s16(kPlaceGrow + 6, 24);
    draw(velm_s21_draw_places);
    EXPECT_EQ(layers_of(18), (std::vector<Layer>{{18, static_cast<float>(0x69C / 4)},
                                                 {18, static_cast<float>(0x6AC / 4 + 20)},
                                                 {18, static_cast<float>(0x6AC / 4 + 30)}}));
    EXPECT_EQ(layers_of(17), (std::vector<Layer>{{17, static_cast<float>(0x6BC / 4 + 10)}}));
    // The grown digit's top edge is 8 pixels higher, its left edge where the table says.
    const auto drawn = corners();
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[drawn.size() - 2], std::make_pair(0x6ACu / 4 + 20, 102u - 8));
    EXPECT_EQ(drawn[drawn.size() - 1], std::make_pair(0x6ACu / 4 + 30, 103u));
}

TEST_F(HudDrawing, TheLastCountdownPictureFadesOutOverThirtyNineDraws) {
    mem.set_s16(kPhase, kPhaseCountdown);
    mem.set_s16(kCountdownStage, 2);
    mem.set_u16(kGoAlpha, 7);
    draw(velm_s21_draw_countdown);
    EXPECT_EQ(mem.u16(kGoAlpha), 400);
    EXPECT_EQ(layers_of(20).size(), 4u);
    EXPECT_EQ(layers_of(20)[3].second, static_cast<float>(0x6DC / 4 + 30));
    mem.set_s16(kCountdownStage, 3);
    for (std::int32_t draw_n = 1; draw_n <= 39; ++draw_n) {
        SCOPED_TRACE(draw_n);
        draw(velm_s21_draw_countdown);
        const std::int32_t a = 400 - 10 * draw_n;
        EXPECT_EQ(alphas(),
                  a <= 254 ? std::vector<std::uint32_t>{static_cast<std::uint32_t>(a)} : std::vector<std::uint32_t>{});
        EXPECT_EQ(layers_of(20).size(), 4u);
    }
    draw(velm_s21_draw_countdown);
    EXPECT_EQ(mem.u16(kGoAlpha), 0);
    EXPECT_TRUE(layers_of(20).empty());
    draw(velm_s21_draw_countdown);
    EXPECT_EQ(mem.u16(kGoAlpha), 0) << "it stays at 0";
    // Before the countdown's phase nothing at all.
    mem.set_s16(kPhase, kPhaseSetUpWait);
    draw(velm_s21_draw_countdown);
    EXPECT_TRUE(list().empty());
}

TEST_F(HudDrawing, MapMarkersSitAtTheStartOfTickPlaceTruncatedTowardZero) {
    struct Case {
        float prev_x;
        float x;
    };
    // 1/200 of the place, plus 160 less 4, toward zero: -32900 gives -8.5, so -8, not -9.
    const Case cases[4] = {{-1001.0f, 150.0f}, {999.9f, 160.0f}, {-32900.0f, -8.0f}, {0.0f, 156.0f}};
    for (std::int32_t i = 0; i < 4; ++i) {
        player(i).prev_x = cases[i].prev_x;
        player(i).prev_z = -200.0f * static_cast<float>(i);
    }
    draw(velm_s21_draw_map_markers);
    const std::vector<Layer> images = layers_of(kImageLayer);
    ASSERT_EQ(images.size(), 4u);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(images[i].second, cases[i].x) << i;
    }
}

TEST_F(HudDrawing, EachPlayerShowsTheIconOfItsPlaceOrPosition) {
    struct Case {
        std::int16_t phase, place, position;
        std::uint32_t icon;
    };
    const Case cases[] = {{1, 1, 1, 0}, {2, 1, 3, 2}, {2, 0, 1, 2}, {2, 0, 4, 1}, {2, 0, 2, 4},
                          {3, 2, 1, 3}, {3, 3, 4, 3}, {4, 5, 1, 1}, {4, -1, 1, 1}};
    // Icon k of player i: an asset record whose block is its own.
    constexpr std::uint32_t kBlocks = 0x80300000;
    for (std::uint32_t i = 0; i < 4; ++i) {
        for (std::uint32_t k = 0; k < kIconsPerPlayer; ++k) {
            const std::uint32_t index = 200 + 5 * i + k;
            mem.set_u32(kIconAssets + 4 * (5 * i + k), index);
            s0::asset_records(mem)[index].data = kBlocks + 0x100 * (5 * i + k);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.place << " " << c.position);
        mem.set_s16(kPhase, c.phase);
        player(2).place = c.place;
        player(2).position = c.position;
        draw(velm_s21_draw_player_icons);
        const std::uint32_t block = kBlocks + 0x100 * (5 * 2 + c.icon);
        EXPECT_EQ(mem.u32(0x801CCD70 + 8), block + 16) << "the texels after the header of its block";
        EXPECT_EQ(layers_of(18).size(), 4u);
        EXPECT_EQ(layers_of(18)[2].second, static_cast<float>(0x4F4 / 4 + 20));
    }
}

}  // namespace hud_drawing_test

// The stage map's drawing: the bitmap's palette load and its 120 strips word for word, the markers'
// images and edges, the walker's bob per drawn frame, the hooks' brackets that move images between
// ticks, the cursor's animation, the prompts, the info panel and the arrows.
#include "game/section02/stage_map_drawing.h"

#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/menu_frame.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/stage_map_update.h"
#include "menu_screen_fixture.h"
#include "runtime/native_hooks/menu_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>

namespace stage_map_drawing_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;
using Words = std::vector<std::uint32_t>;

// Image n of the handle table is ROM item 3500 + n, 16 x 8 texels unless a test says otherwise.
constexpr std::uint32_t kFirstItem = 3500;
constexpr std::uint32_t kImages = 48;
constexpr std::uint32_t image_item(std::uint32_t index) { return kFirstItem + index; }

// How the fixture's image draw hook names image `index` drawn at (x, y) in `option`.
std::string image_at(std::uint32_t index, float x, float y, std::uint32_t option) {
    std::ostringstream s;
    s << "image " << image_item(index) << " at " << x << "," << y << " option " << option;
    return s.str();
}

class StageMapDrawingTest : public MenuScreenTest {
protected:
    StageMapDrawingTest() {
        flags().clear();
        // The scene heap the set-up gives the screen's images.
        mem.set_u32(s0::kSceneMemoryTop, 0x80385000);
        mem.set_u32(s0::kHeapSize, 0x30000);
        call(velm_scene_heap_init);
        for (std::uint32_t n = 0; n < kImages; ++n) {
            put_image_item(image_item(n), 16 + n, 8 + n);
            mem.set_u32(kMapAssetList + 8 * n, image_item(n));
            mem.set_u32(kMapAssetList + 8 * n + 4, n);
        }
        mem.set_s32(kMapAssetList + 8 * kImages, -1);
        call(velm_stage_map_load_assets);
        stand_in(game::section01::fn::velm_event_flag_test, [](std::uint8_t* rdram, guest_context* c) {
            guest_return(c, flags().count(GuestArgs{rdram, c}.u32(0)) != 0 ? 1 : 0);
        });
        stand_in(game::section01::fn::velm_text_draw_string, [](std::uint8_t* rdram, guest_context* c) {
            const GuestArgs args{rdram, c};
            events().push_back("text " + hex(args.u32(0)) + " at " + std::to_string(args.s32(1)) + "," +
                               std::to_string(args.s32(2)));
        });
        stand_in(game::section01::fn::velm_window_draw_frame, [](std::uint8_t* rdram, guest_context* c) {
            events().push_back("window " + box(GuestArgs{rdram, c}));
        });
        stand_in(game::section01::fn::velm_window_draw_frame_b, [](std::uint8_t* rdram, guest_context* c) {
            events().push_back("window b " + box(GuestArgs{rdram, c}));
        });
        stand_in(game::section01::fn::velm_message_draw,
                 [](std::uint8_t*, guest_context*) { events().push_back("message"); });
        stand_ins({game::section01::fn::velm_dl_emit_2d_setup});
        velm_native_ui_draw_boundary.install(
            [](std::uint8_t*, guest_context*, std::uint32_t function, std::uint32_t end) {
                events().push_back("boundary " + hex(function) + (end != 0 ? " end" : " begin"));
            });
        // Points 0-23 each a marker of its own, images 3 + n while open and 27 + n once cleared,
        // each cleared by flag 200 + n; the marker and the walker sit at distinct places.
        for (std::int32_t n = 0; n <= kLastMapPoint; ++n) {
            const velm_map_point point{mem, n};
            point.area = 100 + n;
            point.marker_image = static_cast<std::int16_t>(3 + n);
            point.cleared_marker_image = static_cast<std::int16_t>(27 + n % 10);
            point.cleared_flag = static_cast<std::int16_t>(200 + n);
            point.marker_x = static_cast<std::int16_t>(1000 + n);
            point.marker_y = static_cast<std::int16_t>(1000);
        }
        velm_map_point{mem, kLastMapPoint + 1}.area = -1;
        mem.set_s32(kMapViewX, 40);
        mem.set_s32(kMapViewY, 24);
        mem.set_f64(kMapBobRiseStep, 0.25);
        mem.set_f64(kMapBobFallStep, 0.375);
    }
    static std::set<std::uint32_t>& flags() {
        static std::set<std::uint32_t> set;
        return set;
    }
    static std::string hex(std::uint32_t word) {
        std::ostringstream s;
        s << std::hex << word;
        return s.str();
    }
    static std::string box(const GuestArgs& args) {
        return std::to_string(args.u32(0)) + ": " + std::to_string(args.u32(1)) + "," + std::to_string(args.u32(2)) +
               " " + std::to_string(args.u32(3)) + "," + std::to_string(args.u32(4));
    }
    void draw() {
        events().clear();
        restart_list();
        call(velm_stage_map_draw);
    }
    // The events of one kind ("image", "text", ...), in order.
    static Events only(const std::string& kind) {
        Events kept;
        std::copy_if(events().begin(), events().end(), std::back_inserter(kept),
                     [&](const std::string& e) { return e.rfind(kind, 0) == 0; });
        return kept;
    }
    // The markers drawn: their images' items.
    static Events marker_images() {
        Events markers;
        for (const std::string& e : only("image ")) {
            const std::uint32_t item = static_cast<std::uint32_t>(std::stoul(e.substr(6)));
            if (item >= image_item(3) && item < image_item(37)) {
                markers.push_back(e);
            }
        }
        return markers;
    }
    void place_marker(std::int32_t n, std::int32_t x, std::int32_t y) const {
        const velm_map_point point{mem, n};
        point.marker_x = static_cast<std::int16_t>(x + mem.s32(kMapViewX));
        point.marker_y = static_cast<std::int16_t>(y + mem.s32(kMapViewY));
    }
};

// The bitmap's words as the screen draws them, written out from the command layouts: the palette
// load, then for each strip of two rows the texture image, the load through tile 7, the render
// tile with its size and the full screen's, and the rectangle with its texture coordinates.
Words expected_bitmap(std::uint32_t pixels, std::uint32_t palette, std::uint32_t x, std::uint32_t y) {
    Words w = {0xE3001001, 0x00008000, 0xFD100000, palette,    0xE8000000, 0,          0xF5000100,
               0x07000000, 0xE6000000, 0,          0xF0000000, 0x073FC000, 0xE7000000, 0};
    const auto f = [](std::uint32_t v) { return (4 * v) & 0xFFF; };
    for (std::uint32_t r = 0; r < 240; r += 2) {
        const Words strip = {0xFD48027F,
                             pixels,
                             0xF5485200,
                             0x07000000,
                             0xE6000000,
                             0,
                             0xF4000000 | f(x) << 12 | f(y + r),
                             0x07000000 | f(x + 320) << 12 | f(y + r + 2),
                             0xE7000000,
                             0,
                             0xF5485200,
                             0,
                             0xF2000000 | f(x) << 12 | f(y + r),
                             f(x + 320) << 12 | f(y + r + 2),
                             0xF2000000,
                             0x004FC3BC,
                             0xE4500000 | 4 * (r + 2),
                             4 * r,
                             0xE1000000,
                             0,
                             0xF1000000,
                             0x04000400};
        w.insert(w.end(), strip.begin(), strip.end());
    }
    return w;
}

struct ViewCase {
    std::int32_t x;
    std::int32_t y;
};

class StageMapBitmap : public StageMapDrawingTest, public ::testing::WithParamInterface<ViewCase> {};

// 120 strips whatever the view; coordinates past 12 bits of 10.2 wrap as the commands keep them.
TEST_P(StageMapBitmap, DrawsThePaletteAndOneHundredTwentyStripsOfTwoRows) {
    mem.set_s32(kMapViewX, GetParam().x);
    mem.set_s32(kMapViewY, GetParam().y);
    events().clear();
    restart_list();
    call(velm_stage_map_draw_bitmap);
    const Words list = display_list();
    const std::uint32_t block =
        s0::asset_records(mem)[static_cast<std::uint32_t>(menu_handle(mem, kMapHandles, 2))].data;
    const Words expected = expected_bitmap(block + 16, 0, static_cast<std::uint32_t>(GetParam().x),
                                           static_cast<std::uint32_t>(GetParam().y));
    const auto start = std::search(list.begin(), list.end(), expected.begin(), expected.begin() + 2);
    ASSERT_NE(start, list.end());
    EXPECT_EQ(Words(start, list.end()), expected) << "the palette load and the strips end the bitmap's list";
    EXPECT_EQ(events(), (Events{"begin 6", "boundary 801ba0cc begin", "boundary 801ba0cc end", "end 6"}));
}

INSTANTIATE_TEST_SUITE_P(Views, StageMapBitmap,
                         ::testing::Values(ViewCase{0, 0}, ViewCase{291, 87}, ViewCase{320, 900}));

struct MarkerEdgeCase {
    std::int32_t x;
    std::int32_t y;
    bool drawn;
};

class StageMapMarkerEdge : public StageMapDrawingTest, public ::testing::WithParamInterface<MarkerEdgeCase> {};

// Point 0's marker is image 3, 19 x 11: skipped at or past the screen's right and bottom edges, and
// where its right or bottom edge lies exactly on the screen's left or top.
TEST_P(StageMapMarkerEdge, IsDrawnOnlyInsideTheScreenTest) {
    place_marker(0, GetParam().x, GetParam().y);
    draw();
    const Events markers = marker_images();
    const std::string point0 = image_at(3, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y), 1);
    EXPECT_EQ(std::count(markers.begin(), markers.end(), point0), GetParam().drawn ? 1 : 0) << point0;
}

INSTANTIATE_TEST_SUITE_P(Edges, StageMapMarkerEdge,
                         ::testing::Values(MarkerEdgeCase{-19, 5, false}, MarkerEdgeCase{-18, 5, true},
                                           MarkerEdgeCase{-40, 5, true}, MarkerEdgeCase{5, -11, false},
                                           MarkerEdgeCase{5, -10, true}, MarkerEdgeCase{319, 5, true},
                                           MarkerEdgeCase{320, 5, false}, MarkerEdgeCase{5, 239, true},
                                           MarkerEdgeCase{5, 240, false}));

TEST_F(StageMapDrawingTest, MarkersShowClearedImagesUpToTheTablesEnd) {
    for (std::int32_t n = 0; n < 5; ++n) {
        place_marker(n, 10 * n, 20);
    }
    velm_map_point{mem, 1}.cleared_flag = velm_map_point::kAllThreeFlags;
    velm_map_point{mem, 3}.cleared_flag = velm_map_point::kAllThreeFlags;
    velm_map_point{mem, 5}.area = -1;
    flags() = {202, 52, 58, 61};
    mem.set_s32(kMapState, kMapMessage);  // no arrows
    draw();
    flags() = {202, 52, 58};
    const Events first = marker_images();
    EXPECT_EQ(first, (Events{image_at(3, 0, 20, 1), image_at(28, 10, 20, 1), image_at(29, 20, 20, 1),
                             image_at(30, 30, 20, 1), image_at(7, 40, 20, 1)}));
    draw();
    EXPECT_EQ(marker_images()[1], image_at(4, 10, 20, 1)) << "flag 61 missing: not cleared";
}

TEST_F(StageMapDrawingTest, PointTwentyThreesMarkerNeedsFlag125) {
    place_marker(kLastMapPoint, 100, 100);
    mem.set_s32(kMapState, kMapMessage);
    const std::string marker = image_at(3 + kLastMapPoint, 100, 100, 1);
    draw();
    EXPECT_EQ(std::count(events().begin(), events().end(), marker), 0);
    flags() = {125};
    draw();
    EXPECT_EQ(std::count(events().begin(), events().end(), marker), 1);
}

// The point records are cartridge data: a marker image index outside the handle table draws
// nothing instead of reading past the table.
TEST_F(StageMapDrawingTest, AMarkerImageOutsideTheHandleTableIsSkipped) {
    place_marker(0, 10, 10);
    place_marker(1, 30, 10);
    velm_map_point{mem, 0}.marker_image = 48;
    velm_map_point{mem, 1}.marker_image = -1;
    mem.set_s32(kMapState, kMapMessage);
    draw();
    for (const std::string& e : marker_images()) {
        EXPECT_EQ(e.find(" at 10,10"), std::string::npos) << e;
        EXPECT_EQ(e.find(" at 30,10"), std::string::npos) << e;
    }
}

// Bob steps 0.25 up and 0.375 down: falling from 0 it passes -1 and turns, rising it passes 1.
TEST_F(StageMapDrawingTest, TheWalkerBobsOncePerDrawnFrame) {
    mem.set_s32(kCurrentMapPoint, 4);
    mem.set_s32(kMapWalkerX, 140);
    mem.set_s32(kMapWalkerY, 130);
    const float bobs[] = {-0.375f, -0.75f, -1.125f, -1.0f, -0.75f, -0.5f, -0.25f, 0.0f,
                          0.25f,   0.5f,   0.75f,   1.0f,  1.25f,  1.0f,  0.625f};
    for (const float bob : bobs) {
        events().clear();
        call(velm_stage_map_draw_walker);
        EXPECT_EQ(mem.f32(kMapWalkerBob), bob);
        const float y = static_cast<float>(static_cast<std::int32_t>(90.0f + bob));
        EXPECT_EQ(only("image "), (Events{image_at(0, 84, y, 1)})) << bob;
    }
    EXPECT_EQ(only("boundary "), (Events{"boundary 801ba858 begin", "boundary 801ba858 end"}));
    mem.set_s32(kCurrentMapPoint, 23);
    events().clear();
    call(velm_stage_map_draw_walker);
    EXPECT_EQ(only("image ").at(0).rfind("image " + std::to_string(image_item(1)), 0), 0u) << "the late walker";
}

// Steps of 0.35 and 0.45, not single floats: each step adds the double to the widened bob and
// rounds the sum once (the bits by a script doing the same); a single-float step differs on the
// third and the seventh frame.
TEST_F(StageMapDrawingTest, TheWalkerBobStepsInDoublePrecision) {
    mem.set_f64(kMapBobRiseStep, 0.35);
    mem.set_f64(kMapBobFallStep, 0.45);
    mem.set_s32(kCurrentMapPoint, 4);
    const std::uint32_t bobs[] = {0xBEE66666, 0xBF666666, 0xBFACCCCD, 0xBF800000, 0xBF266666, 0xBE999999,
                                  0x3D4CCCD2, 0x3ECCCCCD, 0x3F400000, 0x3F8CCCCD, 0x3F800000, 0x3F0CCCCD};
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i < std::size(bobs); ++i) {
        call(velm_stage_map_draw_walker);
        seen.push_back(mem.u32(kMapWalkerBob));
    }
    EXPECT_EQ(seen, std::vector<std::uint32_t>(std::begin(bobs), std::end(bobs)));
}

// The native UI frame may take a marker or the walker into its bracket and move it.
TEST_F(StageMapDrawingTest, TheHooksBracketsPlaceMarkersAndTheWalker) {
    static Events hook_calls;
    hook_calls.clear();
    velm_native_stage_map_bitmap_begin.install([](std::uint8_t*, guest_context* c, std::uint32_t adjust) {
        std::ostringstream s;
        s << "begin " << adjust << " at " << guest_fpr_s(c, 12) << "," << guest_fpr_s(c, 14);
        hook_calls.push_back(s.str());
        guest_set_fpr_s(c, 12, guest_fpr_s(c, 12) + 0.5f);
        guest_set_fpr_s(c, 14, 7.0f);
        return 1;
    });
    velm_native_stage_map_bitmap_end.install([](std::uint8_t*, guest_context*) { hook_calls.push_back("end"); });
    velm_native_stage_map_marker_offset.install([](std::uint8_t*, guest_context* c) {
        guest_set_fpr_s(c, 0, 61.0f);
        guest_set_fpr_s(c, 2, 62.0f);
        return 1;
    });
    for (std::int32_t n = 0; n <= kLastMapPoint; ++n) {
        place_marker(n, 400, 400);
    }
    place_marker(2, 50, 60);
    events().clear();
    call(velm_stage_map_draw_walker);
    EXPECT_EQ(hook_calls, (Events{"begin 0 at 61,62", "end"}));
    EXPECT_EQ(only("image "), (Events{image_at(0, 61.5f, 7, 1)}));
    hook_calls.clear();
    mem.set_s32(kMapState, kMapMessage);
    draw();
    EXPECT_EQ(hook_calls, (Events{"begin 1 at 50,60", "end", "begin 0 at 61,62", "end"}));
    EXPECT_EQ(marker_images(), (Events{image_at(5, 50.5f, 7, 1)}));
}

TEST_F(StageMapDrawingTest, TheCursorAnimatesPerDrawnFrameThroughItsFrameTable) {
    for (std::uint32_t k = 0; k < 18; ++k) {
        mem.set_s16(kMapCursorFrames + 2 * k, static_cast<std::int16_t>(k % 5));
    }
    // Cartridge frames past the cursor's five images stay on its last.
    mem.set_s16(kMapCursorFrames + 2 * 3, 9);
    mem.set_s16(kMapCursorFrames + 2 * 4, -2);
    mem.set_s32(kMapCursorCounter, 0);
    Events images;
    for (int frame = 0; frame < 19; ++frame) {
        events().clear();
        call(velm_stage_map_draw_cursor, {104, 112});
        images.push_back(only("image ").at(0));
    }
    const std::uint32_t counts[19] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1};
    for (int frame = 0; frame < 19; ++frame) {
        const std::uint32_t k = counts[frame];
        const std::uint32_t f = k == 3 ? 4 : k == 4 ? 0 : k % 5;
        EXPECT_EQ(images[frame], image_at(38 + f, 104, 112, 0)) << frame;
    }
    EXPECT_EQ(only("boundary "), (Events{"boundary 801b96f8 begin", "boundary 801b96f8 end"}));
}

struct PromptCase {
    MapState state;
    Events texts;
};

class StageMapPrompt : public StageMapDrawingTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(StageMapPrompt, ShowsItsQuestionWithTheCursorOnTheChoice) {
    mem.set_s32(kMapState, GetParam().state);
    mem.set_s32(kMapSaveChoice, 1);
    mem.set_s32(kMapQuitChoice, 0);
    mem.set_s32(kMapInfoText, 1);
    mem.set_s32(kCurrentMapPoint, 2);
    draw();
    Events expected = {"window b 1: 32,196 196,220", "text " + hex(velm_map_point{mem, 2}.name()) + " at 40,201"};
    expected.insert(expected.end(), GetParam().texts.begin(), GetParam().texts.end());
    Events shown = only("text ");
    const Events windows = only("window");
    shown.insert(shown.begin(), windows.begin(), windows.end());
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, StageMapPrompt,
    ::testing::Values(
        PromptCase{kMapWalking, {}},
        PromptCase{kMapSavePromptL, {"window 1: 84,88 236,136", "text 801c5370 at 100,96", "text 801c5358 at 100,112"}},
        PromptCase{kMapSavePromptGate,
                   {"window 1: 84,88 236,136", "text 801c5370 at 100,96", "text 801c5358 at 100,112"}},
        PromptCase{kMapQuitPrompt, {"window 1: 84,88 236,136", "text 801c5340 at 100,96", "text 801c5358 at 100,112"}},
        PromptCase{kMapInfo,
                   {"window 1: 32,80 288,156", "text 801c5150 at 46,88", "text 801c5178 at 46,104",
                    "text 801c51a0 at 46,120", "text 801c50d8 at 46,136"}}));

TEST_F(StageMapDrawingTest, TheSaveCursorSitsOnTheChoiceAndTheHeaderAboveIt) {
    mem.set_s32(kMapState, kMapSavePromptB);
    mem.set_s32(kMapSaveChoice, 1);
    draw();
    const Events images = only("image ");
    EXPECT_NE(std::find(images.begin(), images.end(), image_at(37, 224, 24, 1)), images.end());
    EXPECT_TRUE(std::any_of(images.begin(), images.end(),
                            [](const std::string& e) { return e.find(" at 164,112 option 0") != std::string::npos; }));
}

TEST_F(StageMapDrawingTest, TheInfoPanelsLinesFollowTheTextIndex) {
    const std::uint32_t rows[][4] = {{0x801C50D8, 0x801C5100, 0x801C5128, 0x801C50D8},
                                     {0x801C51C8, 0x801C51F0, 0x801C5218, 0x801C50D8},
                                     {0x801C50D8, 0x801C5240, 0x801C5268, 0x801C50D8},
                                     {0x801C5290, 0x801C52B8, 0x801C52E0, 0x801C5308},
                                     {0x801C5290, 0x801C52B8, 0x801C52E0, 0x801C5308}};
    const std::int32_t indices[] = {0, 2, 3, 4, -1};
    mem.set_s32(kMapState, kMapInfo);
    for (std::size_t k = 0; k < std::size(indices); ++k) {
        mem.set_s32(kMapInfoText, indices[k]);
        draw();
        const Events texts = only("text ");
        const Events lines(texts.end() - 4, texts.end());
        EXPECT_EQ(lines, (Events{"text " + hex(rows[k][0]) + " at 46,88", "text " + hex(rows[k][1]) + " at 46,104",
                                 "text " + hex(rows[k][2]) + " at 46,120", "text " + hex(rows[k][3]) + " at 46,136"}))
            << indices[k];
    }
}

struct ArrowCase {
    std::int32_t point;
    std::set<std::uint32_t> flags;
    Events arrows;
};

class StageMapArrows : public StageMapDrawingTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(StageMapArrows, PointTheWaysTheWalkerMayGo) {
    flags() = GetParam().flags;
    mem.set_s32(kCurrentMapPoint, GetParam().point);
    mem.set_s32(kMapArrowPulse, 3);
    for (std::int32_t n = 0; n <= kLastMapPoint; ++n) {
        place_marker(n, 400, 400);
    }
    draw();
    Events arrows;
    for (const std::string& e : only("image ")) {
        const auto item = static_cast<std::uint32_t>(std::stoul(e.substr(6)));
        if (item >= image_item(43) && item <= image_item(46)) {
            arrows.push_back(e);
        }
    }
    EXPECT_EQ(arrows, GetParam().arrows);
}

const std::string kLeft = image_at(44, 17, 108, 0);
const std::string kRight = image_at(43, 285, 108, 0);
const std::string kUp = image_at(45, 148, 9, 0);
const std::string kDown = image_at(46, 148, 213, 0);

INSTANTIATE_TEST_SUITE_P(Points, StageMapArrows,
                         ::testing::Values(ArrowCase{0, {}, {}}, ArrowCase{6, {122}, {kRight}},
                                           ArrowCase{7, {}, {kLeft}}, ArrowCase{12, {123}, {kLeft, kDown}},
                                           ArrowCase{13, {}, {kUp}}, ArrowCase{18, {124}, {kLeft, kUp}},
                                           ArrowCase{19, {}, {kRight}}, ArrowCase{23, {}, {kRight}}));

TEST_F(StageMapDrawingTest, ArrowsShowOnlyWhileWalkingAndNotEarlyInAMove) {
    mem.set_s32(kCurrentMapPoint, 20);
    const Words arrow_state = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF,
                               0x00200404, 0xE200001C, 0x00504240, 0xFC119623, 0xFF2FFFFF, 0xFA000000, 0xFFFFFFA0};
    const auto has_arrow_state = [&] {
        const Words list = display_list();
        return std::search(list.begin(), list.end(), arrow_state.begin(), arrow_state.end()) != list.end();
    };
    for (const auto& [state, moving, shown] :
         {std::tuple{kMapWalking, 6, true}, std::tuple{kMapWalking, 7, false}, std::tuple{kMapInfo, 0, false}}) {
        mem.set_s32(kMapState, state);
        mem.set_s32(kMapMoveCounter, moving);
        draw();
        EXPECT_EQ(has_arrow_state(), shown) << state << " " << moving;
    }
}

TEST_F(StageMapDrawingTest, TheMessageScenesBarsNeedTheSecondObject) {
    const Words bars = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,
                        0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x0F0A4000,
                        0xFA000000, 0x000000FF, 0xF65000C0, 0,          0xF65003C0, 0x00000280};
    const auto has_bars = [&] {
        const Words list = display_list();
        return std::search(list.begin(), list.end(), bars.begin(), bars.end()) != list.end();
    };
    put_map_scene_items();
    enter_with_argument(30, 3);
    call(velm_s2_menu_801BB704);
    mem.set_s32(kMapState, kMapMessage);
    draw();
    EXPECT_TRUE(has_bars());
    s0::velm_object_record{mem, kMapSceneModels}.state = 0;
    draw();
    EXPECT_FALSE(has_bars());
    mem.set_s32(kMapState, kMapWalking);
    s0::velm_object_record{mem, kMapSceneModels}.state = 1;
    draw();
    EXPECT_FALSE(has_bars());
}

TEST_F(StageMapDrawingTest, TheFrameDrawsItsPartsInOrderInsideTheScreenLayer) {
    mem.set_s32(kMapState, kMapQuitPrompt);
    draw();
    Events frame;
    for (const std::string& e : events()) {
        if (e == "begin 5" || e == "end 5" || e == "begin 6" || e == "end 6" || e.rfind("window", 0) == 0 ||
            e == "message" || e.rfind("boundary", 0) == 0) {
            frame.push_back(e);
        }
    }
    EXPECT_EQ(frame, (Events{"begin 5", "begin 6", "boundary 801ba0cc begin", "boundary 801ba0cc end", "end 6",
                             "window b 1: 32,196 196,220", "boundary 801ba858 begin", "boundary 801ba858 end",
                             "window 1: 84,88 236,136", "boundary 801b96f8 begin", "boundary 801b96f8 end", "message",
                             "end 5"}));
}

}  // namespace stage_map_drawing_test

// The ending screen's set-up and drawing: the module's start with its scene objects, the credit
// lines' fades at the top and bottom, the shutter's bars word for word, the pictures' cross-fades
// and the end title's fade.
#include "game/section02/ending_drawing.h"

#include "game/section00/camera.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section01/text_drawing.h"
#include "game/section02/ending_scene.h"
#include "game/section02/ending_screen.h"
#include "menu_screen_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace ending_drawing_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;
using Words = std::vector<std::uint32_t>;

// The ending's images are ROM items 3600 + n: the end title and the five pictures.
constexpr std::uint32_t kEndingItems = 3600;
constexpr std::uint32_t kLine = 0x801C5800;

class EndingDrawingTest : public MenuScreenTest {
protected:
    EndingDrawingTest() {
        for (std::uint32_t n = 0; n < 6; ++n) {
            put_image_item(kEndingItems + n);
            mem.set_u32(kEndingAssetList + 8 * n, kEndingItems + n);
            mem.set_u32(kEndingAssetList + 8 * n + 4, n);
        }
        mem.set_s32(kEndingAssetList + 48, -1);
        // The images as the set-up leaves them, on the scene heap.
        mem.set_u32(s0::kSceneMemoryTop, 0x80385000);
        mem.set_u32(s0::kHeapSize, 0x30000);
        call(velm_scene_heap_init);
        call(velm_ending_load_assets);
        for (std::uint32_t n = 0; n < 4; ++n) {
            mem.set_u32(kEndingCredits + 4 * n, kLine + 8 * n);
        }
        stand_in(game::section01::fn::velm_text_draw_string, [](std::uint8_t* rdram, guest_context* c) {
            const GuestArgs args{rdram, c};
            events().push_back("text " + std::to_string(args.u32(0) - kLine) + " at " + std::to_string(args.s32(1)) +
                               "," + std::to_string(args.s32(2)));
        });
        stand_ins({game::section01::fn::velm_dl_emit_2d_setup});
    }
    // Sets the scene's objects up as the init does, on items the cartridge holds.
    void init() {
        put_map_scene_items();
        for (const std::uint32_t item : {2629u, 2630u, 1169u}) {
            put_image_item(item);
        }
        for (std::uint32_t n = 0; n < 6; ++n) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                put_image_item(3700 + 10 * n + k);
                mem.set_u32(kFigureItems + 12 * n + 4 * k, 3700 + 10 * n + k);
            }
            for (std::uint32_t k = 0; k < 2; ++k) {
                put_image_item(3705 + 10 * n + k);
                mem.set_u32(kFigureAnimations + 8 * n + 4 * k, 3705 + 10 * n + k);
            }
            mem.set_f32(kFigureOffsetX + 12 * n, 10.0f * static_cast<float>(n));
            mem.set_f32(kFigureOffsetZ + 12 * n, -5.0f * static_cast<float>(n));
        }
        // The idle and reaction sprite scripts: one frame each, of distinct images and delays.
        for (const auto& [script, at, image, delay] :
             {std::tuple{kFigureIdleScript, 0x801C5900u, 0, 4}, std::tuple{kFigureReactionScript, 0x801C5920u, 1, 6}}) {
            mem.set_u32(script, at);
            mem.set_u32(script + 4, at + 8);
            mem.set_u8(at, static_cast<std::uint8_t>(image));
            mem.set_u8(at + 1, 255);
            mem.set_u8(at + 8, static_cast<std::uint8_t>(delay));
        }
        enter_with_argument(38, 2);
        call(velm_ending_init);
    }
    // The primitive alphas and the static display lists called, in order.
    Words fades() const {
        Words kept;
        const Words list = display_list();
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            if (list[i] == 0xFA000000 || list[i] == 0xDE000000) {
                kept.push_back(list[i + 1]);
            }
        }
        return kept;
    }
    void draw(guest_func part) {
        events().clear();
        restart_list();
        call(part);
    }
};

TEST_F(EndingDrawingTest, TheInitStartsTheScreenWithItsSceneAndMusic) {
    init();
    EXPECT_EQ(slot(0).entry, fn::velm_ending_update);
    EXPECT_EQ(slot(1).entry, fn::velm_ending_draw);
    EXPECT_NE(std::find(events().begin(), events().end(), "music 22"), events().end());
    EXPECT_EQ(mem.s32(kEndingLineY), 220);
    EXPECT_EQ(mem.s32(kEndingLinesAvailable), 1);
    EXPECT_EQ(mem.s32(kEndingTitleDelay), 90);
    EXPECT_EQ(mem.s32(kEndingTitleHold), 80);
    EXPECT_EQ(item_of(menu_handle(mem, kEndingHandles, 5)), static_cast<std::int32_t>(kEndingItems + 5));
    const s0::velm_object_record backdrop{mem, kBackdropObject};
    EXPECT_EQ(backdrop.state, 1);
    EXPECT_EQ(static_cast<float>(backdrop.scale_y), 2.0f);
    EXPECT_EQ(item_of(mem.s16(backdrop.list(2))), 2630);
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    EXPECT_EQ(item_of(mem.s16(showcase.list(1))), 1169);
    for (std::uint32_t n = 0; n < 6; ++n) {
        const s0::velm_object_record figure{mem, s0::objects::record(n)};
        EXPECT_EQ(figure.state, 1) << n;
        EXPECT_EQ(item_of(mem.s16(figure.list(1))), static_cast<std::int32_t>(3700 + 10 * n)) << n;
        EXPECT_EQ(item_of(mem.s16(figure.list(2) + 2)), static_cast<std::int32_t>(3706 + 10 * n)) << n;
        EXPECT_EQ(item_of(mem.s16(figure.list(3) + 2)), static_cast<std::int32_t>(3702 + 10 * n)) << n;
        EXPECT_EQ(static_cast<float>(figure.view_x), 10.0f * static_cast<float>(n)) << n;
        EXPECT_EQ(static_cast<float>(figure.view_y), -410.0f) << n;
        EXPECT_EQ(static_cast<float>(figure.view_z), -3600.0f - 5.0f * static_cast<float>(n)) << n;
    }
    EXPECT_EQ(mem.f32(kMenuCamera + 0x18), 10.0f);
    EXPECT_EQ(mem.f32(kMenuCamera + 0x30), 800.0f);
    draw(velm_ending_draw);
    const Words list = display_list();
    const Words open_scene = {0xDE000000, 0x801C3F38};
    EXPECT_NE(std::search(list.begin(), list.end(), open_scene.begin(), open_scene.end()), list.end());
}

struct LineCase {
    std::int32_t y;
    Words fades;  // empty: drawn whole
};

class EndingCreditLine : public EndingDrawingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EndingCreditLine, FadesOutAtTheTopAndTheBottom) {
    mem.set_s32(kEndingFirstLine, 2);
    mem.set_s32(kEndingLinesAvailable, 3);
    mem.set_s32(kEndingLineY, GetParam().y);
    draw(velm_ending_draw_credits);
    EXPECT_EQ(events(), (Events{"text 16 at 24," + std::to_string(GetParam().y)}));
    EXPECT_EQ(fades(), GetParam().fades);
}

INSTANTIATE_TEST_SUITE_P(Heights, EndingCreditLine,
                         ::testing::Values(LineCase{20, {0x801C4198, 0xFFFFFF00}},
                                           LineCase{30, {0x801C4198, 0xFFFFFF64}},
                                           LineCase{46, {0x801C4198, 0xFFFFFFFF}}, LineCase{47, {}}, LineCase{195, {}},
                                           LineCase{196, {0x801C4198, 0xFFFFFFFF}},
                                           LineCase{221, {0x801C4198, 0xFFFFFF05}},
                                           LineCase{222, {0x801C4198, 0xFFFFFF00}}));

TEST_F(EndingDrawingTest, CreditLinesFollowEachOtherTwelvePixelsApart) {
    mem.set_s32(kEndingFirstLine, 1);
    mem.set_s32(kEndingLinesAvailable, 4);
    mem.set_s32(kEndingLineY, 100);
    draw(velm_ending_draw_credits);
    EXPECT_EQ(events(), (Events{"text 8 at 24,100", "text 16 at 24,112", "text 24 at 24,124"}));
}

TEST_F(EndingDrawingTest, TheShutterClosesInFromAllSidesFromLine115) {
    const Words state = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF,
                         0x00200404, 0xE200001C, 0x0F0A4000, 0xFCFFFFFF, 0xFFFDF6FB, 0xFA000000, 0x000000FF};
    mem.set_s32(kEndingFirstLine, 114);
    draw(velm_ending_draw_shutter);
    EXPECT_EQ(display_list(), Words{});
    mem.set_s32(kEndingFirstLine, 115);
    draw(velm_ending_draw_shutter);
    Words expected = state;
    const Words bars = {0xF629807C, 0x00078078, 0xF6298210, 0x0007820C, 0xF607C210, 0x00078078, 0xF6298210, 0x00290078};
    expected.insert(expected.end(), bars.begin(), bars.end());
    EXPECT_EQ(display_list(), expected) << "inset 1";
    EXPECT_EQ(events(), (Events{"begin 26", "end 26"}));
    mem.set_s32(kEndingShutterInset, 65);
    std::vector<std::int32_t> insets;
    for (int t = 0; t < 5; ++t) {
        draw(velm_ending_draw_shutter);
        insets.push_back(mem.s32(kEndingShutterInset));
    }
    EXPECT_EQ(insets, (std::vector<std::int32_t>{66, 67, 66, 67, 66}));
}

struct PictureCase {
    std::int32_t phase;
    std::int32_t picture;
    Words fades;
    Events images;
};

class EndingPictures : public EndingDrawingTest, public ::testing::WithParamInterface<PictureCase> {};

std::string picture_at(std::uint32_t n) { return "image " + std::to_string(kEndingItems + n) + " at 30,150 option 1"; }

TEST_P(EndingPictures, CrossFadeFromOneToTheNext) {
    mem.set_s32(kShowcaseState, kShowcaseHovering);
    mem.set_s32(kEndingPicturePhase, GetParam().phase);
    mem.set_s32(kEndingPicture, GetParam().picture);
    mem.set_s32(kEndingPictureCounter, 10);
    draw(velm_ending_draw_pictures);
    EXPECT_EQ(fades(), GetParam().fades);
    Events images;
    std::copy_if(events().begin(), events().end(), std::back_inserter(images),
                 [](const std::string& e) { return e.rfind("image", 0) == 0; });
    EXPECT_EQ(images, GetParam().images);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, EndingPictures,
    ::testing::Values(PictureCase{0, 0, {0x801C4198, 0xFFFFFF1E}, {picture_at(1)}},
                      PictureCase{0, 2, {0x801C4198, 0xFFFFFF1E, 0xFFFFFFE1}, {picture_at(3), picture_at(2)}},
                      PictureCase{0, 5, {0x801C4198, 0xFFFFFFE1}, {picture_at(5)}},
                      PictureCase{1, 3, {0x801C4138}, {picture_at(4)}}, PictureCase{1, 5, {}, {}},
                      PictureCase{2, 5, {}, {}}));

TEST_F(EndingDrawingTest, NoPicturesWhileTheShowcaseArrives) {
    draw(velm_ending_draw_pictures);
    EXPECT_EQ(display_list(), Words{});
}

TEST_F(EndingDrawingTest, TheEndTitleFadesInFromBelow) {
    mem.set_s32(kEndingTitleY, 200);
    draw(velm_ending_draw_title);
    EXPECT_EQ(fades(), (Words{0x801C4198, 0xFFFFFFD7}));
    EXPECT_EQ(events(), (Events{"image 3600 at 62,200 option 0"}));
    mem.set_s32(kEndingTitleY, 150);
    draw(velm_ending_draw_title);
    EXPECT_EQ(fades(), (Words{0x801C4138}));
}

}  // namespace ending_drawing_test

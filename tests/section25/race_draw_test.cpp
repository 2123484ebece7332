// The race's frame: the quarters' viewports, layers, backgrounds and object passes in order, the
// icons each phase shows, the HUD images' truncated sizes, and which tiles and cursors are drawn.
#include "game/section25/race_draw.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section25/addresses.h"
#include "game/section25/minigame_draw_object.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace race_draw_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Section25Test;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kBlocks = 0x80700000;  // asset a's image block at + 0x100 a
constexpr std::uint32_t kBlockStride = 0x100;
constexpr std::uint32_t kModel = 0x80610000;
constexpr std::uint32_t kRootNode = 0x80611000;
constexpr std::uint32_t kWorkArea = 0x80620000;
constexpr std::uint32_t kBank = 0x80680000;
constexpr std::uint32_t kFramebuffer = 0x803DA000;
constexpr std::uint32_t kDepthBuffer = 0x80580000;

constexpr std::uint32_t background_asset(std::uint32_t n) { return 10 + n; }
constexpr std::uint32_t icon_asset(std::uint32_t n, std::uint32_t k) { return 20 + 10 * n + k; }
constexpr std::uint32_t hud_asset(std::uint32_t k) { return 5 + k; }

struct Event {
    enum Kind { begin, end, image } kind;
    std::uint32_t value = 0;  // the layer's kind or the image's asset
    std::uint32_t x = 0;      // float bits
    std::uint32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{" << e.kind << " " << e.value << " at " << std::bit_cast<float>(e.x) << ","
               << std::bit_cast<float>(e.y) << " " << e.width << "x" << e.height << "}";
}
Event layer_begin(std::uint32_t kind) { return {Event::begin, kind}; }
Event layer_end(std::uint32_t kind) { return {Event::end, kind}; }
Event picture(std::uint32_t asset, float x, float y, std::int32_t w, std::int32_t h) {
    return {Event::image, asset, std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y), w, h};
}

// Places distinct per player and table.
float icon_x(std::uint32_t n) { return 8.0f + 40.0f * static_cast<float>(n); }
float icon_y(std::uint32_t n) { return 200.5f + static_cast<float>(n); }
float background_x(std::uint32_t n) { return 160.0f * static_cast<float>(n % 2) + 0.25f; }
float background_y(std::uint32_t n) { return 120.0f * static_cast<float>(n / 2) + 0.75f; }
float hud_x(std::uint32_t k) { return 100.0f + 30.0f * static_cast<float>(k); }
float hud_y(std::uint32_t k) { return 10.75f + static_cast<float>(k); }

class RaceDraw : public Section25Test {
protected:
    RaceDraw() {
        events().clear();
        mem.set_u32(s0::kDisplayListPointer, kList);
        mem.set_u32(s0::kCurrentBank, kBank);
        s0::velm_frame_bank{mem, kBank}.framebuffer = kFramebuffer;
        mem.set_u32(s0::kDepthImage, kDepthBuffer);
        mem.set_u32(s0::kScreenWidth, 320);
        mem.set_u32(s0::kScreenHeight, 240);
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        stand_in(kFrameworkFogClear);
        for (std::uint32_t a = 0; a < 64; ++a) {
            // Blocks with 16 palette entries: the palette at + 16, the pixels at + 48.
            const std::uint32_t block = kBlocks + kBlockStride * a;
            mem.set_u8(block + 3, 5);
            mem.set_u16(block + 6, 16);
            s0::asset_records(mem)[a].data = block;
        }
        for (std::uint32_t n = 0; n < 4; ++n) {
            mem.set_u32(kBackgroundAssets + 4 * n, background_asset(n));
            mem.set_f32(kBackgroundPositions + 8 * n, background_x(n));
            mem.set_f32(kBackgroundPositions + 8 * n + 4, background_y(n));
            mem.set_f32(kIconPositions + 8 * n, icon_x(n));
            mem.set_f32(kIconPositions + 8 * n + 4, icon_y(n));
            for (std::uint32_t k = 0; k < 7; ++k) {
                mem.set_u32(kCharacterAssets + kCharacterAssetStride * n + 4 * k, icon_asset(n, k));
            }
            const s0::velm_camera camera{mem, s0::kSceneRecords + s0::kSceneRecordSize * n};
            camera.eye_z = 1000.0f;
            camera.up_y = 1.0f;
            camera.distance = 1000.0f;
        }
        for (std::uint32_t k = 0; k < kHudImageCount; ++k) {
            mem.set_u32(kHudAssets + 4 * k, hud_asset(k));
            mem.set_f32(kHudPositions + 8 * k, hud_x(k));
            mem.set_f32(kHudPositions + 8 * k + 4, hud_y(k));
            // Truncated toward zero: 64 + k by 16 + 2k.
            mem.set_f32(kHudSizes + 8 * k, 64.75f + static_cast<float>(k));
            mem.set_f32(kHudSizes + 8 * k + 4, 16.5f + 2.0f * static_cast<float>(k));
        }
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const std::uint32_t pixels = args.u32(6);
            if (pixels < kBlocks || pixels >= kBlocks + 64 * kBlockStride) {
                return false;
            }
            const std::uint32_t asset = (pixels - kBlocks - 48) / kBlockStride;
            EXPECT_EQ(pixels, kBlocks + kBlockStride * asset + 48);
            EXPECT_EQ(args.u32(7), kBlocks + kBlockStride * asset + 16) << asset;
            EXPECT_EQ(args.u32(4), std::bit_cast<std::uint32_t>(1.0f)) << asset;
            EXPECT_EQ(args.u32(5), std::bit_cast<std::uint32_t>(1.0f)) << asset;
            EXPECT_EQ(args.u32(8), 0u) << asset;
            events().push_back({Event::image, asset, std::bit_cast<std::uint32_t>(args.f12()),
                                std::bit_cast<std::uint32_t>(args.f14()), args.s32(2), args.s32(3)});
            return true;
        });
        velm_native_widescreen_layer_begin.install(
            [](std::uint8_t*, guest_context*, std::uint32_t kind) { events().push_back(layer_begin(kind)); });
        velm_native_widescreen_layer_end.install(
            [](std::uint8_t*, guest_context*, std::uint32_t kind) { events().push_back(layer_end(kind)); });
    }
    static std::vector<Event>& events() {
        static std::vector<Event> log;
        return log;
    }
    void at_tick(std::int32_t phase, std::int16_t timer) const {
        mem.set_s32(kPhase, phase);
        mem.set_s16(kPhaseTimer, timer);
    }
    // The display-list calls of the lists the frame names, in order.
    std::vector<std::uint32_t> list_calls() const {
        std::vector<std::uint32_t> seen;
        for (std::uint32_t at = kList; at < mem.u32(s0::kDisplayListPointer); at += 8) {
            const std::uint32_t target = mem.u32(at + 4);
            const bool named = target == kFullScreenList || target == kQuarterViewports[0] ||
                               target == kQuarterViewports[1] || target == kQuarterViewports[2] ||
                               target == kQuarterViewports[3];
            if (named) {
                EXPECT_EQ(mem.u32(at), 0xDE000000u);
                seen.push_back(target);
            }
        }
        return seen;
    }
    // An object in use with a hidden one-node model in part slot 0 and its own scale, which the
    // draw leaves in the anchor words.
    void object_in(std::uint32_t slot) const {
        const s0::objects::velm_object_record object{mem, s0::objects::record(slot)};
        object.state = 1;
        object.scale_x = 1.0f + static_cast<float>(slot);
        object.scale_y = 0.5f + static_cast<float>(slot);
        object.scale_z = 0.25f + static_cast<float>(slot);
        object.part_handle(0) = kModel;
        object.part_kind(0) = 3;
    }
    void prepare_models() const {
        const s0::velm_model_instance model{mem, kModel};
        model.flags = s0::velm_model_instance::kHidden;
        model.root = kRootNode;
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
    }
    float anchored_x() const { return mem.f32(s0::kBillboardScale[0]); }
};

TEST_F(RaceDraw, TheFrameDrawsEachQuarterTwiceAndItsBackgroundOnce) {
    at_tick(4, 0);
    const std::int16_t places[4] = {2, 0, 3, 1};
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        record(n).place = places[n];
    }
    call(velm_s25_draw);
    // The projection load opens its own layer 10 inside layer 6.
    std::vector<Event> expected = {layer_begin(6), layer_begin(10), layer_end(6)};
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            if (pass == 0) {
                expected.push_back(picture(background_asset(n), background_x(n), background_y(n), 160, 120));
            }
            for (int group = 0; group < 3; ++group) {
                expected.push_back(layer_begin(5));
                expected.push_back(layer_end(5));
            }
        }
    }
    const std::uint32_t icons[4] = {1, 2, 1, 1};
    for (std::uint32_t n = 0; n < 4; ++n) {
        expected.push_back(picture(icon_asset(n, icons[n]), icon_x(n), icon_y(n), 24, 24));
    }
    for (std::uint32_t k = 0; k < 3; ++k) {
        expected.push_back(picture(hud_asset(k), hud_x(k), hud_y(k), 64 + static_cast<std::int32_t>(k),
                                   16 + 2 * static_cast<std::int32_t>(k)));
    }
    EXPECT_EQ(events(), expected);
    const std::vector<std::uint32_t> viewports(std::begin(kQuarterViewports), std::end(kQuarterViewports));
    std::vector<std::uint32_t> lists = viewports;
    lists.insert(lists.end(), viewports.begin(), viewports.end());
    lists.push_back(kFullScreenList);
    EXPECT_EQ(list_calls(), lists);
}

struct IconCase {
    const char* name;
    std::int32_t phase;
    std::int16_t timer;
    std::int16_t a_flag;
    std::int16_t place;
    std::uint32_t icon;
};

TEST_F(RaceDraw, EachPlayersIconFollowsThePhaseItsAAndItsPlace) {
    const IconCase cases[] = {
        {"CountIn", 1, 10, 0, 0, 0},      {"FirstTicksOfPlay", 2, 5700, 0, 0, 0},
        {"IdleInPlay", 2, 5699, 0, 0, 4}, {"ActiveInPlay", 2, 5699, 1, 0, 0},
        {"TimeUp", 3, 0, 0, 0, 0},        {"ResultsShowing", 4, 1, 0, 3, 0},
        {"Winner", 4, 0, 1, 0, 2},        {"Placed", 4, 0, 0, 3, 1},
        {"PlacedLater", 7, -2, 0, 1, 1},
    };
    for (const IconCase& c : cases) {
        at_tick(c.phase, c.timer);
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            record(n).a_flag = c.a_flag;
            record(n).place = c.place;
        }
        events().clear();
        call(velm_s25_draw_player_icons);
        std::vector<Event> expected;
        for (std::uint32_t n = 0; n < 4; ++n) {
            expected.push_back(picture(icon_asset(n, c.icon), icon_x(n), icon_y(n), 24, 24));
        }
        EXPECT_EQ(events(), expected) << c.name;
    }
}

TEST_F(RaceDraw, ATileSetEndsAtItsFirstObjectNotInUse) {
    prepare_models();
    constexpr std::uint32_t kPlayer = 2;
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        if (k != 4) {
            object_in(tile_slot(kPlayer, k));
            object_in(reveal_slot(kPlayer, k));
        }
    }
    const auto built = [&](std::uint32_t slot) {
        return s0::objects::velm_object_record{mem, s0::objects::record(slot)}.matrix_valid != 0;
    };
    for (const guest_func draw : {velm_s25_draw_tiles, velm_s25_draw_reveal_tiles}) {
        const bool reveal = draw == velm_s25_draw_reveal_tiles;
        const auto slot = [&](std::uint32_t k) { return reveal ? reveal_slot(kPlayer, k) : tile_slot(kPlayer, k); };
        call(draw, {kPlayer, 0});
        for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
            EXPECT_EQ(built(slot(k)), k < 4) << reveal << " " << k;
        }
        EXPECT_EQ(anchored_x(), 1.0f + static_cast<float>(slot(3))) << reveal;
        EXPECT_EQ(mem.u32(s0::kDrawMode), kDrawModeMatrix);
        mem.set_f32(s0::kBillboardScale[0], -1.0f);
        call(draw, {kPlayer, 1});
        EXPECT_EQ(anchored_x(), 1.0f + static_cast<float>(slot(3))) << reveal;
        EXPECT_EQ(mem.u32(s0::kDrawMode), kDrawModeAnchor);
    }
}

TEST_F(RaceDraw, TheCursorShowsOnlyInPlay) {
    prepare_models();
    object_in(cursor_slot(1));
    for (const std::int32_t phase : {0, 1, 2, 3, 4}) {
        mem.set_s32(kPhase, phase);
        for (const std::uint32_t pass : {0u, 1u}) {
            mem.set_f32(s0::kBillboardScale[0], -1.0f);
            call(velm_s25_draw_cursor, {1, pass});
            EXPECT_EQ(anchored_x(), phase == kPhasePlay ? 1.0f + static_cast<float>(cursor_slot(1)) : -1.0f)
                << phase << " " << pass;
        }
    }
    // A cursor not in use stays undrawn in play too.
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_f32(s0::kBillboardScale[0], -1.0f);
    call(velm_s25_draw_cursor, {0, 0});
    EXPECT_EQ(anchored_x(), -1.0f);
}

}  // namespace race_draw_test

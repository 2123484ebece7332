// The frame's images and the game state it keeps: the all-nine banners in play only, the icons'
// faces by phase, time, stops and the running all-nine timers, which move on the first frame
// after a tick only, and the count sound played once for a score the count-up has not reached.
#include "game/section26/cube_race_draw.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section26/addresses.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace cube_race_draw_test {

using namespace game::section26;
namespace s0 = game::section00;
using section26_test::Section26Test;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kBlocks = 0x80700000;  // asset a's image block at + 0x100 a
constexpr std::uint32_t kBlockStride = 0x100;
constexpr std::uint32_t kBannerAsset = 9;
constexpr std::uint32_t icon_asset(std::uint32_t p, std::uint32_t face) { return 20 + 10 * p + face; }

// An image the frame drew: its asset (from its pixels), place, size and horizontal scale's bits.
struct DrawnImage {
    std::uint32_t asset;
    float x;
    float y;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t scale;
    bool operator==(const DrawnImage&) const = default;
};
std::vector<DrawnImage>& drawn() {
    static std::vector<DrawnImage> images;
    return images;
}

class CubeRaceDraw : public Section26Test {
protected:
    CubeRaceDraw() {
        lockstep.reset();
        drawn().clear();
        mem.set_u32(s0::kDisplayListPointer, kList);
        for (std::uint32_t a = 0; a < 64; ++a) {
            // Blocks with 16 palette entries: the palette at + 16, the pixels at + 48.
            const std::uint32_t block = kBlocks + kBlockStride * a;
            mem.set_u8(block + 3, 5);
            mem.set_u16(block + 6, 16);
            s0::asset_records(mem)[a].data = block;
        }
        mem.set_u32(kAllNineBannerAsset, kBannerAsset);
        for (std::uint32_t p = 0; p < 4; ++p) {
            mem.set_f32(kBannerPositions + 8 * p, 10.5f + 80.0f * static_cast<float>(p));
            mem.set_f32(kBannerPositions + 8 * p + 4, 100.25f + static_cast<float>(p));
            mem.set_f32(kIconPositions + 8 * p, 4.0f + 70.0f * static_cast<float>(p));
            mem.set_f32(kIconPositions + 8 * p + 4, 210.0f + static_cast<float>(p));
            for (std::uint32_t face = 0; face < 7; ++face) {
                mem.set_u32(kCharacterAssets + kCharacterAssetStride * p + 4 * face, icon_asset(p, face));
            }
            record(static_cast<std::int32_t>(p)).all_nine_timer = -1;
        }
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const std::uint32_t asset = (args.u32(6) - kBlocks - 48) / kBlockStride;
            drawn().push_back({asset, args.f12(), args.f14(), args.s32(2), args.s32(3), args.u32(4)});
            return true;
        });
    }
    ~CubeRaceDraw() override { uninstall_native_hooks(); }
    void after_tick(bool first) const { mem.set_u32(s0::kDrawnFlag, first ? 0u : 1u); }
    std::vector<std::uint32_t> icons() {
        drawn().clear();
        call(velm_s26_draw_player_icons);
        std::vector<std::uint32_t> faces;
        for (std::uint32_t p = 0; p < drawn().size(); ++p) {
            faces.push_back(drawn()[p].asset - icon_asset(p, 0));
        }
        return faces;
    }
};

TEST_F(CubeRaceDraw, TheAllNineBannersShowInPlayForTheRunningTimersOnly) {
    const std::int16_t timers[4] = {30, 0, -1, 5};
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).all_nine_timer = timers[p];
    }
    const std::uint32_t scale = bits(1.2f);
    for (const std::int32_t phase : {4, 5, 6, 10}) {
        mem.set_s32(kPhase, phase);
        drawn().clear();
        call(velm_s26_draw_all_nine_banners);
        const std::vector<DrawnImage> expected =
            phase == kPhasePlay ? std::vector<DrawnImage>{{kBannerAsset, 10.5f, 100.25f, 88, 12, scale},
                                                          {kBannerAsset, 250.5f, 103.25f, 88, 12, scale}}
                                : std::vector<DrawnImage>{};
        EXPECT_EQ(drawn(), expected) << phase;
    }
}

TEST_F(CubeRaceDraw, TheAllNineTimerStartsAtSixtyOnceAndMovesOnTheFirstFrameAfterATick) {
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s16(kPhaseCountdown, 450);
    record(0).score = 9;
    after_tick(true);
    // 59 less the three idle timers: 56 > 0, so every icon shows face 5.
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{5, 5, 5, 5}));
    EXPECT_EQ(record(0).all_nine_timer, 59);
    after_tick(false);
    icons();
    EXPECT_EQ(record(0).all_nine_timer, 59) << "a frame with no tick before it keeps the timer";
    for (int t = 0; t < 55; ++t) {
        after_tick(true);
        icons();
    }
    EXPECT_EQ(record(0).all_nine_timer, 4);
    after_tick(true);
    // At 3 the sum with the three idle timers is 0: face 5 ends.
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    for (int t = 0; t < 5; ++t) {
        after_tick(true);
        icons();
    }
    EXPECT_EQ(record(0).all_nine_timer, 0) << "it never starts again";
}

TEST_F(CubeRaceDraw, EachIconTakesTheSumAsItsOwnTurnFindsIt) {
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s16(kPhaseCountdown, 450);
    record(2).score = 9;
    after_tick(true);
    // Players 0 and 1 are drawn before player 2's timer starts, while all four are idle.
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{0, 0, 5, 5}));
}

TEST_F(CubeRaceDraw, TheIconsShowIdlenessLateInPlayAndTheRanksFromPhaseTen) {
    after_tick(true);
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s16(kPhaseCountdown, 299);
    record(2).stopped = 1;
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{4, 4, 0, 4}));
    mem.set_s16(kPhaseCountdown, 300);
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    mem.set_s32(kPhase, kPhaseWinners);
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).rank = static_cast<std::int16_t>(p == 1 || p == 3 ? 0 : 2);
    }
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{1, 2, 1, 2}));
    mem.set_s32(kPhase, 9);
    EXPECT_EQ(icons(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

TEST_F(CubeRaceDraw, TheCountSoundPlaysOnceForAScoreTheCountUpHasNotReached) {
    mem.set_s32(kPhase, kPhaseCountUp);
    mem.set_s16(kCountUpSteps, 2);
    const std::int16_t scores[4] = {0, 3, 2, 9};
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).score = scores[p];
        record(p).count_sound = 0;
    }
    after_tick(false);
    clear_effect();
    call(velm_s26_draw_scores);
    EXPECT_EQ(last_effect(), -1) << "a frame with no tick before it plays nothing";
    EXPECT_EQ(record(1).count_sound, 0);
    after_tick(true);
    call(velm_s26_draw_scores);
    EXPECT_EQ(last_effect(), 231);
    EXPECT_EQ(record(0).count_sound, 0) << "a score of 0 never counts";
    EXPECT_EQ(record(1).count_sound, 1);
    EXPECT_EQ(record(2).count_sound, 0) << "reached";
    EXPECT_EQ(record(3).count_sound, 1);
    clear_effect();
    call(velm_s26_draw_scores);
    EXPECT_EQ(last_effect(), -1) << "once per player";
}

}  // namespace cube_race_draw_test

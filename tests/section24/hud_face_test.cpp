// The HUD face by phase and actor state on planted face images, drawn at its place each frame, and
// the frames built between ticks, which leave the face and its cheer timer as the tick left them.
#include "game/section24/hud_face.h"
#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "runtime/native_hooks.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hud_face_test {

using namespace game::section24;
namespace s0 = game::section00;

constexpr std::uint32_t kFirstAsset = 60;
constexpr std::uint32_t kBlocks = 0x80320000;
constexpr std::uint32_t kBlockStride = 0x40;

class HudFace : public section24_test::Section24Test {
protected:
    HudFace() {
        mem.set_u32(s0::kDisplayListPointer, 0x80300000);
        mem.set_f64(kFaceGoalFraction, 0.5);
        for (std::uint32_t face = 0; face < kFaceCount; ++face) {
            mem.set_u32(kFaceImages + 4 * face, kFirstAsset + face);
            game::section00::asset_records(mem)[kFirstAsset + face].data = kBlocks + kBlockStride * face;
            texels[face] = call(velm_image_block_pixels, {kBlocks + kBlockStride * face}).v0();
        }
        drawn().clear();
        velm_native_localized_image_hook.install([](std::uint8_t* r, guest_context* c) {
            const GuestArgs a{r, c};
            drawn().push_back({a.f12(), a.f14(), a.s32(2), a.s32(3), a.u32(6)});
            return true;
        });
        mem.set_s32(kPhase, 2);
    }
    struct Drawn {
        float x, y;
        std::int32_t width, height;
        std::uint32_t pixels;
    };
    static std::vector<Drawn>& drawn() {
        static std::vector<Drawn> images;
        return images;
    }
    // The face of the last image drawn, by its texels; -1 for none of the faces.
    std::int32_t shown() const {
        if (drawn().empty()) {
            return -1;
        }
        for (std::uint32_t face = 0; face < kFaceCount; ++face) {
            if (drawn().back().pixels == texels[face]) {
                return static_cast<std::int32_t>(face);
            }
        }
        return -1;
    }
    void draw() { call(velm_s24_mini_801C8E60); }

    std::array<std::uint32_t, kFaceCount> texels{};
};

struct FaceCase {
    const char* name;
    std::int32_t phase, state, character, behaviour, timer, idle, stuck, collected, goal;
    std::int32_t face_after;  // from 3
    std::int32_t timer_after;
};

// The goal fraction is 0.5.
const FaceCase kFaceCases[] = {
    {"GlideIsCalm", 3, 33, 1, 2, 7, 0, 0, 0, 10, 0, 7},
    {"ResultAboveHalfTheGoalIsHappy", 4, -1, 0, 0, 7, 0, 0, 6, 10, 2, 7},
    {"ResultAtHalfTheGoalIsPoor", 4, -1, 0, 0, 7, 0, 0, 5, 10, 1, 7},
    {"ResultOfAnEmptyGoalWithAnItemIsHappy", 5, -1, 0, 0, 7, 0, 0, 1, 0, 2, 7},
    {"ResultOfAnEmptyGoalWithoutItemsIsPoor", 5, -1, 0, 0, 7, 0, 0, 0, 0, 1, 7},
    {"OwnTrickIsHappy", 2, 33, 1, 0, 7, 0, 0, 0, 10, 2, 7},
    {"CharacterZerosSecondTrick", 0, 32, 0, 0, 7, 0, 0, 0, 10, 2, 7},
    {"AnotherCharactersTrickKeepsTheFace", 2, 33, 2, 1, 7, 0, 0, 0, 10, 3, 7},
    {"LyingIsPoorAndEndsTheCheer", 2, 17, 0, 2, 7, 0, 0, 0, 10, 1, 0},
    {"CheerCountsDown", 2, 9, 0, 0, 7, 0, 0, 0, 10, 3, 6},
    {"CalmWhileNotIdleLong", 2, -1, 0, 0, 0, 99, 0, 0, 10, 0, 0},
    {"IdleLongShowsTheIdleFace", 1, 45, 0, 0, 0, 100, 0, 0, 10, 6, 0},
    {"StuckShowsTheStuckFace", 2, 45, 0, 0, -1, 0, 100, 0, 10, 4, -1},
    {"NearlyStuckAtFifty", 2, 12, 0, 0, -1, 0, 50, 0, 10, 5, -1},
    {"NearlyStuckAtNinetyNine", 2, 12, 0, 0, -1, 0, 99, 0, 10, 5, -1},
    {"StuckMarkBelowFiftyIsTheStuckFace", 2, 12, 0, 0, -1, 0, 49, 0, 10, 4, -1},
};

class FaceChoice : public HudFace, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceChoice, ChoosesAndDrawsTheFace) {
    const FaceCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    mem.set_s32(kGoalCount, c.goal);
    actor().state = c.state;
    actor().character = c.character;
    actor().behaviour_mode = c.behaviour;
    actor().face_timer = c.timer;
    actor().idle_ticks = c.idle;
    actor().stuck_counter = c.stuck;
    actor().collected = c.collected;
    actor().face_index = 3;
    draw();
    EXPECT_EQ(actor().face_index, c.face_after);
    EXPECT_EQ(actor().face_timer, c.timer_after);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(shown(), c.face_after);
    EXPECT_EQ(drawn()[0].x, 24.0f);
    EXPECT_EQ(drawn()[0].y, 16.0f);
    EXPECT_EQ(drawn()[0].width, 32);
    EXPECT_EQ(drawn()[0].height, 32);
    EXPECT_EQ(mem.u32(kFacePixels), texels[static_cast<std::size_t>(c.face_after)]);
}

INSTANTIATE_TEST_SUITE_P(Phases, FaceChoice, ::testing::ValuesIn(kFaceCases),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(HudFace, FaceIndexOutsideTheImagesDrawsTheCalmFace) {
    actor().state = 35;  // another character's trick: the index stays
    actor().character = 0;
    actor().face_index = 7;
    draw();
    EXPECT_EQ(actor().face_index, 7);
    EXPECT_EQ(shown(), 0);
}

// The game's cheer lasts 30 ticks; at 144 frames per second over its 20 ticks it lasts as long.
TEST_F(HudFace, FramesBetweenTicksLeaveTheCheerTimer) {
    actor().face_timer = 30;
    actor().face_index = 2;
    for (int tick = 0; tick < 10; ++tick) {
        mem.set_u32(s0::kDrawnFlag, 0);  // the tick ran
        for (int frame = 0; frame < 7; ++frame) {
            draw();
            mem.set_u32(s0::kDrawnFlag, 1);  // the frame build marks the frame drawn
        }
    }
    EXPECT_EQ(actor().face_timer, 20);
    EXPECT_EQ(actor().face_index, 2);
    EXPECT_EQ(drawn().size(), 70u);
    EXPECT_EQ(shown(), 2);
}

}  // namespace hud_face_test

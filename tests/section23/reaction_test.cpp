// The reaction picture by phase, how long a reaction runs, the close test, the result jingle, and
// the frames drawn between ticks, which leave the reaction and the jingle alone.
#include "game/section23/reaction.h"
#include "game/section00/addresses.h"
#include "game/section00/sound_interface.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace reaction_test {

using namespace game::section23;
namespace s0 = game::section00;

constexpr std::uint32_t kFirstAsset = 40;
constexpr std::uint32_t kBlocks = 0x80320000;
constexpr std::uint32_t kBlockStride = 0x40;
constexpr float kNoTarget = -1.0f;

class Reaction : public section23_test::Section23Test {
protected:
    Reaction() {
        mem.set_u32(s0::kDisplayListPointer, 0x80300000);
        for (std::uint32_t kind = 0; kind < kReactionCount; ++kind) {
            mem.set_u32(kReactionImages + 4 * kind, kFirstAsset + kind);
            texels[kind] = plant_image(kFirstAsset + kind, kBlocks + kBlockStride * kind);
        }
        record_images();
        // A song is playing: a music request is remembered and starts nothing.
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = 0x31;
        velm_native_remember_music_request.install(
            [](std::uint8_t*, guest_context* c) { music().push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
        music().clear();
    }
    static std::vector<std::uint32_t>& music() {
        static std::vector<std::uint32_t> requests;
        return requests;
    }
    velm_s23_player_record player() const { return velm_s23_player_record{mem}; }
    void target(std::uint32_t slot, float x, std::int32_t state = 1) const {
        const s0::objects::velm_object_record record{mem, s0::objects::record(slot)};
        record.state = state;
        record.x = x;
    }
    // The reaction kind of each picture drawn so far, by its texels.
    std::vector<std::int32_t> shown() const {
        std::vector<std::int32_t> kinds;
        for (const DrawnImage& image : drawn_images()) {
            std::int32_t kind = -1;
            for (std::uint32_t k = 0; k < kReactionCount; ++k) {
                kind = image.pixels == texels[k] ? static_cast<std::int32_t>(k) : kind;
            }
            kinds.push_back(kind);
        }
        return kinds;
    }
    std::uint32_t texels[kReactionCount]{};
};

struct PhaseCase {
    const char* name;
    std::int32_t phase;
    std::int32_t kind, timer, requested;
    float target_x;  // an active target in slot 41, or none
    std::int32_t kind_after, timer_after;
    std::vector<std::uint32_t> music;
};

class ReactionPhases : public Reaction, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(ReactionPhases, FollowTheReactionAndDrawIt) {
    const PhaseCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    player().reaction = c.kind;
    player().reaction_timer = c.timer;
    player().requested_animation = c.requested;
    target(30, 10.0f, 0);  // a free slot's x counts for nothing
    if (c.target_x != kNoTarget) {
        target(41, c.target_x);
    }
    call(velm_s23_mini_801C7460);
    EXPECT_EQ(player().reaction, c.kind_after);
    EXPECT_EQ(player().reaction_timer, c.timer_after);
    EXPECT_EQ(music(), c.music);
    ASSERT_EQ(drawn_images().size(), 1u);
    const std::uint32_t shown_kind = c.kind_after >= 0 && c.kind_after < 7 ? c.kind_after : 0;
    constexpr std::uint32_t kOne = 0x3F800000;
    EXPECT_EQ(drawn_images()[0], (DrawnImage{24.0f, 16.0f, 32, 32, kOne, kOne, texels[shown_kind], 0, 0}));
    EXPECT_EQ(mem.u32(kReactionPixels), texels[shown_kind]);
    EXPECT_EQ(mem.u32(kReactionPalette), 0u);
}

const PhaseCase kPhaseCases[] = {
    {"StartIsNeutral", 0, 3, 12, 0, 100.0f, 0, 0, {}},
    {"ReadyIsNeutral", 1, 2, 12, 0, 100.0f, 0, 0, {}},
    {"GlideIsNeutral", 3, 5, 7, 0, 100.0f, 0, 0, {}},
    {"PlayCountsARunningReactionDown", 2, 2, 12, 0, 100.0f, 2, 11, {}},
    {"PlayCloseTargetOnceItRanOut", 2, 3, 0, 0, 199.99998f, 5, 0, {}},
    {"PlayTargetAt200IsNotClose", 2, 3, 0, 0, 200.0f, 0, 0, {}},
    {"PlayNothingClose", 2, 5, 0, 0, kNoTarget, 0, 0, {}},
    {"Lost", 4, 0, 0, kLoseAnimation, kNoTarget, 1, 1, {18}},
    {"Won", 4, 0, 0, kWinAnimation, kNoTarget, 2, 2, {37}},
    {"LeaveKeepsTheResult", 5, 1, 1, kLoseAnimation, kNoTarget, 1, 1, {}},
    {"PastTheTableSelectsNothing", 6, 3, 4, 0, 100.0f, 3, 4, {}},
    // A kind outside the image table shows the neutral picture.
    {"KindOutsideTheTable", 5, 9, 0, 0, kNoTarget, 9, 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ReactionPhases, ::testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A hit's reaction set with timer 30 runs 31 calls: 30 count it down under its picture, the 31st
// finds the timer 0 and lets the close test choose.
TEST_F(Reaction, AReactionRuns31Calls) {
    mem.set_s32(kPhase, kPhasePlay);
    target(52, 150.0f);
    player().reaction = kReactionHit;
    player().reaction_timer = 30;
    for (int i = 0; i < 31; ++i) {
        call(velm_s23_mini_801C7460);
    }
    std::vector<std::int32_t> expected(30, kReactionHit);
    expected.push_back(kReactionClose);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(player().reaction_timer, 0);
}

// In the result phase the jingle is asked for on every tick's frame, never between ticks.
TEST_F(Reaction, AFrameDrawnBetweenTicksLeavesTheReactionAndTheJingleAlone) {
    target(33, 150.0f);
    player().reaction = kReactionWrongKind;
    player().reaction_timer = 5;
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_u32(s0::kDrawnFlag, 1);  // a frame was built since the last tick
    for (int i = 0; i < 4; ++i) {
        call(velm_s23_mini_801C7460);
    }
    EXPECT_EQ(player().reaction_timer, 5);
    mem.set_s32(kPhase, kPhaseResult);
    player().requested_animation = kLoseAnimation;
    call(velm_s23_mini_801C7460);
    EXPECT_EQ(music(), std::vector<std::uint32_t>{});
    EXPECT_EQ(shown(), std::vector<std::int32_t>(5, kReactionWrongKind));

    mem.set_u32(s0::kDrawnFlag, 0);  // a tick ran since
    call(velm_s23_mini_801C7460);
    call(velm_s23_mini_801C7460);
    EXPECT_EQ(music(), (std::vector<std::uint32_t>{18, 18}));
    EXPECT_EQ(player().reaction, kReactionLost);
}

}  // namespace reaction_test

// Kinds 370 to 373, the emitters and what they throw out: the burst's timing and its retry with a
// full pool, the hopper's draws and the division whose trap must be heard, the chain emitter's
// timer, and a segment's measures by its place in the chain, a lone segment's among them.
#include "game/section41/burst_emitter.h"
#include "game/section41/chain_emitter.h"
#include "game/section41/functions.h"
#include "game/section41/hook_sites.h"
#include "osemu/runtime_services.h"
#include "section41_world.h"
#include "test_support/temp_folder.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace section41_emitters_test {

using namespace section41_test;
namespace fn = game::section41::fn;
namespace site = game::section41::site;

class EmittersTest : public Section41World {
protected:
    EmittersTest() {
        // The library's detach lets the child go: its slot is free again.
        stand_in(fn3::velm_object_detach_child, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            const velm_object_work parent{mem, velm_object_record{mem, args.u32(0)}.work};
            parent.child[args.u32(1)] = -1;
        });
    }
    // The frames (from 1) of `frames` in which the behaviour routine asked for a child.
    std::vector<int> frames_asking_for_a_child(std::uint32_t behaviour, int frames) {
        std::vector<int> asked;
        for (int t = 1; t <= frames; ++t) {
            const std::size_t before = created.size();
            tick(behaviour);
            if (created.size() != before) {
                asked.push_back(t);
            }
        }
        return asked;
    }
};

// Hopper i + 1 five frames after hopper i from the first frame on: a burst of nine in 41 frames,
// then 60 frames of rest before the next.
TEST_F(EmittersTest, TheBurstEmitterThrowsNineHoppersFiveFramesApartThenRests60) {
    work.first_call = 0;
    const std::vector<int> asked = frames_asking_for_a_child(fn::velm_s41_kind370_behaviour, 112);
    EXPECT_EQ(asked, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36, 41, 102, 107, 112}));
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(created[i].index, i);
        EXPECT_EQ(created[i].list, game::section41::kHopperList);
        EXPECT_EQ(created[i].x, 100.0f);
        EXPECT_EQ(created[i].z, 300.0f);
    }
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), asked.size());
}

// With no free record the emitter asks again on every frame, with the sound each time.
TEST_F(EmittersTest, AFullPoolMakesTheEmitterRetryEveryFrameWithItsSound) {
    work.first_call = 0;
    pool_full = true;
    EXPECT_EQ(frames_asking_for_a_child(fn::velm_s41_kind370_behaviour, 4), (std::vector<int>{1, 2, 3, 4}));
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].args[2], 0xECu);
    EXPECT_EQ(sounds[0].args[3], 1u);
    EXPECT_EQ(work.counter[2], 0) << "the same hopper is asked for";
}

// The hopper leaves along its emitter's yaw turned by 10 x a draw of 5 either way, at 10 plus a draw
// of 18, sized 1 plus or minus a tenth of a draw of 5.
TEST_F(EmittersTest, TheHoppersDrawsGiveItsSpeedTurnAndSize) {
    object.rotation_y = 100.0f;
    const std::uint32_t hopper = make_child(object, 0);
    become(hopper);
    const velm_object_record h{mem, hopper};
    const velm_object_work hw{mem, h.work};
    hw.first_call = 0;
    draws = {7, 3, 1, 2, 0};
    call().call_at(fn::velm_s41_kind371_behaviour);
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{18, 5, 2, 5, 2}));
    EXPECT_EQ(hw.speed, 17.0f);
    EXPECT_EQ(hw.heading, 130.0f);
    EXPECT_EQ(hw.value_float[4], 30.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(h.scale_x)), 0x3F4CCCCDu)
        << "1 - 0.2 in single precision";
    EXPECT_EQ(h.scale_y, h.scale_x);
    EXPECT_EQ(h.scale_z, h.scale_x);
    EXPECT_EQ(hw.counter[1], 18) << "800 / 28 - 10";
    ASSERT_EQ(vertical_motions.size(), 1u);
    EXPECT_EQ(vertical_motions[0].speed, 56.0f);
}

TEST_F(EmittersTest, AHopperFromASpawnPointStartsFromHeadingZero) {
    work.first_call = 0;
    work.parent = -1;
    draws = {0, 4, 0, 0, 1};
    call().call_at(fn::velm_s41_kind371_behaviour);
    EXPECT_EQ(work.heading, 320.0f);
    EXPECT_EQ(object.scale_x, 1.0f);
}

// A hopper near the ground is not removed by that test before its 14th frame.
TEST_F(EmittersTest, AHopperNearTheGroundStaysUntilItsFourteenthFrame) {
    work.first_call = 0;
    object.y = 40.0f;
    ground = 0.0f;
    int frames = 0;
    while (object.state == 1 && frames < 20) {
        call().call_at(fn::velm_s41_kind371_behaviour);
        ++frames;
    }
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(object.state, game::section41::kHopperGone);
}

TEST(HopperSpeedRange, IsEightHundredOverTwiceTheFrameLessTen) {
    EXPECT_EQ(game::section41::hopper_speed_range(14), 18);
    EXPECT_EQ(game::section41::hopper_speed_range(-3), -143);
    EXPECT_EQ(game::section41::hopper_speed_range(500), -10);
}

// The console's divide trap, which a frame of 0 would set off, ends the program through the
// runtime's fatal report: on the error stream and in the program's log, never silently.
TEST(HopperSpeedRangeDeathTest, ADivisorOfZeroEndsTheProgramOnTheErrorStreamAndInTheLog) {
    test_support::TempFolder folder;
    static std::filesystem::path g_folder;
    g_folder = folder.path();
    EXPECT_EXIT(
        {
            osemu::install_runtime_services({.get_program_folder = [] { return g_folder; }});
            game::section41::hopper_speed_range(0);
        },
        ::testing::ExitedWithCode(1),
        "Encountered break at original vram 0x80230160 in velm_s41_kind371_state1: integer division by zero");
    std::ifstream log(folder.path() / "velmarch3.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("break at original vram 0x80230160 in velm_s41_kind371_state1"), std::string::npos) << text;
}

// Every 130 frames while child slot 0 is free; the timer restarts even when no segment was made.
TEST_F(EmittersTest, TheChainEmitterStartsAChainEvery130FramesWhileItsFirstSlotIsFree) {
    work.first_call = 0;
    object.rotation_y = 12.0f;
    const std::vector<int> asked = frames_asking_for_a_child(fn::velm_s41_kind372_behaviour, 262);
    EXPECT_EQ(asked, (std::vector<int>{1})) << "the first segment keeps the slot";
    EXPECT_EQ(work.value_float[6], 12.0f) << "the chain's yaw";
    work.child[0] = -1;
    pool_full = true;
    EXPECT_EQ(frames_asking_for_a_child(fn::velm_s41_kind372_behaviour, 131), (std::vector<int>{1, 131}));
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), 3u);
}

struct SegmentCase {
    std::int16_t place;
    std::uint32_t full_size;
    float hover;
    std::uint32_t growth;
    std::int16_t lifetime;
    float first_move;
    std::int16_t bob_phase;
};

class SegmentTest : public EmittersTest, public ::testing::WithParamInterface<SegmentCase> {};

// Place n's full size n x 0.16 + 0.58 - 0.01 and growth (n + 1) x 0.08 in single precision (their
// bits from tests/section41/chain_measures.py), hover 58 + 16n, life 90 - 3n, first move 35 + 13n.
// A lone segment (n = -1) has no creator: size 0.41, hover 42, no growth, life 93, bob phase -1.
TEST_P(SegmentTest, ASegmentsMeasuresFollowItsPlaceInTheChain) {
    const SegmentCase& c = GetParam();
    object.rotation_y = 25.0f;
    work.value_float[6] = 25.0f;
    work.counter[2] = 9;
    std::uint32_t segment = object.address();
    if (c.place >= 0) {
        segment = make_child(object, static_cast<std::uint32_t>(c.place));
        velm_object_work{mem, velm_object_record{mem, segment}.work}.child_position = c.place;
    } else {
        work.child_position = -1;
        work.counter[2] = 0;
        work.value_float[6] = 0.0f;
    }
    become(segment);
    const velm_object_record s{mem, segment};
    const velm_object_work sw{mem, s.work};
    sw.first_call = 0;
    call().call_at(fn::velm_s41_kind373_behaviour);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(sw.value_float[4])), c.full_size);
    EXPECT_EQ(sw.value_float[7], c.hover);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(sw.value_float[5])), c.growth);
    EXPECT_EQ(sw.counter[5], c.lifetime);
    EXPECT_EQ(sw.counter[3], c.bob_phase);
    EXPECT_EQ(sw.speed, c.first_move);
    EXPECT_EQ(sw.counter[2], c.place >= 0 ? 9 : 0) << "the chain's length from its creator";
    EXPECT_EQ(sw.heading, c.place >= 0 ? 25.0f : 0.0f) << "along the chain's yaw";
}

INSTANTIATE_TEST_SUITE_P(Places, SegmentTest,
                         ::testing::Values(SegmentCase{-1, 0x3ED1EB85, 42.0f, 0x00000000, 93, 22.0f, -1},
                                           SegmentCase{0, 0x3F11EB85, 58.0f, 0x3DA3D70A, 90, 35.0f, 0},
                                           SegmentCase{1, 0x3F3AE148, 74.0f, 0x3E23D70A, 87, 48.0f, 1},
                                           SegmentCase{3, 0x3F866666, 105.99999237060547f, 0x3EA3D70A, 81, 74.0f, 1},
                                           SegmentCase{8, 0x3FECCCCC, 185.99998474121094f, 0x3F3851EB, 66, 139.0f, 0}));

// Segment n makes segment n + 1 on its second frame while n + 1 is below the chain's length.
TEST_F(EmittersTest, ASegmentMakesTheNextOnItsSecondFrameUpToTheChainsLength) {
    for (const std::int16_t place : {std::int16_t{3}, std::int16_t{8}}) {
        created.clear();
        work.first_call = 0;
        work.child_position = place;
        work.parent = -1;
        work.counter[2] = 9;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work.child[i] = -1;
        }
        tick(fn::velm_s41_kind373_behaviour);
        work.counter[2] = 9;
        tick(fn::velm_s41_kind373_behaviour);
        ASSERT_EQ(created.size(), place < 8 ? 1u : 0u) << "place " << place;
        if (place < 8) {
            EXPECT_EQ(created[0].index, static_cast<std::uint32_t>(place + 1));
            EXPECT_EQ(created[0].list, game::section41::kSegmentList);
        }
    }
}

// At the end of its life the part's scale falls 0.75, 0.5, 0.25 and stays at 0.1.
TEST_F(EmittersTest, AtTheEndOfItsLifeASegmentShrinksAndIsRemoved) {
    work.first_call = 1;
    work.counter[0] = 66;
    work.counter[5] = 66;
    work.value_float[4] = 2.0f;
    work.value_float[5] = 0.25f;
    work.value_float[8] = 1.0f;
    work.counter[1] = 9;
    object.scale_x = 1.0f;
    std::vector<float> part_scales;
    for (int t = 0; t < 5 && object.state == 1; ++t) {
        tick(fn::velm_s41_kind373_behaviour);
        part_scales.push_back(work.value_float[8]);
    }
    EXPECT_EQ(part_scales, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.1f, 0.1f}));
    EXPECT_EQ(object.state, game::section41::kSegmentGone);
}

}  // namespace section41_emitters_test

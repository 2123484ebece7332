// The start view, the camera's move after play, the start of leaving and the showcase object.
#include "game/section24/camera_leave.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/voice_manager.h"
#include "game/section24/showcase.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace camera_leave_test {

using namespace game::section24;
namespace s0 = game::section00;

class Camera : public section24_test::Section24Test {
protected:
    s0::velm_camera camera(std::uint32_t n) const { return s0::velm_camera{mem, s0::kSceneRecords + 52 * n}; }
    static std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
};

// The reset writes the start view into the record it is given and nowhere else.
TEST_F(Camera, ResetSetsTheStartViewOfTheRecordGiven) {
    for (std::uint32_t word = 0; word < 3 * 52; word += 4) {
        mem.set_u32(s0::kSceneRecords + word, 0x7F000000u + word);
    }
    call(velm_s24_camera_reset, {1});
    const s0::velm_camera c = camera(1);
    for (const float value :
         {c.target_x.get(), c.target_y.get(), c.target_z.get(), c.yaw.get(), c.cleared_with_yaw.get()}) {
        EXPECT_EQ(bits(value), 0u);
    }
    EXPECT_EQ(bits(c.pitch), 0x42200000u);                                       // 40.0
    EXPECT_EQ(bits(c.distance), 0x447A0000u);                                    // 1000.0
    EXPECT_EQ(mem.u32(s0::kSceneRecords + 52 + 0x0C), 0x7F000000u + 52 + 0x0C);  // the eye is left alone
    EXPECT_EQ(mem.u32(s0::kSceneRecords), 0x7F000000u);                          // record 0 too
    EXPECT_EQ(mem.u32(s0::kSceneRecords + 2 * 52), 0x7F000000u + 2 * 52);        // and record 2
}

// From the end of play on, from the start view with a pitch step of 0.35: the distance reaches
// exactly 400 and the target exactly 60 on the 30th frame and stay there; the pitch, compared
// before it is lowered, dips below 25 on the 43rd frame and is set to 25 on the 44th
// (tests/section24/camera_expected_values.py). Before the end of play the camera stands.
TEST_F(Camera, ZoomClosesInFromTheEndOfPlayAndHoldsAtItsLimits) {
    mem.set_f64(kZoomPitchStep, 0.35);
    call(velm_s24_camera_reset, {0});
    for (const std::int32_t phase : {0, 1, 2}) {
        mem.set_s32(kPhase, phase);
        call(velm_s24_camera_results_zoom, {0});
    }
    EXPECT_EQ(bits(camera(0).distance), 0x447A0000u);
    EXPECT_EQ(bits(camera(0).pitch), 0x42200000u);
    EXPECT_EQ(bits(camera(0).target_y), 0u);

    struct Frame {
        int frame;
        std::uint32_t pitch, distance, height;
    };
    const Frame expected[] = {{1, 0x421E999A, 0x44750000, 0x40000000},  {2, 0x421D3334, 0x44700000, 0x40800000},
                              {29, 0x41EECCDD, 0x43D20000, 0x42680000}, {30, 0x41EC0010, 0x43C80000, 0x42700000},
                              {31, 0x41E93343, 0x43C80000, 0x42700000}, {43, 0x41C799A7, 0x43C80000, 0x42700000},
                              {44, 0x41C80000, 0x43C80000, 0x42700000}, {45, 0x41C80000, 0x43C80000, 0x42700000}};
    mem.set_s32(kPhase, 3);
    std::size_t next = 0;
    for (int frame = 1; frame <= 45; ++frame) {
        if (frame == 20) {
            mem.set_s32(kPhase, 5);  // every later phase moves it as well
        }
        call(velm_s24_camera_results_zoom, {0});
        if (next < std::size(expected) && expected[next].frame == frame) {
            EXPECT_EQ(bits(camera(0).pitch), expected[next].pitch) << "frame " << frame;
            EXPECT_EQ(bits(camera(0).distance), expected[next].distance) << "frame " << frame;
            EXPECT_EQ(bits(camera(0).target_y), expected[next].height) << "frame " << frame;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(expected));
}

// A pitch already below its limit when the move starts is raised to it on the first frame.
TEST_F(Camera, APitchBelowTheLimitIsRaisedToIt) {
    mem.set_f64(kZoomPitchStep, 0.35);
    mem.set_s32(kPhase, 3);
    camera(2).pitch = 24.0f;
    camera(2).distance = 390.0f;
    camera(2).target_y = 59.0f;
    call(velm_s24_camera_results_zoom, {2});
    EXPECT_EQ(bits(camera(2).pitch), 0x41C80000u);     // 25.0
    EXPECT_EQ(bits(camera(2).distance), 0x43C80000u);  // 400.0
    EXPECT_EQ(bits(camera(2).target_y), 0x42700000u);  // 60.0
}

struct LeaveCase {
    const char* name;
    std::uint8_t argument;
    std::uint32_t mode;
    std::uint8_t mode_argument;
};

class Leave : public section24_test::Section24Test, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving fades to white over the sixteen ticks of its countdown, picks the next mode and lets the
// voice unit go: it stops listening, then the voice manager forgets the words.
TEST_P(Leave, FadesPicksTheNextModeAndLetsTheVoiceUnitGo) {
    const LeaveCase& c = GetParam();
    constexpr std::uint32_t kCurrentMode = 5;
    stand_ins({s0::fn::velm_voice_stop, s0::fn::velm_voice_forget_settings});
    mem.set_u32(s0::kGameMode, kCurrentMode);
    mem.set_u8(s0::kGameModeBytes + kCurrentMode, c.argument);
    call(velm_s24_leave);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    EXPECT_EQ(mem.u32(s0::kGameMode), c.mode);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + c.mode), c.mode_argument);
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingOut);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    EXPECT_EQ(mem.u8(s0::fade::kGreen), 255);
    EXPECT_EQ(mem.u8(s0::fade::kBlue), 255);
    EXPECT_EQ(mem.u8(s0::fade::kStep), 16);
    EXPECT_EQ(mem.s16(s0::fade::kX0), 0);
    EXPECT_EQ(mem.s16(s0::fade::kY0), 0);
    EXPECT_EQ(mem.s16(s0::fade::kX1), 320);
    EXPECT_EQ(mem.s16(s0::fade::kY1), 240);
    EXPECT_EQ(called_addresses(),
              (std::vector<std::uint32_t>{s0::fn::velm_voice_stop, s0::fn::velm_voice_forget_settings}));
}

const LeaveCase kLeaveCases[] = {
    {"ArgumentOneToTheTextPages", 1, 90, 1},
    {"ArgumentZeroToTheSelection", 0, 37, 3},
    {"OtherArgumentToTheSelection", 2, 37, 3},
};
INSTANTIATE_TEST_SUITE_P(Cases, Leave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The showcase object nothing of the minigame makes: slot 10 with one model of item 2541 at 0.8.
TEST_F(Camera, TheShowcaseObjectTakesSlot10AtFourFifthsOfItsSize) {
    call(velm_heap_init, {0x80390000, 0x40000});
    const s0::velm_asset_record item = s0::asset_records(mem)[100];
    item.data = 0x80300000;
    item.id = 2541;
    item.references = 1;
    call(velm_s24_create_showcase_model);
    const s0::velm_object_record showcase = object(kShowcaseSlot);
    EXPECT_EQ(showcase.address(), 0x804B24C8u);
    EXPECT_EQ(showcase.state, 1);
    for (const float scale : {showcase.scale_x.get(), showcase.scale_y.get(), showcase.scale_z.get()}) {
        EXPECT_EQ(bits(scale), 0x3F4CCCCDu);  // 0.8
    }
    ASSERT_EQ(showcase.list_count(1), 1u);
    EXPECT_EQ(s0::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(showcase.list(1)))].id, 2541);
    EXPECT_NE(showcase.part_handle(0), 0u);
}

}  // namespace camera_leave_test

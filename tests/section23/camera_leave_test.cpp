// The start view, the zoom after play and the start of leaving.
#include "game/section23/camera_leave.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "section23_fixture.h"
#include "test_support/sound_recorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace camera_leave_test {

using namespace game::section23;
namespace s0 = game::section00;

constexpr std::uint32_t kCameras = 0x801A99F8;
constexpr std::uint32_t kPitchStep = 0x801C8E10;

class Camera : public section23_test::Section23Test {
protected:
    s0::velm_camera camera(std::uint32_t n) const { return s0::velm_camera{mem, kCameras + 52 * n}; }
    void plant_pitch_step(double step) const {
        const auto bits = std::bit_cast<std::uint64_t>(step);
        mem.set_u32(kPitchStep, static_cast<std::uint32_t>(bits >> 32));
        mem.set_u32(kPitchStep + 4, static_cast<std::uint32_t>(bits));
    }
    static std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
};

// The reset writes the start view into the record it is given and nowhere else.
TEST_F(Camera, ResetSetsTheStartViewOfTheRecordGiven) {
    for (std::uint32_t word = 0; word < 2 * 52; word += 4) {
        mem.set_u32(kCameras + word, 0x7F000000u + word);
    }
    call(velm_s23_camera_reset, {1});
    const s0::velm_camera c = camera(1);
    EXPECT_EQ(bits(c.target_x), 0u);
    EXPECT_EQ(bits(c.target_y), 0u);
    EXPECT_EQ(bits(c.target_z), 0u);
    EXPECT_EQ(bits(c.pitch), 0x42100000u);  // 36.0
    EXPECT_EQ(bits(c.yaw), 0u);
    EXPECT_EQ(bits(c.cleared_with_yaw), 0u);
    EXPECT_EQ(bits(c.distance), 0x45098000u);                           // 2200.0
    EXPECT_EQ(mem.u32(kCameras + 52 + 0x0C), 0x7F000000u + 52 + 0x0C);  // the eye is left alone
    EXPECT_EQ(mem.u32(kCameras), 0x7F000000u);                          // record 0 too
}

// From the glide on the camera closes in 30 units and the stored step (0.2, in double precision)
// a tick and holds at 1300 and 30 from tick 30 on; before the glide it stands.
TEST_F(Camera, ZoomClosesInFromTheGlideAndHoldsAtItsLimits) {
    plant_pitch_step(0.2);
    call(velm_s23_camera_reset, {0});
    for (const std::int32_t phase : {0, 1, 2}) {
        mem.set_s32(kPhase, phase);
        call(velm_s23_camera_results_zoom, {0});
    }
    EXPECT_EQ(bits(camera(0).distance), 0x45098000u);
    EXPECT_EQ(bits(camera(0).pitch), 0x42100000u);

    mem.set_s32(kPhase, kPhaseGlide);
    const std::uint32_t first_pitches[] = {0x420F3333u, 0x420E6666u, 0x420D9999u};  // 35.8, 35.6, 35.4
    for (int tick = 1; tick <= 31; ++tick) {
        if (tick == 10) {
            mem.set_s32(kPhase, 7);  // every later phase zooms as well
        }
        call(velm_s23_camera_results_zoom, {0});
        const float expected = tick < 30 ? 2200.0f - 30.0f * static_cast<float>(tick) : 1300.0f;
        ASSERT_EQ(bits(camera(0).distance), bits(expected)) << "tick " << tick;
        if (tick <= 3) {
            EXPECT_EQ(bits(camera(0).pitch), first_pitches[tick - 1]) << "tick " << tick;
        }
        if (tick < 30) {
            EXPECT_GT(camera(0).pitch, 30.0f) << "tick " << tick;
        }
    }
    EXPECT_EQ(bits(camera(0).pitch), 0x41F00000u);  // 30.0
}

struct LeaveCase {
    const char* name;
    std::uint8_t argument;
    std::uint32_t mode;
    std::uint8_t mode_argument;
};

class Leave : public section23_test::Section23Test, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving fades to white over the sixteen ticks of its countdown, fades the music out over 48 and
// picks the next mode.
TEST_P(Leave, FadesAndPicksTheNextMode) {
    const LeaveCase& c = GetParam();
    test_support::SoundRecorder sounds{mem};
    constexpr std::uint32_t kCurrentMode = 4;
    mem.set_u32(s0::kGameMode, kCurrentMode);
    mem.set_u8(s0::kGameModeBytes + kCurrentMode, c.argument);
    call(velm_s23_leave);
    EXPECT_EQ(sounds.take(), (std::vector{test_support::HeardSound::music_stop(48)}));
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
}

const LeaveCase kLeaveCases[] = {
    {"ArgumentOneToTheTextPages", 1, 90, 1},
    {"ArgumentZeroToTheSelection", 0, 37, 3},
    {"OtherArgumentToTheSelection", 2, 37, 3},
};
INSTANTIATE_TEST_SUITE_P(Cases, Leave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace camera_leave_test

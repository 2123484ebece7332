// The race with a human (driven_race_fixture.h) presented at 144 frames per second over its 20
// ticks per second through the native minigame program and its recorder, in four windows: the
// set-up zoom into the countdown, the countdown into the race, the first computer's finish and
// the human's finish into the finish phase. At each tick every moving word is the game's own.
// Between ticks each word the recorder tracks is where the tick's own step puts it, worked out
// from the race's rules and the recorder's expressions for the step:
// - a body's height is a ground query's result, stored as taken: it stays the tick's; the view
//   points follow their bodies;
// - while the race has not started, and while the human waits at the line, a car has no thrust
//   and turns no facing: its body and facing stay the tick's, and so does every word of a camera
//   that follows behind it, since a yaw already behind its facing keeps its place;
// - the set-up zoom takes 8 from the distance and 1 from the pitch a tick, the winner's turning
//   camera 5 from its distance down to its floor of 250: a linear step's sum over the ticks, added
//   to the tick's value in double precision and rounded once;
// - a follow camera's distance and pitch are constants of the tick.
// A moving car's body, facing and camera yaw are checked between ticks in
// moving_car_presentation_test.cpp, where the car drives.
#include "driven_race_fixture.h"
#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_motion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace driven_race_presentation_test {

using namespace section21_test::driven_race;
using s0::velm_object_record;
namespace presented_motion = test_support::presented_motion;

using test_support::hex_word;
using test_support::kPresentedRate;
constexpr std::uint32_t kFacing = 0x10;
constexpr std::uint32_t kCameraWords = s0::kSceneRecordSize / 4;
constexpr std::uint32_t kPitch = 0x18;
constexpr std::uint32_t kYaw = 0x1C;
constexpr std::uint32_t kDistance = 0x30;
constexpr std::uint32_t kEyeWords[] = {0x0C, 0x10, 0x14, 0x28};
constexpr std::int16_t kZoomBelow = 40;
// The zoom's window starts on the set-up wait's 49th tick, its timer at 11.
constexpr std::size_t kZoomWindow = 48;
constexpr float kZoomDistanceStep = -8.0f;
constexpr double kZoomPitchStep = -1.0;
constexpr float kFrontDistanceStep = -5.0f;
constexpr float kFrontFloor = 250.0f;
// Where a camera's copy is put to work out its eye: guest RAM no part of the race uses.
constexpr std::uint32_t kScratchCamera = 0x807F0000;

// The words the race moves, in this order: each body's x, y, z and facing, the four cameras
// whole, the view points, and each player's place and thrust and slide vectors (what the tick's
// step was).
struct Words {
    std::vector<std::uint32_t> all;
    static constexpr std::size_t kBodies = 0;
    static constexpr std::size_t kCameras = 4 * kPlayerCount;
    static constexpr std::size_t kViews = kCameras + kCameraWords * kPlayerCount;
    static constexpr std::size_t kPlaces = kViews + 3 * kPlayerCount;
    static constexpr std::size_t kSteps = kPlaces + kPlayerCount;
    static std::size_t body(std::uint32_t n, std::size_t axis) { return kBodies + 4 * n + axis; }
    static std::size_t camera(std::uint32_t n, std::uint32_t offset) {
        return kCameras + kCameraWords * n + offset / 4;
    }
    static std::size_t view(std::uint32_t n, std::size_t axis) { return kViews + 3 * n + axis; }
};
Words moving_words() {
    Words words;
    for (std::uint32_t k = 1; k <= kPlayerCount; ++k) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            words.all.push_back(s0::objects::record(k) + velm_object_record::kWorldPosition + 4 * axis);
        }
        words.all.push_back(s0::objects::record(k) + kFacing);
    }
    for (std::uint32_t n = 0; n < s0::kSceneRecordCount; ++n) {
        for (std::uint32_t offset = 0; offset < s0::kSceneRecordSize; offset += 4) {
            words.all.push_back(s0::kSceneRecords + s0::kSceneRecordSize * n + offset);
        }
    }
    for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
        for (const std::uint32_t view : {kViewX, kViewY, kViewZ}) {
            words.all.push_back(view + 4 * n);
        }
    }
    // The place is the low half of the word that starts with the snapshot's laps.
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        words.all.push_back(player_record(n) + velm_s21_player::kPlace - 2);
    }
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        for (const std::uint32_t field : {velm_s21_player::kThrustX, velm_s21_player::kThrustZ,
                                          velm_s21_player::kSlideX, velm_s21_player::kSlideZ}) {
            words.all.push_back(player_record(n) + field);
        }
    }
    return words;
}

float as_float(std::uint32_t word) { return std::bit_cast<float>(word); }
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The four windows: the first tick (counted from the race's first update tick) and the number of
// ticks, from the plain run's phases and places.
struct Window {
    std::size_t first;
    int ticks;
    const char* name;
};

class DrivenRacePresentation : public DrivenRace {
protected:
    // The eye and up the game's orbit gives camera `n` with `pitch`, `yaw` and `distance`.
    std::vector<std::uint32_t> eye_of(std::uint32_t n, float pitch, float yaw, float distance) {
        const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * n;
        for (std::uint32_t offset = 0; offset < s0::kSceneRecordSize; offset += 4) {
            mem.set_u32(kScratchCamera + offset, mem.u32(camera + offset));
        }
        mem.set_f32(kScratchCamera + kPitch, pitch);
        mem.set_f32(kScratchCamera + kYaw, yaw);
        mem.set_f32(kScratchCamera + kDistance, distance);
        call(velm_camera_orbit_position, {kScratchCamera});
        std::vector<std::uint32_t> eye;
        for (const std::uint32_t offset : kEyeWords) {
            eye.push_back(mem.u32(kScratchCamera + offset));
        }
        return eye;
    }
};

TEST_F(DrivenRacePresentation, At144HzEveryPhaseMovesAsItsStepsAndLandsOnEveryTick) {
    const Words words = moving_words();
    std::vector<TickValues> game;
    {
        DrivenRace plain;
        game = plain.ticks_as_the_game_plays(words.all);
    }
    const auto phase_at = [&](std::size_t i) { return game[i].phase; };
    const auto place_at = [&](std::size_t i, std::uint32_t n) {
        return static_cast<std::int16_t>(game[i].values[Words::kPlaces + n] & 0xFFFF);
    };
    std::size_t race = 0;
    std::size_t first_home = 0;
    std::size_t human_home = 0;
    for (std::size_t i = 1; i < game.size(); ++i) {
        if (race == 0 && phase_at(i) == kPhaseRace) {
            race = i;
        }
        for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
            if (first_home == 0 && place_at(i, n) == 1) {
                first_home = i;
            }
        }
        if (human_home == 0 && place_at(i, kHuman) != 0 && place_at(i - 1, kHuman) == 0) {
            human_home = i;
        }
    }
    ASSERT_NE(race, 0u);
    ASSERT_NE(first_home, 0u);
    ASSERT_GT(human_home, first_home + 12);
    ASSERT_EQ(game[kZoomWindow].phase, kPhaseSetUpWait);
    ASSERT_LT(game[kZoomWindow].timer, kZoomBelow);
    const std::vector<Window> windows = {
        {kZoomWindow, 24, "the zoom into the countdown"},
        {race - 3, 10, "the countdown into the race"},
        {first_home - 2, 12, "the first finish"},
        {human_home - 3, 10, "the human's finish"},
    };

    start();
    run_to_update(kTickLimit);
    std::size_t next = 0;
    test_support::PresentedFaults faults;
    int standing_frames = 0;
    int zoom_frames = 0;
    int closing_frames = 0;
    for (const Window& window : windows) {
        ASSERT_GE(window.first, next);
        play(static_cast<int>(window.first - next));
        const auto at_tick = [&](int w) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            faults.compare_tick(tick, words.all, values_of(words.all), game[tick].values);
        };
        const auto at_frame = [&](int w, double t) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const std::vector<std::uint32_t>& at = game[tick].values;
            const std::int16_t phase = game[tick].phase;
            const auto expect = [&](std::size_t i, std::uint32_t wanted, const char* why) {
                const std::uint32_t shown = mem.u32(words.all[i]);
                if (shown != wanted) {
                    faults.frame_fault(
                        tick, t, words.all[i],
                        hex_word(shown) + ", " + why + " " + hex_word(wanted) + " (" + window.name + ")");
                }
            };
            for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
                expect(Words::body(n, 1), at[Words::body(n, 1)], "the ground's");
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    expect(Words::view(n, axis), mem.u32(words.all[Words::body(n, axis)]), "its body's");
                }
                // No thrust, no slide and no turn: the car stands, its camera behind it.
                const bool standing = phase <= kPhaseCountdown ||
                                      (n == kHuman && phase == kPhaseRace && tick < race + wait_ticks &&
                                       at[Words::kSteps + 4 * n] == 0 && at[Words::kSteps + 4 * n + 1] == 0 &&
                                       at[Words::kSteps + 4 * n + 2] == 0 && at[Words::kSteps + 4 * n + 3] == 0);
                const bool zooming = phase == kPhaseSetUpWait && game[tick].timer < kZoomBelow;
                if (standing) {
                    for (const std::size_t axis : {0u, 2u, 3u}) {
                        expect(Words::body(n, axis), at[Words::body(n, axis)], "standing at");
                    }
                    ++standing_frames;
                }
                const auto camera_word = [&](std::uint32_t offset) { return at[Words::camera(n, offset)]; };
                if (zooming) {
                    const float pitch =
                        presented_motion::presented_angle(as_float(camera_word(kPitch)), kZoomPitchStep, t);
                    const float distance =
                        test_support::presented_step(as_float(camera_word(kDistance)), kZoomDistanceStep, t);
                    expect(Words::camera(n, kPitch), bits(pitch), "the zoom's pitch");
                    expect(Words::camera(n, kDistance), bits(distance), "the zoom's distance");
                    expect(Words::camera(n, kYaw), camera_word(kYaw), "the start view's yaw");
                    const std::vector<std::uint32_t> eye = eye_of(n, pitch, as_float(camera_word(kYaw)), distance);
                    for (std::size_t e = 0; e < std::size(kEyeWords); ++e) {
                        expect(Words::camera(n, kEyeWords[e]), eye[e], "the orbit's");
                    }
                    ++zoom_frames;
                } else if (phase <= kPhaseCountdown || (standing && place_at(tick, n) == 0)) {
                    for (std::uint32_t offset = 0; offset < s0::kSceneRecordSize; offset += 4) {
                        expect(Words::camera(n, offset), camera_word(offset), "a still camera's");
                    }
                } else if (phase <= game::section21::kPhaseLeave) {
                    expect(Words::camera(n, kPitch), camera_word(kPitch), "the constant pitch");
                    // The winner's camera closes in by 5 a tick down to its floor, which the floor's
                    // own store keeps.
                    const float distance = as_float(camera_word(kDistance));
                    const bool closing = place_at(tick, n) == 1 && distance > kFrontFloor;
                    expect(Words::camera(n, kDistance),
                           closing ? bits(test_support::presented_step(distance, kFrontDistanceStep, t))
                                   : camera_word(kDistance),
                           closing ? "the turning camera's distance" : "the constant distance");
                    closing_frames += closing ? 1 : 0;
                }
            }
        };
        SCOPED_TRACE(window.name);
        test_support::expect_presented(present(window.ticks, kPresentedRate, at_tick, at_frame), window.ticks);
        next = window.first + static_cast<std::size_t>(window.ticks);
    }
    EXPECT_GT(standing_frames, 0);
    EXPECT_GT(zoom_frames, 0);
    EXPECT_GT(closing_frames, 0);
    test_support::expect_no_faults(faults);
}

}  // namespace driven_race_presentation_test

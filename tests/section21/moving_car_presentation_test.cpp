// The cars of the race with a human (driven_race_fixture.h) while they drive, presented at 144
// frames per second over the race's 20 ticks per second: a window from the human's start through
// its first corners, the computers racing round the ring meanwhile and the first of them
// finishing. At each frame between two ticks each car's facing and its view's camera yaw, and the
// body's x and z of a car driving straight at its top speed, are what the tick's own steps give at
// that fraction of a tick (presented_motion.h):
// - the facing turns by the tick's stick turn, worked out from the driving rules (the stick times
//   the speed's share, by the gap between facing and heading and the surface) and checked first
//   against the game's own step from the tick before;
// - the yaw closes on the facing (plus 180 behind the car, the facing itself for the winner's
//   camera) by a fifteenth of the gap a tick, a thirtieth above 90 degrees, following the facing as
//   it turns;
// - the body moves by the tick's thrust and slide vectors, summed over the ticks.
// Not checked between ticks: a car's x and z while it turns, drifts, speeds up or slows down, or
// touches the wall (their increments follow the whole driving step's expressions: the drive's
// accumulation, the heading's drift steps, the passes of the contact loop; in a turn the sine the
// thrust step keeps across its cosine's call is a constant of the tick to the recorder, which
// forgets every float register at a call, so slide x holds while slide z turns), and its facing and
// yaw while it turns with a drive that changes or that the turn's gap costs (the turn is then an
// expression of the drive, or of the facing itself, which the recorder holds for the tick).
#include "driven_race_fixture.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_motion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace moving_car_presentation_test {

using namespace section21_test::driven_race;
namespace motion = test_support::presented_motion;
using P = velm_s21_player;

using test_support::hex_word;
using test_support::kPresentedRate;
constexpr std::uint32_t kFacing = 0x10;
constexpr std::uint32_t kYaw = 0x1C;
// From two ticks before the human lets go of the line, through its first straight and corner.
constexpr int kBeforeStart = 2;
constexpr int kTicks = 64;

// The driving constants the course holds (race_course.h), read as the game reads them.
constexpr std::uint32_t kWallsSteerStick = 0x801CC7B0;
constexpr std::uint32_t kWallsOffRoadTurnStick = 0x801CC7B8;
constexpr std::uint32_t kSteerStick = 0x801CC7C0;
constexpr std::uint32_t kRoadTurn[3] = {0x801CC7C8, 0x801CC7D8, 0x801CC7D0};
constexpr std::uint32_t kOffRoadTurn[3] = {0x801CC7E0, 0x801CC7F0, 0x801CC7E8};
// The top speeds: 7.0 ahead and for computers, 7.2, 7.4 and 7.6 for a human behind.
constexpr float kTopSpeeds[] = {7.0f, 7.2f, 7.4f, 7.6f};

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// One car as a tick left it.
struct Car {
    float x, z, facing, heading, drive, drive_sq, thrust, thrust_x, thrust_z, slide_x, slide_z, yaw;
    std::int8_t stick;
    std::uint16_t contact_bits;
    std::uint32_t surface;
    std::int16_t place;
};
struct Tick {
    std::int16_t phase;
    std::vector<Car> cars;
};

// An angle sum wrapped by one step of 360, in single precision.
float wrap360(float a, float b) {
    float sum = a + b;
    if (sum >= 360.0f) {
        sum -= 360.0f;
    } else if (sum < 0.0f) {
        sum += 360.0f;
    }
    return sum;
}
// The gap between facing and heading, 0..360, on the side the heading lies.
float turn_gap(float facing, float heading) {
    const float d = wrap360(facing, -heading);
    if (d < 0.0f || d > 360.0f) {
        return 0.0f;
    }
    if (d < 180.0f) {
        return heading <= facing ? facing - heading : (facing + 360.0f) - heading;
    }
    return facing < heading ? heading - facing : (heading + 360.0f) - facing;
}

class MovingCarPresentation : public DrivenRace {
protected:
    Tick tick_now() const {
        Tick tick{mem.s16(kPhase), {}};
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            const std::uint32_t p = player_record(n);
            const std::uint32_t body = s0::objects::record(static_cast<std::uint32_t>(n) + 1);
            const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * static_cast<std::uint32_t>(n);
            tick.cars.push_back({mem.f32(body + velm_object_record::kWorldPosition),
                                 mem.f32(body + velm_object_record::kWorldPosition + 8), mem.f32(body + kFacing),
                                 mem.f32(p + P::kHeading), mem.f32(p + P::kDrive), mem.f32(p + P::kDriveSq),
                                 mem.f32(p + P::kThrust), mem.f32(p + P::kThrustX), mem.f32(p + P::kThrustZ),
                                 mem.f32(p + P::kSlideX), mem.f32(p + P::kSlideZ), mem.f32(camera + kYaw),
                                 mem.s8(s0::kPadStickX + static_cast<std::uint32_t>(n)), mem.u16(p + P::kContactBits),
                                 mem.u32(p + P::kSurface), mem.s16(p + P::kPlace)});
        }
        return tick;
    }

    // The facing turn of a tick's steering, from the stick the tick shaped, the speed it kept, and
    // the contacts, surface, facing and heading the tick before left: a stick product in double
    // precision rounded once, then a factor by the gap (0 when the car had no thrust to steer).
    // `as_presented`: as the recorder's expression evaluates the tick's turn, every step in double
    // precision but the conversions to single (the game divides the speed in single precision).
    float stick_turn(const Car& before, const Car& now, bool as_presented) const {
        if (!(now.thrust > 0.0f)) {
            return 0.0f;
        }
        const double stick = -static_cast<double>(now.stick);
        const bool road = before.surface == game::section21::velm_s21_road_surface;
        const std::uint16_t c = before.contact_bits;
        if (c != 0 && c != 1 && c != 2 && c != 4 && c != 8) {
            return static_cast<float>(stick * mem.f64(road ? kWallsSteerStick : kWallsOffRoadTurnStick));
        }
        // The speed's share divides by a single literal (as steering_reference.py has it).
        const double share =
            as_presented ? static_cast<double>(now.drive_sq) / 40.0 : static_cast<double>(now.drive_sq / 40.0f);
        const float amount = static_cast<float>(stick * mem.f64(kSteerStick) * share);
        const float gap = turn_gap(before.facing, before.heading);
        const int band = gap < 60.0f ? 0 : gap < 90.0f ? 1 : 2;
        return static_cast<float>(static_cast<double>(amount) * mem.f64(road ? kRoadTurn[band] : kOffRoadTurn[band]));
    }
};

TEST_F(MovingCarPresentation, At144HzEachCarTurnsItsCameraFollowsAndOnAStraightItMovesAsItsSteps) {
    // The words the checks read, as the game plays them without the program.
    std::vector<std::uint32_t> words;
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const std::uint32_t p = player_record(n);
        const std::uint32_t body = s0::objects::record(static_cast<std::uint32_t>(n) + 1);
        const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * static_cast<std::uint32_t>(n);
        for (const std::uint32_t word :
             {body + velm_object_record::kWorldPosition, body + velm_object_record::kWorldPosition + 8, body + kFacing,
              p + P::kHeading, p + P::kDrive, p + P::kDriveSq, p + P::kThrustX, p + P::kThrustZ, p + P::kSlideX,
              p + P::kSlideZ, camera + kYaw}) {
            words.push_back(word);
        }
    }
    std::vector<TickValues> game;
    {
        DrivenRace plain;
        game = plain.ticks_as_the_game_plays(words);
    }
    std::size_t race = 0;
    while (race < game.size() && game[race].phase != kPhaseRace) {
        ++race;
    }
    ASSERT_LT(race + wait_ticks + kTicks, game.size());
    const std::size_t first = race + static_cast<std::size_t>(wait_ticks - kBeforeStart);

    start();
    run_to_update(kTickLimit);
    play(static_cast<int>(first));
    Tick before = tick_now();
    Tick now;
    std::vector<float> turns(kPlayerCount);
    std::vector<std::string> faults;
    int turning_frames = 0;
    int yaw_frames = 0;
    int front_frames = 0;
    int moving_frames = 0;
    int steps_checked = 0;
    const auto at_tick = [&](int w) {
        if (w > 0) {
            before = now;
        }
        now = tick_now();
        ASSERT_GE(now.phase, kPhaseRace);
        const std::vector<std::uint32_t> values = values_of(words);
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(values[i], game[first + w].values[i]) << "tick " << first + w << " word " << hex_word(words[i]);
        }
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            turns[n] = stick_turn(before.cars[n], now.cars[n], true);
            // The turn worked out is the game's own step from the facing before.
            const float step = stick_turn(before.cars[n], now.cars[n], false);
            if (step != 0.0f) {
                EXPECT_EQ(bits(wrap360(before.cars[n].facing, step)), bits(now.cars[n].facing))
                    << "tick " << first + w << " car " << n;
                ++steps_checked;
            }
        }
    };
    const auto at_frame = [&](int w, double t) {
        const auto expect = [&](std::int32_t n, std::uint32_t address, float wanted, const char* what) {
            const std::uint32_t shown = mem.u32(address);
            if (shown != bits(wanted)) {
                faults.push_back("tick " + std::to_string(first + w) + " at " + std::to_string(t) + " car " +
                                 std::to_string(n) + " " + what + ": " + hex_word(shown) + ", the steps' " +
                                 hex_word(bits(wanted)));
            }
        };
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            const Car& car = now.cars[n];
            const Car& last = before.cars[n];
            const std::uint32_t body = s0::objects::record(static_cast<std::uint32_t>(n) + 1);
            const std::uint32_t camera = s0::kSceneRecords + s0::kSceneRecordSize * static_cast<std::uint32_t>(n);
            const float turn = turns[n];
            // A top speed the car kept: the turn is a constant of the tick (a drive that changes, or
            // a turn that costs drive by the gap, makes the turn an expression of its own).
            bool top_speed = false;
            for (const float speed : kTopSpeeds) {
                top_speed = top_speed || car.drive == speed;
            }
            const bool speed_kept = top_speed && car.drive == last.drive;
            if (turn != 0.0f && !speed_kept) {
                continue;
            }
            expect(n, body + kFacing, motion::presented_angle(car.facing, turn, t), "facing");
            turning_frames += turn != 0.0f ? 1 : 0;

            // The view's camera: behind the car, or in front of the winner, chosen on a tick that
            // keeps the place it found.
            if (car.place == last.place) {
                const double behind = car.place == 1 ? 0.0 : 180.0;
                const auto target = [&](double u) {
                    return (turn != 0.0f ? motion::facing_at(car.facing, turn, u) : car.facing) + behind;
                };
                const float yaw = motion::presented_yaw(car.yaw, target, turn != 0.0f, t);
                expect(n, camera + kYaw, yaw, "camera yaw");
                yaw_frames += yaw != car.yaw ? 1 : 0;
                front_frames += car.place == 1 && yaw != car.yaw ? 1 : 0;
            }

            // Straight on at a top speed it kept, touching nothing: the body moves by the tick's
            // vectors.
            if (turn == 0.0f && speed_kept && car.heading == car.facing && car.contact_bits == 0) {
                const double dx = static_cast<double>(car.thrust_x) + static_cast<double>(car.slide_x);
                const double dz = static_cast<double>(car.thrust_z) + static_cast<double>(car.slide_z);
                expect(n, body + velm_object_record::kWorldPosition, motion::presented_sum(car.x, dx, t), "x");
                expect(n, body + velm_object_record::kWorldPosition + 8, motion::presented_sum(car.z, dz, t), "z");
                ++moving_frames;
            }
        }
    };
    test_support::expect_presented(present(kTicks, kPresentedRate, at_tick, at_frame), kTicks);
    EXPECT_GT(steps_checked, 0);
    EXPECT_GT(turning_frames, 0);
    EXPECT_GT(yaw_frames, 0);
    // The first computer home turns its camera to its front inside the window.
    EXPECT_GT(front_frames, 0);
    EXPECT_GT(moving_frames, 0);
    EXPECT_EQ(faults.size(), 0u) << (faults.empty() ? "" : faults.front()) << " (" << faults.size() << " faults)";
}

}  // namespace moving_car_presentation_test

// The driving routines' instruction streams over their paths under the lockstep stand-in: what
// each reported word does is what the routine does, the calls carry the flag of their callee's
// section, and the stores the recorder takes as per-frame values are the listed ones with their
// tags.
#include "driving_fixture.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section21/driving.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace driving_paths_test {

using namespace game::section21;
using section21_test::kGrass;
using section21_test::kRoad;
using section21_test::RecordingTest;
namespace s0 = game::section00;

constexpr std::int32_t kPlayer = 1;

class DrivingPaths : public RecordingTest {
protected:
    DrivingPaths()
        : RecordingTest({fn::velm_s21_player_thrust_vectors, fn::velm_s21_turn_side, fn::velm_s21_turn_gap,
                         fn::velm_s21_player_steer, fn::velm_s21_mini_801C7170, fn::velm_s21_player_brake,
                         fn::velm_s21_player_slide, fn::velm_s21_stick_shape}) {
        section21_test::plant_driving_constants(mem);
        // Turns that land the facing on the heading: a steer amount of -60 per 20 of stick at
        // drive 4.0, the road and off-road factors 0.25 below a gap of 60 and 1.0 from 90 on.
        mem.set_f64(0x801CC7C0, 7.5);
        for (const std::uint32_t factor : {0x801CC7C8u, 0x801CC7E0u}) {
            mem.set_f64(factor, 0.25);
        }
        for (const std::uint32_t factor : {0x801CC7D0u, 0x801CC7E8u}) {
            mem.set_f64(factor, 1.0);
        }
    }
    velm_s21_player racer() const { return player(kPlayer); }
    std::uint32_t body() const { return s0::objects::record(kPlayer + 1); }
    void set_facing(float value) const { mem.set_f32(body() + 0x10, value); }

    struct Drive {
        std::int16_t phase = kPhaseRace;
        std::int16_t course = 0;
        std::uint32_t surface = kRoad;
        std::uint16_t held = 0;
        std::int8_t stick = 0;
        std::int16_t computer = 0;
        std::int16_t position = 1;
        std::int32_t charge = 0;
        float drive = 3.0f;
        float drive_sq = 9.0f;
        float brake = 0.0f;
        float brake_sq = 0.0f;
        std::int16_t braking = 0;
        std::int16_t timer = 0;
        float slide = 0.5f;
        float steer = 0.2f;
        float facing = 100.0f;
        float heading = 90.0f;
        std::uint16_t contact_bits = 0;
    };
    void drive(guest_func routine, const Drive& d) {
        mem.set_s16(kPhase, d.phase);
        mem.set_s16(kCourse, d.course);
        mem.set_u16(s0::kPadHeld + 2 * kPlayer, d.held);
        mem.set_s8(s0::kPadStickX + kPlayer, d.stick);
        racer().surface = d.surface;
        racer().computer = d.computer;
        racer().position = d.position;
        racer().start_charge = d.charge;
        racer().drive = d.drive;
        racer().drive_sq = d.drive_sq;
        racer().brake = d.brake;
        racer().brake_sq = d.brake_sq;
        racer().braking = d.braking;
        racer().steer_timer = d.timer;
        racer().slide = d.slide;
        racer().steer = d.steer;
        racer().heading = d.heading;
        racer().contact_bits = d.contact_bits;
        set_facing(d.facing);
        run([&] { call(routine, {static_cast<std::uint32_t>(kPlayer), body()}); });
        for (const auto& store : tagged_stores()) {
            stores.insert(store);
        }
        for (const auto& [callee, flag] : calls()) {
            const bool own = callee >= kRamAddress && callee < kCodeEnd;
            EXPECT_EQ(flag, own ? 1u : 0u) << std::hex << callee;
        }
    }

    std::set<std::pair<std::uint32_t, std::uint32_t>> stores;
};

TEST_F(DrivingPaths, EveryPathDoesWhatItReportsAndTheTaggedStoresAreTheListedOnes) {
    const std::uint16_t a = osemu::kContButtonA;
    const std::uint16_t b = osemu::kContButtonB;
    // The throttle: the start charge, the boosts, the top speeds, off the road, coasting.
    for (const std::int16_t computer : {0, 1}) {
        for (const std::uint16_t held : {std::uint16_t{0}, a}) {
            drive(velm_s21_mini_801C7170, {.phase = 1, .held = held, .computer = computer, .charge = 3});
        }
    }
    for (std::int32_t charge = 16; charge <= 23; ++charge) {
        drive(velm_s21_mini_801C7170, {.held = a, .charge = charge});
    }
    for (const std::int16_t position : {0, 1, 2, 3, 4}) {
        for (const std::int16_t computer : {0, 1}) {
            for (const float speed : {6.9f, 3.0f}) {
                drive(velm_s21_mini_801C7170, {.held = a, .computer = computer, .position = position, .drive = speed});
            }
        }
    }
    for (const float speed : {6.0f, 3.0f, 4.9f}) {
        for (const std::int16_t computer : {0, 1}) {
            drive(velm_s21_mini_801C7170, {.surface = kGrass, .held = a, .computer = computer, .drive = speed});
        }
    }
    for (const std::uint32_t surface : {kRoad, kGrass}) {
        for (const float speed_sq : {9.0f, 0.001f}) {
            drive(velm_s21_mini_801C7170, {.surface = surface, .drive_sq = speed_sq});
        }
    }
    // The brake: its start with and without the sound, its build and cap, its release.
    for (const std::int16_t phase : {1, 2}) {
        for (const std::uint32_t surface : {kRoad, kGrass}) {
            for (const float brake : {0.0f, 6.5f}) {
                drive(velm_s21_player_brake, {.phase = phase, .surface = surface, .held = b, .brake = brake});
                drive(velm_s21_player_brake, {.surface = surface, .held = b, .brake = brake, .braking = 1});
            }
        }
    }
    for (const float brake : {1.0f, 5.0f}) {
        drive(velm_s21_player_brake, {.drive = 3.0f, .brake = brake, .braking = 1});
    }
    drive(velm_s21_player_brake, {});
    // The slide and the stick.
    for (const float brake_sq : {0.0f, 4.0f}) {
        for (const std::int16_t timer : {0, 2}) {
            for (const float drive_sq : {0.0f, 9.0f}) {
                drive(velm_s21_player_slide, {.drive_sq = drive_sq, .brake_sq = brake_sq, .timer = timer});
            }
        }
    }
    for (const std::int8_t stick : {0, 10, -10, 11, -11, 61, -61, 60, -60}) {
        drive(velm_s21_stick_shape, {.stick = stick});
    }
    // The steering on courses 2 and 3, the facing turns by surface, walls and gap.
    for (const std::int16_t course : {2, 3}) {
        for (const std::uint32_t surface : {kRoad, kGrass}) {
            for (const std::int8_t stick : {60, -60, 5}) {
                for (const std::int16_t computer : {0, 1}) {
                    drive(velm_s21_player_steer, {.course = course,
                                                  .surface = surface,
                                                  .stick = stick,
                                                  .computer = computer,
                                                  .drive = 6.0f,
                                                  .brake = 1.0f,
                                                  .brake_sq = 1.0f});
                }
            }
        }
    }
    for (const std::uint32_t surface : {kRoad, kGrass}) {
        for (const float heading : {90.0f, 30.0f, 0.0f}) {  // gaps 10, 70, 100
            for (const std::uint16_t bits : {std::uint16_t{0}, std::uint16_t{8}, std::uint16_t{3}, std::uint16_t{16}}) {
                drive(velm_s21_player_steer,
                      {.surface = surface, .stick = 40, .heading = heading, .contact_bits = bits});
            }
        }
    }
    // A stopped car; a wide gap's drive loss down to nothing.
    drive(velm_s21_player_steer, {.stick = 40, .drive = 3.0f, .brake_sq = 9.0f});
    drive(velm_s21_player_steer, {.stick = 40, .drive = 0.1f, .facing = 200.0f, .heading = 0.0f});
    // Sliding: the heading following the facing (gap below 60 and from 60 on, by surface), the
    // steer timer counting down, the drifts with and without the brake, the pull's two outcomes.
    for (const std::uint32_t surface : {kRoad, kGrass}) {
        drive(velm_s21_player_steer, {.surface = surface,
                                      .stick = 20,
                                      .drive = 4.0f,
                                      .slide = 2.5f,
                                      .steer = -1.0f,
                                      .facing = 115.0f,
                                      .heading = 100.0f});
        drive(velm_s21_player_steer, {.surface = surface,
                                      .stick = 60,
                                      .drive = 4.5f,
                                      .slide = 2.5f,
                                      .steer = -1.0f,
                                      .facing = 280.0f,
                                      .heading = 100.0f});
        drive(velm_s21_player_steer, {.surface = surface,
                                      .stick = 20,
                                      .drive = 4.0f,
                                      .timer = 3,
                                      .slide = -2.5f,
                                      .steer = -1.0f,
                                      .facing = 115.0f,
                                      .heading = 100.0f});
        for (const std::int16_t braking : {0, 1}) {
            for (const float heading : {90.0f, 20.0f}) {
                for (const std::int16_t computer : {0, 1}) {
                    drive(velm_s21_player_steer, {.surface = surface,
                                                  .stick = 40,
                                                  .computer = computer,
                                                  .drive = 5.5f,
                                                  .braking = braking,
                                                  .slide = 2.5f,
                                                  .facing = 100.0f,
                                                  .heading = heading});
                }
            }
        }
    }
    drive(velm_s21_player_steer, {.stick = 0, .drive = 5.5f, .slide = 2.5f, .facing = 100.0f, .heading = 100.0f});
    for (const float facing : {10.0f, 350.0f, 45.0f, -400.0f}) {
        drive(velm_s21_turn_gap, {.facing = facing, .heading = 350.0f});
        drive(velm_s21_turn_gap, {.facing = facing, .heading = 20.0f});
    }

    const std::set<std::pair<std::uint32_t, std::uint32_t>> listed{
        // drive, brake and slide as per-frame values
        {0x801C69C4, 1},
        {0x801C72D4, 1},
        {0x801C7478, 1},
        {0x801C74A0, 1},
        {0x801C7548, 1},
        {0x801C76C8, 1},
        {0x801C7624, 1},
        {0x801C7674, 1},
        {0x801C7764, 1},
        // facing and heading as angles
        {0x801C6B60, 2},
        {0x801C6D18, 2},
        {0x801C6E74, 2},
        {0x801C6EA0, 2},
        {0x801C6EF4, 2},
        {0x801C6F20, 2},
        {0x801C6F68, 2},
        {0x801C6F94, 2},
        {0x801C6FF8, 2},
        {0x801C7024, 2},
        {0x801C706C, 2},
        {0x801C7098, 2},
        {0x801C70FC, 2},
        // squares, thrust, the steep courses' heading and the vectors
        {0x801C69FC, 3},
        {0x801C72DC, 3},
        {0x801C74AC, 3},
        {0x801C754C, 3},
        {0x801C76D8, 3},
        {0x801C6A08, 3},
        {0x801C6B6C, 3},
        {0x801C7630, 3},
        {0x801C7680, 3},
        {0x801C675C, 3},
        {0x801C677C, 3},
        {0x801C679C, 3},
        {0x801C67B0, 3}};
    EXPECT_EQ(listed.size(), 35u);
    EXPECT_EQ(stores, listed);
}

}  // namespace driving_paths_test

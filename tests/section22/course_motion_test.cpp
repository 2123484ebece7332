// The course step and the steering step: the vertical step by phase and mode, the ceiling, the
// ground band's drop-out with its one burst and rumble, the floor, the goal platform's front and
// top with the landing's one rumble, the record's copy; the rocking of an out player and the drive
// sound's stop.
#include "game/section00/resource_manager.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace course_motion_test {

using namespace game::section22;
namespace s0 = game::section00;
using section22_test::bits;
using section22_test::Section22Test;

constexpr std::uint32_t kRumbleStart = 0x8003CCA4;
constexpr std::uint32_t kStopChannel = 0x800445AC;

class CourseMotion : public Section22Test {
protected:
    CourseMotion() {
        mem.set_s32(kPhase, kPhaseRace);
        mem.set_s32(kModeWord, 0);
    }
    s0::objects::velm_object_record object() const { return {mem, player_object(kPlayer)}; }
    velm_s22_player_record record() const { return player(kPlayer); }
    // The player at (x, y, z), the record's previous position the same.
    void place(float y, float z, float lag) const {
        object().x = kLaneX;
        object().y = y;
        object().z = z;
        record().x = kLaneX;
        record().y = y;
        record().z = z;
        record().lag = lag;
    }
    void step() { recorded(velm_s22_player_track_course, {kPlayer, player_object(kPlayer)}); }
    std::size_t calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const auto& [address, flag] : calls_reported()) {
            n += address == callee ? 1 : 0;
        }
        return n;
    }
    static constexpr std::int32_t kPlayer = 1;
    static constexpr float kLaneX = 125.0f;
};

TEST_F(CourseMotion, TheVerticalStepFollowsThePhaseAndTheModeWord) {
    struct Case {
        std::int32_t phase, mode;
        float lag, y_after, z_after;
    };
    // From (500, -1000): (40 - lag) / h - l up, 40 - lag forward.
    for (const Case& c : {Case{kPhaseRace, 0, 40.0f, 497.0f, -1000.0f}, Case{kPhaseRace, 0, 0.0f, 507.0f, -1040.0f},
                          Case{kPhaseRace, 1, 20.0f, 503.0f, -1020.0f}, Case{kPhaseCoast, 0, 0.0f, 509.0f, -1040.0f},
                          Case{kPhaseCountdown, 5, 40.0f, 493.0f, -1000.0f}, Case{8, 1, 30.0f, 494.0f, -1010.0f}}) {
        mem.set_s32(kPhase, c.phase);
        mem.set_s32(kModeWord, c.mode);
        place(500.0f, -1000.0f, c.lag);
        step();
        EXPECT_EQ(bits(object().y), bits(c.y_after)) << c.phase << " " << c.lag;
        EXPECT_EQ(bits(object().z), bits(c.z_after)) << c.phase << " " << c.lag;
        EXPECT_EQ(bits(object().x), bits(kLaneX));
        // The record keeps the new position for the next tick.
        EXPECT_EQ(bits(record().y), bits(c.y_after));
        EXPECT_EQ(bits(record().z), bits(c.z_after));
        EXPECT_EQ(record().state, kRacing);
    }
}

TEST_F(CourseMotion, TheCeilingHoldsAndTheFloorRaisesWithoutADropOut) {
    place(840.0f, -1000.0f, 0.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(842.0f));
    place(203.0f, -1000.0f, 40.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(202.0f));
    EXPECT_EQ(record().state, kRacing);
    EXPECT_EQ(record().burst_stage, 0);
}

TEST_F(CourseMotion, TheGroundBandPutsAPlayerOutWithOneBurstAndOneRumble) {
    place(245.0f, -1000.0f, 40.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(242.0f));
    EXPECT_EQ(record().state, kOut);
    EXPECT_EQ(record().burst_stage, 1);
    EXPECT_EQ(calls_of(kRumbleStart), 1u);
    // Already out and still in the band: nothing more.
    record().burst_stage = 2;
    step();
    EXPECT_EQ(bits(object().y), bits(239.0f));
    EXPECT_EQ(record().burst_stage, 2);
    EXPECT_EQ(calls_of(kRumbleStart), 0u);
    // A computer goes out without a rumble.
    record().state = kRacing;
    record().burst_stage = 0;
    record().computer = 1;
    place(205.0f, -1000.0f, 40.0f);
    step();
    EXPECT_EQ(record().state, kOut);
    EXPECT_EQ(record().burst_stage, 1);
    EXPECT_EQ(calls_of(kRumbleStart), 0u);
}

TEST_F(CourseMotion, ThePlatformsFrontHoldsAPlayerBelowItsTop) {
    // Lag 30: forward 10 and down 0.5 a tick.
    place(600.0f, -4720.0f, 30.0f);
    step();
    EXPECT_EQ(bits(object().z), bits(-4725.0f));
    EXPECT_EQ(bits(object().y), bits(599.5f));
    // Held at the front it sinks on: no ground band in the goal zone.
    place(230.0f, -4725.0f, 36.0f);
    step();
    EXPECT_EQ(bits(object().z), bits(-4725.0f));
    EXPECT_EQ(bits(object().y), bits(228.0f));
    EXPECT_EQ(record().state, kRacing);
    // Above the top it passes over (mode 1: up 13 at lag 0).
    mem.set_s32(kModeWord, 1);
    place(650.0f, -4720.0f, 0.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(663.0f));
    EXPECT_EQ(bits(object().z), bits(-4760.0f));
}

TEST_F(CourseMotion, ALandingOnThePlatformRumblesOnceForAHuman) {
    mem.set_s32(kPhase, kPhaseCoast);
    // Lag 30 in the coast: forward 10, down 6, from above the top to below it.
    place(645.0f, -4720.0f, 30.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(642.0f));
    EXPECT_EQ(bits(object().z), bits(-4725.0f));
    EXPECT_EQ(record().landed, 1);
    EXPECT_EQ(calls_of(kRumbleStart), 1u);
    // Standing on it: no further rumble.
    step();
    EXPECT_EQ(bits(object().y), bits(642.0f));
    EXPECT_EQ(record().landed, 1);
    EXPECT_EQ(calls_of(kRumbleStart), 0u);
    // Off it again the flag clears.
    record().lag = 0.0f;
    step();
    EXPECT_EQ(record().landed, 0);
    // A computer lands without a rumble or the flag.
    record().computer = 1;
    place(645.0f, -4720.0f, 30.0f);
    step();
    EXPECT_EQ(bits(object().y), bits(642.0f));
    EXPECT_EQ(record().landed, 0);
    EXPECT_EQ(calls_of(kRumbleStart), 0u);
}

TEST_F(CourseMotion, AnOutPlayerRocksBetweenSixDegreesEachWay) {
    struct Case {
        std::int32_t burst, rising;
        float rotation;
        std::uint32_t after;  // by hand: wrap(wrap(r + 180) +- 0.3, held to 174..186) + 180)
        std::int32_t rising_after;
    };
    for (const Case& c : {Case{1, 1, 5.8f, bits(6.0f), 0}, Case{2, 0, 354.2f, bits(354.0f), 1},
                          Case{0, 1, 10.0f, bits(10.0f), 1}, Case{0, 0, 350.0f, bits(350.0f), 0}}) {
        record().burst_stage = c.burst;
        record().rock_rising = c.rising;
        object().rotation_x = c.rotation;
        record().sound_slot = kNoSound;
        recorded(velm_s22_player_turn, {kPlayer, player_object(kPlayer)});
        EXPECT_EQ(bits(object().rotation_x), c.after) << c.rotation;
        EXPECT_EQ(record().rock_rising, c.rising_after) << c.rotation;
        EXPECT_EQ(calls_of(kStopChannel), 0u);
    }
}

TEST_F(CourseMotion, TheSteeringStepStopsTheDriveSound) {
    record().sound_slot = 3;
    recorded(velm_s22_player_turn, {kPlayer, player_object(kPlayer)});
    EXPECT_EQ(record().sound_slot, kNoSound);
    EXPECT_EQ(calls_of(kStopChannel), 1u);
}

}  // namespace course_motion_test

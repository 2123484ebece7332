// A racer's tick through the outer step, with the real driving steps, the section-0 animation and
// sound routines and the lockstep stand-in for the recorder: the phase's preamble, who hands the
// wheel to the computer driver, the skid and dust effects and the steering pose of the body.
#include "game/section21/player_tick.h"
#include "driving_fixture.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section21/cpu_driver.h"
#include "game/section21/driving.h"
#include "game/section21/effect_objects.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace player_tick_test {

using namespace game::section21;
using section21_test::kGrass;
using section21_test::kRoad;
namespace s0 = game::section00;

constexpr std::int32_t kPlayer = 1;
constexpr std::uint32_t kInstance = 0x80300000;
constexpr std::uint32_t kChannels = 0x80300400;
constexpr float kLength = 100.0f;

class PlayerTick : public section21_test::RecordingTest {
protected:
    PlayerTick()
        : RecordingTest({fn::velm_s21_player_tick, fn::velm_s21_mini_801C8AB4, fn::velm_s21_mini_801C7170,
                         fn::velm_s21_player_brake, fn::velm_s21_player_slide, fn::velm_s21_stick_shape,
                         fn::velm_s21_player_steer, fn::velm_s21_player_thrust_vectors, fn::velm_s21_turn_side,
                         fn::velm_s21_turn_gap, fn::velm_s21_rising_effect_spawn, fn::velm_s21_sinking_effect_spawn}) {
        section21_test::plant_driving_constants(mem);
        mem.set_f64(0x801CC960, 0.75);  // gentle right
        mem.set_f64(0x801CC968, 0.25);  // gentle left
        mem.set_f64(0x801CC970, 0.5);   // straight
        mem.set_f64(0x801CC978, 4294967296.0);
        mem.set_f64(0x801CC980, 0.125);
        s0::PartSlot{mem, body().address(), 0}.set(s0::kPartModel, kInstance);
        s0::velm_model_instance{mem, kInstance}.channel_table = kChannels;
        mem.set_f32(kChannels + 4, kLength);
        // The computer driver's own work is its tests'; here only whether the tick hands it the wheel.
        stand_in(fn::velm_s21_cpu_drive);
        // Free effect slots whose objects hold a model, as after the race's entry.
        for (const std::uint32_t first : {kFirstRisingEffect, kFirstSinkingEffect}) {
            const std::uint32_t slots = first == kFirstRisingEffect ? kRisingEffects : kSinkingEffects;
            for (std::uint32_t n = first; n < first + kEffectsPerPool; ++n) {
                s0::PartSlot{mem, s0::objects::record(n), 0}.set(s0::kPartModel, kInstance);
                velm_s21_effect_slot{mem, slots + 8 * n}.owner = -1;
            }
        }
        racer().surface = kRoad;
        racer().engine_sound = -1;
        racer().skid_sound = -1;
        set_phase(kPhaseRace);
        mem.set_u16(kRaceClock, 5);
    }
    velm_s21_player racer() const { return player(kPlayer); }
    // The skid and the engine sound each on an effect slot whose handle one sound player plays.
    static constexpr std::int32_t kSkidSlot = 3;
    static constexpr std::int32_t kEngineSlot = 5;
    static constexpr std::uint32_t kSoundPlayers = 0x802B0000;
    static constexpr std::int16_t kUntouchedVolume = 77;
    s0::velm_sound_player sound_player(std::uint32_t i) const {
        return {mem, kSoundPlayers + s0::velm_sound_player::kSize * i};
    }
    void plant_sounds() const {
        mem.set_u32(s0::kPlayerArray, kSoundPlayers);
        mem.set_s32(s0::kPlayerCount, 2);
        const std::int32_t slots[2] = {kSkidSlot, kEngineSlot};
        for (std::uint32_t i = 0; i < 2; ++i) {
            sound_player(i).handle = 0x51 + i;
            sound_player(i).volume = kUntouchedVolume;
            sound_player(i).pitch_offset = -1.0f;
            s0::velm_sound_slot{mem,
                                s0::kEffectSlots + s0::velm_sound_slot::kSize * static_cast<std::uint32_t>(slots[i])}
                .handle = 0x51 + i;
        }
        racer().skid_sound = kSkidSlot;
        racer().engine_sound = kEngineSlot;
    }
    GuestField<float> facing() const { return GuestField<float>{mem, body().address() + 0x10}; }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kPlayer + 1)}; }
    void set_phase(std::int16_t phase) const { mem.set_s16(kPhase, phase); }
    void stick(std::int8_t x) const { mem.set_s8(s0::kPadStickX + kPlayer, x); }
    void pose(float time) const { s0::velm_model_instance{mem, kInstance}.time = time; }
    float pose_now() const { return s0::velm_model_instance{mem, kInstance}.time; }
    void tick() {
        run([&] { call(velm_s21_player_tick, {static_cast<std::uint32_t>(kPlayer + 1)}); });
    }
    // Whether the tick handed the wheel to the computer driver.
    bool computer_drove() {
        const auto drives = [&] {
            const auto all = called_addresses();
            return std::count(all.begin(), all.end(), fn::velm_s21_cpu_drive);
        };
        const auto before = drives();
        tick();
        return drives() > before;
    }
};

TEST_F(PlayerTick, TheTickKeepsTheStartPositionAndClearsTheVectorsBeforeTheDrivingRebuildsThem) {
    mem.set_f32(body().address() + 0x9C, 11.5f);
    mem.set_f32(body().address() + 0xA0, -2.25f);
    mem.set_f32(body().address() + 0xA4, 307.75f);
    racer().slide_x = 9.0f;
    tick();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{racer().prev_x}), std::bit_cast<std::uint32_t>(11.5f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{racer().prev_y}), std::bit_cast<std::uint32_t>(-2.25f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{racer().prev_z}), std::bit_cast<std::uint32_t>(307.75f));
    // With no drive the vectors stay as cleared.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{racer().slide_x}), 0u);
}

TEST_F(PlayerTick, ThroughTheCountdownEveryRacerHoldsBWithTheStickCentredAndNoComputerDrives) {
    for (const std::int16_t phase : {kPhaseSetUpWait, kPhaseCountdown}) {
        for (const std::int16_t computer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "phase " << phase << " computer " << computer);
            set_phase(phase);
            racer().computer = computer;
            mem.set_u16(s0::kPadHeld + 2 * kPlayer, osemu::kContButtonA | 0x0010);
            stick(50);
            const bool drove = computer_drove();
            EXPECT_EQ(mem.u16(s0::kPadHeld + 2 * kPlayer), osemu::kContButtonA | osemu::kContButtonB | 0x0010);
            EXPECT_EQ(mem.s8(s0::kPadStickX + kPlayer), 0);
            EXPECT_FALSE(drove);
        }
    }
}

TEST_F(PlayerTick, TheComputerDriverTakesComputersAndFinishedHumansFromTheRaceToTheResults) {
    struct Case {
        std::int16_t phase;
        std::int16_t computer;
        std::int16_t place;
        bool driven;
    };
    const Case cases[] = {
        {kPhaseRace, 1, 0, true}, {kPhaseRace, 0, 2, true}, {kPhaseRace, 0, 0, false}, {3, 1, 0, true},
        {4, 0, 1, true},          {5, 0, 0, false},         {6, 1, 3, false},          {-1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " computer " << c.computer << " place " << c.place);
        set_phase(c.phase);
        racer().computer = c.computer;
        racer().place = c.place;
        EXPECT_EQ(computer_drove(), c.driven);
    }
}

TEST_F(PlayerTick, TheSetUpWaitStartsEachSoundOnceAndKeepsItsSlot) {
    set_phase(kPhaseSetUpWait);
    tick();
    const std::int32_t engine = racer().engine_sound;
    const std::int32_t skid = racer().skid_sound;
    EXPECT_NE(engine, -1);
    EXPECT_NE(skid, -1);
    tick();
    EXPECT_EQ(racer().engine_sound, engine);
    EXPECT_EQ(racer().skid_sound, skid);
}

// The body's pose after one tick. The synthetic model plays no animation, so the inner step's
// advance leaves its time; the length is 100 and the gentle poses are at 75, 50 and 25.
TEST_F(PlayerTick, TheStickRunsThePoseToItsEndsOrStepsItByEightTowardsAGentlePose) {
    struct Case {
        std::int8_t stick;
        float time;
        float expected;
    };
    const Case cases[] = {
        {31, 40.0f, 48.0f},  {31, 94.0f, 100.0f}, {30, 40.0f, 48.0f},  {30, 80.0f, 72.0f},
        {0, 40.0f, 48.0f},   {0, 60.0f, 52.0f},   {-30, 40.0f, 32.0f}, {-30, 10.0f, 18.0f},
        {-31, 40.0f, 32.0f}, {-31, 4.0f, 0.0f},   {0, 50.0f, 50.0f},   {0, 47.0f, 54.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << int{c.stick} << " time " << c.time);
        stick(c.stick);
        pose(c.time);
        tick();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pose_now()), std::bit_cast<std::uint32_t>(c.expected));
    }
}

TEST_F(PlayerTick, ThePoseTimeGoesBackAsAnEvenWholeFrame) {
    stick(40);
    pose(41.5f);  // 41.5 + 8 = 49.5: frame 49, made even
    tick();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pose_now()), std::bit_cast<std::uint32_t>(48.0f));
}

// A step below frame 0 on the way to a gentle pose goes back as an unsigned whole number: -4 as
// 2^32 - 4, which rounds to 2^32 in single precision.
TEST_F(PlayerTick, APoseStepBelowFrameZeroGoesBackAsAnUnsignedNumber) {
    mem.set_f32(kChannels + 4, 8.0f);  // the gentle-left pose at 2
    stick(-30);
    pose(4.0f);
    tick();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pose_now()), std::bit_cast<std::uint32_t>(4294967296.0f));
}

// Dust and skid on the road by the turn gap after the steering, sinking off the road, nothing
// without drive; the skid's level changes only when dust rises. With A held the steering pulls
// the heading from 90 to about 96 this tick, so the facings 150, 123 and 100 leave gaps of about
// 54, 27 and 4 degrees. Facings less than 60 ahead leave it at 0x42C07778 (96.23), so 24 and 30
// past that are gaps of exactly 24 and 30, where dust and the heard skid do not yet begin; the
// next floats past them (gaps of 24 and 30 and one float step there) begin them.
TEST_F(PlayerTick, TheTurnGapRaisesDustAndSetsTheSkidLevelOnlyOnTheRoadWithDrive) {
    const float steered = std::bit_cast<float>(0x42C07778u);
    const auto just_past = [](float facing) { return std::nextafter(facing, 360.0f); };
    struct Case {
        std::uint32_t surface;
        float drive;
        float facing;
        bool dust;
        bool sinking;
        std::int16_t volume;
    };
    const Case cases[] = {
        {kRoad, 5.0f, 150.0f, true, false, 96},
        {kRoad, 5.0f, 123.0f, true, false, 0},
        {kRoad, 5.0f, 100.0f, false, false, kUntouchedVolume},
        {kRoad, 5.0f, steered + 24.0f, false, false, kUntouchedVolume},
        {kRoad, 5.0f, just_past(steered + 24.0f), true, false, 0},
        {kRoad, 5.0f, steered + 30.0f, true, false, 0},
        {kRoad, 5.0f, just_past(steered + 30.0f), true, false, 96},
        {kGrass, 5.0f, 150.0f, false, true, kUntouchedVolume},
        {kRoad, 0.0f, 150.0f, false, false, kUntouchedVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surface << " drive " << c.drive << " facing " << c.facing);
        plant_sounds();
        racer().surface = c.surface;
        racer().drive = c.drive;
        racer().drive_sq = c.drive * c.drive;
        // Without drive nor A the car stays stopped.
        mem.set_u16(s0::kPadHeld + 2 * kPlayer, c.drive > 0.0f ? osemu::kContButtonA : 0);
        racer().heading = 90.0f;
        facing() = c.facing;
        stick(0);
        tick();
        const section21_test::Calls made = calls();
        const auto spawned = [&](std::uint32_t address) {
            return std::any_of(made.begin(), made.end(), [&](const auto& call) { return call.first == address; });
        };
        EXPECT_EQ(spawned(fn::velm_s21_rising_effect_spawn), c.dust);
        EXPECT_EQ(spawned(fn::velm_s21_sinking_effect_spawn), c.sinking);
        EXPECT_EQ(sound_player(0).volume, c.volume);
    }
}

TEST_F(PlayerTick, TheEnginePitchFollowsTheDriveSquareUnlessNoEngineSoundPlays) {
    plant_sounds();
    racer().drive = 5.0f;
    tick();
    const double expected = static_cast<double>(float{racer().drive_sq}) * 0.125;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{sound_player(1).pitch_offset}),
              std::bit_cast<std::uint32_t>(static_cast<float>(expected)));
    racer().engine_sound = -1;
    sound_player(1).pitch_offset = -1.0f;
    tick();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{sound_player(1).pitch_offset}), std::bit_cast<std::uint32_t>(-1.0f));
}

}  // namespace player_tick_test

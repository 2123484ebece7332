// Section 10's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "cave_world.h"
#include "game/section10/addresses.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include <bit>
#include <vector>

namespace section10_enemy_recording_test {

using namespace velm::native_enemy;

class Section10EnemyRecording : public stage_overlay_test::NativeRecordingTest<cave_world::CaveTest> {
protected:
    Section10EnemyRecording() : NativeRecordingTest(velm_section10_definition()) {
        mem.set_f64(game::section10::kKind314Growth, 0.25);
        mem.set_f64(game::section10::kKind314SizeGrowth, 1.0);
        mem.set_f64(game::section10::kKind312GrownScale, 1.0);
        mem.set_f64(game::section10::kKind312Growth, 0.25);
        mem.set_f64(game::section10::kKind312SizeGrowth, 0.5);
        mem.set_f64(game::section10::kKind312SineFactor, 0.5);
        mem.set_f64(game::section10::kKind313Growth, 0.5);
        mem.set_f64(game::section10::kKind313Shrink, 0.25);
        mem.set_f64(game::section10::kKind313LastScale, 0.25);
        mem.set_f64(game::section10::kShotLaunchFactor, 0.5);
        work.home_y = 500;
        object.y = 400.0f;
        ground = 70.0f;
    }

    float homed_pitch = 77.0f;
};

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(Section10EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021DB24 and its copies: shrunk, it waits twelve ticks, then grows.
        {"312 growing",
         312,
         2,
         12,
         [this] {
             object.scale_x = 0.5f;
             object.scale_y = 0.5f;
             object.scale_z = 0.5f;
             player_distance = 600.0f;
         },
         {24, 32, 28},
         {}},
        // 0x8021E5E8: defeated, it spins out about its roll axis.
        {"312 spinning out", 312, 10, 3, [this] { object.rotation_z = 0.0f; }, {20}, {}},
        // 0x8021E730: the child grows as its parent wakes.
        {"313 growing",
         313,
         2,
         0,
         [this] {
             object.scale_y = 0.0f;
             mem.set_u16(game::section00::kRandomState, 100);
         },
         {28},
         {}},
        // 0x8021E834: the child's kept scale shrinks as it dies.
        {"313 shrinking", 313, 10, 1, [this] { work.value_float[4] = 1.0f; }, {}, {88}},
        // 0x8021EBE8, 0x8021EC30 and the copies: shrunk, it grows back spinning 20 a tick.
        {"314 growing",
         314,
         2,
         0,
         [this] {
             work.heading = 350.0f;
             object.scale_x = 0.5f;
             object.scale_y = 0.5f;
             object.scale_z = 0.5f;
             player_distance = 700.0f;
         },
         {24, 32, 28},
         {4}},
        // 0x8021F364: defeated, it spins its yaw out.
        {"314 spinning out", 314, 10, 2, [this] { object.rotation_y = 350.0f; }, {16}, {}},
        // 0x8021F6EC: a kind-312 shot homes its pitch, on a tick after its set-up, whose own
        // stores of the pitch have no site.
        {"315 homing",
         315,
         1,
         1,
         [this] {
             work.counter[8] = 1;
             work.counter[7] = 30;
             answer_float(game::section03::fn::velm_object_turn_pitch_toward_player, homed_pitch);
         },
         {},
         {12},
         [this] { homed_pitch = 91.0f; }},
    };
    expect_recorded_ticks(ticks);
}

// The growing charger halfway through its tick, worked out by hand: the heading, 350 turning 20,
// crosses 360 at 0; the scale lies halfway from 0.5 to 0.75.
TEST_F(Section10EnemyRecording, TheGrowingChargersTurnGoesTheShortWayThroughThreeSixty) {
    become(314);
    enter(2);
    work.heading = 350.0f;
    object.scale_x = 0.5f;
    player_distance = 700.0f;
    record_one_tick();
    const Equation* heading = recorded_at(work.address() + 4);
    const Equation* scale = recorded_at(object.address() + 24);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(bits(heading->evaluate(0.5)), bits(0.0f));
    EXPECT_EQ(bits(scale->evaluate(0.5)), bits(0.625f));
    EXPECT_EQ(bits(heading->evaluate(1.0)), bits(10.0f));
    EXPECT_EQ(bits(scale->evaluate(1.0)), bits(0.75f));
}

}  // namespace section10_enemy_recording_test

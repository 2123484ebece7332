// Section 31's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "../stage_overlays/native_recording.h"
#include "game/section31/biters.h"
#include "game/section31/crouching_charger.h"
#include "game/section31/diver.h"
#include "game/section31/droppers.h"
#include "game/section31/jumping_glider.h"
#include "section31_world.h"

#include <bit>

namespace section31_enemy_recording_test {

using namespace section31_test;
using namespace game::section31;
using velm::native_enemy::Equation;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class Section31EnemyRecording : public stage_overlay_test::NativeRecordingTest<Section31World> {
protected:
    Section31EnemyRecording() : NativeRecordingTest(velm_section31_definition()) {
        mem.set_f64(kBiterTurnFactor, 0.125);
        mem.set_f64(kBiterLastScale, 0.25);
        mem.set_f64(kBiterShrinkShare, 0.5);
        stand_ins({fn3::velm_object_set_scale, fn3::velm_object_set_velocity_from_heading_pitch});
        answer(fn3::velm_object_turn_direction_to_player, direction);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        // Open ground below, nothing above.
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), 0.0f);
            mem.set_f32(args.u32(2), 5000.0f);
            c->r[2] = 0;
        });
    }

    // Kind 282's jump attack rising at its first frames, its heading at 10 turned to 40.
    void rising(float yaw) {
        become(282);
        object.state = kGliderJump;
        work.first_call = 1;
        work.counter[2] = 1;
        work.counter[3] = 0;
        work.heading = 10.0f;
        object.rotation_y = yaw;
        turned = 40.0f;
    }

    std::uint32_t direction = 0;
    float player_angle = 0.0f;
};

TEST_F(Section31EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const stage_overlay_test::RecordedTick ticks[] = {
        // 0x8021E264, 0x8021E268 and 0x8021E270: the defeated biter shrinks by half, its z and y
        // scales copying its x.
        {"277 shrinking",
         277,
         10,
         1,
         [this] {
             object.scale_x = 1.0f;
             object.scale_y = 1.0f;
             object.scale_z = 1.0f;
         },
         {0x18, 0x20, 0x1C},
         {}},
        // 0x8021D89C and 0x8021D914: the wander slowing by 1 and turning by its drawn rate.
        {"277 slowing and turning",
         277,
         1,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 31;
             work.value_float[4] = -40.0f;
             work.speed = 4.0f;
             work.heading = 90.0f;
         },
         {},
         {0x00, 0x04}},
        // 0x80221CEC and 0x80221CF0: the turn steps the heading by 10 the shorter way toward 100,
        // across 360 to 0, and sets the yaw to it.
        {"281 turning to its new heading",
         281,
         kChargerTurn,
         0,
         [this] {
             work.first_call = 1;
             work.counter[1] = 12;
             work.value_float[4] = 100.0f;
             work.value_float[5] = 1.0f;
             work.heading = 350.0f;
             object.rotation_y = 350.0f;
         },
         {0x10},
         {0x04}},
        // 0x80221F80 and 0x80221F88: the charge's aim steps the heading by 10 the way the player
        // lies, and sets the yaw to it.
        {"281 aiming at the player",
         281,
         kChargerCharge,
         0,
         [this] {
             work.first_call = 1;
             work.counter[5] = 1;
             work.value_float[5] = 0.5f;
             work.heading = 20.0f;
             object.rotation_y = 20.0f;
             direction = static_cast<std::uint32_t>(-1);
             player_angle = 200.0f;
         },
         {0x10},
         {0x04}},
        // 0x80222B50 and 0x80222B54: the rise turns the heading toward the player and sets the yaw
        // to it.
        {"282 rising toward the player", 282, kGliderJump, 0, [this] { rising(10.0f); }, {0x10}, {0x04}},
        // 0x8022131C and 0x80221440: the back-off spins the yaw by 44 and hands over to the climb,
        // which spins it by 44 again in the same tick: the tick's turn starts where the first spin
        // did, 10, not at the 54 between.
        {"271 backing off into the climb",
         271,
         kDiverDive,
         0,
         [this] {
             work.first_call = 1;
             work.counter[0] = 2;
             work.counter[1] = 44;
             work.counter[2] = 1;
             work.speed = 6.0f;
             object.rotation_y = 10.0f;
         },
         {0x10},
         {}},
    };
    expect_recorded_ticks(ticks);
}

// On the tick the back-off hands over to the climb, the back-off slows from 6 to 5 and the climb
// speeds up to 6 again in the same call: the tick's speed holds at the 6 it found.
TEST_F(Section31EnemyRecording, TheClimbsSpeedOnTheHandOverTickStartsWhereTheBackOffFoundIt) {
    velm::native_enemy::native_enemy_reset();
    become(271);
    object.state = kDiverDive;
    work.first_call = 1;
    work.counter[0] = 2;
    work.counter[1] = 44;
    work.counter[2] = 1;
    work.speed = 6.0f;
    record_one_tick();
    const Equation* speed = recorded_at(work.address());
    ASSERT_NE(speed, nullptr);
    for (const double u : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(bits(speed->evaluate(u)), bits(6.0f)) << u;
    }
}

// The yaw follows the heading's turn when the two started the tick together, and otherwise turns
// the shorter way from where it stood: from 300 to 40 by +100, halfway at 350.
TEST_F(Section31EnemyRecording, AYawSetToTheTurnedHeadingTakesItsTurnOnlyFromTheSameStart) {
    struct Case {
        const char* name;
        float yaw;
        float halfway;
    };
    for (const Case c : {Case{"with the heading", 10.0f, 25.0f}, Case{"left behind", 300.0f, 350.0f}}) {
        SCOPED_TRACE(c.name);
        velm::native_enemy::native_enemy_reset();
        rising(c.yaw);
        record_one_tick();
        const Equation* heading = recorded_at(work.address() + 0x04);
        const Equation* yaw = recorded_at(object.address() + 0x10);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(yaw, nullptr);
        EXPECT_EQ(bits(heading->evaluate(0.5)), bits(25.0f));
        EXPECT_EQ(bits(yaw->evaluate(0.0)), bits(c.yaw));
        EXPECT_EQ(bits(yaw->evaluate(0.5)), bits(c.halfway));
        EXPECT_EQ(bits(yaw->evaluate(1.0)), bits(40.0f));
    }
}

// Kind 270's circling speed is made afresh from zero each tick and kind 282's count of the turn
// made so far moves nothing: no equation for either, while the same ticks' turns are recorded.
TEST_F(Section31EnemyRecording, TheCirclingSpeedAndTheCountedTurnAreLeftAsTheGameStoresThem) {
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t state;
        std::function<void()> set_up;
        std::uint32_t left;
        std::uint32_t turned;
    };
    const Case cases[] = {
        {"270 circling", 270, kDropperAttack,
         [this] {
             work.first_call = 1;
             work.counter[0] = 1;
             work.speed = 3.0f;
             work.heading = 20.0f;
             player_distance = 100.0f;
             player_angle = 90.0f;
         },
         work.address() + 0x00, work.address() + 0x04},
        {"282 looking around", 282, kGliderLookAround,
         [this] {
             work.first_call = 1;
             work.counter[3] = 90;
             work.counter[4] = 20;
             work.counter[5] = 15;
             work.value_float[4] = 40.0f;
             work.heading = 50.0f;
             object.rotation_y = 50.0f;
         },
         work.address() + 0x58, work.address() + 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velm::native_enemy::native_enemy_reset();
        become(c.kind);
        object.state = c.state;
        c.set_up();
        record_one_tick();
        EXPECT_TRUE(velm::native_enemy::native_enemy_stores().unreviewed_store.empty());
        EXPECT_EQ(recorded_at(c.left), nullptr);
        EXPECT_NE(recorded_at(c.turned), nullptr);
    }
}

}  // namespace section31_enemy_recording_test

// The reaching grab (kind 105) under the preview: its routine waits inside slices for the preview's
// own runs, its reach follows the animation between the reach table's steps, and its catch is
// kept by the model simulation.
#include "native/preview/kind105_shot.h"

#include "preview_fixture.h"

#include "native/simulation_scope.h"

#include "game/section03/projectile_jabs_and_grab.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace preview_test {
namespace kind105_shot_test {

using velm::native_time::ContinuousSimulationScope;

constexpr std::uint32_t kReachTable = 0x80210898;
constexpr SimulationSlice kSlice{1'000'000'000, kThreeFieldTick, 4, 0};

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// What the routine saw when the preview ran it.
struct RoutineRun {
    std::uint64_t a0 = 0;
    std::uint64_t a1 = 0;
    bool routine_pass = false;
    bool flights_pass = false;
};

class Kind105Shot : public PreviewFixture {
protected:
    Kind105Shot() {
        plant_reach_table();
        test_support::add_guest_function(s3::fn::velm_s3_core_801D05A8, [this](std::uint8_t*, guest_context* c) {
            runs.push_back(
                {c->r[reg::a0], c->r[reg::a1], preview_state().kind105_routine_pass, preview_state().kind105_pass});
            c->r[reg::v0] = 0x1234;
            if (fail_runs) {
                throw std::logic_error("routine failed");
            }
        });
    }

    // The switch's jump table as the game has it: the reach out and back, 0 (the default case)
    // between the third frames.
    void plant_reach_table() const {
        constexpr std::uint32_t kDefaultCase = 0x801D06E0;
        constexpr std::uint32_t kCaseByStep[] = {0x801D06D0, 0x801D06C0, 0x801D06B0, 0x801D06A0, 0x801D0690,
                                                 0x801D0680, 0x801D0670, 0x801D0660, 0x801D0650};
        for (std::uint32_t frame = 0; frame < 49; ++frame) {
            const std::uint32_t step = frame / 3 <= 8 ? frame / 3 : 16 - frame / 3;
            ram.mem().set_u32(kReachTable + 4 * frame, frame % 3 == 0 ? kCaseByStep[step] : kDefaultCase);
        }
    }

    // A live shot of `kind` in projectile slot `slot`, in grab state `grab_state`.
    std::uint32_t make_shot(std::uint32_t slot, std::int16_t kind = 105, std::int16_t grab_state = 2) const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t record = projectile_record(slot);
        const std::uint32_t work = kWorkBase + 0xA000 + 0x100 * slot;
        const std::uint32_t model = kModelBase + 0xA000 + 0x100 * slot;
        mem.set_s32(record + 0x94, 1);
        mem.set_u32(record + 0x98, work);
        mem.set_u32(record + 0x74, model);
        mem.set_s16(work + 0x20, kind);
        mem.set_s16(work + 0x34, grab_state);
        mem.set_u32(s3::kProjectileKindTable + 8 * 105, s3::fn::velm_s3_core_801D05A8);
        register_model(model, 700 + slot);
        return record;
    }

    std::uint32_t work_of(std::uint32_t record) const { return ram.mem().u32(record + 0x98); }

    std::vector<RoutineRun> runs;
    bool fail_runs = false;
};

TEST_F(Kind105Shot, TheReachFollowsTheAnimationBetweenTheTablesSteps) {
    struct ReachCase {
        float time;
        std::uint32_t reach;  // worked out step by step in single precision
    };
    const ReachCase cases[] = {
        {0.0f, bits(18.0f)},
        {1.0f, 0x41B2AAABu},  // 18 + 13 * 1 / 3
        {4.5f, bits(55.5f)},  // 31 + 49 * 1.5 / 3
        {10.25f, 0x43332AABu},
        {24.0f, bits(400.0f)},
        {25.5f, bits(390.0f)},
        {47.9f, 0x41937774u},  // 31 - 13 * 2.9000015 / 3
        {50.0f, bits(6.0f)},   // 18 towards the 0 past the table's end
        {51.0f, bits(0.0f)},
        {-0.5f, bits(0.0f)},
        {std::numeric_limits<float>::quiet_NaN(), bits(0.0f)},
        {std::numeric_limits<float>::infinity(), bits(0.0f)},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(bits(native_preview_kind105_reach(ram.rdram(), c.time)), c.reach);
    }
}

TEST_F(Kind105Shot, TheReachReadsTheGamesJumpTable) {
    // A case the table no longer sends to a distance reaches 0, and the steps beside it lean to 0.
    ram.mem().set_u32(kReachTable + 4 * 24, 0x801D06E0);
    EXPECT_EQ(bits(native_preview_routine_distance(ram.rdram(), 24)), bits(0.0f));
    EXPECT_EQ(bits(native_preview_kind105_reach(ram.rdram(), 22.5f)), bits(190.0f));
    EXPECT_EQ(bits(native_preview_routine_distance(ram.rdram(), 48)), bits(18.0f));
    EXPECT_EQ(bits(native_preview_routine_distance(ram.rdram(), 49)), bits(0.0f)) << "past the table";
}

TEST_F(Kind105Shot, TheRoutineSkipsItsBodyInsideASliceUnlessThePreviewRunsIt) {
    EXPECT_FALSE(native_preview_kind105_skip_body()) << "outside a slice the game runs the routine in full";
    const ContinuousSimulationScope scope{kSlice};
    EXPECT_TRUE(native_preview_kind105_skip_body());
    preview_state().kind105_routine_pass = true;
    EXPECT_FALSE(native_preview_kind105_skip_body());
    EXPECT_TRUE(native_preview_in_native_flight_update());
    preview_state().kind105_routine_pass = false;
}

TEST_F(Kind105Shot, ThePreviewRunsTheRoutineOnACopyWithTheShotAsItsArguments) {
    const std::uint32_t shot = make_shot(3);
    ctx.r[reg::a0] = 0x11;
    ctx.r[reg::v0] = 0x22;
    for (const bool outer : {false, true}) {
        SCOPED_TRACE(outer);
        runs.clear();
        preview_state().kind105_routine_pass = outer;
        native_run_kind105_routine(ram.rdram(), &ctx, shot, work_of(shot));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].a0, guest_sext32(shot));
        EXPECT_EQ(runs[0].a1, guest_sext32(work_of(shot)));
        EXPECT_TRUE(runs[0].routine_pass);
        EXPECT_EQ(preview_state().kind105_routine_pass, outer) << "a nested run leaves the outer run's flag";
    }
    EXPECT_EQ(ctx.r[reg::a0], 0x11u);
    EXPECT_EQ(ctx.r[reg::v0], 0x22u) << "the live registers are not the routine's";

    fail_runs = true;
    preview_state().kind105_routine_pass = false;
    EXPECT_THROW(native_run_kind105_routine(ram.rdram(), &ctx, shot, work_of(shot)), std::logic_error);
    EXPECT_FALSE(preview_state().kind105_routine_pass) << "a failing run gives the flag back";
}

TEST_F(Kind105Shot, ThePreviewsPassRunsOnlyTheShotsReachingBack) {
    const std::uint32_t reaching_back = make_shot(2);
    make_shot(5, 105, 0);
    make_shot(7, 84, 2);
    ram.mem().set_u32(s3::kProjectileKindTable + 8 * 84, 0x801CC5D4);
    const std::uint32_t dead = make_shot(9);
    ram.mem().set_s32(dead + 0x94, 0);
    const std::uint32_t later = make_shot(19);

    native_preview_run_kind105_flights(ram.rdram(), &ctx);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].a0, guest_sext32(reaching_back));
    EXPECT_EQ(runs[1].a0, guest_sext32(later));
    for (const RoutineRun& run : runs) {
        EXPECT_TRUE(run.flights_pass);
        EXPECT_TRUE(run.routine_pass);
    }
    EXPECT_FALSE(preview_state().kind105_pass);
    EXPECT_FALSE(native_preview_kind105_tick_pass());

    runs.clear();
    ram.mem().set_u32(s3::kProjectileKindTable + 8 * 105, 0x801D0000);
    native_preview_run_kind105_flights(ram.rdram(), &ctx);
    EXPECT_TRUE(runs.empty()) << "a kind table entry patched to another routine is not the preview's";
}

class Kind105Catch : public Kind105Shot {
protected:
    Kind105Catch() {
        shot = make_shot(6);
        work = work_of(shot);
        caught = make_object(12, 120, 0x801ED020);
    }

    void catch_object(std::uint32_t object) const {
        ram.mem().set_u32(work + 0x48, object);
        native_preview_kind105_capture(ram.rdram(), work);
    }

    std::uint32_t shot = 0;
    std::uint32_t work = 0;
    std::uint32_t caught = 0;
};

TEST_F(Kind105Catch, ACaughtObjectHoldsWhileItIsTheSameObject) {
    catch_object(caught);
    EXPECT_TRUE(native_preview_kind105_capture_holds(ram.rdram(), work));

    register_model(ram.mem().u32(caught + 0x74), 4321);
    EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work)) << "its model was registered again";

    catch_object(caught);
    ram.mem().set_s32(caught + 0x94, 0);
    EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work)) << "released";
}

TEST_F(Kind105Catch, AWordThatIsNoCaughtWorldObjectNeverHolds) {
    catch_object(caught);
    const GuestMemory mem = ram.mem();
    struct WordCase {
        const char* name;
        std::uint32_t word;
    };
    const WordCase cases[] = {
        {"inside the record", caught + 4},
        {"a projectile record", shot},
        {"past the last world object", world_object_record(570)},
        {"another world object", make_object(13, 120, 0x801ED020)},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        mem.set_u32(work + 0x48, c.word);
        EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work));
    }
}

TEST_F(Kind105Catch, AGrabBegunBeforeThePreviewKeepsItsCatch) {
    ram.mem().set_u32(work + 0x48, caught);
    const std::uint32_t other_shot = make_shot(8, 84);
    ram.mem().set_u32(s3::kProjectileKindTable + 8 * 84, 0x801CC5D4);
    ram.mem().set_u32(work_of(other_shot) + 0x48, caught);
    begin();
    EXPECT_TRUE(native_preview_kind105_capture_holds(ram.rdram(), work));
    EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work_of(other_shot))) << "not a grab";
}

TEST_F(Kind105Catch, OnlyALiveWorldObjectIsCaught) {
    const std::uint32_t released = make_object(14, 120, 0x801ED020, 0);
    catch_object(released);
    ram.mem().set_s32(released + 0x94, 1);
    EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work)) << "nothing was recorded for it";

    const std::uint32_t strange_work = make_object(15, 120, 0x801ED020);
    ram.mem().set_u32(strange_work + 0x98, 0x807FFF28);
    catch_object(strange_work);
    ram.mem().set_u32(strange_work + 0x98, kWorkBase + 0x100 * 15);
    EXPECT_FALSE(native_preview_kind105_capture_holds(ram.rdram(), work)) << "its work block lay past guest RAM";
}

}  // namespace kind105_shot_test
}  // namespace preview_test

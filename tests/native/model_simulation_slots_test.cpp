// The model simulation's slots as the game's sites call them (the owners' angles and scalars with
// guest RAM, the object latch of the minigames) and the model services it installs for the minigame
// recording: a load of a model's animation time becomes a node that moves with the animation.
#include "fatal_log_folder.h"
#include "model_fixture.h"
#include "slice_helpers.h"

#include "game/section21/addresses.h"
#include "native/minigame_evaluation.h"
#include "native/minigame_recorder.h"
#include "native/minigame_section_home.h"
#include "native/minigame_store.h"
#include "recompiler/encoder.h"
#include "recompiler/instruction.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace model_simulation_slots_test {

using namespace model_test;
using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;

constexpr SimulationSlice kFirstHalf = native_test::kHalfTick;
constexpr SimulationSlice kSecondHalf{1'000'000'000, native_test::kTwoFieldTick, 0, 1'000'000'000};
constexpr std::uint32_t kWeavePhase = 0x80500036;
constexpr std::uint32_t kHeading = 0x80500004;
constexpr std::uint32_t kScale = 0x80500058;
constexpr std::uint32_t kObject = 0x80540000;

class ModelSlots : public ModelFixture {
protected:
    ModelSlots() { install_model_simulation_hooks(); }
    ~ModelSlots() override {
        uninstall_native_hooks();
        velm::native_time::native_minigame_set_model_services({});
    }
};

// The homing shot's and the jabs' hooks: every slice continues from the tick's first value.
TEST_F(ModelSlots, TheOwnersAnglesAndScalarsAdvanceBySliceFromTheTicksValues) {
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    mem().set_s16(kWeavePhase, 350);
    mem().set_f32(kHeading, 30.0f);
    mem().set_f32(kScale, 4.0f);
    {
        const ContinuousSimulationScope scope(kFirstHalf);
        EXPECT_EQ(bits(velm_native_advance_short_angle(ram.rdram(), model, kWeavePhase, 20.0f)), bits(0.0f));
        EXPECT_EQ(mem().s16(kWeavePhase), 0) << "350 + 10 wrapped, written back";
        EXPECT_EQ(bits(velm_native_latched_angle(ram.rdram(), model, kHeading, 30.0f, 40.0f)), bits(50.0f));
        EXPECT_TRUE(velm_native_model_scalar_positive(ram.rdram(), model, kScale, 4.0f));
        EXPECT_EQ(bits(velm_native_model_scalar_preceding(ram.rdram(), model, kScale, 4.0f, -1.0)), bits(4.5f))
            << "half a tick in, one tick's step back";
        EXPECT_EQ(bits(velm_native_model_scalar_update(ram.rdram(), model, kScale, 4.0f, -1.0)), bits(3.5f));
    }
    mem().set_f32(kHeading, 50.0f);
    mem().set_f32(kScale, 3.5f);
    const ContinuousSimulationScope scope(kSecondHalf);
    EXPECT_EQ(bits(velm_native_advance_short_angle(ram.rdram(), model, kWeavePhase, 20.0f)), bits(10.0f));
    EXPECT_EQ(bits(velm_native_latched_angle(ram.rdram(), model, kHeading, 50.0f, 100.0f)), bits(70.0f))
        << "the tick's first increment holds";
    EXPECT_EQ(bits(velm_native_model_scalar_update(ram.rdram(), model, kScale, 3.5f, -1.0)), bits(3.0f));
}

// With guest RAM the hooks can check that the value handed over is the field's: a site that hands
// another value is a fault of the caller, and the hook boundary ends the program with it.
TEST_F(ModelSlots, AValueThatIsNotTheFieldsWordEndsTheProgram) {
    const native_session_test::FatalLogFolder folder;
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    mem().set_f32(kScale, 4.0f);
    const auto update_with_stale_value = [&] {
        const ContinuousSimulationScope scope(kFirstHalf);
        velm_native_model_scalar_update(ram.rdram(), model, kScale, 5.0f, -1.0);
    };
    EXPECT_EXIT(update_with_stale_value(), ::testing::ExitedWithCode(1),
                "Native session: Invalid native model scalar observation\n");
    const auto angle_outside_game_ram = [&] {
        const ContinuousSimulationScope scope(kFirstHalf);
        velm_native_latched_angle(ram.rdram(), model, 0x80800000, 0.0f, 1.0f);
    };
    EXPECT_EXIT(angle_outside_game_ram(), ::testing::ExitedWithCode(1),
                "Native session: Model animation address outside game RDRAM\n");
}

TEST_F(ModelSlots, TheObjectLatchLooksAtTheObjectsModelOutsideSlicesUnlessSkipped) {
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    mem().set_u32(kObject + 116, model);
    ctx.r[4] = static_cast<std::int32_t>(kObject);
    struct Case {
        const char* what;
        bool in_slice;
        std::uint32_t skip;
        bool latched;
    };
    for (const Case c : {Case{"outside a slice", false, 0, true}, Case{"skipped by the site", false, 1, false},
                         Case{"inside a slice", true, 0, false}}) {
        SCOPED_TRACE(c.what);
        record(model).latch.reset();
        if (c.in_slice) {
            const ContinuousSimulationScope scope(kFirstHalf);
            velm_native_sample_object_model_animation(ram.rdram(), &ctx, c.skip);
        } else {
            velm_native_sample_object_model_animation(ram.rdram(), &ctx, c.skip);
        }
        ASSERT_EQ(record(model).latch.has_value(), c.latched);
        if (c.latched) {
            EXPECT_EQ(record(model).latch->animation_serial,
                      native_model_animation_serial(native_model_simulation(), model));
            EXPECT_FALSE(record(model).latch->has_slice);
        }
    }
}

// A recording of section 21's routine that loads a model's animation time (lwc1 $f4,100(a0)) after
// the game stepped the model in this tick.
class MinigameModelTime : public ModelSlots {
protected:
    static constexpr std::uint32_t kLoadSite = 0x801C4000;
    static constexpr std::uint32_t kStackTop = 0x80300000;

    MinigameModelTime() {
        recorder.routine = &velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0];
        recorder.recording = true;
        recorder.initial_sp = kStackTop;
        recorder.lowest_sp = kStackTop;
        ctx.r[29] = static_cast<std::int32_t>(kStackTop - 64);
        velm::native_time::native_minigame_store_begin(*recorder.store, ram.rdram(), recorder.routine->section, 0, 0,
                                                       3);
    }

    // The game's tick: the step hook observes `speed`, then the game moves the time word itself.
    std::uint32_t stepped_model(float time, float speed) {
        const std::uint32_t model = create(0, 10.0f, time);
        begin_tick(1'000'000'000);
        step(model, speed);
        mem().set_f32(model + 0x64, std::fmod(time + speed, 10.0f));
        return model;
    }

    std::uint32_t load_time(std::uint32_t model) {
        ctx.r[4] = static_cast<std::int32_t>(model);
        const std::uint32_t word =
            mipsgen::encode(mipsgen::InstrId::Lwc1, {.rs = 4, .rt = 4, .immediate = 100});  // lwc1 $f4,100(a0)
        velm::native_time::native_minigame_instruction(recorder, ram.rdram(), &ctx, recorder.routine->section,
                                                       kLoadSite, word, 0, 0);
        return recorder.fpr[4].node;
    }

    velm::native_time::MinigameNodeKind kind_of(std::uint32_t node) { return recorder.store->nodes.at(node).kind; }
    double at(std::uint32_t node, double t) {
        return velm::native_time::native_minigame_evaluate_at(*recorder.store, node, t);
    }

    velm::native_time::MinigameRecorder recorder;
};

TEST_F(MinigameModelTime, ALoadedAnimationTimeMovesWithTheAnimationToTheNextTick) {
    struct Case {
        float time;
        float speed;
        float at_half;
        float at_one;
    };
    // Two fields per tick, where no whole number of nanoseconds is a tick: t = 1 is one tick
    // exactly, so 8.5 + 1.5 wraps at the length 10 to 0 as the game's step does.
    for (const Case c : {Case{2.0f, 1.5f, 4.25f, 5.0f}, Case{7.0f, 1.5f, 9.25f, 0.0f}}) {
        SCOPED_TRACE(c.time);
        const std::uint32_t model = stepped_model(c.time, c.speed);
        const std::uint32_t node = load_time(model);
        ASSERT_NE(node, 0u);
        ASSERT_EQ(kind_of(node), velm::native_time::MinigameNodeKind::function);
        EXPECT_EQ(bits(static_cast<float>(at(node, 0.0))), bits(c.time + c.speed)) << "the time the tick loaded";
        EXPECT_EQ(bits(static_cast<float>(at(node, 0.5))), bits(c.at_half));
        EXPECT_EQ(bits(static_cast<float>(at(node, 1.0))), bits(c.at_one)) << "the next tick's time";
        velm::native_model::native_model_simulation_reset(native_model_simulation());
    }
}

TEST_F(MinigameModelTime, AChangedAnimationGivesNoTime) {
    const std::uint32_t model = stepped_model(2.0f, 1.5f);
    const std::uint32_t node = load_time(model);
    ASSERT_EQ(kind_of(node), velm::native_time::MinigameNodeKind::function);
    hook(site::kModelSetAnimationSite, model);
    EXPECT_TRUE(std::isnan(at(node, 0.5)));
}

TEST_F(MinigameModelTime, WithoutTheServicesOrARegisteredModelTheLoadIsAPlainVariable) {
    const std::uint32_t model = stepped_model(2.0f, 1.5f);
    mem().set_f32(kModelBase + kModelStride + 0x64, 6.0f);
    EXPECT_EQ(kind_of(load_time(kModelBase + kModelStride)), velm::native_time::MinigameNodeKind::variable)
        << "no model registered there";
    velm::native_time::native_minigame_set_model_services({});
    EXPECT_EQ(kind_of(load_time(model)), velm::native_time::MinigameNodeKind::variable);
}

}  // namespace model_simulation_slots_test

// Animation events inside slices and after a hand-off, the time until the next loop boundary or
// target frame, and the per-tick angles and scalars of a model's owner.
#include "model_fixture.h"
#include "slice_helpers.h"
#include "throws_message.h"

#include "native/simulation_scope.h"

#include <limits>
#include <stdexcept>

namespace animation_events_test {

using namespace model_test;
using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;

constexpr std::uint64_t kSite = (3ull << 32) | 0x801C4F7C;
constexpr SimulationSlice kSecondHalf{1'000'000'000, native_test::kTwoFieldTick, 0, 1'000'000'000};

using AnimationEvents = ModelFixture;

TEST_F(AnimationEvents, AWrapToZeroIsAnEventOncePerSlice) {
    const std::uint32_t model = create(0, 10.0f, 9.5f);
    const auto reached = [&](float target) {
        return native_model_animation_event_reached(ram.rdram(), model, time_of(model), target, kSite, false);
    };
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
        EXPECT_TRUE(reached(0.0f));
        EXPECT_TRUE(reached(0.0f)) << "asked again in the same slice";
        EXPECT_FALSE(reached(5.0f));
    }
    {
        const ContinuousSimulationScope scope(kSecondHalf);
        EXPECT_FALSE(reached(0.0f)) << "no new step in this slice";
        step(model, 1.0f);
        EXPECT_FALSE(reached(0.0f)) << "0 to 0.5 does not pass 0 again";
    }
    EXPECT_EQ(record(model).crossings.count({kSite, bits(0.0f)}), 1u);
}

TEST_F(AnimationEvents, AHeldEndIsReachedByTheStepThatArrivesThere) {
    const std::uint32_t model = create(0, 10.0f, 9.5f, kModelHold);
    const auto reached = [&] {
        return native_model_animation_event_reached(ram.rdram(), model, time_of(model), 10.0f, kSite, false);
    };
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
        EXPECT_TRUE(reached());
    }
    const ContinuousSimulationScope scope(kSecondHalf);
    step(model, 1.0f);
    EXPECT_FALSE(reached());
}

TEST_F(AnimationEvents, TheTestIsThePlainComparisonWhereNoSliceStepped) {
    const std::uint32_t model = create(0, 10.0f, 4.0f);
    EXPECT_TRUE(native_model_animation_event_reached(ram.rdram(), model, 4.0f, 4.0f, kSite, false));
    EXPECT_FALSE(native_model_animation_event_reached(ram.rdram(), model, 4.0f, 5.0f, kSite, false));
    const ContinuousSimulationScope scope(native_test::kHalfTick);
    EXPECT_TRUE(native_model_animation_event_reached(ram.rdram(), model, 4.0f, 4.0f, kSite, false));
    EXPECT_THROW_MESSAGE(
        native_model_animation_event_reached(ram.rdram(), kModelBase + 0x1000, 0.0f, 0.0f, kSite, false),
        std::logic_error, "Unregistered animation event owner");
}

TEST_F(AnimationEvents, AfterAHandoffTheGamesOwnStepsReachEachCrossingOnce) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 9.5f);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
    }
    native_model_handoff_to_game(simulation, ram.rdram());
    EXPECT_EQ(bits(record(model).handoff->time), bits(9.5f)) << "where the tick began";
    // The game's own step from 0 to 1 carries the hand-off from 9.5 past the end to 0.5.
    begin_tick(0);
    hook(site::kModelAdvanceSite, model, bits(1.0f));
    mem().set_f32(model + 0x64, 1.0f);
    EXPECT_EQ(bits(record(model).handoff->time), bits(0.5f));
    const auto reached = [&](float target) {
        return native_model_animation_event_reached(ram.rdram(), model, 1.0f, target, kSite, false);
    };
    EXPECT_FALSE(reached(5.0f));
    EXPECT_TRUE(reached(0.0f)) << "9.5 to 11 passes the loop's start";
    EXPECT_FALSE(reached(0.0f)) << "the same crossing again";
    EXPECT_TRUE(native_model_handoff_frame_reached(simulation, ram.rdram(), model, 1.0f, 1.0f))
        << "not settled: the game's own time counts";
}

TEST_F(AnimationEvents, AGameStepThatWrapsAfterAHandoffPassesTheLoopsStart) {
    const std::uint32_t model = create(0, 10.0f, 8.0f);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 2.0f);
    }
    native_model_handoff_to_game(native_model_simulation(), ram.rdram());
    // The game's own step from 9 wraps to 1: 8 (where the handed-off tick began) + 1 + 2 = 11.
    begin_tick(0);
    hook(site::kModelAdvanceSite, model, bits(2.0f));
    mem().set_f32(model + 0x64, 1.0f);
    EXPECT_EQ(native_test::bits(record(model).distance), native_test::bits(3.0));
    EXPECT_TRUE(native_model_animation_event_reached(ram.rdram(), model, 1.0f, 0.0f, kSite, false));
}

TEST_F(AnimationEvents, TheNextEventTimeIsTheNearestLoopBoundary) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t near = create(0, 10.0f, 8.0f);
    const std::uint32_t far = create(1, 10.0f, 2.0f);
    const std::uint32_t backward = create(2, 10.0f, 0.0f);
    const EventCandidate candidate{native_test::kTwoFieldTick * 100, native_test::kTwoFieldTick};
    const auto speed_of = [&](float n, float f, float b) {
        return ModelOwnerSpeed([=](std::uint32_t model) -> std::optional<float> {
            if (model == near) {
                return n;
            }
            if (model == far) {
                return f;
            }
            if (model == backward) {
                return b;
            }
            return std::nullopt;
        });
    };
    // 2 frames at 1 frame per tick: 4,000,000,000 units; less 4e9 * 2^-48, rounded up again.
    EXPECT_EQ(native_model_next_event_time(simulation, ram.rdram(), candidate, speed_of(1.0f, 1.0f, 0.0f)),
              4'000'000'000u);
    EXPECT_EQ(native_model_next_event_time(simulation, ram.rdram(), candidate, speed_of(1.0f, 1.0f, -1.0f)), 1u)
        << "backward from 0 without the ended flag";
    EXPECT_EQ(native_model_next_event_time(simulation, ram.rdram(), candidate, {}), candidate.limit)
        << "without an owner only slice advances count";
}

TEST_F(AnimationEvents, ATargetBehindTheAnimationGivesTheLimit) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 6.0f);
    const EventCandidate candidate{5'000'000'000, native_test::kTwoFieldTick};
    EXPECT_EQ(native_model_animation_event_boundary(simulation, ram.rdram(), candidate, model, 4.0f, 1.0f),
              candidate.limit);
    // 1.5 frames at 2 frames per tick: 1,500,000,000 units; less its 2^-48 share, rounded up again.
    EXPECT_EQ(native_model_animation_event_boundary(simulation, ram.rdram(), candidate, model, 7.5f, 2.0f),
              1'500'000'000u);
    // 0.25 frames at 3 frames per tick: 166,666,666.67 units, rounded up.
    EXPECT_EQ(native_model_animation_event_boundary(simulation, ram.rdram(), candidate, model, 6.25f, 3.0f),
              166'666'667u);
}

using OwnerObservations = ModelFixture;

constexpr std::uint32_t kAngle = 0x80500000;
constexpr std::uint32_t kScalar = 0x80500010;

TEST_F(OwnerObservations, AShortAngleAdvancesFromItsTickBase) {
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    mem().set_s16(kAngle, 350);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        EXPECT_EQ(bits(native_model_advance_short_angle(ram.rdram(), model, kAngle, 20.0f)), bits(0.0f));
        EXPECT_EQ(mem().s16(kAngle), 0);
        EXPECT_EQ(bits(native_model_angle_sample(native_model_simulation(), ram.rdram(), model, kAngle)), bits(0.0f));
    }
    {
        const ContinuousSimulationScope scope(kSecondHalf);
        EXPECT_EQ(bits(native_model_advance_short_angle(ram.rdram(), model, kAngle, 20.0f)), bits(10.0f));
        EXPECT_EQ(mem().s16(kAngle), 10);
    }
    EXPECT_EQ(bits(native_model_advance_short_angle(ram.rdram(), model, kAngle, -20.0f)), bits(350.0f))
        << "outside a slice the whole step";
    EXPECT_THROW_MESSAGE(native_model_advance_short_angle(ram.rdram(), model, kAngle + 1, 1.0f), std::logic_error,
                         "Invalid native short angle");
}

TEST_F(OwnerObservations, AnAngleWrittenBetweenSlicesRestartsItsSample) {
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    mem().set_s16(kAngle, 100);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        native_model_advance_short_angle(ram.rdram(), model, kAngle, 20.0f);
    }
    mem().set_s16(kAngle, 200);
    const ContinuousSimulationScope scope(kSecondHalf);
    EXPECT_EQ(bits(native_model_advance_short_angle(ram.rdram(), model, kAngle, 20.0f)), bits(210.0f));
}

TEST_F(OwnerObservations, ALatchedAngleKeepsTheTicksFirstIncrement) {
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    mem().set_f32(kScalar, 30.0f);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        const float first = native_model_latched_angle(ram.rdram(), model, kScalar, 30.0f, 40.0f);
        EXPECT_EQ(bits(first), bits(50.0f));
        mem().set_f32(kScalar, first);
    }
    const ContinuousSimulationScope scope(kSecondHalf);
    EXPECT_EQ(bits(native_model_latched_angle(ram.rdram(), model, kScalar, 50.0f, 100.0f)), bits(70.0f));
}

TEST_F(OwnerObservations, ThePrecedingValueDependsOnWhereTheModelWasBorn) {
    const std::uint32_t plain = create(0, 10.0f, 0.0f);
    std::uint32_t native = 0;
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        native = create(1, 10.0f, 0.0f);
    }
    mem().set_f32(kScalar, 4.0f);
    const SimulationSlice whole{native_test::kTwoFieldTick, native_test::kTwoFieldTick, 0, 0};
    const ContinuousSimulationScope scope(whole);
    EXPECT_EQ(bits(native_model_scalar_preceding(ram.rdram(), plain, kScalar, 4.0f, 1.5)), bits(4.0f))
        << "a whole tick's slice ends where the tick began plus one increment, less the increment";
    EXPECT_EQ(bits(native_model_scalar_preceding(ram.rdram(), native, kScalar, 4.0f, 1.5)), bits(5.5f));
    EXPECT_THROW_MESSAGE(native_model_scalar_update(native_model_simulation(), ram.rdram(), plain, kScalar, 4.5f, 1.0),
                         std::logic_error, "Invalid native model scalar observation");
}

TEST_F(OwnerObservations, AMotionOwnerIsAskedAgainWhenItsObjectMoved) {
    const std::uint32_t model = create(0, 10.0f, 0.0f);
    constexpr std::uint32_t kObject = 0x80540000;
    constexpr std::uint32_t kWork = 0x80541000;
    int asked = 0;
    const MotionOwnerCallback owner = [&](const MotionKey& key) {
        ++asked;
        MotionResult result{};
        result[0] = static_cast<std::uint8_t>(key[0]);
        return result;
    };
    mem().set_u32(kObject + 156, 1);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        native_model_motion_owner(native_model_simulation(), ram.rdram(), model, kObject, kWork, owner);
        native_model_motion_owner(native_model_simulation(), ram.rdram(), model, kObject, kWork, owner);
        native_model_commit_motion_owner(native_model_simulation(), ram.rdram(), model, kObject);
    }
    EXPECT_EQ(asked, 1);
    {
        const ContinuousSimulationScope scope(kSecondHalf);
        native_model_motion_owner(native_model_simulation(), ram.rdram(), model, kObject, kWork, owner);
    }
    EXPECT_EQ(asked, 1) << "the object is unchanged: the committed entry goes on";
    mem().set_u32(kObject + 156, 2);
    const ContinuousSimulationScope scope(kSecondHalf);
    const MotionResult moved =
        native_model_motion_owner(native_model_simulation(), ram.rdram(), model, kObject, kWork, owner);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(moved[0], 2);
}

}  // namespace animation_events_test

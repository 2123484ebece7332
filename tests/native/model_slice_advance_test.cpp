// The game's animation step inside slices of a tick: wraps and holds at the end, the snap onto a
// loop boundary, epochs, the projection to the end of the tick, and that any cut of a tick into
// slices lands on the words the whole tick gives.
//
// Expected time words come from a script that does each double step of the advance as written
// (value = epoch time + speed * elapsed / tick length, the 2^-49 snap, fmod, then to f32).
#include "model_fixture.h"
#include "slice_helpers.h"
#include "throws_message.h"

#include "native/simulation_scope.h"

#include <random>
#include <stdexcept>

namespace model_slice_advance_test {

using namespace model_test;
using velm::native_time::ContinuousSimulationScope;
using velm::native_time::SimulationSlice;

class SliceAdvance : public ModelFixture {
protected:
    // Steps `model` once in each slice, the slices filling ticks in a row from tick 0.
    void run_slices(std::uint32_t model, float speed, std::uint64_t tick_length,
                    const std::vector<std::uint64_t>& durations) {
        std::uint64_t tick = 0;
        std::uint64_t offset = 0;
        for (const std::uint64_t duration : durations) {
            const ContinuousSimulationScope scope(SimulationSlice{duration, tick_length, tick, offset});
            step(model, speed);
            offset += duration;
            if (offset == tick_length) {
                ++tick;
                offset = 0;
            }
        }
    }
};

TEST_F(SliceAdvance, ALoopingAnimationReachesItsEndExactlyAndWraps) {
    const std::uint32_t model = create(0, 10.0f, 9.5f);
    run_slices(model, 1.0f, native_test::kTwoFieldTick, {1'000'000'000});
    EXPECT_EQ(bits(time_of(model)), bits(0.0f));
    EXPECT_EQ(flags_of(model) & kModelEnded, kModelEnded);
    {
        const ContinuousSimulationScope scope(
            SimulationSlice{1'000'000'000, native_test::kTwoFieldTick, 0, 1'000'000'000});
        step(model, 1.0f);
    }
    EXPECT_EQ(bits(time_of(model)), bits(0.5f)) << "the next half goes on from 0";
    EXPECT_EQ(flags_of(model) & kModelEnded, 0);
}

TEST_F(SliceAdvance, AHeldAnimationStopsAtItsEndForTheRestOfTheTick) {
    const std::uint32_t model = create(0, 10.0f, 9.5f, kModelHold);
    run_slices(model, 1.0f, native_test::kTwoFieldTick, {1'000'000'000, 1'000'000'000});
    EXPECT_EQ(bits(time_of(model)), bits(10.0f));
    EXPECT_EQ(flags_of(model) & kModelEnded, kModelEnded);
}

TEST_F(SliceAdvance, SlicesAtTickBoundariesLandOnTheReferenceTimes) {
    struct Case {
        const char* name;
        float length;
        float time;
        std::uint32_t speed_bits;
        std::uint8_t flags;
        std::uint64_t tick_length;
        std::vector<std::uint64_t> durations;
        std::uint32_t time_bits;
        bool ended;
    };
    const std::uint32_t k07 = bits(0.7f);
    const std::uint64_t f = 1'000'000'000;  // one field
    const std::uint64_t two = native_test::kTwoFieldTick;
    const std::uint64_t three = native_test::kThreeFieldTick;
    const Case cases[] = {
        {"first slice of a tick", 7.1f, 3.3f, k07, 0, three, {f}, 0x40622222, false},
        {"last slice of a tick", 7.1f, 3.3f, k07, 0, three, {f, f, f}, 0x40800000, false},
        {"a whole tick in one slice", 7.1f, 3.3f, k07, 0, three, {3 * f}, 0x40800000, false},
        {"first slice of the next tick", 7.1f, 3.3f, k07, 0, three, {3 * f, f}, 0x40877777, false},
        {"backward past zero", 5.0f, 0.2f, bits(-0.45f), 0, two, {f / 2, 3 * f / 2}, 0x40980000, true},
        {"held past the end", 4.0f, 3.8f, bits(0.25f), kModelHold, two, {f, f}, 0x40800000, true},
        // 0.9999999999999998 lies within 2^-49 of the end: it snaps onto it and wraps.
        {"snapped onto the end", 1.0f, 0.0f, 0x40F71BCF, 0, two, {258'995'409}, 0x00000000, true},
    };
    for (const Case& c : cases) {
        const std::uint32_t model = create(0, c.length, c.time, c.flags);
        run_slices(model, std::bit_cast<float>(c.speed_bits), c.tick_length, c.durations);
        EXPECT_EQ(bits(time_of(model)), c.time_bits) << c.name;
        EXPECT_EQ((flags_of(model) & kModelEnded) != 0, c.ended) << c.name;
    }
}

TEST_F(SliceAdvance, ASpeedChangeStartsANewEpochWithoutMovingTheAnimation) {
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    run_slices(model, 1.0f, native_test::kTwoFieldTick, {500'000'000});
    EXPECT_EQ(bits(time_of(model)), bits(2.25f));
    {
        const ContinuousSimulationScope scope(SimulationSlice{500'000'000, native_test::kTwoFieldTick, 0, 500'000'000});
        step(model, 3.0f);
    }
    const SliceAdvanceState& advance = *record(model).slice_advance;
    EXPECT_EQ(native_test::bits(advance.epoch_time), native_test::bits(2.25));
    EXPECT_EQ(advance.elapsed, 500'000'000u);
    EXPECT_EQ(bits(time_of(model)), bits(3.0f)) << "2.25 + 3 * 0.25";
}

TEST_F(SliceAdvance, AnEpochLongerThanAMillionTicksStartsAgain) {
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    run_slices(model, 1.0f, native_test::kTwoFieldTick, {500'000'000});
    SliceAdvanceState& advance = *record(model).slice_advance;
    advance.elapsed = native_test::kTwoFieldTick * 1'000'000 + 1;
    {
        const ContinuousSimulationScope scope(SimulationSlice{500'000'000, native_test::kTwoFieldTick, 0, 500'000'000});
        step(model, 1.0f);
    }
    EXPECT_EQ(record(model).slice_advance->elapsed, 500'000'000u);
    EXPECT_EQ(bits(time_of(model)), bits(2.5f));
}

TEST_F(SliceAdvance, TheStepIsRefusedOutsideASliceAndForUnknownModels) {
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    EXPECT_THROW_MESSAGE(native_model_step_in_slice(ram.rdram(), model, 1.0f), std::logic_error,
                         "Animation simulation outside update boundary");
    const ContinuousSimulationScope scope(native_test::kHalfTick);
    EXPECT_THROW_MESSAGE(native_model_step_in_slice(ram.rdram(), kModelBase + 0x1000, 1.0f), std::logic_error,
                         "Unregistered model in native simulation");
    mem().set_f32(kHeaderBase + 4, 0.0f);
    EXPECT_THROW_MESSAGE(native_model_step_in_slice(ram.rdram(), model, 1.0f), std::logic_error,
                         "Invalid native animation state");
    EXPECT_EQ(bits(time_of(model)), bits(2.0f));
}

TEST_F(SliceAdvance, TheProjectionGoesToTheEndOfTheTick) {
    const std::uint32_t model = create(0, 10.0f, 9.0f);
    run_slices(model, 1.5f, native_test::kTwoFieldTick, {1'000'000'000});
    const NativeAnimationSnapshot projected =
        native_model_advance_animation(native_model_simulation(), ram.rdram(), model, native_test::kHalfTick);
    EXPECT_EQ(bits(time_of(model)), bits(9.75f));
    EXPECT_EQ(bits(projected.time), bits(0.5f)) << "9 + 1.5 wraps";
    EXPECT_EQ(projected.flags & kModelEnded, kModelEnded);
    EXPECT_EQ(projected.loop_count, 1u);
    EXPECT_EQ(native_test::bits(projected.distance), native_test::bits(1.5));
}

// A model the game stepped outside any slice has nothing to project: inside the next slice the
// projection answers the words the game's step left, its flags byte whole, so that an end test
// made there sees the end the game's own flag reports.
TEST_F(SliceAdvance, WithoutAnInSliceStepTheProjectionKeepsTheGamesFlags) {
    struct Case {
        const char* name;
        float time;
        std::uint8_t flags;
    };
    const Case cases[] = {
        {"a held animation the game stepped onto its end", 10.0f, kModelHold | kModelEnded},
        {"a loop the game wrapped", 0.5f, kModelEnded},
        {"a held animation short of its end", 9.0f, kModelHold},
        {"a hidden model past its end", 0.25f, kModelHidden | kModelEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t model = create(0, 10.0f, c.time, c.flags);
        step(model, 1.0f);
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        const NativeAnimationSnapshot projected =
            native_model_advance_animation(native_model_simulation(), ram.rdram(), model, native_test::kHalfTick);
        EXPECT_EQ(projected.flags, c.flags);
        EXPECT_EQ(bits(projected.time), bits(c.time));
        EXPECT_EQ(projected.loop_count, 0u);
        native_model_simulation_reset(native_model_simulation());
    }
}

TEST_F(SliceAdvance, TheLatchKeepsTheAnimationAndSliceTheGameLookedAt) {
    NativeModelSimulation& simulation = native_model_simulation();
    const std::uint32_t model = create(0, 10.0f, 1.0f);
    begin_tick(0);
    {
        const ContinuousSimulationScope scope(native_test::kHalfTick);
        native_model_sample_animation(ram.rdram(), model);
    }
    const LatchedAnimation& latch = *record(model).latch;
    EXPECT_EQ(latch.animation_serial, native_model_animation_serial(simulation, model));
    EXPECT_EQ(latch.tick_counter, 1u);
    EXPECT_TRUE(latch.has_slice);
    EXPECT_EQ(latch.slice, native_test::kHalfTick);
    mem().set_u32(model + 0x60, 0);
    record(model).latch.reset();
    native_model_sample_animation(ram.rdram(), model);
    EXPECT_FALSE(record(model).latch.has_value()) << "no animation attached";
}

// Any cut of a tick into slices ends on the words of the same tick run in one slice: the models'
// time words, the tick's wrap as the projection reports it, a halfword angle and a scalar.
TEST_F(SliceAdvance, AnyCutOfTicksIntoSlicesEndsOnTheWholeTicksWords) {
    constexpr int kModels = 4;
    constexpr int kTicks = 3;
    constexpr std::uint32_t kAngle = 0x80500000;
    constexpr std::uint32_t kScalar = 0x80500010;
    struct Animation {
        float length, time, speed;
        std::uint8_t flags;
    };
    struct Words {
        std::vector<std::uint32_t> values;
        bool operator==(const Words&) const = default;
    };
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 40; ++trial) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<Animation> animations;
        for (int i = 0; i < kModels; ++i) {
            const float length = 1.0f + 11.0f * unit(random);
            animations.push_back({length, length * unit(random), (unit(random) - 0.3f) * 4.0f,
                                  static_cast<std::uint8_t>(i == 3 ? kModelHold : 0)});
        }
        const std::uint64_t tick_length = trial % 2 == 0 ? native_test::kTwoFieldTick : native_test::kThreeFieldTick;
        const float angle_step = 37.0f * unit(random) - 11.0f;
        const double scalar_step = 3.0 * unit(random) - 1.0;
        std::vector<std::vector<std::uint64_t>> cuts;
        for (int t = 0; t < kTicks; ++t) {
            std::uniform_int_distribution<int> pieces(1, 6);
            std::vector<std::uint64_t> points{0, tick_length};
            for (int p = pieces(random); p > 1; --p) {
                points.push_back(std::uniform_int_distribution<std::uint64_t>(1, tick_length - 1)(random));
            }
            std::sort(points.begin(), points.end());
            points.erase(std::unique(points.begin(), points.end()), points.end());
            std::vector<std::uint64_t> durations;
            for (std::size_t p = 1; p < points.size(); ++p) {
                durations.push_back(points[p] - points[p - 1]);
            }
            cuts.push_back(durations);
        }
        const auto run = [&](bool whole) {
            native_model_simulation_reset(native_model_simulation());
            std::vector<std::uint32_t> models;
            for (int i = 0; i < kModels; ++i) {
                const Animation& a = animations[static_cast<std::size_t>(i)];
                models.push_back(create(static_cast<std::uint32_t>(i), a.length, a.time, a.flags));
            }
            mem().set_s16(kAngle, 350);
            mem().set_f32(kScalar, 2.0f);
            Words words;
            for (int t = 0; t < kTicks; ++t) {
                const std::vector<std::uint64_t> durations =
                    whole ? std::vector<std::uint64_t>{tick_length} : cuts[static_cast<std::size_t>(t)];
                std::uint64_t offset = 0;
                for (const std::uint64_t duration : durations) {
                    const SimulationSlice slice{duration, tick_length, static_cast<std::uint64_t>(t), offset};
                    const ContinuousSimulationScope scope(slice);
                    for (int i = 0; i < kModels; ++i) {
                        step(models[static_cast<std::size_t>(i)], animations[static_cast<std::size_t>(i)].speed);
                    }
                    native_model_advance_short_angle(ram.rdram(), models[0], kAngle, angle_step);
                    mem().set_f32(kScalar, native_model_scalar_update(native_model_simulation(), ram.rdram(), models[1],
                                                                      kScalar, mem().f32(kScalar), scalar_step));
                    offset += duration;
                }
                for (const std::uint32_t model : models) {
                    const NativeAnimationSnapshot end = native_model_advance_animation(
                        native_model_simulation(), ram.rdram(), model, SimulationSlice{});
                    words.values.push_back(mem().u32(model + 0x64));
                    words.values.push_back(bits(end.time));
                    words.values.push_back(end.flags & kModelEnded);
                }
                words.values.push_back(mem().u16(kAngle));
                words.values.push_back(mem().u32(kScalar));
            }
            return words;
        };
        const Words whole = run(true);
        const Words sliced = run(false);
        EXPECT_EQ(sliced.values, whole.values) << "trial " << trial;
    }
}

}  // namespace model_slice_advance_test

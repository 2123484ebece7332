// The command clock stamps a game command with the simulated instant of its slice, in host
// nanoseconds from the preview's base time, with the sixtieths of a nanosecond beside them.
#include "native/preview/command_clock.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include <limits>

namespace preview_test {
namespace {

class CommandClock : public PreviewFixture {
protected:
    void run_in(const SimulationSlice& slice, bool* pass) {
        preview_state().preview_slice = slice;
        *pass = true;
    }
};

struct ClockCase {
    const char* name;
    SimulationSlice slice;
    std::int64_t base;
    bool includes_duration;
    bool omits_offset;
    GameplayCommandTime expected;
};

// Each expected value is (tick index × tick length + offset [+ duration]) / 60 + base, by hand.
const ClockCase kClockCases[] = {
    {"tick 61 start", {1'000, kThreeFieldTick, 61, 0}, 0, false, false, {3'050'000'000, 0}},
    // 61 × 3e9 + 1,000,000,007 = 184,000,000,007; / 60 = 3,066,666,666 rest 47.
    {"offset with a remainder", {50, kThreeFieldTick, 61, 1'000'000'007}, 0, false, false, {3'066'666'666, 47}},
    // ... + 50 = 184,000,000,057 → 3,066,666,667 rest 37.
    {"slice end", {50, kThreeFieldTick, 61, 1'000'000'007}, 0, true, false, {3'066'666'667, 37}},
    // 61 × 3e9 = 183,000,000,000 → 3,050,000,000: the tick's start whatever the offset.
    {"tick start", {50, kThreeFieldTick, 61, 1'000'000'007}, 0, false, true, {3'050'000'000, 0}},
    // 183,000,000,050 / 60 = 3,050,000,000 rest 50.
    {"tick start plus duration", {50, kThreeFieldTick, 61, 1'000'000'007}, 0, true, true, {3'050'000'000, 50}},
    // Past 2^64 units: 10^10 × 2e9 + 20 = 2e19 + 20; / 60 = 333,333,333,333,333,333 rest 40, plus 7.
    {"beyond 64-bit units", {1, kTwoFieldTick, 10'000'000'000, 20}, 7, false, false, {333'333'333'333'333'340, 40}},
};

TEST_F(CommandClock, AnswersTheSliceInstantInEachMode) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.name);
        begin(3, c.base);
        GameplayPreviewState& state = preview_state();
        state.command_includes_duration = c.includes_duration;
        state.command_omits_offset = c.omits_offset;
        run_in(c.slice, &state.objects_pass);
        EXPECT_EQ(native_gameplay_command_time(), c.expected);
        std::int64_t time = 0;
        EXPECT_TRUE(native_gameplay_preview_command_time(time));
        EXPECT_EQ(time, c.expected.nanoseconds);
        native_gameplay_preview_flush_shadows(nullptr);
    }
}

TEST_F(CommandClock, ABaseNearTheEndOfTheHostRangeOverflows) {
    begin(3, std::numeric_limits<std::int64_t>::max() - 3'000'000'000);
    run_in({1'000, kThreeFieldTick, 61, 0}, &preview_state().player_pass);
    EXPECT_THROW_MESSAGE(native_gameplay_command_time(), std::overflow_error, "Gameplay command time range");
    // One nanosecond short of the range's end still answers.
    preview_state().preview_slice = SimulationSlice{1'000, kThreeFieldTick, 59, 2'999'999'940};
    EXPECT_EQ(native_gameplay_command_time(), (GameplayCommandTime{std::numeric_limits<std::int64_t>::max() - 1, 0}));
}

TEST_F(CommandClock, OutsideEveryPassThereIsNoTime) {
    begin();
    preview_state().preview_slice = SimulationSlice{1'000, kThreeFieldTick, 61, 0};
    EXPECT_EQ(native_gameplay_command_time(), std::nullopt);
    std::int64_t time = 17;
    EXPECT_FALSE(native_gameplay_preview_command_time(time));
    EXPECT_EQ(time, 17);
}

TEST_F(CommandClock, WithoutAPreviewSlicePassesUseTheThreadsSlice) {
    begin();
    preview_state().projectiles_pass = true;
    const velm::native_time::ContinuousSimulationScope scope{{1'000, kThreeFieldTick, 2, 600}};
    // (2 × 3e9 + 600) / 60 = 100,000,010.
    EXPECT_EQ(native_gameplay_command_time(), (GameplayCommandTime{kStart + 100'000'010, 0}));
}

TEST_F(CommandClock, PublicationOfAnEarlierGenerationIsAnswered) {
    begin();
    GameplayPreviewState& state = preview_state();
    state.published_command_time = GameplayCommandTime{123, 4};
    state.publication = state.generation;
    EXPECT_EQ(native_gameplay_command_time(), std::nullopt);
    state.publication = state.generation - 1;
    EXPECT_EQ(native_gameplay_command_time(), (GameplayCommandTime{123, 4}));
}

}  // namespace
}  // namespace preview_test

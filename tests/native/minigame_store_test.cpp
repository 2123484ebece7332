#include "native/minigame_store.h"

#include "native/minigame_evaluation.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace minigame_store_test {

using namespace velm::native_time;

constexpr std::uint32_t kSpeed = 0x80204A10;
constexpr std::uint32_t kYaw = 0x80204A14;
constexpr std::int64_t kStart = 1'000'000'000;
// Divider 3: one tick is 50 ms, so these are exact fractions of a tick.
constexpr std::int64_t kHalfTick = 25'000'000;
constexpr std::int64_t kTick = 50'000'000;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// One recorded tick on synthetic guest RAM: `store` records the way the instruction hook does,
// then writes the value as the game's store instruction would.
class MinigameStoreTest : public ::testing::Test {
protected:
    test_support::GuestRam ram;
    MinigameExpressionStore store;

    void begin() { native_minigame_store_begin(store, ram.rdram(), 0x1961B0, 0, kStart, 3); }
    std::uint32_t load(std::uint32_t address) {
        return native_minigame_variable_node(store, address, ram.mem().f32(address));
    }
    std::uint32_t constant(double value) { return native_minigame_constant_node(store, value); }
    std::uint32_t op(MinigameOp o, std::uint32_t a, std::uint32_t b = 0) {
        return native_minigame_operation_node(store, o, a, b);
    }
    void store_float(std::uint32_t address, std::uint32_t node, float value,
                     MinigameStoreType type = MinigameStoreType::tracked) {
        native_minigame_record_store(store, address, node, value, type, {});
        ram.mem().set_f32(address, value);
    }
    void finish() { native_minigame_store_finish(store, ram.rdram(), kStart + kTick); }
    float applied(std::uint32_t address, std::int64_t after) {
        native_minigame_store_apply(store, ram.rdram(), kStart + kTick + after);
        return ram.mem().f32(address);
    }
    const MinigameExpressionNode& node(std::uint32_t index) { return store.nodes.at(index); }
};

TEST_F(MinigameStoreTest, AnAddedIncrementBecomesAnAccumulatorUnderAnOffset) {
    ram.mem().set_f32(kSpeed, 10.0f);
    begin();
    store_float(kSpeed, op(MinigameOp::add, load(kSpeed), constant(5.0)), 15.0f);
    finish();

    ASSERT_EQ(store.records.size(), 1u);
    const MinigameExpressionNode& offset = node(store.records[0].node);
    EXPECT_EQ(offset.kind, MinigameNodeKind::offset);
    const MinigameExpressionNode& accumulator = node(offset.first);
    EXPECT_EQ(accumulator.kind, MinigameNodeKind::accumulator);
    EXPECT_EQ(accumulator.op, 0);
    EXPECT_EQ(node(accumulator.first).kind, MinigameNodeKind::constant);
    EXPECT_EQ(node(accumulator.first).value, 5.0);

    EXPECT_EQ(bits(applied(kSpeed, kHalfTick)), bits(17.5f));
    EXPECT_EQ(native_minigame_changed_addresses(store), std::vector<std::uint32_t>{kSpeed});
    EXPECT_EQ(bits(applied(kSpeed, kTick)), bits(20.0f));
}

// A value the tick sets untracked (a launch placing a thrown object at its origin) and then moves
// in the same tick: its frames move by that step as every later tick's do.
struct SetThenMoved {
    const char* name;
    MinigameOp op;
    bool set_first;
    float moved;
    float half_tick;
};
constexpr SetThenMoved kSetThenMoved[] = {
    {"added", MinigameOp::add, true, 13.0f, 15.5f},
    {"added to", MinigameOp::add, false, 13.0f, 15.5f},
    {"subtracted", MinigameOp::subtract, true, 3.0f, 0.5f},
};

TEST_F(MinigameStoreTest, AValueSetAndMovedInOneTickMovesInItsFrames) {
    for (const SetThenMoved& c : kSetThenMoved) {
        SCOPED_TRACE(c.name);
        ram.mem().set_f32(kYaw, 7.0f);
        ram.mem().set_f32(kSpeed, 0.0f);
        begin();
        store_float(kSpeed, op(MinigameOp::add, load(kYaw), constant(1.0)), 8.0f, MinigameStoreType::untracked);
        const std::uint32_t set = load(kSpeed);
        const std::uint32_t step = constant(5.0);
        store_float(kSpeed, c.set_first ? op(c.op, set, step) : op(c.op, step, set), c.moved);
        finish();
        EXPECT_EQ(bits(applied(kSpeed, kHalfTick)), bits(c.half_tick));
        native_minigame_store_restore(store, ram.rdram());
    }
}

TEST_F(MinigameStoreTest, AnAddressStoredTwiceInATickIsOneRecurrence) {
    ram.mem().set_f32(kSpeed, 10.0f);
    begin();
    store_float(kSpeed, op(MinigameOp::add, load(kSpeed), constant(5.0)), 15.0f);
    store_float(kSpeed, op(MinigameOp::multiply, load(kSpeed), constant(2.0)), 30.0f);
    finish();

    ASSERT_EQ(store.records.size(), 1u);
    const MinigameExpressionNode& offset = node(store.records[0].node);
    const MinigameExpressionNode& recurrence = node(offset.first);
    ASSERT_EQ(recurrence.kind, MinigameNodeKind::recurrence);
    EXPECT_EQ(native_minigame_evaluate_at(store, recurrence.first, 0.0), 2.0);
    EXPECT_EQ(native_minigame_evaluate_at(store, recurrence.second, 0.0), 10.0);
    // The next tick does the same again: (30 + 5) x 2.
    EXPECT_EQ(bits(applied(kSpeed, kTick)), bits(70.0f));
}

TEST_F(MinigameStoreTest, AYawCrossingNorthWrapsInsteadOfReaching360) {
    ram.mem().set_f32(kYaw, 330.0f);
    begin();
    store_float(kYaw, op(MinigameOp::wrap_degrees, op(MinigameOp::add, load(kYaw), constant(20.0))), 350.0f,
                MinigameStoreType::angle);
    finish();
    EXPECT_EQ(bits(applied(kYaw, kHalfTick)), bits(0.0f));
}

TEST_F(MinigameStoreTest, AProductOfTheVariableWithItselfStaysAsRecorded) {
    ram.mem().set_f32(kSpeed, 3.0f);
    begin();
    const std::uint32_t x = load(kSpeed);
    store_float(kSpeed, op(MinigameOp::multiply, x, x), 9.0f);
    finish();
    const MinigameExpressionNode& offset = node(store.records[0].node);
    EXPECT_EQ(node(offset.first).kind, MinigameNodeKind::operation);
}

TEST_F(MinigameStoreTest, RestorePutsBackTheTicksValueButNotOverTheGames) {
    ram.mem().set_f32(kSpeed, 10.0f);
    ram.mem().set_f32(kYaw, 1.0f);
    begin();
    store_float(kSpeed, op(MinigameOp::add, load(kSpeed), constant(5.0)), 15.0f);
    store_float(kYaw, op(MinigameOp::add, load(kYaw), constant(1.0)), 2.0f);
    finish();
    applied(kSpeed, kHalfTick);
    ram.mem().set_f32(kYaw, 99.0f);  // the game writes the word itself

    native_minigame_store_handoff(store, ram.rdram(), kStart + kTick + kHalfTick);
    EXPECT_EQ(bits(ram.mem().f32(kSpeed)), bits(15.0f));
    EXPECT_EQ(bits(ram.mem().f32(kYaw)), bits(99.0f));
    EXPECT_EQ(store.records[1].type, MinigameStoreType::untracked);
    // A disabled record is applied no more either.
    EXPECT_EQ(bits(applied(kYaw, kTick)), bits(99.0f));
}

// Between ticks the apply presents values over the tick's; the tick word is the tick's own where
// the word still holds the apply's value, and the guest word wherever the store has no say.
TEST_F(MinigameStoreTest, TheTickWordIsTheTicksValueUnderWhatTheApplyPresented) {
    constexpr std::uint32_t kUnrecorded = 0x80204A18;
    ram.mem().set_f32(kSpeed, 10.0f);
    ram.mem().set_f32(kYaw, 1.0f);
    ram.mem().set_f32(kUnrecorded, 7.0f);
    begin();
    store_float(kSpeed, op(MinigameOp::add, load(kSpeed), constant(5.0)), 15.0f);
    store_float(kYaw, op(MinigameOp::add, load(kYaw), constant(1.0)), 2.0f);
    finish();
    EXPECT_EQ(bits(applied(kSpeed, kHalfTick)), bits(17.5f));
    EXPECT_EQ(bits(ram.mem().f32(kYaw)), bits(2.5f));
    ram.mem().set_f32(kYaw, 99.0f);  // the game writes the word itself

    EXPECT_EQ(native_minigame_store_tick_word(store, ram.rdram(), kSpeed), bits(15.0f));
    EXPECT_EQ(native_minigame_store_tick_word(store, ram.rdram(), kYaw), bits(99.0f));
    EXPECT_EQ(native_minigame_store_tick_word(store, ram.rdram(), kUnrecorded), bits(7.0f));
}

TEST_F(MinigameStoreTest, BoundsHoldTheRecordedValueAtTheLimit) {
    ram.mem().set_f32(kSpeed, 310.0f);
    begin();
    store_float(kSpeed, op(MinigameOp::subtract, load(kSpeed), constant(10.0)), 300.0f);
    native_minigame_bound_store(store, kSpeed, 300.0, std::numeric_limits<double>::infinity(), false);
    finish();
    EXPECT_EQ(bits(applied(kSpeed, kHalfTick)), bits(300.0f));
}

TEST_F(MinigameStoreTest, HandoffOutsideACompletedTickThrows) {
    begin();
    EXPECT_THROW_MESSAGE(native_minigame_store_handoff(store, ram.rdram(), kStart + kTick), std::logic_error,
                         "Minigame handoff outside completed Source boundary");
    finish();
    EXPECT_THROW_MESSAGE(native_minigame_store_handoff(store, ram.rdram(), kStart), std::logic_error,
                         "Minigame handoff outside completed Source boundary");
}

// A record of an object's field is left alone once another object holds the record's slot.
TEST_F(MinigameStoreTest, RecordsOfAReplacedObjectAreNotApplied) {
    const std::uint32_t object = kMinigameObjectTable + 3 * kMinigameObjectSize;
    ram.mem().set_u32(object + 0x94, 2);
    ram.mem().set_f32(object + 0x04, 1.0f);
    begin();
    native_minigame_record_store(store, object + 0x04, op(MinigameOp::add, load(object + 0x04), constant(1.0)), 2.0f,
                                 MinigameStoreType::tracked,
                                 native_minigame_sample_object(ram.rdram(), object + 0x04, 0, 0));
    ram.mem().set_f32(object + 0x04, 2.0f);
    finish();
    EXPECT_EQ(bits(applied(object + 0x04, kHalfTick)), bits(2.5f));
    EXPECT_EQ(native_minigame_changed_owners(store), std::vector<std::uint32_t>{object});

    native_minigame_store_handoff(store, ram.rdram(), kStart + kTick + kHalfTick);
    ram.mem().set_u32(object + 0x94, 7);
    native_minigame_store_apply(store, ram.rdram(), kStart + 2 * kTick);
    EXPECT_EQ(bits(ram.mem().f32(object + 0x04)), bits(2.0f));
}

}  // namespace minigame_store_test

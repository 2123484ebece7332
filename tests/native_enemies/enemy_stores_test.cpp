#include "enemy_fixture.h"

#include <bit>
#include <memory>

namespace enemy_stores_test {

using namespace enemy_test;

TEST(EnemyPoolSlot, OnlyTheStartsOfWorldObjectsHaveSlots) {
    EXPECT_EQ(native_enemy_slot_of(object_address(30)), 0u);
    EXPECT_EQ(native_enemy_slot_of(object_address(599)), 569u);
    EXPECT_FALSE(native_enemy_slot_of(object_address(29)).has_value());
    EXPECT_FALSE(native_enemy_slot_of(object_address(600)).has_value());
    EXPECT_FALSE(native_enemy_slot_of(object_address(45) + 4).has_value());
    EXPECT_FALSE(native_enemy_slot_of(0).has_value());
}

class EnemyStoresTest : public EnemyFixture {
protected:
    static constexpr std::int32_t kAddress = 0x80300010;

    Equation recorded(float end, float start) const {
        Equation e = native_enemy_constant_equation(kAddress, end);
        e.start = start;
        return e;
    }
};

TEST_F(EnemyStoresTest, ARecordingHoldsOneEquationPerAddress) {
    native_enemy_record_equation(recorded(1.0f, 0.0f));
    native_enemy_record_equation(native_enemy_constant_equation(kAddress + 4, 5.0f));
    native_enemy_record_equation(recorded(2.0f, 0.5f));
    const std::vector<Equation>& list = native_enemy_stores().recording;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].address, kAddress + 4);
    EXPECT_EQ(list[1].end, 2.0f);
}

// The list may hold an address twice only as built by hand: the lookups still pick their ends.
TEST_F(EnemyStoresTest, LookupsByValueAndByCurrency) {
    std::vector<Equation>& list = native_enemy_stores().recording;
    list = {recorded(3.0f, 0.0f), recorded(3.0f, 1.0f), recorded(4.0f, 2.0f)};
    EXPECT_EQ(native_enemy_find_recorded_value(kAddress, 3.0f)->start, 1.0f);
    EXPECT_EQ(native_enemy_find_recorded_value(kAddress, 5.0f), nullptr);
    ram.mem().set_f32(kAddress, 3.0f);
    EXPECT_EQ(native_enemy_find_recorded_current(ram.rdram(), kAddress)->start, 0.0f);
    ram.mem().set_f32(kAddress, 4.5f);
    EXPECT_EQ(native_enemy_find_recorded_current(ram.rdram(), kAddress), nullptr);
    EXPECT_FALSE(native_enemy_recorded_copy(ram.rdram(), kAddress).has_value());
    const Equation fallback = native_enemy_recorded_or_constant(ram.rdram(), kAddress);
    EXPECT_EQ(fallback.kind, 18u);
    EXPECT_EQ(fallback.start, 4.5f);
    EXPECT_EQ(fallback.end, 4.5f);
    EXPECT_EQ(fallback.upper_clamp, 100.0);
    EXPECT_EQ(fallback.pitch_factor, -1.0);
}

// A counter that turned from 350 to 10 moved by +20 in the tick.
TEST_F(EnemyStoresTest, TheAngleRateTrackerConfirmsASteadyStep) {
    const EnemyActorIdentity identity{object_address(40), 0x80300000, 0x80340000, 0x80230000, 0x12FD90, 7, 264};
    const std::uint32_t object = identity.object;
    const std::uint32_t counter = identity.work + 0x34;
    ram.mem().set_s32(object + 0x94, 2);
    EnemyStores& stores = native_enemy_stores();
    stores.recording_first_call = false;
    // Before the first recording: only a counter that started at 0 shows its step.
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 0.0, 20.0), 0.0);
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 20.0, 20.0), 20.0);
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 350.0, 20.0), 0.0);
    stores.recording_first_call = true;
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 10.0, 20.0), 20.0);
    // Another step than the candidate, another state, another enemy: not confirmed.
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 40.0, 20.0), 0.0);
    ram.mem().set_s32(object + 0x94, 3);
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), identity, object, counter, 60.0, 20.0), 0.0);
    EnemyActorIdentity other = identity;
    other.model_serial = 8;
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), other, object, counter, 80.0, 20.0), 0.0);
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), other, object, counter, 100.0, 20.0), 20.0);
    native_enemy_reset();
    stores.recording_first_call = true;
    EXPECT_EQ(native_enemy_tracked_step(ram.rdram(), other, object, counter, 120.0, 20.0), 0.0);
}

TEST_F(EnemyStoresTest, ResetEmptiesTheStoresAndAdvancesTheGeneration) {
    EnemyStores& stores = native_enemy_stores();
    const std::uint64_t generation = stores.reset_generation;
    native_enemy_reset();
    EXPECT_EQ(stores.reset_generation, generation + 1);
    stores.periods[3].emplace();
    native_enemy_record_equation(recorded(1.0f, 0.0f));
    stores.angle_rates[{1, 2}] = {};
    stores.recording_first_call = true;
    native_enemy_reset();
    EXPECT_FALSE(stores.periods[3].has_value());
    EXPECT_TRUE(stores.recording.empty());
    EXPECT_TRUE(stores.angle_rates.empty());
    EXPECT_FALSE(stores.recording_first_call);
    EXPECT_EQ(stores.reset_generation, generation + 2);
}

TEST(EnemyPeriodSnapshot, KeepsOnlyWhatFollowersRead) {
    Period record;
    record.identity.object = object_address(50);
    record.has_parent = true;
    record.relative_position = {1.0f, 2.0f, 3.0f};
    record.output_position = {7.0f, 8.0f, 9.0f};
    record.signature = {1, 2, 3};
    record.fade = native_enemy_constant_equation(0x80340078, 0.5f);
    record.float_ramps.resize(2);
    record.routine = [](std::uint8_t*, guest_context*) {};
    record.followed_snapshot = std::make_shared<const Period>();
    record.parent_snapshot = std::make_shared<const Period>();
    for (const std::uint32_t offset : {0x10u, 0x9Cu, 0xA8u, 0xA4u, 0xA0u}) {
        record.equations.push_back(
            native_enemy_constant_equation(static_cast<std::int32_t>(record.identity.object + offset), 1.0f));
    }
    const std::shared_ptr<const Period> snapshot = native_enemy_period_snapshot(record);
    EXPECT_TRUE(snapshot->follows_parent);
    EXPECT_EQ(snapshot->output_position, record.relative_position);
    ASSERT_EQ(snapshot->equations.size(), 3u);
    EXPECT_EQ(snapshot->equations[0].address, static_cast<std::int32_t>(record.identity.object + 0x9C));
    EXPECT_EQ(snapshot->equations[1].address, static_cast<std::int32_t>(record.identity.object + 0xA4));
    EXPECT_EQ(snapshot->equations[2].address, static_cast<std::int32_t>(record.identity.object + 0xA0));
    EXPECT_EQ(snapshot->parent_snapshot, nullptr);
    EXPECT_EQ(snapshot->followed_snapshot, record.followed_snapshot);
    EXPECT_TRUE(snapshot->signature.empty());
    EXPECT_TRUE(snapshot->float_ramps.empty());
    EXPECT_FALSE(snapshot->fade.has_value());
    EXPECT_FALSE(snapshot->has_parent);
    EXPECT_EQ(snapshot->routine, nullptr);
}

// A record that holds the last reference to a snapshot takes it, and what it holds, along.
TEST(EnemyPeriodSnapshot, DiesWithItsLastHolder) {
    std::weak_ptr<const Period> inner;
    std::weak_ptr<const Period> outer;
    {
        Period parent;
        Period rider;
        auto inner_snapshot = native_enemy_period_snapshot(parent);
        inner = inner_snapshot;
        rider.followed_snapshot = std::move(inner_snapshot);
        auto outer_snapshot = native_enemy_period_snapshot(rider);
        outer = outer_snapshot;
        Equation follow;
        follow.kind = 17;
        follow.reference = std::move(outer_snapshot);
        std::optional<Period> holder{Period{}};
        holder->equations.push_back(std::move(follow));
        rider.followed_snapshot.reset();
        EXPECT_FALSE(inner.expired());
        holder.reset();
    }
    EXPECT_TRUE(outer.expired());
    EXPECT_TRUE(inner.expired());
}

TEST(EnemyAxisValue, EndsOverridesAndFollowers) {
    Period parent;
    parent.output_position = {100.0f, 200.0f, 300.0f};
    parent.end_velocity = {10.0f, 20.0f, 40.0f};
    Period rider;
    rider.identity.object = object_address(60);
    rider.end_position = {5.0f, 6.0f, 7.0f};
    rider.end_velocity = {0.5f, 1.0f, 2.0f};
    rider.output_position = {1.0f, 2.0f, 3.0f};
    rider.tick_displacement = {4.0f, 0.0f, 0.0f};
    rider.axis_overrides[1] = {-9.0f, 1};
    rider.followed_snapshot = native_enemy_period_snapshot(parent);
    rider.follows_parent = true;
    rider.follow_axes = {false, false, true};
    rider.follow_offset = {0.0f, 0.0f, -50.0f};
    rider.follow_time_shift = 0.25;
    // u = 1 is the game's value whatever the rules.
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(native_enemy_axis_value(rider, 1.0, axis).position, rider.end_position[axis]);
    }
    // x: 1 + 0.5·0.5 + (0.5 - 1)·4 = -0.75.
    EXPECT_EQ(native_enemy_axis_value(rider, 0.5, 0).position, -0.75f);
    EXPECT_EQ(native_enemy_axis_value(rider, 0.5, 0).velocity, 0.5f);
    EXPECT_EQ(native_enemy_axis_value(rider, 0.5, 1).position, -9.0f);
    // z: the parent's z at u + 0.25 (300 + 40·0.75) - 50 + 2·0.5.
    EXPECT_EQ(native_enemy_axis_value(rider, 0.5, 2).position, 281.0f);
    // The last equation of the object's x replaces the output position.
    Equation x = native_enemy_constant_equation(static_cast<std::int32_t>(rider.identity.object + 0x9C), 11.0f);
    rider.equations.push_back(x);
    x.start = 21.0f;
    rider.equations.push_back(x);
    EXPECT_EQ(native_enemy_axis_value(rider, 0.5, 0).position, 19.25f);
}

}  // namespace enemy_stores_test

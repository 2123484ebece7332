#include "enemy_fixture.h"

#include "native/enemies/enemy_parent_scopes.h"
#include "native/enemies/enemy_validity.h"

#include <bit>

namespace enemy_parent_scopes_test {

using namespace enemy_test;

const EnemyKindRoutines kKind348{kSection30, 348, 0, 0x8021E118, 0x8021E200};
const EnemyKindRoutines kKind349{kSection30, 349, 0, 0x8021E7E0, 0x8021E900};
constexpr velm::native_time::SimulationSlice kSlice{500'000'000, 2'000'000'000, 3, 0};

class EnemyParentScopes : public EnemyFixture {
protected:
    EnemyParentScopes() {
        use_kinds({kKind264, kKind348, kKind349, kKind353});
        loaded_sections() = {kSection5, kSection30};
    }

    EnemyActorIdentity identity_of(std::uint32_t index) const {
        return native_enemy_actor_lookup(ram.rdram(), object_address(index)).identity;
    }

    // A record of object `index` that matches guest memory now, with the given end state.
    Period& record(std::uint32_t index, const Vec3& end_position, float end_yaw, float end_heading) const {
        std::optional<Period>& slot = native_enemy_stores().periods[index - 30];
        slot.emplace();
        slot->identity = identity_of(index);
        slot->tick_index = kSlice.tick_index;
        slot->tick_length = kSlice.tick_length;
        native_enemy_refresh_record(ram.rdram(), object_address(index), kSlice);
        slot->end_position = end_position;
        slot->end_yaw = end_yaw;
        slot->end_heading = end_heading;
        slot->end_rotation_x = 1.0f;
        slot->end_rotation_z = 2.0f;
        return *slot;
    }

    float f32(std::uint32_t address) const { return ram.mem().f32(address); }
};

TEST_F(EnemyParentScopes, TheStateScopePutsBackOnlyWordsThatStillHoldItsValue) {
    const std::uint32_t parent = make_enemy(40, 264, kKind264);
    record(40, {100.0f, 200.0f, 300.0f}, 45.0f, 90.0f);
    make_enemy(50, 353, kKind353);
    ram.mem().set_s16(work_address(50) + 0x7C, 40);
    {
        NativeEnemyParentStateScope scope(ram.rdram(), identity_of(50));
        EXPECT_EQ(f32(parent + 0x9C), 100.0f);
        EXPECT_EQ(f32(parent + 0xA4), 300.0f);
        EXPECT_EQ(f32(parent + 0x10), 45.0f);
        EXPECT_EQ(f32(work_address(40) + 0x04), 90.0f);
        // Kind 353 is no rotating kind: the parent's tilt stays.
        EXPECT_EQ(f32(parent + 0x0C), 0.0f);
        // The rider's own code moves the parent's y: that value stays; writing the scope's
        // own value again is still put back.
        ram.mem().set_f32(parent + 0xA0, 250.0f);
        ram.mem().set_f32(parent + 0xA4, 300.0f);
    }
    EXPECT_EQ(f32(parent + 0x9C), 10.0f);
    EXPECT_EQ(f32(parent + 0xA0), 250.0f);
    EXPECT_EQ(f32(parent + 0xA4), 30.0f);
    EXPECT_EQ(f32(parent + 0x10), 0.0f);
    EXPECT_EQ(f32(work_address(40) + 0x04), 0.0f);
}

TEST_F(EnemyParentScopes, AParentLaterInThePoolOrWithoutAValidRecordIsLeftAlone) {
    const std::uint32_t parent = make_enemy(60, 264, kKind264);
    record(60, {100.0f, 200.0f, 300.0f}, 45.0f, 90.0f);
    make_enemy(50, 353, kKind353);
    ram.mem().set_s16(work_address(50) + 0x7C, 60);
    {
        NativeEnemyParentStateScope scope(ram.rdram(), identity_of(50));
        EXPECT_EQ(f32(parent + 0x9C), 10.0f);
    }
    const std::uint32_t earlier = make_enemy(41, 264, kKind264);
    record(41, {100.0f, 200.0f, 300.0f}, 45.0f, 90.0f);
    ram.mem().set_f32(earlier + 0x9C, 11.0f);  // the record no longer describes the parent
    ram.mem().set_s16(work_address(50) + 0x7C, 41);
    NativeEnemyParentStateScope scope(ram.rdram(), identity_of(50));
    EXPECT_EQ(f32(earlier + 0xA4), 30.0f);
}

TEST_F(EnemyParentScopes, ACompanionKeepsTheValueTheRiderGaveIt) {
    make_enemy(40, 353, kKind353);
    record(40, {7.0f, 8.0f, 9.0f}, 0.0f, 0.0f);
    make_enemy(41, 349, kKind349);
    record(41, {17.0f, 18.0f, 19.0f}, 0.0f, 0.0f);
    const std::uint32_t parent = make_enemy(45, 348, kKind348);
    ram.mem().set_s16(work_address(45) + 0x42, 1);
    ram.mem().set_s16(work_address(45) + 0x80, 40);
    ram.mem().set_s16(work_address(45) + 0x82, 41);
    record(45, {100.0f, 200.0f, 300.0f}, 0.0f, 0.0f);
    make_enemy(50, 349, kKind349);
    ram.mem().set_s16(work_address(50) + 0x7C, 45);
    {
        NativeEnemyParentStateScope scope(ram.rdram(), identity_of(50));
        EXPECT_EQ(f32(object_address(40) + 0x9C), 7.0f);
        EXPECT_EQ(f32(object_address(40) + 0xA4), 9.0f);
        EXPECT_EQ(f32(object_address(41) + 0x9C), 17.0f);
        EXPECT_EQ(f32(parent + 0xA0), 200.0f);
        ram.mem().set_f32(object_address(40) + 0x9C, -4.0f);
    }
    const Period& companion = *native_enemy_stores().periods[10];
    EXPECT_EQ(companion.axis_overrides[0].set, 1u);
    EXPECT_EQ(companion.axis_overrides[0].value, -4.0f);
    EXPECT_EQ(companion.end_position[0], -4.0f);
    EXPECT_EQ(companion.axis_overrides[2].set, 0u);
    EXPECT_EQ(f32(object_address(40) + 0xA4), 30.0f);
    EXPECT_EQ(f32(object_address(41) + 0x9C), 10.0f);
    EXPECT_EQ(native_enemy_stores().periods[11]->axis_overrides[0].set, 0u);
    EXPECT_EQ(native_enemy_axis_value(companion, 0.5, 0).position, -4.0f);
}

TEST_F(EnemyParentScopes, ThePoseScopeShowsTheParentAtTheFraction) {
    const std::uint32_t parent = make_enemy(40, 264, kKind264);
    Period parent_record = record(40, {100.0f, 200.0f, 300.0f}, 45.0f, 90.0f);
    parent_record.output_position = {10.0f, 20.0f, 30.0f};
    parent_record.end_velocity = {4.0f, 8.0f, 12.0f};
    parent_record.yaw_start = 350.0f;
    parent_record.yaw_change = 20.0f;
    parent_record.heading_start = 10.0f;
    Period rider;
    rider.has_parent = true;
    rider.parent_identity = identity_of(40);
    {
        // No snapshot of the parent: nothing is written.
        NativeEnemyParentPoseScope scope(ram.rdram(), rider, 0.5);
        EXPECT_EQ(f32(parent + 0x9C), 10.0f);
    }
    rider.parent_snapshot = native_enemy_period_snapshot(parent_record);
    {
        NativeEnemyParentPoseScope scope(ram.rdram(), rider, 0.75);
        EXPECT_EQ(f32(parent + 0x9C), 13.0f);
        EXPECT_EQ(f32(parent + 0xA0), 26.0f);
        EXPECT_EQ(f32(parent + 0x10), 5.0f);
        EXPECT_EQ(f32(work_address(40) + 0x04), 10.0f);
        EXPECT_EQ(f32(parent + 0x14), 2.0f);
        ram.mem().set_f32(parent + 0xA4, -1.0f);
    }
    EXPECT_EQ(f32(parent + 0x9C), 10.0f);
    EXPECT_EQ(f32(parent + 0xA4), -1.0f);
    EXPECT_EQ(f32(parent + 0x10), 0.0f);
    EXPECT_EQ(f32(parent + 0x14), 0.0f);
}

// While an enemy is recorded, the enemies the update has passed stand at their end of tick (the
// one in the slot just below its own too), those after it and those without a record of the
// slice's tick as they are. A push the routine gives a passed enemy stays, and that enemy's record
// holds it and still describes the guest.
TEST_F(EnemyParentScopes, ThePassedEnemiesStandAtTheirEndOfTickAndKeepAPush) {
    const std::uint32_t passed = make_enemy(49, 264, kKind264);
    Period& passed_record = record(49, {100.0f, 200.0f, 300.0f}, 45.0f, 90.0f);
    passed_record.output_position = {10.0f, 20.0f, 30.0f};
    passed_record.end_velocity = {1.0f, 2.0f, 3.0f};
    const std::uint32_t stale = make_enemy(41, 264, kKind264);
    record(41, {101.0f, 201.0f, 301.0f}, 46.0f, 91.0f).tick_index = kSlice.tick_index - 1;
    const std::uint32_t later = make_enemy(60, 264, kKind264);
    record(60, {102.0f, 202.0f, 302.0f}, 47.0f, 92.0f);
    make_enemy(50, 353, kKind353);
    {
        NativeEnemyPassedEnemiesScope scope(ram.rdram(), identity_of(50), kSlice);
        EXPECT_EQ(f32(passed + 0x9C), 100.0f);
        EXPECT_EQ(f32(passed + 0xA0), 200.0f);
        EXPECT_EQ(f32(passed + 0xA4), 300.0f);
        EXPECT_EQ(f32(passed + 0x10), 45.0f);
        EXPECT_EQ(f32(work_address(49) + 0x04), 90.0f);
        EXPECT_EQ(f32(stale + 0x9C), 10.0f);
        EXPECT_EQ(f32(later + 0x9C), 10.0f);
        EXPECT_EQ(f32(work_address(60) + 0x04), 0.0f);
        // The routine pushes the passed enemy's y and turns its yaw.
        ram.mem().set_f32(passed + 0xA0, 250.0f);
        ram.mem().set_f32(passed + 0x10, 30.0f);
    }
    EXPECT_EQ(f32(passed + 0x9C), 10.0f);
    EXPECT_EQ(f32(passed + 0xA0), 250.0f);
    EXPECT_EQ(f32(passed + 0xA4), 30.0f);
    EXPECT_EQ(f32(passed + 0x10), 30.0f);
    EXPECT_EQ(f32(work_address(49) + 0x04), 0.0f);
    const Period& kept = *native_enemy_stores().periods[19];
    EXPECT_EQ(kept.end_position[1], 250.0f);
    EXPECT_EQ(native_enemy_axis_value(kept, 0.25, 1).position, 250.0f);
    EXPECT_EQ(native_enemy_axis_value(kept, 0.25, 0).position, 10.25f);
    EXPECT_EQ(kept.end_yaw, 30.0f);
    EXPECT_EQ(kept.yaw_change, 0.0f);
    EXPECT_TRUE(native_enemy_period_matches_guest(ram.rdram(), kept));
}

// Each passed enemy's words go back on its own look-up: one the routine freed keeps what was
// stood in it, while the enemies around it in the pool get theirs back.
TEST_F(EnemyParentScopes, APassedEnemyTheRoutineFreedKeepsItsStoodWords) {
    const std::uint32_t first = make_enemy(44, 264, kKind264);
    record(44, {104.0f, 204.0f, 304.0f}, 14.0f, 24.0f);
    const std::uint32_t freed = make_enemy(46, 264, kKind264);
    record(46, {106.0f, 206.0f, 306.0f}, 16.0f, 26.0f);
    const std::uint32_t last = make_enemy(48, 264, kKind264);
    record(48, {108.0f, 208.0f, 308.0f}, 18.0f, 28.0f);
    make_enemy(50, 353, kKind353);
    {
        NativeEnemyPassedEnemiesScope scope(ram.rdram(), identity_of(50), kSlice);
        ram.mem().set_s32(freed + 0x94, 0);
    }
    EXPECT_EQ(f32(first + 0x9C), 10.0f);
    EXPECT_EQ(f32(first + 0xA4), 30.0f);
    EXPECT_EQ(f32(work_address(44) + 0x04), 0.0f);
    EXPECT_EQ(f32(freed + 0x9C), 106.0f);
    EXPECT_EQ(f32(freed + 0xA4), 306.0f);
    EXPECT_EQ(f32(freed + 0x10), 16.0f);
    EXPECT_EQ(f32(work_address(46) + 0x04), 26.0f);
    EXPECT_EQ(f32(last + 0x9C), 10.0f);
    EXPECT_EQ(f32(last + 0xA0), 20.0f);
    EXPECT_EQ(f32(last + 0x10), 0.0f);
}

}  // namespace enemy_parent_scopes_test

// Objects and projectiles born inside a tick see the preview slice measured from their birth, in a
// scope of their own that ends with their update.
#include "native/preview/object_births.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

namespace preview_test {
namespace {

using velm::native_time::ContinuousSimulationScope;
using velm::native_time::native_time_current_slice;

constexpr SimulationSlice kPreviewSlice{250, kThreeFieldTick, 2, 100};  // now = 6,000,000,100

class ObjectBirths : public PreviewFixture {
protected:
    ObjectBirths() {
        begin();
        preview_state().preview_slice = kPreviewSlice;
    }

    // A record of the object as the guest holds it, born at `birth`.
    void record_birth(std::uint32_t slot, std::uint64_t birth) const {
        const std::uint32_t object = world_object_record(slot);
        ObjectBirthRecord record = native_preview_birth_candidate(ram.rdram(), object, birth);
        record.born = true;
        preview_state().object_births[slot] = record;
    }

    std::uint32_t make_projectile(std::uint32_t slot) const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t record = projectile_record(slot);
        const std::uint32_t work = kWorkBase + 0x8000 + 0x100 * slot;
        mem.set_s32(record + 0x94, 1);
        mem.set_u32(record + 0x98, work);
        mem.set_u32(record + 0x74, kModelBase + 0x8000 + 0x100 * slot);
        mem.set_s16(work + 0x20, 105);
        mem.set_u32(0x801FA8B8 + 8 * 105, 0x801D05A8);
        register_model(kModelBase + 0x8000 + 0x100 * slot, 500 + slot);
        return record;
    }
};

TEST_F(ObjectBirths, AnObjectSeesTheSliceFromItsBirthUntilItsUpdateEnds) {
    const std::uint32_t object = make_object(7, 71, 0x801EEFC8);
    record_birth(7, 1'000'000'500);
    const ContinuousSimulationScope scope{kPreviewSlice};
    native_preview_open_object_scope(ram.rdram(), object);
    // 6,000,000,100 - 1,000,000,500 = 4,999,999,600: one own tick and 1,999,999,600 units.
    ASSERT_NE(native_time_current_slice(), nullptr);
    EXPECT_EQ(*native_time_current_slice(), (SimulationSlice{250, kThreeFieldTick, 1, 1'999'999'600}));
    preview_state().command_omits_offset = true;
    native_preview_end_object_scopes();
    EXPECT_EQ(*native_time_current_slice(), kPreviewSlice);
    EXPECT_FALSE(preview_state().command_omits_offset);
}

TEST_F(ObjectBirths, AnObjectWhoseIdentityChangedKeepsThePreviewSlice) {
    const std::uint32_t object = make_object(7, 71, 0x801EEFC8);
    record_birth(7, 1'000'000'500);
    register_model(ram.mem().u32(object + 0x74), 999);
    const ContinuousSimulationScope scope{kPreviewSlice};
    native_preview_open_object_scope(ram.rdram(), object);
    EXPECT_EQ(*native_time_current_slice(), kPreviewSlice);
}

TEST_F(ObjectBirths, ACarriedObjectIsTimedByItsCarrier) {
    make_object(10, 18, 0x80230F70);
    const std::uint32_t carried = make_object(12, 6, 0x801EB864);
    ram.mem().set_s16(ram.mem().u32(carried + 0x98) + 0x7C, 40);
    record_birth(10, 3'000'000'000);
    const ContinuousSimulationScope scope{kPreviewSlice};
    native_preview_open_object_scope(ram.rdram(), carried);
    EXPECT_EQ(*native_time_current_slice(), (SimulationSlice{250, kThreeFieldTick, 1, 100}));
    native_preview_end_object_scopes();
}

TEST_F(ObjectBirths, TimeBeforeABirthIsRefused) {
    const std::uint32_t object = make_object(7, 71, 0x801EEFC8);
    record_birth(7, 6'000'000'101);
    const std::uint32_t projectile = make_projectile(4);
    preview_state().projectile_births[4] = native_make_projectile_birth_record(ram.rdram(), projectile, 6'000'000'200);
    const ContinuousSimulationScope scope{kPreviewSlice};
    EXPECT_THROW_MESSAGE(native_preview_open_object_scope(ram.rdram(), object), std::logic_error,
                         "Object received time before birth");
    EXPECT_THROW_MESSAGE(native_preview_open_projectile_scope(ram.rdram(), projectile), std::logic_error,
                         "Projectile received time before birth");
    EXPECT_EQ(*native_time_current_slice(), kPreviewSlice);
}

TEST_F(ObjectBirths, AProjectilePresentAtTheBeginHasNoScopeOfItsOwn) {
    const std::uint32_t projectile = make_projectile(4);
    begin();
    EXPECT_EQ(preview_state().projectile_births[4].birth, 0u);
    EXPECT_NE(preview_state().projectile_births[4].work, 0u);
    preview_state().preview_slice = kPreviewSlice;
    const ContinuousSimulationScope scope{kPreviewSlice};
    native_preview_open_projectile_scope(ram.rdram(), projectile);
    EXPECT_EQ(*native_time_current_slice(), kPreviewSlice);

    // Born mid-tick at 4,500,000,000: the slice is 1,500,000,100 units into its own tick 0.
    preview_state().projectile_births[4].birth = 4'500'000'000;
    native_preview_open_projectile_scope(ram.rdram(), projectile);
    EXPECT_EQ(*native_time_current_slice(), (SimulationSlice{250, kThreeFieldTick, 0, 1'500'000'100}));
    native_preview_end_projectile_scopes();
    EXPECT_EQ(*native_time_current_slice(), kPreviewSlice);
}

class EnemyBirths : public ObjectBirths {
protected:
    EnemyBirths() {
        table_ = std::make_unique<velm::native_enemy::EnemyKindTable>(
            std::vector<velm::native_enemy::EnemyKindRoutines>{{kSection3, 110, 0x801F0000, 0x801F0100, 0x801F0200}},
            section_loaded, nullptr);
        velm::native_enemy::native_enemy_set_kind_table(table_.get());
        enemy_ = make_object(9, 110, 0x801F0100);
        ram.mem().set_u32(s3::object_kind_address(110), 0x801F0000);
        ram.mem().set_u32(s3::object_kind_address(110) + 8, 0x801F0200);
    }
    std::unique_ptr<velm::native_enemy::EnemyKindTable> table_;
    std::uint32_t enemy_ = 0;
};

TEST_F(EnemyBirths, TheEnemyCommandClockRestartsTheEnemyAtTheSlice) {
    const ContinuousSimulationScope scope{kPreviewSlice};
    EXPECT_THROW_MESSAGE(native_preview_enemy_command_clock(ram.rdram(), enemy_), std::logic_error,
                         "Invalid enemy command clock");
    preview_state().objects_pass = true;
    EXPECT_THROW_MESSAGE(native_preview_enemy_command_clock(ram.rdram(), world_object_record(8)), std::logic_error,
                         "Invalid enemy command clock");
    native_preview_enemy_command_clock(ram.rdram(), enemy_);
    const ObjectBirthRecord& birth = preview_state().object_births[9];
    EXPECT_TRUE(birth.born);
    EXPECT_EQ(birth.birth, 6'000'000'100u);
    EXPECT_EQ(*native_time_current_slice(), (SimulationSlice{250, kThreeFieldTick, 0, 0}));
    native_preview_end_object_scopes();
    preview_state().objects_pass = false;
}

TEST_F(EnemyBirths, AnEnemysSpawnCountsFromTheEndOfItsTick) {
    native_preview_register_enemy_spawn(ram.rdram(), enemy_);
    EXPECT_FALSE(preview_state().enemy_spawns[9].valid);
    preview_state().objects_pass = true;
    native_preview_register_enemy_spawn(ram.rdram(), enemy_);
    const EnemySpawnRecord& spawn = preview_state().enemy_spawns[9];
    EXPECT_TRUE(spawn.valid);
    EXPECT_EQ(spawn.end_time, 9'000'000'000u);
    EXPECT_EQ(spawn.birth.birth, 9'000'000'000u);
    EXPECT_EQ(spawn.generation, preview_state().generation);
    preview_state().objects_pass = false;
}

}  // namespace
}  // namespace preview_test

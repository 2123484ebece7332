// Snapshot records settle what the preview wrote into a pickup between ticks: at the game's next
// real object update a guarded field that still holds the preview's value gets the game's back,
// while a value the game changed meanwhile stays.
#include "native/preview/snapshot_records.h"
#include "native/preview/object_support.h"

#include "preview_fixture.h"

#include <bit>

namespace preview_test {
namespace {

constexpr std::uint32_t kSlot = 3;
constexpr std::uint32_t kPickupModel = kModelBase + 0x300;

class SnapshotRecords : public PreviewFixture {
protected:
    SnapshotRecords() {
        begin();
        object_ = make_object(kSlot, 111, 0x801EC938, 7);
        work_ = ram.mem().u32(object_ + 0x98);
        const GuestMemory mem = ram.mem();
        // The game's own values, distinct per field.
        mem.set_f32(object_ + 0x10, 10.0f);  // heading
        mem.set_f32(work_ + 0x58, 1.5f);     // spin scale
        mem.set_f32(work_ + 0x5C, 0.25f);
        mem.set_f32(object_ + 0xA0, 40.0f);  // height
        mem.set_f32(object_ + 0x18, 2.0f);   // scale words
        mem.set_u8(work_ + 0xC8, 3);         // fade mode
        mem.set_u32(kPickupModel + 0x64, std::bit_cast<std::uint32_t>(4.0f));
        mem.set_u8(kPickupModel + 0x7C, 0x01);
        mem.set_u8(work_ + 0xC9, 1);
        snapshot_tables().objects_update_count = 10;
    }

    // One preview run of the pickup in `slice`: capture, the run's own writes, the after-update.
    void preview_run(const SimulationSlice& slice, const std::function<void(const GuestMemory&)>& writes) {
        preview_state().preview_slice = slice;
        const velm::native_time::ContinuousSimulationScope scope{slice};
        native_pickup_state7_capture(ram.rdram(), object_, work_, kPickupModel, kSlot,
                                     snapshot_tables().objects_update_count);
        writes(ram.mem());
        preview_state().handled_in_slice[kSlot] = 1;
        native_pickup_state7_after_update(ram.rdram(), object_, kSlot, snapshot_tables().objects_update_count, true);
        preview_state().handled_in_slice[kSlot] = 0;
        preview_state().preview_slice.reset();
    }

    void real_update(std::uint64_t count) {
        snapshot_tables().objects_update_count = count;
        native_pickup_state7_after_update(ram.rdram(), object_, kSlot, count, false);
    }

    // The preview's in-between values of one tick, in two slices.
    void preview_tick() {
        preview_run({1'000'000'000, kThreeFieldTick, 4, 0}, [this](const GuestMemory& mem) {
            mem.set_f32(object_ + 0x10, 11.0f);
            mem.set_f32(work_ + 0x58, 1.75f);
            mem.set_f32(object_ + 0xA0, 41.0f);
            mem.set_u8(kPickupModel + 0x7C, 0x03);
            mem.set_u32(kPickupModel + 0x64, std::bit_cast<std::uint32_t>(5.0f));
        });
        preview_run({500'000'000, kThreeFieldTick, 4, 1'000'000'000}, [this](const GuestMemory& mem) {
            mem.set_f32(object_ + 0x10, 12.0f);
            mem.set_f32(work_ + 0x5C, 0.5f);
        });
    }

    float f(std::uint32_t address) const { return ram.mem().f32(address); }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(SnapshotRecords, TheNextRealUpdateGetsTheGamesValuesBackButKeepsWhatTheGameChanged) {
    preview_tick();
    // The game's own road changes the spin scale and sets the paused flag before its next update.
    ram.mem().set_f32(work_ + 0x58, 9.0f);
    ram.mem().set_u8(kPickupModel + 0x7C, 0x0B);
    real_update(11);

    EXPECT_EQ(f(object_ + 0x10), 10.0f);
    EXPECT_EQ(f(work_ + 0x58), 9.0f);
    EXPECT_EQ(f(work_ + 0x5C), 0.25f);
    EXPECT_EQ(f(object_ + 0xA0), 40.0f);
    EXPECT_EQ(f(kPickupModel + 0x64), 4.0f);
    // Only the ended bit is put back; hold and paused stay as the game left them.
    EXPECT_EQ(ram.mem().u8(kPickupModel + 0x7C), 0x09);
    EXPECT_FALSE(snapshot_tables().spin[kSlot].active);
}

TEST_F(SnapshotRecords, AGameWriteBetweenTwoSlicesBecomesTheValueToRestore) {
    preview_run({1'000'000'000, kThreeFieldTick, 4, 0},
                [this](const GuestMemory& mem) { mem.set_f32(work_ + 0x5C, 0.5f); });
    ram.mem().set_f32(object_ + 0x18, 6.0f);
    preview_run({500'000'000, kThreeFieldTick, 4, 1'000'000'000},
                [this](const GuestMemory& mem) { mem.set_f32(object_ + 0x18, 7.0f); });
    real_update(11);
    EXPECT_EQ(f(object_ + 0x18), 6.0f);
    EXPECT_EQ(f(work_ + 0x5C), 0.25f);
}

TEST_F(SnapshotRecords, ARecordSettlesOnlyInTheRealUpdateRightAfterItsCapture) {
    struct DropCase {
        const char* name;
        std::function<void()> before_update;
        std::uint64_t count;
    };
    const DropCase cases[] = {
        {"two real updates later", [] {}, 12},
        {"not frozen", [this] { ram.mem().set_u8(work_ + 0xC9, 0); }, 11},
        {"model registered anew", [this] { register_model(kPickupModel, 999); }, 11},
        {"another preview", [this] { begin(); }, 11},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        preview_tick();
        c.before_update();
        real_update(c.count);
        EXPECT_EQ(f(object_ + 0x10), 12.0f);
        EXPECT_EQ(f(work_ + 0x58), 1.75f);
        EXPECT_FALSE(snapshot_tables().spin[kSlot].active);
        // Back to the game's values for the next case.
        ram.mem().set_f32(object_ + 0x10, 10.0f);
        ram.mem().set_f32(work_ + 0x58, 1.5f);
        ram.mem().set_f32(work_ + 0x5C, 0.25f);
        ram.mem().set_f32(object_ + 0xA0, 40.0f);
        ram.mem().set_u8(work_ + 0xC9, 1);
        ram.mem().set_u8(kPickupModel + 0x7C, 0x01);
        register_model(kPickupModel, 103);
        snapshot_tables().objects_update_count = 10;
    }
}

// The preview's timeline may enter a new tick before the game's own pass has run again: the record
// made afresh for that tick still restores the game's values, not the preview's in-between ones,
// and takes a value the game wrote meanwhile.
TEST_F(SnapshotRecords, ACaptureInANewTickBeforeTheGamesPassKeepsTheGamesValuesToRestore) {
    preview_tick();
    ram.mem().set_f32(work_ + 0x5C, 0.75f);  // the game's own road, after the preview's write
    preview_run({1'000'000'000, kThreeFieldTick, 5, 0}, [this](const GuestMemory& mem) {
        mem.set_f32(object_ + 0x10, 13.0f);
        mem.set_f32(work_ + 0x5C, 0.875f);
    });
    EXPECT_EQ(snapshot_tables().spin[kSlot].head.tick_index, 5u);
    real_update(11);
    EXPECT_EQ(f(object_ + 0x10), 10.0f);
    EXPECT_EQ(f(work_ + 0x58), 1.5f);
    EXPECT_EQ(f(work_ + 0x5C), 0.75f);
    EXPECT_EQ(f(object_ + 0xA0), 40.0f);
    EXPECT_EQ(f(kPickupModel + 0x64), 4.0f);
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(SnapshotRecords, AnOddScatterCountIsSupportedOnlyThroughItsSnapshot) {
    const std::uint32_t object = make_object(8, 111, 0x801EC938, 3);
    const std::uint32_t work = ram.mem().u32(object + 0x98);
    ram.mem().set_u32(s3::object_kind_address(111) + 8, 0x801EC91C);
    ram.mem().set_u8(work + 0x28, 1);
    ram.mem().set_s16(work + 0x7C, -1);
    ram.mem().set_f32(work + 0x00, 7.0f);
    EXPECT_FALSE(velm::native_preview::native_preview_object_supported(ram.rdram(), object));

    preview_state().preview_slice = SimulationSlice{1'000, kThreeFieldTick, 4, 0};
    native_pickup_state3_capture(ram.rdram(), object, work, ram.mem().u32(object + 0x74), 8, 10);
    preview_state().preview_slice.reset();
    EXPECT_TRUE(velm::native_preview::native_preview_object_supported(ram.rdram(), object));
    ram.mem().set_f32(work + 0x00, 5.0f);
    EXPECT_FALSE(velm::native_preview::native_preview_object_supported(ram.rdram(), object));
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(SnapshotRecords, TheFlashsAngleSettlesAsAHalfwordAndLeavesItsNeighbour) {
    const std::uint32_t flash = make_object(11, 130, 0x801ED898, 10);
    const std::uint32_t work = ram.mem().u32(flash + 0x98);
    const std::uint32_t model = ram.mem().u32(flash + 0x74);
    const GuestMemory mem = ram.mem();
    mem.set_s16(work + 0x34, 120);
    mem.set_s16(work + 0x36, 7);
    mem.set_f32(work + 0x5C, 3.0f);
    mem.set_u8(work + 0xC9, 1);
    const SimulationSlice slice{1'000'000'000, kThreeFieldTick, 4, 0};
    preview_state().preview_slice = slice;
    {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        native_flash_capture(ram.rdram(), flash, work, model, 11, 10);
        EXPECT_EQ(snapshot_tables().flash[11].head.kind, 130);
        mem.set_s16(work + 0x34, 135);
        mem.set_f32(work + 0x5C, 3.5f);
        native_flash_after_update(ram.rdram(), flash, 11, 10, true, true);
    }
    preview_state().preview_slice.reset();
    // The game's own road moves the neighbour and the radius before its next update.
    mem.set_s16(work + 0x36, 8);
    mem.set_f32(work + 0x5C, 9.0f);
    native_flash_after_update(ram.rdram(), flash, 11, 11, false, false);
    EXPECT_EQ(mem.s16(work + 0x34), 120);
    EXPECT_EQ(mem.s16(work + 0x36), 8);
    EXPECT_EQ(mem.f32(work + 0x5C), 9.0f);
    EXPECT_FALSE(snapshot_tables().flash[11].active);
}

TEST_F(SnapshotRecords, AHoverRecordLearnsOnlyFromSlicesThatRanTheObject) {
    const std::uint32_t pickup = make_object(12, 112, 0x801EC994, 1);
    const std::uint32_t work = ram.mem().u32(pickup + 0x98);
    const std::uint32_t model = ram.mem().u32(pickup + 0x74);
    const GuestMemory mem = ram.mem();
    mem.set_f32(pickup + 0x9C, 1.0f);
    mem.set_u8(work + 0xC9, 1);
    const SimulationSlice slice{1'000'000'000, kThreeFieldTick, 4, 0};
    preview_state().preview_slice = slice;
    {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        native_pickup_state1_capture(ram.rdram(), pickup, work, model, 12, 10);
        mem.set_f32(pickup + 0x9C, 1.5f);
        // Not run in this slice: the preview's write is not taken as its own.
        native_pickup_state1_after_update(ram.rdram(), pickup, 12, 10, true, false);
    }
    preview_state().preview_slice.reset();
    native_pickup_state1_after_update(ram.rdram(), pickup, 12, 11, false, false);
    EXPECT_EQ(mem.f32(pickup + 0x9C), 1.5f);
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(SnapshotRecords, AnAttachedPickupsObjectWordsAreGuardedOnlyWithAParent) {
    for (const std::int16_t parent : {std::int16_t{-1}, std::int16_t{40}}) {
        SCOPED_TRACE(parent);
        const std::uint32_t pickup = make_object(13, 111, 0x801EC938, 2);
        const std::uint32_t work = ram.mem().u32(pickup + 0x98);
        const std::uint32_t model = ram.mem().u32(pickup + 0x74);
        const GuestMemory mem = ram.mem();
        mem.set_s16(work + 0x7C, parent);
        mem.set_f32(pickup + 0x10, 30.0f);
        mem.set_f32(pickup + 0x9C, 4.0f);
        mem.set_f32(work + 0x14, -6.0f);
        mem.set_u8(work + 0xC9, 1);
        const SimulationSlice slice{1'000'000'000, kThreeFieldTick, 4, 0};
        preview_state().preview_slice = slice;
        {
            const velm::native_time::ContinuousSimulationScope scope{slice};
            native_pickup_state2_capture(ram.rdram(), pickup, work, model, 13, 10);
            mem.set_f32(pickup + 0x10, 45.0f);
            mem.set_f32(pickup + 0x9C, 5.0f);
            mem.set_f32(work + 0x14, -7.0f);
            preview_state().handled_in_slice[13] = 1;
            native_pickup_state2_after_update(ram.rdram(), pickup, 13, 10, true);
            preview_state().handled_in_slice[13] = 0;
        }
        preview_state().preview_slice.reset();
        native_pickup_state2_after_update(ram.rdram(), pickup, 13, 11, false);
        EXPECT_EQ(mem.f32(work + 0x14), -6.0f);
        EXPECT_EQ(mem.f32(pickup + 0x10), parent == -1 ? 45.0f : 30.0f);
        EXPECT_EQ(mem.f32(pickup + 0x9C), parent == -1 ? 5.0f : 4.0f);
        EXPECT_EQ(snapshot_tables().attached[13].parent, parent == -1 ? 0u : s3::object_record_address(40));
    }
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(SnapshotRecords, AnArcRecordNotesWhereItsParametersLastChanged) {
    const std::uint32_t pickup = make_object(14, 111, 0x801EC938, 8);
    const std::uint32_t work = ram.mem().u32(pickup + 0x98);
    const std::uint32_t model = ram.mem().u32(pickup + 0x74);
    const GuestMemory mem = ram.mem();
    mem.set_s16(work + 0x36, 10);
    const auto run = [&](std::uint64_t offset) {
        const SimulationSlice slice{1'000'000'000, kThreeFieldTick, 4, offset};
        preview_state().preview_slice = slice;
        const velm::native_time::ContinuousSimulationScope scope{slice};
        native_pickup_state8_capture(ram.rdram(), pickup, work, model, 14, 10);
        preview_state().handled_in_slice[14] = 1;
        native_pickup_state8_after_update(ram.rdram(), pickup, 14, 10, true);
        preview_state().handled_in_slice[14] = 0;
        preview_state().preview_slice.reset();
    };
    run(0);
    run(1'000'000'000);
    EXPECT_EQ(snapshot_tables().arcs[14].arc_changed_at, 0u);
    mem.set_s16(work + 0x36, 11);
    run(2'000'000'000);
    EXPECT_EQ(snapshot_tables().arcs[14].arc_changed_at, 2'000'000'000u);
    EXPECT_EQ(snapshot_tables().arcs[14].arc[1], 11);
    EXPECT_EQ(snapshot_tables().arcs[14].head.capture_offset, 0u);
}

}  // namespace
}  // namespace preview_test

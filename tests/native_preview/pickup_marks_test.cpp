// A pickup held back by a short first slice of its tick sees its next slice from the tick's start;
// the object gate's identity record tells whether the preview has met the pickup before.
#include "native/preview/pickup_marks.h"

#include "native/preview/object_births.h"
#include "preview_fixture.h"

#include "native/simulation_scope.h"

namespace preview_test {
namespace pickup_marks_test {

using velm::native_time::ContinuousSimulationScope;
using velm::native_time::native_time_current_slice;

constexpr std::uint32_t kSlot = 21;
constexpr std::uint64_t kTick = 5;
constexpr SimulationSlice kShortFirst{40, kThreeFieldTick, kTick, 0};
constexpr SimulationSlice kSecond{260, kThreeFieldTick, kTick, 40};

class PickupMarks : public PreviewFixture {
protected:
    PickupMarks() {
        begin();
        pickup = make_object(kSlot, 120, 0x801ED020);
    }

    // The pickup's scope as the gate opens it in `slice`; answers the slice it then sees.
    SimulationSlice open_in(const SimulationSlice& slice) const {
        preview_state().preview_slice = slice;
        const ContinuousSimulationScope scope{slice};
        native_preview_open_object_scope(ram.rdram(), pickup);
        const SimulationSlice seen = *native_time_current_slice();
        native_preview_end_object_scopes();
        return seen;
    }

    static SimulationSlice from_tick_start(const SimulationSlice& slice) {
        return {slice.offset + slice.duration, slice.tick_length, slice.tick_index, 0};
    }

    std::uint32_t pickup = 0;
};

TEST_F(PickupMarks, OnlyAShortFirstSliceOfATickHoldsAPickupBack) {
    struct MarkCase {
        const char* name;
        std::int16_t kind;
        SimulationSlice slice;
        bool held_back;
    };
    const MarkCase cases[] = {
        {"59 units at the tick's start", 120, {59, kThreeFieldTick, kTick, 0}, true},
        {"60 units", 120, {60, kThreeFieldTick, kTick, 0}, false},
        {"not at the tick's start", 120, {40, kThreeFieldTick, kTick, 1}, false},
        {"the first pickup kind", 111, kShortFirst, true},
        {"the linked pickup", 129, kShortFirst, true},
        {"the flash", 130, kShortFirst, true},
        {"the rising pickup", 131, kShortFirst, true},
        {"below the pickups", 110, kShortFirst, false},
        {"above them", 132, kShortFirst, false},
    };
    const GuestMemory mem = ram.mem();
    const std::uint32_t work = mem.u32(pickup + 0x98);
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        preview_state().pickup_tick_marks[kSlot] = {};
        mem.set_s16(work + 0x20, c.kind);
        EXPECT_EQ(native_preview_mark_pickup_tick_start(ram.rdram(), pickup, c.slice), c.held_back);
        EXPECT_EQ(preview_state().pickup_tick_marks[kSlot].valid, c.held_back);
    }
}

TEST_F(PickupMarks, TheMarkNamesThePickupTheTickAndTheShortSlice) {
    ASSERT_TRUE(native_preview_mark_pickup_tick_start(ram.rdram(), pickup, kShortFirst));
    const PickupTickStartMark& mark = preview_state().pickup_tick_marks[kSlot];
    EXPECT_EQ(mark.object, pickup);
    EXPECT_EQ(mark.work, kWorkBase + 0x100 * kSlot);
    EXPECT_EQ(mark.model, kModelBase + 0x100 * kSlot);
    EXPECT_EQ(mark.serial, 100u + kSlot);
    EXPECT_EQ(mark.generation, preview_state().generation);
    EXPECT_EQ(mark.tick_index, kTick);
    EXPECT_EQ(mark.duration, 40u);
    EXPECT_EQ(mark.tick_length, kThreeFieldTick);
}

TEST_F(PickupMarks, TheSliceAfterAShortFirstOneIsSeenFromTheTicksStart) {
    native_preview_record_pickup_identity(ram.rdram(), pickup);
    ASSERT_TRUE(native_preview_mark_pickup_tick_start(ram.rdram(), pickup, kShortFirst));
    preview_state().preview_slice = kSecond;
    {
        const ContinuousSimulationScope scope{kSecond};
        native_preview_open_object_scope(ram.rdram(), pickup);
        EXPECT_EQ(*native_time_current_slice(), (SimulationSlice{300, kThreeFieldTick, kTick, 0}));
        EXPECT_TRUE(preview_state().command_omits_offset) << "its commands take the tick's start";
        native_preview_end_object_scopes();
    }
    EXPECT_FALSE(preview_state().pickup_tick_marks[kSlot].valid) << "the mark is consumed";
    EXPECT_EQ(open_in(kSecond), kSecond) << "a second opening in the slice finds no mark";
}

TEST_F(PickupMarks, AMarkOfAnotherTickOrSliceOrPreviewIsConsumedWithoutEffect) {
    struct StaleCase {
        const char* name;
        void (*spoil)(PickupTickStartMark&);
    };
    const StaleCase cases[] = {
        {"another tick", [](PickupTickStartMark& m) { m.tick_index = kTick - 1; }},
        {"a first slice of another length", [](PickupTickStartMark& m) { m.duration = 30; }},
        {"another tick length", [](PickupTickStartMark& m) { m.tick_length = kTwoFieldTick; }},
        {"an earlier preview", [](PickupTickStartMark& m) { --m.generation; }},
        {"another work block", [](PickupTickStartMark& m) { m.work += 0x100; }},
        {"another model", [](PickupTickStartMark& m) { m.model += 0x100; }},
        {"an earlier registration", [](PickupTickStartMark& m) { --m.serial; }},
        {"no mark at all", [](PickupTickStartMark& m) { m.valid = false; }},
    };
    native_preview_record_pickup_identity(ram.rdram(), pickup);
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(native_preview_mark_pickup_tick_start(ram.rdram(), pickup, kShortFirst));
        c.spoil(preview_state().pickup_tick_marks[kSlot]);
        EXPECT_EQ(open_in(kSecond), kSecond);
        EXPECT_FALSE(preview_state().pickup_tick_marks[kSlot].valid);
    }
}

TEST_F(PickupMarks, APickupThePreviewHasNotMetTakesTheTicksStartUnlessItWasBornNatively) {
    EXPECT_EQ(open_in(kSecond), from_tick_start(kSecond)) << "no identity record, no mark";
    preview_state().command_omits_offset = false;

    register_model(ram.mem().u32(pickup + 0x74), 100 + kSlot, true);
    EXPECT_EQ(open_in(kSecond), kSecond) << "born in a native slice";
    EXPECT_EQ(open_in(kShortFirst), kShortFirst) << "a slice at the tick's start needs no snap";
}

TEST_F(PickupMarks, AnIdentityRecordIsCurrentWhileTheSlotHoldsTheSamePickupInThisPreview) {
    const GuestMemory mem = ram.mem();
    struct IdentityCase {
        const char* name;
        std::function<void()> change;
        std::uint32_t object;
        bool current;
    };
    const std::uint32_t model = mem.u32(pickup + 0x74);
    const IdentityCase cases[] = {
        {"as recorded", [] {}, pickup, true},
        {"after a flush", [] { ++preview_state().generation; }, pickup, false},
        {"another work block", [&] { mem.set_u32(pickup + 0x98, kWorkBase + 0x7000); }, pickup, false},
        {"another model", [&] { mem.set_u32(pickup + 0x74, kModelBase + 0x7000); }, pickup, false},
        {"the model registered again", [&] { register_model(model, 9999); }, pickup, false},
        {"inside the record", [] {}, pickup + 4, false},
        {"a projectile", [] {}, projectile_record(3), false},
        {"another slot's object", [] {}, world_object_record(kSlot + 1), false},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        make_object(kSlot, 120, 0x801ED020);
        native_preview_record_pickup_identity(ram.rdram(), pickup);
        c.change();
        EXPECT_EQ(native_pickup_identity_current(ram.rdram(), c.object), c.current);
    }
}

TEST_F(PickupMarks, OnlyPickupsGetAnIdentityRecord) {
    const std::uint32_t enemy = make_object(kSlot + 2, 300, 0x80240000);
    native_preview_record_pickup_identity(ram.rdram(), enemy);
    EXPECT_FALSE(preview_state().pickup_identities[kSlot + 2].valid);
    EXPECT_FALSE(native_pickup_identity_current(ram.rdram(), enemy));
}

}  // namespace pickup_marks_test
}  // namespace preview_test

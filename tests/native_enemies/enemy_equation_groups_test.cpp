// The equation groups that mirror a routine's history in its work block, and the counter and latch
// notes that serve the later sites of one routine run.
#include "recorded_enemy_fixture.h"

#include <bit>

namespace enemy_equation_groups_test {

using namespace enemy_test;

const EnemyKindRoutines kKind410{0xF8A40, 410, 0, 0x8021E814, 0x8021E900};
const EnemyKindRoutines kKind287{0xDFC40, 287, 0, 0x8021E8C4, 0x8021E900};
const EnemyKindRoutines kKind266{0xCEC60, 266, 0, 0x8021E29C, 0x8021E300};
const EnemyKindRoutines kKind312{0xEBAC0, 312, 0, 0x8021E620, 0x8021E700};
// Section 34's history: read slot i at 0x80228908 + 8i, write it at 0x80228938 + 8i.
constexpr std::uint32_t kReadSlot1 = 0x80228910;
constexpr std::uint32_t kWriteSlot1 = 0x80228940;

using EnemyEquationGroups = RecordedEnemyFixture;

TEST_F(EnemyEquationGroups, AHistoryReadAfterAResetRebuildsFromTheWorkWords) {
    record_for(kKind410);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 92, 7.0f);
    mem.set_f32(object_ + 0xA0, 7.0f);  // the segment stands where its slot's term starts
    store(kWriteSlot1, 7.0f);
    Equation& slot = native_enemy_stores().history_groups[object_].slots[1];
    slot.kind = 17;  // as a slot that followed the parent's record would be

    store(kReadSlot1, 7.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, 17u) << "the group holds: its slot is copied";
    EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(object_ + 0xA0));

    native_enemy_reset();
    store(kReadSlot1, 7.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, 18u) << "rebuilt as the word's constant";
    EXPECT_EQ(recorded()[0].start, 7.0f);
    EXPECT_EQ(recorded()[0].end, 7.0f);
}

TEST_F(EnemyEquationGroups, AHistoryWordTheGameChangedRebuildsTheGroup) {
    record_for(kKind410);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 92, 7.0f);
    store(kWriteSlot1, 7.0f);
    native_enemy_stores().history_groups[object_].slots[1].kind = 17;
    mem.set_f32(work_ + 92, 9.0f);
    mem.set_f32(object_ + 0xA0, 9.0f);
    store(kReadSlot1, 9.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, 18u);
    EXPECT_EQ(recorded()[0].start, 9.0f);
}

// A slot's term is the leader's motion of the tick it was saved in. A segment whose own place is
// not where that term starts (its first frame filled the slot from the parent, or the leader jumped
// from where it was made) moves from its own place: a line for a position, a turn the shorter way
// for a rotation.
TEST_F(EnemyEquationGroups, AHistoryReadStartsFromWhereTheSegmentStands) {
    struct Case {
        std::uint32_t read;
        std::uint32_t write;
        std::uint32_t word;
        std::uint32_t field;
        float stands;
        float saved;
        std::uint32_t kind;
        double rate;
    };
    const Case cases[] = {
        {kReadSlot1, kWriteSlot1, 92, 0xA0, 0.0f, 400.0f, 18, 400.0},  // height
        {0x80228928, 0x80228958, 104, 0x10, 350.0f, 10.0f, 19, 20.0},  // yaw, across 0
    };
    for (const Case& c : cases) {
        record_for(kKind410);
        const GuestMemory mem = ram.mem();
        mem.set_f32(work_ + c.word, c.saved);
        mem.set_f32(object_ + c.field, c.stands);
        store(c.write, c.saved);
        native_enemy_stores().recording.clear();
        store(c.read, c.saved);
        ASSERT_EQ(recorded().size(), 1u) << c.field;
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.address, static_cast<std::int32_t>(object_ + c.field));
        EXPECT_EQ(e.kind, c.kind) << c.field;
        EXPECT_EQ(e.rate, c.rate) << c.field;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.0)), std::bit_cast<std::uint32_t>(c.stands)) << c.field;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(1.0)), std::bit_cast<std::uint32_t>(c.saved)) << c.field;
    }
}

TEST_F(EnemyEquationGroups, ACounterNoteServesTheRampsOfTheSameRun) {
    record_for(kKind287);
    const GuestMemory mem = ram.mem();
    ctx_.r[29] = 0x80390000;
    mem.set_f32(0x80390000 + 24, 20.0f);
    constexpr std::uint32_t ramp = 0x8021DCA4;
    store(ramp, 150.0f);
    EXPECT_TRUE(recorded().empty()) << "no note yet";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());

    mem.set_s16(work_ + 62, 40);
    store(0x8021E030, 0.0f);  // a note with step 5
    store(ramp, 150.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& e = recorded()[0];
    EXPECT_EQ(e.kind, 27u);
    EXPECT_EQ(e.address, static_cast<std::int32_t>(object_ + 0xA0));
    EXPECT_EQ(e.phase, 40.0);
    EXPECT_EQ(e.rate, 5.0);
    EXPECT_EQ(e.bias, 100.0);
    EXPECT_EQ(e.start, e.evaluate(0.0));

    store(0x8021DC68, 0.0f);  // erased
    native_enemy_stores().recording.clear();
    store(ramp, 150.0f);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(EnemyEquationGroups, Section32ClampsItsScaleAtTheValueItStores) {
    record_for(kKind287);
    guest_set_fpr_s(&ctx_, 2, 0.4f);
    store(0x8021E810, 0.0f);
    EXPECT_TRUE(recorded().empty()) << "no scale recorded";
    Equation shrink;
    shrink.address = static_cast<std::int32_t>(object_ + 24);
    shrink.kind = 18;
    shrink.start = 1.0f;
    shrink.end = 0.3f;
    shrink.rate = -0.7;
    native_enemy_record_equation(shrink);
    guest_set_fpr_s(&ctx_, 2, 0.4f);
    store(0x8021E810, 0.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& e = recorded()[0];
    EXPECT_EQ(e.kind, 27u);
    EXPECT_EQ(e.phase, 1.0);
    EXPECT_EQ(e.lower_clamp, static_cast<double>(0.4f));
    EXPECT_EQ(e.upper_clamp, 1.0);
    EXPECT_EQ(e.end, 0.4f);
}

TEST_F(EnemyEquationGroups, ThePcOfSection32sNoteIsAnotherSiteInSection4) {
    record_for(kKind266);
    store(0x8021E030, 1.0f);
    EXPECT_EQ(native_enemy_stores().unreviewed_store, "Unreviewed Native enemy mathematical store");
    EXPECT_TRUE(native_enemy_stores().counter_notes.empty());
}

TEST_F(EnemyEquationGroups, Section10TurnsItsRollFromTheLatchedValue) {
    record_for(kKind312);
    const GuestMemory mem = ram.mem();
    store(0x8021E044, 30.0f);
    EXPECT_TRUE(recorded().empty()) << "no latch yet";
    mem.set_f32(work_ + 96, 350.0f);
    store(0x8021DF08, 0.0f);
    mem.set_f32(work_ + 96, 0.0f);
    store(0x8021E044, 30.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(object_ + 0x14));
    EXPECT_EQ(recorded()[0].start, 350.0f);
    EXPECT_EQ(recorded()[0].rate, 40.0);
    mem.set_f32(object_ + 0x14, 30.0f);
    store(0x8021E048, 30.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[1].address, static_cast<std::int32_t>(work_ + 96));
    EXPECT_EQ(recorded()[1].rate, 40.0);
}

TEST_F(EnemyEquationGroups, Section33WalksTwoTicksBehindTheXItWrote) {
    const EnemyKindRoutines kind406{0xF5200, 406, 0, 0x8021EB4C, 0x8021EC00};
    record_for(kind406);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 88, 1.0f);
    mem.set_f32(work_ + 92, 2.0f);
    mem.set_f32(work_ + 96, 3.0f);
    store(0x802205D0, 4.0f);  // slot 2 := 4
    store(0x802205C0, 0.0f);  // shift: 2, 4, 4
    mem.set_f32(work_ + 88, 2.0f);
    mem.set_f32(object_ + 0x9C, 2.0f);  // the segment stands where its slot's term starts
    store(0x802205B4, 2.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(object_ + 0x9C));
    EXPECT_EQ(recorded()[0].start, 2.0f) << "slot 0 after the shift holds the word +92's value";
    store(0x802205C0, 0.0f);  // shift: 4, 4, 4
    mem.set_f32(work_ + 88, 4.0f);
    mem.set_f32(object_ + 0x9C, 4.0f);
    store(0x802205B4, 4.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].start, 4.0f) << "the written value two shifts later";
    mem.set_f32(work_ + 88, 9.0f);
    mem.set_f32(object_ + 0x9C, 9.0f);
    store(0x802205B4, 9.0f);
    EXPECT_EQ(recorded()[0].start, 9.0f) << "a word the game changed rebuilds the group";
}

// A segment is made at whole units of its leader's place and fills its histories with that, so
// the first slot that follows the leader starts where the leader stood, a little off the segment:
// its x then moves in a line from where the segment stands. Slot 0 here runs from 0x4348002F
// (200.00072, the leader's x) to 211.25; the segment stands at 200.
TEST_F(EnemyEquationGroups, Section33sSegmentMovesOntoItsLeadersTrackFromWhereItStands) {
    const EnemyKindRoutines kind406{0xF5200, 406, 0, 0x8021EB4C, 0x8021EC00};
    struct Case {
        const char* what;
        std::uint32_t slot_start;
        std::uint32_t kind;
        double rate;
    };
    const Case cases[] = {
        {"the slot starts where the segment stands: its equation", 0x43480000, 30, 0.0},
        {"the slot starts off the segment: a line from the segment", 0x4348002F, 18, 11.25},
    };
    for (const Case& c : cases) {
        record_for(kind406);
        const GuestMemory mem = ram.mem();
        mem.set_f32(work_ + 88, 211.25f);
        mem.set_f32(work_ + 92, 211.5f);
        mem.set_f32(work_ + 96, 211.75f);
        mem.set_f32(object_ + 0x9C, 200.0f);
        store(0x802205C0, 0.0f);  // builds the group from the words
        Equation slot;
        slot.address = static_cast<std::int32_t>(work_ + 88);
        slot.kind = 30;  // not a line, so that a line recorded is the term's own
        slot.start = std::bit_cast<float>(c.slot_start);
        slot.base = 211.25 / static_cast<double>(slot.start);
        slot.end = 211.25f;
        native_enemy_stores().pair_groups[object_].slots[0] = slot;
        store(0x802205B4, 211.25f);
        ASSERT_EQ(recorded().size(), 1u) << c.what;
        const Equation& x = recorded()[0];
        EXPECT_EQ(x.address, static_cast<std::int32_t>(object_ + 0x9C)) << c.what;
        EXPECT_EQ(x.kind, c.kind) << c.what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x.evaluate(0.0)), 0x43480000u) << c.what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x.evaluate(1.0)), std::bit_cast<std::uint32_t>(211.25f)) << c.what;
        if (c.kind == 18) {
            EXPECT_EQ(x.rate, c.rate) << c.what;
        }
    }
}

TEST_F(EnemyEquationGroups, Section17sRidersReadTheRowOfTheTableTheirParentFilled) {
    const EnemyKindRoutines kind300{kSection17, 300, 0, 0x8023E220, 0x8023E300};
    const EnemyKindRoutines kind301{kSection17, 301, 0, 0x8023E32C, 0x8023E400};
    use_kinds({kind300, kind301});
    loaded_sections() = {kSection17};
    const std::uint32_t parent = make_enemy(35, 300, kind300);
    const std::uint32_t rider = make_enemy(60, 301, kind301);
    const std::uint32_t parent_work = work_address(35);
    const std::uint32_t rider_work = work_address(60);
    constexpr std::uint32_t table = 0x80380000;
    const GuestMemory mem = ram.mem();
    mem.set_u32(parent_work + 72, table);
    mem.set_s16(parent_work + 68, 2);
    mem.set_s16(rider_work + 124, 35);

    object_ = parent;
    mem.set_u32(kCurrentObject, parent);
    store(0x8023E2EC, 5.0f);  // row 2, column 0
    EXPECT_TRUE(recorded().empty()) << "a write records nothing";

    object_ = rider;
    mem.set_u32(kCurrentObject, rider);
    struct Case {
        const char* what;
        std::uint32_t element;
        float f0;
        bool recorded;
    };
    const Case cases[] = {
        {"row 2", table + 40, 5.0f, true},
        {"ten bytes into a row", table + 50, 5.0f, false},
        {"another value than the slot's", table + 40, 6.0f, false},
        // A fresh slot ends on 0.0 but follows no record: copied, its tick could not be evaluated.
        {"a row the parent has not written, reading 0", table + 60, 0.0f, false},
    };
    for (const Case& c : cases) {
        native_enemy_clear_recording_tables();
        ctx_.r[4] = c.element;
        store(0x8023EE08, c.f0);
        ASSERT_EQ(recorded().size(), c.recorded ? 1u : 0u) << c.what;
        if (c.recorded) {
            EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(rider + 0x9C)) << c.what;
            EXPECT_EQ(recorded()[0].end, 5.0f);
        }
    }
    mem.set_u32(parent_work + 72, table + 0x1000);
    native_enemy_clear_recording_tables();
    ctx_.r[4] = table + 40;
    store(0x8023EE08, 5.0f);
    EXPECT_TRUE(recorded().empty()) << "the parent now keeps another table";
}

}  // namespace enemy_equation_groups_test

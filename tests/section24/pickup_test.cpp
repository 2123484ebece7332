// The pickup on planted items round the actor: the lowest slot within reach wins, the reach is
// strict, special slots set the lying behaviour without counting, and a stuck actor's face stays.
#include "game/section24/item_pickup.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pickup_test {

using namespace game::section24;

class Pickup : public section24_test::Section24Test {
protected:
    Pickup() {
        place(kActorSlot, 1000.0f, 50.0f, -2000.0f);
        actor().collected = 4;
        actor().gone = 6;
        actor().face_index = 0;
    }
    // An item `dx`, `dz` from the actor, live and present; its record's further words distinct.
    void plant(std::uint32_t slot, float dx, float dz) const {
        object(slot).state = 1;
        place(slot, 1000.0f + dx, -900.0f, -2000.0f + dz);
        const velm_s24_item_record item{mem, slot};
        item.taken = 0;
        item.present = 1;
        mem.set_u32(item_record(slot) + 8, 0xA0000000u + slot);
    }
    bool taken(std::uint32_t slot) const {
        const velm_s24_item_record item{mem, slot};
        return item.taken == 1 && item.present == 0;
    }
    void pick_up() { call(velm_s24_collect_items, {actor_object, kActorRecord}); }
};

TEST_F(Pickup, LowestSlotWithinReachIsTakenAloneThenTheNext) {
    plant(105, 10.0f, 0.0f);
    plant(103, -20.0f, 30.0f);
    pick_up();
    EXPECT_TRUE(taken(103));
    EXPECT_FALSE(taken(105));
    EXPECT_EQ(actor().collected, 5);
    EXPECT_EQ(actor().gone, 7);
    EXPECT_EQ(actor().face_timer, 30);
    EXPECT_EQ(actor().face_index, 2);
    EXPECT_EQ(mem.u32(item_record(103) + 8), 0xA0000000u + 103);
    pick_up();
    EXPECT_TRUE(taken(105));
    EXPECT_EQ(actor().collected, 6);
}

struct ReachCase {
    const char* name;
    float dx, dz;
    bool taken;
};

const ReachCase kReachCases[] = {
    {"ExactlyEightyIsOutOfReach", 48.0f, 64.0f, false},  // 48² + 64² = 80²
    {"JustInsideEighty", 47.99f, 64.0f, true},
    {"EightyAlongZ", 0.0f, -80.0f, false},
    {"HeightDoesNotCount", 0.0f, 79.5f, true},  // the item lies 950 below the actor
};

class Reach : public Pickup, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, DecidesThePickup) {
    const ReachCase& c = GetParam();
    plant(150, c.dx, c.dz);
    pick_up();
    EXPECT_EQ(taken(150), c.taken);
    EXPECT_EQ(actor().collected, c.taken ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Distances, Reach, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(Pickup, FreeSlotsAndAbsentItemsAreSkipped) {
    plant(101, 1.0f, 0.0f);
    object(101).state = 0;
    plant(102, 1.0f, 0.0f);
    velm_s24_item_record(mem, 102).present = 0;
    plant(199, 2.0f, 0.0f);
    pick_up();
    EXPECT_FALSE(taken(101));
    EXPECT_EQ(velm_s24_item_record(mem, 102).taken, 0);
    EXPECT_TRUE(taken(199));
}

// Every slot the game treats as special, and slots beside them that are ordinary.
struct SlotCase {
    std::uint32_t slot;
    bool special;
};

const SlotCase kSlotCases[] = {
    {110, true},  {116, true},  {121, true},  {124, true},  {132, true},  {143, true},  {145, true},  {154, true},
    {155, true},  {165, true},  {174, true},  {176, true},  {186, true},  {187, true},  {198, true},  {100, false},
    {111, false}, {117, false}, {122, false}, {144, false}, {156, false}, {175, false}, {199, false},
};

class SpecialSlot : public Pickup, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SpecialSlot, LiesDownOrCounts) {
    const SlotCase& c = GetParam();
    actor().behaviour_mode = 2;  // already lying: a special item starts the lying down anew
    actor().face_timer = 0;
    plant(c.slot, 5.0f, 5.0f);
    pick_up();
    EXPECT_TRUE(taken(c.slot));
    EXPECT_EQ(actor().behaviour_mode, c.special ? 1 : 2);
    EXPECT_EQ(actor().collected, c.special ? 4 : 5);
    EXPECT_EQ(actor().gone, c.special ? 6 : 7);
    EXPECT_EQ(actor().face_timer, c.special ? 0 : 30);
    EXPECT_EQ(actor().face_index, c.special ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Slots, SpecialSlot, ::testing::ValuesIn(kSlotCases),
                         [](const ::testing::TestParamInfo<SlotCase>& info) {
                             return std::to_string(info.param.slot);
                         });

TEST_F(Pickup, StuckActorCountsButKeepsItsFace) {
    actor().face_timer = -1;
    actor().face_index = 5;
    plant(120, 0.0f, 10.0f);
    pick_up();
    EXPECT_TRUE(taken(120));
    EXPECT_EQ(actor().collected, 5);
    EXPECT_EQ(actor().face_timer, -1);
    EXPECT_EQ(actor().face_index, 5);
}

}  // namespace pickup_test

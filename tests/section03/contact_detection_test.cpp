// The contact pass: the hit test by bounding and entry spheres (touching counts, records without a
// matrix never touch, type-2 entries are counted but skipped), what a touch records in both
// parties, the contact types by the other party's slot and kind, and the pass's scans with their
// bounds, groups, one contact per object and the player's scan that may go on. Hit-shape lists
// from mods' patches: an entry of an unknown type ends the list, one whose node is missing is
// skipped; an entry without its list or its asset ends the game with a message.
#include "game/section03/contact_detection.h"
#include "contact_fixture.h"
#include "game/section00/addresses.h"
#include "runtime/guest_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace contact_detection_test {

using namespace game::section03;
using section03_test::ContactTest;

constexpr std::uint32_t kKind321Untouchable = 0x8021D64D;

class ContactDetectionTest : public ContactTest {
protected:
    bool touch(std::int32_t x, std::int32_t y) {
        return call(velm_s3_801DCDF0, {object_record_address(x), object_record_address(y)}).v0() != 0;
    }
    void detect() { call(velm_contacts_detect); }
    std::int16_t contact_of(std::int32_t slot) const { return work(slot).contact_slot; }
};

TEST_F(ContactDetectionTest, SpheresThatJustTouchCountAndTheRadiusScalesByTheMeanOfTheThreeScales) {
    struct Case {
        const char* what;
        float distance;
        float scale_x, scale_y, scale_z;
        bool touches;
    };
    const Case cases[] = {
        {"apart by the sum of the radii", 20.0f, 1.0f, 1.0f, 1.0f, true},
        {"one step further", 20.000002f, 1.0f, 1.0f, 1.0f, false},
        // The mean is 1; x alone would shrink the spheres apart, y alone grow them.
        {"scales averaging 1", 20.0f, 0.5f, 1.5f, 1.0f, true},
        {"scales averaging 0.5", 15.5f, 0.5f, 0.5f, 0.5f, false},
        {"scales averaging 0.5, near", 15.0f, 1.0f, 0.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(40, 7, 0.0f, 50.0f, 0.0f);
        place(41, 7, c.distance, 50.0f, 0.0f);
        record(41).scale_x = c.scale_x;
        record(41).scale_y = c.scale_y;
        record(41).scale_z = c.scale_z;
        EXPECT_EQ(touch(40, 41), c.touches);
    }
}

TEST_F(ContactDetectionTest, ATouchRecordsTheSlotsTheEntriesAndTheDirectionsInBothParties) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(300, 8, 0.0f, 0.0f, 20.0f);
    // A's touching entry is its second: the skipped entry before it counts.
    give_list(40, {skipped(), sphere(10)});
    // B's first sphere lies far off; its second, entry 2, touches.
    give_list(300, {sphere(10, 500, 0, 0), skipped(), sphere(10)});
    ASSERT_TRUE(touch(40, 300));
    EXPECT_EQ(contact_of(40), 300);
    EXPECT_EQ(contact_of(300), 40);
    EXPECT_EQ(work(40).field_e0, 1);
    EXPECT_EQ(work(40).field_e2, 2);
    EXPECT_EQ(work(300).field_e0, 2);
    EXPECT_EQ(work(300).field_e2, 1);
    // Straight ahead in z: no turn about y; the other party sees the reverse.
    EXPECT_EQ(bits(work(40).contact_direction), bits(0.0f));
    EXPECT_EQ(bits(work(300).contact_direction), bits(180.0f));
}

TEST_F(ContactDetectionTest, TheOtherPartysSlotAndKindGiveTheContactType) {
    constexpr std::int16_t kOld = 99;
    struct Case {
        std::int32_t slot;
        std::int16_t kind;
        std::int16_t type;  // kOld: unchanged
    };
    const Case cases[] = {
        {1, 300, 0},   {30, 111, 16}, {229, 128, 16}, {229, 129, 1},  {30, 110, 1},    {230, 111, kOld}, {599, 7, kOld},
        {10, 82, 2},   {29, 83, 2},   {10, 85, 3},    {10, 89, 5},    {10, 90, 6},     {10, 91, 7},      {10, 92, 7},
        {10, 93, 8},   {10, 96, 9},   {10, 97, 10},   {10, 100, 11},  {10, 102, 12},   {10, 103, 13},    {10, 105, 14},
        {10, 106, 14}, {10, 107, 15}, {10, 108, 15},  {10, 81, kOld}, {10, 109, kOld}, {5, 82, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " kind " << c.kind);
        place(c.slot, c.kind, 0.0f, 0.0f, 0.0f);
        place(400, 7, 5.0f, 0.0f, 0.0f);
        work(400).contact_type = kOld;
        work(c.slot).contact_type = kOld;
        ASSERT_TRUE(touch(c.slot, 400));
        EXPECT_EQ(work(400).contact_type, c.type);
        EXPECT_EQ(work(c.slot).contact_type, kOld) << "slot 400 gives no type";
        EXPECT_EQ(contact_of(400), c.slot);
    }
}

TEST_F(ContactDetectionTest, ARecordWithoutItsMatrixOrOutsideTheBoundingSphereNeverTouches) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(41, 7, 5.0f, 0.0f, 0.0f);
    record(41).matrix_valid = 0;
    EXPECT_FALSE(touch(40, 41));
    EXPECT_FALSE(touch(41, 40));
    EXPECT_EQ(contact_of(40), kNoContact);
    record(41).matrix_valid = 1;
    // The bounding sphere is the header's, unrotated: moved off by 200 it misses the other's.
    give_list(40, {sphere(10)}, 20);
    give_list(41, {sphere(10)}, 20, 200);
    EXPECT_FALSE(touch(40, 41));
    give_list(41, {sphere(10)}, 20, 0);
    EXPECT_TRUE(touch(40, 41));
}

TEST_F(ContactDetectionTest, AnUnknownEntryTypeEndsTheListAndAMissingNodeSkipsItsEntry) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::int16_t>> a_entries, b_entries;
        float b_x;
        bool touches;
        std::int32_t a_entry, b_entry;
    };
    const Case cases[] = {
        {"unknown type in A's list", {unknown(3), sphere(10)}, {sphere(10)}, 5.0f, false, 0, 0},
        {"unknown type in B's list", {sphere(10)}, {unknown(0), sphere(10)}, 5.0f, false, 0, 0},
        {"a type 2 before it still counts", {skipped(), sphere(10), unknown(-2)}, {sphere(10)}, 5.0f, true, 1, 0},
        {"A's missing node", {node_sphere(10, 6, 0, 0, 0), sphere(10)}, {sphere(10)}, 5.0f, true, 1, 0},
        {"B's missing node", {sphere(10)}, {node_sphere(10, 6, 0, 0, 0), sphere(10)}, 5.0f, true, 0, 1},
        // A's node lies 1000 off its centre: only through the node does A reach B there.
        {"A's node", {sphere(10), node_sphere(10, 5, 1, 2, 3)}, {sphere(10)}, 1005.0f, true, 1, 0},
        {"A's node, B near the centre", {node_sphere(10, 5, 1, 2, 3)}, {sphere(10)}, 5.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(40, 7, 0.0f, 0.0f, 0.0f);
        place(41, 7, c.b_x, 0.0f, 0.0f);
        give_node(40, 5, 1000.0f, 0.0f, 0.0f);
        give_node(41, 5, 0.0f, 0.0f, 0.0f);
        give_list(40, c.a_entries, 2000);
        give_list(41, c.b_entries, 2000);
        const GuestStackFrame frame(&ctx, 8);
        mem.set_s32(frame.local(0), -7);
        mem.set_s32(frame.local(4), -7);
        const bool touched = call(velm_object_hit_test, {object_record_address(40), object_record_address(41),
                                                         frame.local(0), frame.local(4)})
                                 .v0() != 0;
        EXPECT_EQ(touched, c.touches);
        EXPECT_EQ(mem.s32(frame.local(0)), c.touches ? c.a_entry : -7);
        EXPECT_EQ(mem.s32(frame.local(4)), c.touches ? c.b_entry : -7);
    }
}

// A description a mod patched may leave an object naming a hit-shape entry with no list to name it,
// or a list entry naming an asset past the table: the game ends with a message instead of reading
// through address 0 or past the table.
TEST_F(ContactDetectionTest, AnEntryWithoutItsListOrItsAssetEndsTheGameWithAMessage) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(41, 7, 5.0f, 0.0f, 0.0f);
    work(40).collision_box = 0;
    record(40).list(4) = 0;
    EXPECT_EXIT(touch(40, 41), ::testing::ExitedWithCode(80),
                "velm_object_hit_test: the object at 0x80[0-9A-F]{6} names hit-shape entry 0 but has no hit-shape "
                "list");
    work(40).collision_box = -1;
    give_list(41, {sphere(10)});
    mem.set_s16(kResourceLists + 0x10u * 41 + 2, 4096);
    EXPECT_EXIT(touch(40, 41), ::testing::ExitedWithCode(80),
                "velm_object_hit_test: hit-shape entry 1 of the object at 0x80[0-9A-F]{6} names asset 4096, past the "
                "asset table");
}

TEST_F(ContactDetectionTest, TheClearEmptiesTheContactOfEveryLiveRecordOfThePassesSlots) {
    for (const std::int32_t slot : {1, 4, 5, 9, 10, 29, 30, 599}) {
        place(slot, 7, 0.0f, 0.0f, 0.0f);
        work(slot).contact_slot = 77;
    }
    place(31, 7, 0.0f, 0.0f, 0.0f);
    work(31).contact_slot = 77;
    record(31).state = 0;
    call(velm_contacts_clear);
    EXPECT_EQ(mem.s32(game::section00::kProgressWord), 64);
    for (const std::int32_t slot : {1, 4, 10, 29, 30, 599}) {
        EXPECT_EQ(contact_of(slot), kNoContact) << slot;
    }
    for (const std::int32_t slot : {5, 9, 31}) {
        EXPECT_EQ(contact_of(slot), 77) << slot;
    }
}

TEST_F(ContactDetectionTest, GroupMembersNeverTouchAndEachObjectKeepsItsFirstContact) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(41, 7, 5.0f, 0.0f, 0.0f);
    place(42, 7, 10.0f, 0.0f, 0.0f);
    work(40).group[3] = 41;
    work(41).group[0] = 40;
    detect();
    EXPECT_EQ(mem.s32(game::section00::kProgressWord), 80);
    EXPECT_EQ(contact_of(40), 42);
    EXPECT_EQ(contact_of(42), 40);
    EXPECT_EQ(contact_of(41), kNoContact) << "its only other partner was taken";
}

TEST_F(ContactDetectionTest, ProjectilesOfKind105AloneHitPickupsAndTheScanBoundsLeaveOutSlot29AndObject599) {
    // Each pair far from the others.
    place(10, 82, 0.0f, 0.0f, 0.0f);
    place(50, 115, 0.0f, 0.0f, 5.0f);  // a pickup the projectile passes through
    place(11, 105, 1000.0f, 0.0f, 0.0f);
    place(51, 115, 1000.0f, 0.0f, 5.0f);
    place(29, 82, 2000.0f, 0.0f, 0.0f);
    place(70, 7, 2000.0f, 0.0f, 5.0f);
    place(12, 82, 3000.0f, 0.0f, 0.0f);
    place(599, 7, 3000.0f, 0.0f, 5.0f);
    detect();
    EXPECT_EQ(contact_of(10), kNoContact);
    EXPECT_EQ(contact_of(50), kNoContact);
    EXPECT_EQ(contact_of(11), 51);
    EXPECT_EQ(contact_of(51), 11);
    EXPECT_EQ(work(51).contact_type, 14);
    EXPECT_EQ(contact_of(29), kNoContact);
    EXPECT_EQ(contact_of(70), kNoContact);
    EXPECT_EQ(contact_of(12), kNoContact);
    EXPECT_EQ(contact_of(599), kNoContact);
}

TEST_F(ContactDetectionTest, ThePlayersScanGoesOnPastKindsThatAskForItAndItsTouchesAreTakenFromTheOthers) {
    place(1, 0, 0.0f, 0.0f, 0.0f);
    place(100, 20, 5.0f, 0.0f, 0.0f);
    place(101, 21, 0.0f, 5.0f, 0.0f);
    place(102, 22, 0.0f, 0.0f, 5.0f);
    place(599, 23, -5.0f, 0.0f, 0.0f);
    place(10, 82, 0.0f, -5.0f, 0.0f);  // a projectile beside them all
    kind(20).player_scan_continues = 1;
    kind(21).player_scan_continues = 2;
    detect();
    EXPECT_EQ(contact_of(1), 101) << "the last object touched";
    EXPECT_EQ(contact_of(100), 1);
    EXPECT_EQ(contact_of(101), 1);
    EXPECT_EQ(work(101).contact_type, 0);
    // Objects and the projectile found each other among the rest.
    EXPECT_EQ(contact_of(10), 102);
    EXPECT_EQ(contact_of(102), 10);
    EXPECT_EQ(contact_of(599), kNoContact);
}

TEST_F(ContactDetectionTest, WhoMayStartAContactAndWhoMayBeTouched) {
    struct Case {
        const char* what;
        std::int16_t player_flash;
        std::int16_t object_kind;
        std::int16_t object_flash;
        std::uint8_t untouchable_321, not_by_player, fading;
        bool touched;
    };
    const Case cases[] = {
        {"plain", 1, 7, 1, 0, 0, 0, true},
        {"the object still flashing", 1, 7, 5, 0, 0, 0, true},
        {"the player flashing", 2, 7, 1, 0, 0, 0, false},
        {"the player intangible", 0, 7, 1, 0, 0, 0, false},
        {"the object intangible", 1, 7, 0, 0, 0, 0, false},
        {"kind 321 while its byte is set", 1, 321, 1, 1, 0, 0, false},
        {"kind 321", 1, 321, 1, 0, 0, 0, true},
        {"another kind while the byte is set", 1, 322, 1, 1, 0, 0, true},
        {"not for the player", 1, 7, 1, 0, 1, 0, false},
        {"fading", 1, 7, 1, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(1, 0, 0.0f, 0.0f, 0.0f);
        place(40, c.object_kind, 5.0f, 0.0f, 0.0f);
        work(1).hit_flash = c.player_flash;
        work(40).hit_flash = c.object_flash;
        mem.set_u8(kKind321Untouchable, c.untouchable_321);
        work(40).flag_db = c.not_by_player;
        work(40).grow_mode = static_cast<std::int8_t>(c.fading);
        detect();
        EXPECT_EQ(contact_of(40), c.touched ? 1 : kNoContact);
    }
}

TEST_F(ContactDetectionTest, WhatAProjectileMayHit) {
    struct Case {
        const char* what;
        std::int16_t projectile_flash, object_flash;
        std::uint8_t not_by_projectiles, not_by_player, fading;
        bool hit;
    };
    const Case cases[] = {
        {"plain", 1, 1, 0, 0, 0, true},
        {"the projectile flashing", 3, 1, 0, 0, 0, false},
        {"the object intangible", 1, 0, 0, 0, 0, false},
        {"not for projectiles", 1, 1, 1, 0, 0, false},
        {"not for the player only", 1, 1, 0, 1, 0, true},
        {"fading", 1, 1, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(15, 90, 0.0f, 0.0f, 0.0f);
        place(40, 7, 5.0f, 0.0f, 0.0f);
        work(15).hit_flash = c.projectile_flash;
        work(40).hit_flash = c.object_flash;
        work(40).flag_dc = c.not_by_projectiles;
        work(40).flag_db = c.not_by_player;
        work(40).grow_mode = static_cast<std::int8_t>(c.fading);
        detect();
        EXPECT_EQ(contact_of(40), c.hit ? 15 : kNoContact);
    }
}

}  // namespace contact_detection_test

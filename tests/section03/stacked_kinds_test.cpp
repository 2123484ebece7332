// The wandering body of kind 132 with its stacked kind-133 parts, and kind 135, which watches the
// player until it is defeated.
#include "game/section03/stacked_kinds.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_update.h"
#include "game/section03/walking_kinds.h"
#include "world_kind_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace stacked_kinds_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::WorldKindTest;

constexpr std::uint32_t kBodyList = 0x801FC4D4;
constexpr std::uint32_t kSecondPartList = 0x801FC4BC;
constexpr std::uint32_t kDropList = 0x801FC49C;
constexpr std::int16_t kDroppedKind = 300;

class StackedKindTest : public WorldKindTest {
protected:
    StackedKindTest() {
        plant_at(kBodyList, 132, {0xFFF2, 2, kAnimationItem, kAnimationItem});
        plant_at(kSecondPartList, 133, {0xFFF2, 2, kAnimationItem, kAnimationItem});
        plant_at(kDropList, kDroppedKind);
        plant_sprite_script(0x801FC490);
        // The shrinks' step and the size at which they hold.
        mem.set_f64(0x802115B0, 0.25);
        mem.set_f64(0x802115B8, 0.15);
        mem.set_f64(0x802115C0, 0.5);
        mem.set_f64(0x802115C8, 0.3);
    }
    // A body at 100, 0, -50 heading along +z, with one part in each slot where `parts` says so.
    std::int32_t body_with_parts(std::int32_t parts) {
        spawn(velm_kind132_spawn, 0, 0);
        const std::int32_t body = slot_of_kind(132);
        EXPECT_NE(body, -1);
        for (std::int32_t i = 0; i < parts; ++i) {
            create_child(record(body).address(), i, kSecondPartList, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        return body;
    }
    std::vector<std::int32_t> slots_of_kind(std::int16_t k) const {
        std::vector<std::int32_t> slots;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < 80; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == k) {
                slots.push_back(slot);
            }
        }
        return slots;
    }
};

TEST_F(StackedKindTest, TheBodyGrowsItsSecondPartAtTickSixtyAndDropsItsObjectAtTickOneTwentyOnceEach) {
    const std::int32_t body = body_with_parts(0);
    run(body, velm_kind132_update);
    EXPECT_EQ(bits(work(body).speed), bits(8.0f));
    // Straight along +z from here on, so the point ahead is exact.
    work(body).heading = 0.0f;
    std::int32_t part_tick = 0;
    std::int32_t drop_tick = 0;
    for (std::int32_t tick = 2; tick <= 200; ++tick) {
        run(body, velm_kind132_update);
        if (part_tick == 0 && !slots_of_kind(133).empty()) {
            part_tick = tick;
        }
        if (drop_tick == 0 && !slots_of_kind(kDroppedKind).empty()) {
            drop_tick = tick;
        }
    }
    EXPECT_EQ(part_tick, 60);
    EXPECT_EQ(drop_tick, 120);
    const std::vector<std::int32_t> parts = slots_of_kind(133);
    const std::vector<std::int32_t> drops = slots_of_kind(kDroppedKind);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(work(body).child[1], parts[0]);
    EXPECT_EQ(work(parts[0]).parent, body);
    EXPECT_EQ(work(parts[0]).child_position, 1);
    EXPECT_EQ(bits(record(drops[0]).x), bits(100.0f));
    EXPECT_EQ(bits(record(drops[0]).z), bits(150.0f)) << "200 ahead of the body";
    const std::vector<std::int16_t> group = group_of(body);
    EXPECT_NE(std::find(group.begin(), group.end(), drops[0]), group.end())
        << "the dropped object joins the body's group";
    EXPECT_EQ(bits(record(body).rotation_y), bits(0.0f)) << "the record faces the heading";
    EXPECT_EQ(record(body).state, kBodyWalking);
}

TEST_F(StackedKindTest, APartRidesOneFiftyOrThreeHundredAboveItsOwnerAndSpins) {
    const std::int32_t body = body_with_parts(2);
    record(body).x = 7.0f;
    record(body).y = 20.0f;
    record(body).z = -3.0f;
    for (const std::int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        const std::int32_t part = work(body).child[index];
        record(part).rotation_y = 359.0f;
        run(part, velm_kind133_update);
        EXPECT_EQ(bits(record(part).x), bits(7.0f));
        EXPECT_EQ(bits(record(part).y), bits(index == 0 ? 170.0f : 320.0f));
        EXPECT_EQ(bits(record(part).z), bits(-3.0f));
        EXPECT_EQ(bits(record(part).rotation_y), bits(1.0f)) << "two degrees a tick, wrapped";
    }
}

TEST_F(StackedKindTest, TheBodysContactsReachItsPartsAndAPartsOwnStopsItWhereItIs) {
    struct Case {
        std::int32_t code;
        std::int32_t state;  // of the body and its parts afterwards
        std::int16_t flash;
    };
    for (const Case c : {Case{kContactHit, kBodyWalking, 30}, Case{kContactHitPointsGone, kBodyDying, 0},
                         Case{kContactNoDamage, kBodyWalking, 1}, Case{kContactTouched, kBodyWalking, 1}}) {
        SCOPED_TRACE(c.code);
        const std::int32_t body = body_with_parts(1);
        const std::int32_t part = work(body).child[0];
        for (const std::int32_t slot : {body, part}) {
            work(slot).hit_flash = 1;
            work(slot).first_call = 1;
        }
        contact(body, velm_kind132_contact, c.code);
        for (const std::int32_t slot : {body, part}) {
            EXPECT_EQ(record(slot).state, c.state) << slot;
            EXPECT_EQ(work(slot).hit_flash, c.flash) << slot;
            EXPECT_EQ(work(slot).first_call, c.state == kBodyDying ? 0 : 1) << slot;
        }
        call(velm_objects_release_all);
    }
    const std::int32_t body = body_with_parts(1);
    const std::int32_t part = work(body).child[0];
    contact(part, velm_kind133_contact, kContactHit);
    EXPECT_EQ(work(part).hit_flash, 30);
    contact(part, velm_kind133_contact, kContactHitPointsGone);
    EXPECT_EQ(record(part).state, kPartStopped);
    const float y = record(part).y;
    record(body).y = 500.0f;
    run(part, velm_kind133_update);
    EXPECT_EQ(bits(record(part).y), bits(y)) << "a stopped part no longer follows";
    EXPECT_EQ(record(body).state, kBodyWalking) << "its own contact leaves the owner alone";
}

TEST_F(StackedKindTest, DyingBodiesAndPartsShrinkToNoLessThanATenthAndVanishSixtyOneTicksLater) {
    const std::int32_t body = body_with_parts(2);
    const std::int32_t part = work(body).child[1];
    contact(body, velm_kind132_contact, kContactHitPointsGone);
    for (const std::int32_t slot : {body, part}) {
        work(slot).velocity_x = 4.0f;
        record(slot).scale_x = 1.0f;
    }
    struct Subject {
        std::int32_t slot;
        guest_func update;
        std::vector<float> scales;  // after ticks 1, 2, 3, 4 and 5
    };
    const Subject subjects[] = {
        {body, velm_kind132_update, {0.5f, 0.1f, 0.1f, 0.1f, 0.1f}},
        {part, velm_kind133_update, {0.75f, 0.5f, 0.25f, 0.1f, 0.1f}},
    };
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.slot);
        for (std::size_t tick = 0; tick < s.scales.size(); ++tick) {
            run(s.slot, s.update);
            EXPECT_EQ(bits(record(s.slot).scale_x), bits(s.scales[tick])) << tick + 1;
            EXPECT_EQ(bits(record(s.slot).scale_y), bits(s.scales[tick])) << tick + 1;
            EXPECT_EQ(bits(record(s.slot).scale_z), bits(s.scales[tick])) << tick + 1;
        }
        EXPECT_EQ(bits(work(s.slot).velocity_x), bits(0.0f));
        if (s.slot == body) {
            EXPECT_EQ(children_of(body), links({})) << "the body lets its parts go as it starts dying";
            EXPECT_EQ(work(part).parent, -1);
        }
        for (std::int32_t tick = 6; tick <= 60; ++tick) {
            run(s.slot, s.update);
        }
        EXPECT_NE(record(s.slot).state, 0) << "still there on tick 60";
        run(s.slot, s.update);
        EXPECT_EQ(record(s.slot).state, 0) << "gone on tick 61";
    }
}

TEST_F(StackedKindTest, KindOneThirtyFiveWatchesThePlayerWhileNormalAndIsDestroyedWhenDefeated) {
    const std::int32_t watcher = slot_of(create_group(list(objects({object(135)})), 0.0f, 0.0f, 0.0f, 0.0f));
    work(watcher).velocity_x = 3.0f;
    record(watcher).state = kPartStopped;
    run(watcher, velm_kind135_update);
    EXPECT_EQ(work(watcher).first_call, 0) << "other states do nothing";
    EXPECT_EQ(bits(work(watcher).velocity_x), bits(3.0f));
    record(watcher).state = kBodyWalking;
    run(watcher, velm_kind135_update);
    EXPECT_EQ(work(watcher).first_call, 1);
    EXPECT_EQ(bits(work(watcher).speed), bits(8.0f));
    EXPECT_EQ(bits(work(watcher).velocity_x), bits(0.0f)) << "it watches from where it stands";
    record(watcher).state = kStateDefeated;
    run(watcher, velm_kind135_update);
    EXPECT_EQ(record(watcher).state, 0);
}

}  // namespace stacked_kinds_test

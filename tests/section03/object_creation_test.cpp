// Objects created from description lists as one group, single children, the group and child
// links, and the ends of objects with their death effects and drops.
#include "game/section03/object_creation.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/pending.h"
#include "game/section03/pickup_states.h"
#include "game/section03/spawner.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/game_heap.h"
#include "runtime/native_hooks/spawner.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace object_creation_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

constexpr std::uint16_t kLeaderKind = 3;
constexpr std::uint16_t kSecondKind = 4;
constexpr std::uint16_t kThirdKind = 9;
constexpr std::uint32_t kRandomState = 0x801AA620;

class CreationTest : public ObjectWorldTest {
protected:
    CreationTest() {
        // Distinct numbers per kind, so a copy from the wrong descriptor shows.
        plant_kind(kLeaderKind, 5, -2, 200, 0x05, 1, 25);
        plant_kind(kSecondKind, 0, 7, 13, 0x0A, 0, 7);
        plant_kind(kThirdKind, -1, 1, 255, 0x0F, 2, 0);
        velm_spawn_context{mem, kSpawnContext}.spawn_point = -1;
        plant_asset(6, 401, 0x80481000);
        plant_asset(7, 402, 0x80482000);
        plant_asset(8, 78, 0x80483000);
    }
    void plant_kind(std::uint16_t k, std::int8_t hit_points, std::int8_t v28, std::uint8_t v29, std::uint8_t flags,
                    std::uint8_t shadow, std::uint8_t shadow_size) const {
        const velm_object_kind d = kind(k);
        d.hit_points = hit_points;
        d.value_28 = v28;
        d.value_29 = v29;
        d.flags = flags;
        d.shadow = shadow;
        d.shadow_size = shadow_size;
    }
    std::uint32_t three_objects() {
        return list(objects({object(kLeaderKind, {0xFFF2, 2, 401, 402}), object(kSecondKind, {0x1234, 0xFFF4, 1, 78}),
                             object(kThirdKind)}));
    }
    std::vector<std::int32_t> states(std::int32_t from, std::int32_t to) const {
        std::vector<std::int32_t> s;
        for (std::int32_t slot = from; slot <= to; ++slot) {
            s.push_back(record(slot).state);
        }
        return s;
    }
};

TEST_F(CreationTest, AListBecomesALeaderWithItsChildrenAllInOneGroup) {
    occupy(31);  // slots are taken lowest first, around a taken one
    const std::uint32_t leader = create_group(three_objects(), -3.7f, 32768.0f, 70000.0f, 45.5f);
    ASSERT_EQ(leader, object_record_address(30));
    const std::int32_t slots[3] = {30, 32, 33};
    const std::int16_t kinds[3] = {kLeaderKind, kSecondKind, kThirdKind};
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t s = slots[i];
        SCOPED_TRACE(s);
        EXPECT_EQ(record(s).state, 1);
        EXPECT_EQ(work(s).kind, kinds[i]);
        EXPECT_EQ(work(s).home_x, -3);
        EXPECT_EQ(work(s).home_y, -32768);
        EXPECT_EQ(work(s).home_z, 4464);
        EXPECT_EQ(bits(record(s).x), bits(-3.0f));
        EXPECT_EQ(bits(record(s).y), bits(-32768.0f));
        EXPECT_EQ(bits(record(s).z), bits(4464.0f));
        EXPECT_EQ(bits(record(s).rotation_y), bits(45.5f));
        EXPECT_EQ(work(s).spawn_point, -1);
        EXPECT_EQ(work(s).grow_mode, 0);
        EXPECT_EQ(record(s).part_kind(0), 3) << "the main model";
    }
    EXPECT_EQ(children_of(30), ObjectWorldTest::links({32, 33}));
    EXPECT_EQ(work(30).parent, -1);
    EXPECT_EQ(work(32).parent, 30);
    EXPECT_EQ(work(32).child_position, 0);
    EXPECT_EQ(work(33).parent, 30);
    EXPECT_EQ(work(33).child_position, 1);
    EXPECT_EQ(group_of(30), ObjectWorldTest::links({32, 33}));
    EXPECT_EQ(group_of(32), ObjectWorldTest::links({30, 33}));
    EXPECT_EQ(group_of(33), ObjectWorldTest::links({30, 32}));
    // The resources each description lists, slot by slot; a collision-box list selects box 0.
    EXPECT_EQ(record(30).list_count(2), 2);
    EXPECT_EQ(record(32).list_count(2), 0);
    EXPECT_EQ(record(32).list_count(4), 1);
    EXPECT_EQ(work(30).collision_box, -1);
    EXPECT_EQ(work(32).collision_box, 0);
    EXPECT_EQ(mem.s16(record(30).list(2)), 6);
    EXPECT_EQ(mem.s16(record(30).list(2) + 2), 7);
    EXPECT_EQ(mem.s16(record(32).list(4)), 8);
}

TEST_F(CreationTest, EachObjectCopiesItsOwnKindsNumbers) {
    create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f);
    struct Expected {
        std::int32_t slot;
        std::int16_t hit_points, d2, e4, flash;
        std::uint8_t db, dc, dd, de, shadow;
        float shadow_size;
    };
    for (const Expected e :
         {Expected{30, 5, -2, 200, 1, 1, 0, 1, 0, 1, 2.5f}, Expected{31, 0, 7, 13, 0, 0, 1, 0, 1, 0, 0.7f},
          Expected{32, -1, 1, 255, 1, 1, 1, 1, 1, 2, 0.0f}}) {
        SCOPED_TRACE(e.slot);
        const auto w = work(e.slot);
        EXPECT_EQ(w.hit_points, e.hit_points);
        EXPECT_EQ(w.kind_value_d2, e.d2);
        EXPECT_EQ(w.kind_value_e4, e.e4);
        EXPECT_EQ(w.hit_flash, e.flash);
        EXPECT_EQ(w.flag_db, e.db);
        EXPECT_EQ(w.flag_dc, e.dc);
        EXPECT_EQ(w.not_solid_for_player, e.dd);
        EXPECT_EQ(w.not_solid_for_projectiles, e.de);
        EXPECT_EQ(w.shadow, e.shadow);
        EXPECT_EQ(bits(w.shadow_size), bits(e.shadow_size));  // 7 / 10 rounded to single: 0x3F333333
    }
}

TEST_F(CreationTest, ObjectsOfASpawnPointGrowInAfterTheFirstPass) {
    struct Case {
        std::uint32_t first_pass;
        std::int16_t spawn_point;
        std::int8_t grow_mode;
    };
    for (const Case c : {Case{0, 7, 1}, Case{1, 7, 0}, Case{0, -1, 0}}) {
        SCOPED_TRACE(c.first_pass);
        mem.set_u32(kSpawnFirstPass, c.first_pass);
        velm_spawn_context{mem, kSpawnContext}.spawn_point = c.spawn_point;
        const std::int32_t leader = slot_of(create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f));
        for (const std::int32_t s : {leader, leader + 1, leader + 2}) {
            EXPECT_EQ(work(s).grow_mode, c.grow_mode) << s;
            EXPECT_EQ(work(s).spawn_point, c.spawn_point) << s;
        }
        // A child never belongs to a spawn point and never grows in.
        const std::int32_t child =
            slot_of(create_child(record(leader).address(), 5, list(objects({object(3)})), 0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(work(child).spawn_point, -1);
        EXPECT_EQ(work(child).grow_mode, 0);
    }
}

std::vector<std::uint32_t> g_noted;

TEST_F(CreationTest, TooFewSlotsOrAnEmptyListCreateNothing) {
    g_noted.clear();
    velm_native_spawn_note_failure.install(
        [](std::uint8_t*, guest_context* c) { g_noted.push_back(static_cast<std::uint32_t>(c->r[reg::v0])); });
    for (std::int32_t slot = 30; slot < 598; ++slot) {
        occupy(slot);
    }
    EXPECT_EQ(create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(states(598, 599), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(create_group(list({0xFFFF, 0xFFF0, 3, 0xFFF5, 0xFFFF}), 0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(states(598, 599), (std::vector<std::int32_t>{0, 0}));
    const std::uint32_t two = create_group(list(objects({object(3), object(4)})), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(two, object_record_address(598));
    EXPECT_EQ(g_noted, (std::vector<std::uint32_t>{0, 0, two}));
}

// Zeroed memory holds no code that ends a list: a patched cartridge's list without its end is
// read no further than the limit, and the group it would have made is not created.
TEST_F(CreationTest, AListOrDescriptionWithoutItsEndIsReadNoFurtherThanItsLimit) {
    constexpr std::uint32_t kUnended = 0x80700000;
    EXPECT_EQ(create_group(kUnended, 0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(states(30, 33), (std::vector<std::int32_t>{0, 0, 0, 0}));
    const std::uint32_t leader = create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(leader, object_record_address(30));
    EXPECT_EQ(call(velm_s3_801E662C, {leader, kUnended}).v0(), kUnended + 2 * object_description::kHalfwordLimit);
}

// After n work blocks (244 bytes) the heap has none left; the allocator's hooks see each request
// (a0 the size at the start) and its result (v0 at the end).
std::int32_t g_work_blocks_left;
std::uint64_t g_requested;

void fail_work_blocks_after(std::int32_t n) {
    g_work_blocks_left = n;
    velm_native_distance_allocator_begin.install([](std::uint8_t*, guest_context* c) { g_requested = c->r[reg::a0]; });
    velm_native_distance_allocator_end.install([](std::uint8_t*, guest_context* c) {
        if (g_requested == kObjectWorkSize && g_work_blocks_left-- <= 0) {
            c->r[reg::v0] = 0;
        }
    });
}

TEST_F(CreationTest, AGroupWhoseWorkBlockCannotBeAllocatedIsNotCreated) {
    for (const std::int32_t granted : {0, 2}) {
        SCOPED_TRACE(granted);
        fail_work_blocks_after(granted);
        EXPECT_EQ(create_group(three_objects(), 1.0f, 2.0f, 3.0f, 0.0f), 0u);
        EXPECT_EQ(states(30, 33), (std::vector<std::int32_t>{0, 0, 0, 0}));
        for (std::int32_t slot = 30; slot < 33; ++slot) {
            EXPECT_EQ(record(slot).work, 0u) << slot;
        }
    }
    velm_native_distance_allocator_end.uninstall();
    EXPECT_EQ(create_group(three_objects(), 1.0f, 2.0f, 3.0f, 0.0f), object_record_address(30));
}

TEST_F(CreationTest, AChildTakesTheFirstFreeSlotAfterItsParentAndJoinsItsFamily) {
    create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f);  // 30, 31, 32
    const std::int32_t outsider = slot_of(create_group(list(objects({object(4)})), 0.0f, 0.0f, 0.0f, 0.0f));  // 33
    call(velm_object_group_join, {record(31).address(), record(outsider).address()});
    occupy(34);
    const std::uint32_t child =
        create_child(record(31).address(), 3, list(objects({object(kThirdKind)})), 5.9f, -1.5f, 2.0f, 90.0f);
    ASSERT_EQ(child, object_record_address(35));
    EXPECT_EQ(work(35).parent, 31);
    EXPECT_EQ(work(35).child_position, 3);
    EXPECT_EQ(work(31).child[3], 35);
    EXPECT_EQ(work(35).home_x, 5);
    EXPECT_EQ(bits(record(35).y), bits(-1.0f));
    EXPECT_EQ(bits(record(35).rotation_y), bits(90.0f));
    EXPECT_EQ(work(35).hit_points, -1);
    EXPECT_EQ(group_of(35), ObjectWorldTest::links({31}));
    EXPECT_EQ(group_of(31), ObjectWorldTest::links({30, 32, outsider, 35}));
    EXPECT_EQ(group_of(outsider), ObjectWorldTest::links({31, 30, 32})) << "not grouped with the parent's group";
    // A second child is grouped with its sibling.
    const std::int32_t second =
        slot_of(create_child(record(31).address(), 0, list(objects({object(3)})), 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(second, 36);
    EXPECT_EQ(group_of(36), ObjectWorldTest::links({31, 35}));
    EXPECT_EQ(group_of(35), ObjectWorldTest::links({31, 36}));
}

TEST_F(CreationTest, AChildWithoutSlotOrWorkBlockIsNotCreated) {
    const std::int32_t parent = slot_of(create_group(list(objects({object(3)})), 0.0f, 0.0f, 0.0f, 0.0f));
    for (std::int32_t slot = parent + 1; slot < 600; ++slot) {
        occupy(slot);
    }
    EXPECT_EQ(create_child(record(parent).address(), 0, list(objects({object(4)})), 0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(children_of(parent), ObjectWorldTest::links({}));
    record(599).state = 0;
    fail_work_blocks_after(0);
    EXPECT_EQ(create_child(record(parent).address(), 0, list(objects({object(4)})), 0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(record(599).state, 0);
    EXPECT_EQ(record(599).work, 0u);
    EXPECT_EQ(children_of(parent), ObjectWorldTest::links({}));
    EXPECT_EQ(group_of(parent), ObjectWorldTest::links({}));
}

TEST_F(CreationTest, JoiningAFullGroupStillLinksTheMembersThatHaveRoom) {
    // A (slot 30) already lists 15 members: 31..45; member 31 has room, member 32 is full too.
    for (std::int32_t s = 30; s <= 46; ++s) {
        create_group(list(objects({object(3)})), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    for (std::int32_t k = 0; k < 15; ++k) {
        work(30).group[k] = static_cast<std::int16_t>(31 + k);
        work(32).group[k] = static_cast<std::int16_t>(100 + k);
    }
    call(velm_object_group_join, {record(30).address(), record(46).address()});
    EXPECT_EQ(group_of(46), ObjectWorldTest::links({})) << "B is not added and receives nothing";
    std::vector<std::int16_t> expected_31{30};
    for (std::int16_t m = 32; m <= 45; ++m) {
        expected_31.push_back(m);
    }
    EXPECT_EQ(group_of(31), expected_31) << "A and the others, as far as 15 entries go";
    for (std::int32_t k = 0; k < 15; ++k) {
        EXPECT_EQ(work(32).group[k], 100 + k);
    }
}

TEST_F(CreationTest, LeavingAGroupClearsOnlyThisObjectsEntries) {
    for (std::int32_t s = 30; s <= 33; ++s) {
        create_group(list(objects({object(3)})), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    work(30).group[0] = 31;
    work(30).group[4] = 32;  // holes between members
    work(31).group[2] = 30;
    work(31).group[3] = 30;  // twice: only the first goes
    work(32).group[0] = 33;
    work(32).group[1] = 30;
    call(velm_object_leave_group, {record(30).address()});
    EXPECT_EQ(group_of(30), ObjectWorldTest::links({}));
    EXPECT_EQ(group_of(31), ObjectWorldTest::links({-1, -1, -1, 30}));
    EXPECT_EQ(group_of(32), ObjectWorldTest::links({33, -1}));
    const std::vector<std::int16_t> before = group_of(33);
    call(velm_object_leave_group, {record(33).address()});
    EXPECT_EQ(group_of(33), before);
}

bool g_guard_answer;
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_guarded;

TEST_F(CreationTest, DetachCutsOnlyTheParentLinkUnlessTheGuardSkipsIt) {
    create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f);
    g_guarded.clear();
    velm_native_detach_child_guard.install([](std::uint8_t*, guest_context* c) {
        g_guarded.emplace_back(static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]));
        return g_guard_answer;
    });
    g_guard_answer = true;
    call(velm_object_detach_child, {record(30).address(), 1});
    EXPECT_EQ(work(32).parent, 30);
    EXPECT_EQ(work(30).child[1], 32);
    g_guard_answer = false;
    call(velm_object_detach_child, {record(30).address(), 1});
    EXPECT_EQ(work(32).parent, -1);
    EXPECT_EQ(work(30).child[1], -1);
    EXPECT_EQ(work(32).child_position, 1);
    EXPECT_EQ(group_of(32), ObjectWorldTest::links({30, 31}));
    EXPECT_EQ(g_guarded, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{record(30).address(), 1},
                                                                               {record(30).address(), 1}}));
}

class DestroyTest : public CreationTest {
protected:
    DestroyTest() {
        mem.set_f64(kPickupKindScaleFactor, 0.5);
        const velm_object_kind d = kind(kLeaderKind);
        d.centre_x = 3;
        d.centre_y = -4;
        d.centre_z = 10;
        d.death_effect = 6;
        d.death_effect_scale = 15;
        d.drop_class = 0;
        // The drop lists hold the pickup kinds the game's do, each with a scale of its own.
        for (const auto& [drops, pickup] : {std::pair{kDropListA, 111}, std::pair{kDropListB, 114},
                                            std::pair{kDropListC, 115}, std::pair{kDropListD, 112}}) {
            mem.set_s16(kPickupKindScales + 2u * static_cast<std::uint32_t>(pickup - 111),
                        static_cast<std::int16_t>(pickup - 100));
            const std::vector<std::uint16_t> values = objects({object(static_cast<std::uint16_t>(pickup))});
            for (std::size_t i = 0; i < values.size(); ++i) {
                mem.set_u16(drops + 2 * static_cast<std::uint32_t>(i), values[i]);
            }
        }
        leader = slot_of(create_group(three_objects(), 100.0f, -20.0f, 7.0f, 123.0f));
        record(leader).scale_x = 1.5f;
        record(leader).scale_y = 0.25f;
        record(leader).scale_z = 2.0f;
    }
    void destroy() { call(velm_object_destroy_with_drop, {record(leader).address()}); }
    std::int32_t leader = 0;
};

TEST_F(DestroyTest, TheObjectGoesWithItsEffectAndUsesUpItsSpawnPoint) {
    work(leader).spawn_point = 12;
    mem.set_u8(kSpawnPointStates + 12, 3);
    mem.set_u8(kSpawnPointStates + 11, 3);
    // The object plays its sound on effect channel 9.
    const section03_test::SoundStage sound{mem};
    sound.effect_in_slot(9);
    work(leader).sound_channel[2] = 9;
    // The death effect of type 6: its list at the table's entry, one object of a kind of its own
    // with an animation to bind.
    constexpr std::uint32_t kTypeSixList = 0x801FC258;
    constexpr std::uint16_t kEffectKind = 406;
    constexpr std::uint32_t kAnimation = 0x80484000;
    mem.fill(kAnimation, 0, 0x40);
    plant_asset(9, 91, kAnimation);
    // Type 6's sprite animation: one frame of delay 6.
    constexpr std::uint32_t kSpriteScript = 0x801FC18C;
    constexpr std::uint32_t kSpriteFrames = 0x80485000;
    const game::section00::velm_sprite_anim_script script{mem, kSpriteScript};
    script.frames = kSpriteFrames;
    script.delays = kSpriteFrames + 4;
    mem.set_u8(kSpriteFrames, 0);
    mem.set_u8(kSpriteFrames + 1, game::section00::kSpriteFramesEnd);
    mem.set_u8(kSpriteFrames + 4, 6);
    const std::vector<std::uint16_t> effect_list = objects({object(kEffectKind, {0xFFF2, 1, 91})});
    for (std::size_t i = 0; i < effect_list.size(); ++i) {
        mem.set_u16(kTypeSixList + 2 * static_cast<std::uint32_t>(i), effect_list[i]);
    }
    destroy();
    EXPECT_EQ(mem.u8(kSpawnPointStates + 12), 0);
    EXPECT_EQ(mem.u8(kSpawnPointStates + 11), 3);
    // Centre: 100 + 3 x 1.5, -20 + -4 x 0.25, 7 + 10 x 2, in whole units; scale 15 / 10.
    const std::int32_t effect = leader + 3;
    ASSERT_EQ(work(effect).kind, kEffectKind);
    EXPECT_EQ(bits(record(effect).x), bits(104.0f));
    EXPECT_EQ(bits(record(effect).y), bits(-21.0f));
    EXPECT_EQ(bits(record(effect).z), bits(27.0f));
    EXPECT_EQ(bits(record(effect).scale_x), bits(1.5f));
    EXPECT_EQ(bits(record(effect).scale_z), bits(1.5f));
    EXPECT_EQ(record(leader).state, 0);
    EXPECT_EQ(record(leader).work, 0u);
    using section03_test::SoundStage;
    EXPECT_EQ(sound.fade_of(SoundStage::kEffectPlayer), 0) << "its sound stops at the sequencer's next call";
    EXPECT_EQ(sound.fade_length_of(SoundStage::kEffectPlayer), 1);
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), SoundStage::kNotFading) << "the music plays on";
    // The children stay, still naming the freed slot as their parent; the group forgets the object.
    EXPECT_EQ(work(leader + 1).parent, leader);
    EXPECT_EQ(group_of(leader + 1), ObjectWorldTest::links({-1, leader + 2}));
}

TEST_F(DestroyTest, TheDropFollowsTheClassAndOneRandomDraw) {
    struct Case {
        std::uint8_t drop_class;
        std::uint16_t random;      // the generator before the draw
        std::int32_t pickup_kind;  // -1: no drop
    };
    // x := x * 549 - 1; the roll is 100 x (x AND 0xFFFF) >> 16: 1 gives 0 (rare), 0 gives 99.
    for (const Case c : {Case{0, 1, 111}, Case{0, 0, 114}, Case{1, 1, 111}, Case{1, 0, 115}, Case{2, 1, 112},
                         Case{2, 0, 111}, Case{3, 1, -1}, Case{4, 0, 112}, Case{4, 1, 112}, Case{9, 1, -1}}) {
        SCOPED_TRACE(c.drop_class);
        kind(kLeaderKind).drop_class = c.drop_class;
        kind(kLeaderKind).death_effect = 0;
        mem.set_u16(kRandomState, c.random);
        destroy();
        EXPECT_EQ(mem.u16(kRandomState), static_cast<std::uint16_t>(c.random * 549 - 1));
        std::int32_t dropped = -1;
        for (std::int32_t slot = 30; slot < 600; ++slot) {
            if (record(slot).state == 7) {
                dropped = slot;
            }
        }
        if (c.pickup_kind < 0) {
            EXPECT_EQ(dropped, -1);
        } else {
            ASSERT_NE(dropped, -1);
            EXPECT_EQ(work(dropped).kind, c.pickup_kind);
            EXPECT_EQ(bits(record(dropped).x), bits(104.0f)) << "at the centre, in whole units";
            EXPECT_EQ(bits(record(dropped).y), bits(-21.0f));
            EXPECT_EQ(bits(record(dropped).rotation_y), bits(123.0f));
            EXPECT_EQ(bits(record(dropped).scale_x), bits(static_cast<float>((c.pickup_kind - 100) * 0.5)))
                << "the drop takes its kind's scale";
            call(velm_objects_release_all);
        }
        leader = slot_of(create_group(three_objects(), 100.0f, -20.0f, 7.0f, 123.0f));
        record(leader).scale_x = 1.5f;
        record(leader).scale_y = 0.25f;
        record(leader).scale_z = 2.0f;
    }
}

// Destroyed children leave their slots in their parent's list; a later child of that parent,
// landing in the first of them, must not write into the other released record.
TEST_F(DestroyTest, AChildAfterDestroyedSiblingsWritesOnlyIntoLiveRecords) {
    kind(kSecondKind).drop_class = 3;
    kind(kThirdKind).drop_class = 3;
    call(velm_object_destroy_with_drop, {record(leader + 1).address()});
    call(velm_object_destroy_with_drop, {record(leader + 2).address()});
    ASSERT_EQ(record(leader + 2).work, 0u);
    const std::int32_t added =
        slot_of(create_child(record(leader).address(), 4, list(objects({object(4)})), 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(added, leader + 1);
    EXPECT_EQ(record(leader + 2).work, 0u);
    EXPECT_EQ(record(leader + 2).state, 0);
    EXPECT_EQ(group_of(added), ObjectWorldTest::links({leader, leader + 2}))
        << "the stale entry is listed, as in the game";
    EXPECT_EQ(group_of(leader), ObjectWorldTest::links({added}));
    call(velm_object_detach_child, {record(leader).address(), 1});
    EXPECT_EQ(work(leader).child[1], -1);
    EXPECT_EQ(record(leader + 2).work, 0u);
}

TEST_F(CreationTest, ReleaseAllFreesTheWorldObjectsOnly) {
    create_group(three_objects(), 0.0f, 0.0f, 0.0f, 0.0f);
    occupy(599);
    record(29).state = 1;
    record(1).state = 1;
    call(velm_objects_release_all);
    for (const std::int32_t s : {30, 31, 32, 599}) {
        EXPECT_EQ(record(s).state, 0) << s;
    }
    EXPECT_EQ(record(29).state, 1);
    EXPECT_EQ(record(1).state, 1);
}

}  // namespace object_creation_test

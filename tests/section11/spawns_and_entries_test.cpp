// Section 11's group spawns with the steps each takes on the creature created, and the entry
// hook's contract on every behaviour routine of the section.
#include "../stage_overlays/entry_hook_contract.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section11/addresses.h"
#include "section11_fixture.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section11_spawns_and_entries_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using namespace game::section11;

class SpawnTest : public section11_test::Section11Test {
protected:
    SpawnTest() {
        stand_ins({fn0::velm_object_set_rotation_axis_order, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_copy_model_data, fn3::velm_object_set_scale,
                   fn3::velm_object_work_set_byte_2c});
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = 12;
        spawn.y = -4;
        spawn.z = 900;
        spawn.parameter[0] = 45;
        spawn.parameter[1] = 3;
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) {
            list = static_cast<std::uint32_t>(c->r[4]);
            c->r[2] = created;
        });
    }
    std::uint32_t list = 0;
    std::uint32_t created = 0;
};

struct PlainSpawn {
    std::uint32_t routine;
    std::uint32_t list;
    bool turned_axes;
};

class PlainSpawnTest : public SpawnTest, public ::testing::WithParamInterface<PlainSpawn> {};

TEST_P(PlainSpawnTest, CreatesTheKindsListAndTurnsTheAxesWhereItShould) {
    created = object.address();
    object.scale_x = 0.75f;
    call().call_at(GetParam().routine);
    EXPECT_EQ(list, GetParam().list);
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).size(), GetParam().turned_axes ? 1u : 0u);
    EXPECT_EQ(calls.calls().size(), GetParam().turned_axes ? 2u : 1u);
    EXPECT_EQ(object.scale_x, 0.75f) << "kind 309 keeps what creation gave it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlainSpawnTest,
                         ::testing::Values(PlainSpawn{0x8022D6D0, kKind318List, true},
                                           PlainSpawn{0x8022DEF0, kKind319List, true},
                                           PlainSpawn{0x8022F6DC, kKind309List, false}));

TEST_F(SpawnTest, Kind308StartsUngrownWithChaseSpeed10) {
    created = object.address();
    work.counter[8] = 7;
    work.hit_flash = 9;
    call().call_at(0x8022EB04);
    EXPECT_EQ(list, kKind308List);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_x)), 0x3A83126Fu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_y)), 0x3A83126Fu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_z)), 0x3A83126Fu);
    EXPECT_EQ(work.counter[7], 10);
    EXPECT_EQ(work.counter[8], 0);
    EXPECT_EQ(work.hit_flash, 0);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[2], 0x802304F0u);
    EXPECT_EQ(scripts[1].args[2], 0x80230514u);
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).at(0).args[2], 0u);
}

TEST_F(SpawnTest, Kind310TakesItsOrbitStepFromTheSpawnPoint) {
    created = object.address();
    call().call_at(0x8022FD04);
    EXPECT_EQ(list, kKind310List);
    EXPECT_EQ(work.counter[7], 15);
    EXPECT_EQ(work.counter[8], 3);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.value_float[5])), 0x3ECCCCCDu);
}

TEST_F(SpawnTest, NothingCreatedTakesNoFurtherStep) {
    for (const std::uint32_t spawn : {0x8022D6D0u, 0x8022DEF0u, 0x8022EB04u, 0x8022F6DCu, 0x8022FD04u}) {
        call().call_at(spawn);
    }
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>(5, fn3::velm_object_create_group));
}

struct EntryCase {
    std::uint32_t behaviour;
    std::int32_t state;
};

class BehaviourEntryTest : public stage_overlay_test::EntryHookContractTest<section11_test::Section11Test>,
                           public ::testing::WithParamInterface<EntryCase> {
protected:
    BehaviourEntryTest() {
        stand_ins({fn0::velm_object_play_sound, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once, fn3::velm_object_work_set_byte_2c,
                   fn3::velm_object_set_scale});
        object.state = GetParam().state;
        work.first_call = 0;
        work.heading = 100.0f;
        object.y = 55.0f;
        player_distance = 100.0f;
    }
};

TEST_P(BehaviourEntryTest, ATakenOfferLeavesGuestRamByteForByte) {
    expect_a_taken_offer_changes_nothing(GetParam().behaviour, 0x142670);
}

TEST_P(BehaviourEntryTest, ARunNestedInTheOfferLeavesWhatADirectRunLeaves) {
    expect_a_nested_run_to_match_a_direct_one(GetParam().behaviour);
}

// Each behaviour routine in a state whose set-up runs on this tick.
INSTANTIATE_TEST_SUITE_P(Kinds, BehaviourEntryTest,
                         ::testing::Values(EntryCase{0x8022DE70, 1}, EntryCase{0x8022EA84, 1}, EntryCase{0x8022F598, 2},
                                           EntryCase{0x8022FB84, 4}, EntryCase{0x80230310, 1}));

}  // namespace section11_spawns_and_entries_test

// What every slot-B overlay shares, on section 5: the contact routines several overlays list, one
// host function behind each of their addresses, and the group spawns with their extra steps.
#include "../stage_overlays/group_spawn_check.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section05/addresses.h"
#include "game/section05/shared_routines.h"
#include "runtime/guest_function_lookup.h"
#include "section05_fixture.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section05_test {
namespace {

struct ContactCase {
    const char* routine_name;
    guest_func routine;
    std::int32_t code;
    std::int32_t state;
    std::uint8_t first_call;
    std::int16_t hurt_timer;
};

class SharedContactTest : public Section05Test, public ::testing::WithParamInterface<ContactCase> {};

// State 1, entered, with a hurt timer of 7 before the contact.
TEST_P(SharedContactTest, TakesTheCodeAsItsTableSays) {
    const ContactCase& c = GetParam();
    work.hit_flash = 7;
    mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(c.code));
    call().call(c.routine);
    EXPECT_EQ(object.state, c.state);
    EXPECT_EQ(work.first_call, c.first_call);
    EXPECT_EQ(work.hit_flash, c.hurt_timer);
    EXPECT_TRUE(called_addresses().empty());
}

constexpr ContactCase kNothing(const char* name, guest_func routine, std::int32_t code) {
    return {name, routine, code, 1, 1, 7};
}
constexpr ContactCase kFlash(const char* name, guest_func routine) { return {name, routine, 1, 1, 1, 30}; }
constexpr ContactCase kDown(const char* name, guest_func routine, std::int32_t code) {
    return {name, routine, code, 10, 0, 0};
}

INSTANTIATE_TEST_SUITE_P(CodesZeroToFour, SharedContactTest,
                         ::testing::Values(kDown("hurt_or_down", velm_enemy_contact_hurt_or_down, 0),
                                           kFlash("hurt_or_down", velm_enemy_contact_hurt_or_down),
                                           kNothing("hurt_or_down", velm_enemy_contact_hurt_or_down, 2),
                                           kNothing("hurt_or_down", velm_enemy_contact_hurt_or_down, 3),
                                           kNothing("hurt_or_down", velm_enemy_contact_hurt_or_down, 4),
                                           kDown("hurt_or_down_b", velm_enemy_contact_hurt_or_down_b, 0),
                                           kFlash("hurt_or_down_b", velm_enemy_contact_hurt_or_down_b),
                                           kNothing("hurt_or_down_b", velm_enemy_contact_hurt_or_down_b, 2),
                                           kNothing("hurt_or_down_b", velm_enemy_contact_hurt_or_down_b, 3),
                                           kNothing("hurt_or_down_b", velm_enemy_contact_hurt_or_down_b, 4),
                                           kDown("hurt_or_down_code3", velm_enemy_contact_hurt_or_down_code3, 0),
                                           kFlash("hurt_or_down_code3", velm_enemy_contact_hurt_or_down_code3),
                                           kNothing("hurt_or_down_code3", velm_enemy_contact_hurt_or_down_code3, 2),
                                           kDown("hurt_or_down_code3", velm_enemy_contact_hurt_or_down_code3, 3),
                                           kNothing("hurt_or_down_code3", velm_enemy_contact_hurt_or_down_code3, 4),
                                           kDown("down_code3", velm_enemy_contact_down_code3, 0),
                                           kNothing("down_code3", velm_enemy_contact_down_code3, 1),
                                           kNothing("down_code3", velm_enemy_contact_down_code3, 2),
                                           kDown("down_code3", velm_enemy_contact_down_code3, 3),
                                           kNothing("down_code3", velm_enemy_contact_down_code3, 4),
                                           kDown("down", velm_enemy_contact_down, 0),
                                           kNothing("down", velm_enemy_contact_down, 1),
                                           kNothing("down", velm_enemy_contact_down, 2),
                                           kNothing("down", velm_enemy_contact_down, 3),
                                           kNothing("down", velm_enemy_contact_down, 4),
                                           ContactCase{"down_to_state2", velm_enemy_contact_down_to_state2, 0, 2, 0, 0},
                                           kNothing("down_to_state2", velm_enemy_contact_down_to_state2, 1),
                                           kNothing("down_to_state2", velm_enemy_contact_down_to_state2, 2),
                                           kNothing("down_to_state2", velm_enemy_contact_down_to_state2, 3),
                                           kNothing("down_to_state2", velm_enemy_contact_down_to_state2, 4)));

TEST_F(Section05Test, EveryKindTableAddressResolvesAndTheSharedEntriesAreOneHostFunction) {
    for (const game::ObjectKindRoutines& kind : velm_section05_definition().object_kinds) {
        for (const std::uint32_t routine : {kind.spawn, kind.per_frame, kind.contact}) {
            if (routine != 0) {
                EXPECT_NE(runtime::g_function_map.find(routine), nullptr) << kind.kind << std::hex << " 0x" << routine;
            }
        }
    }
    for (const std::uint32_t contact : {0x8022D750u, 0x8022DD90u, 0x802300A0u}) {
        EXPECT_EQ(get_function(contact), velm_enemy_contact_standard) << std::hex << contact;
    }
    for (const std::uint32_t empty : {0x8022F16Cu, 0x8022F174u, 0x802306E0u}) {
        EXPECT_EQ(get_function(empty), velm_do_nothing) << std::hex << empty;
    }
    EXPECT_EQ(get_function(0x8022F6D4), velm_current_object_start_once);
}

using stage_overlay_test::GroupSpawnCase;

class GroupSpawnTest : public stage_overlay_test::GroupSpawnTest<Section05Test> {};

TEST_P(GroupSpawnTest, CreatesTheKindsListAtTheSpawnPoint) { expect_the_list_created_at_the_spawn_point(); }

INSTANTIATE_TEST_SUITE_P(Section5Kinds, GroupSpawnTest,
                         ::testing::Values(GroupSpawnCase{0x8022D6D0, game::section05::kKind264List, false},
                                           GroupSpawnCase{0x8022DD10, game::section05::kKind265List, false},
                                           GroupSpawnCase{0x8022F5C0, game::section05::kKind316List, true},
                                           GroupSpawnCase{0x80230008, game::section05::kKind317List, true},
                                           GroupSpawnCase{0x802303D8, game::section05::kKind374List, false},
                                           GroupSpawnCase{0x80230458, game::section05::kKind375List, false},
                                           GroupSpawnCase{0x802304D8, game::section05::kKind376List, false}));

// The chain head's spawn: its segment count from the spawn point's first parameter, 10 for 0.
class ChainSpawnTest : public Section05Test,
                       public ::testing::WithParamInterface<std::pair<std::int16_t, std::int16_t>> {};

TEST_P(ChainSpawnTest, TakesItsSegmentCountTurnsItsAxesAndStartsItsScript) {
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.parameter[1] = GetParam().first;
    stand_in(game::section03::fn::velm_object_create_group,
             [&](std::uint8_t*, guest_context* ctx) { ctx->r[2] = object.address(); });
    stand_ins({game::section00::fn::velm_object_set_rotation_axis_order,
               game::section00::fn::velm_object_part_start_sprite_anim});
    call().call_at(0x8022E5AC);
    EXPECT_EQ(work.counter[8], GetParam().second);
    ASSERT_EQ(calls_to(game::section00::fn::velm_object_set_rotation_axis_order).size(), 1u);
    const auto script = calls_to(game::section00::fn::velm_object_part_start_sprite_anim);
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].args,
              (std::array<std::uint32_t, 4>{object.address(), 2, game::section05::kKind272Script, script[0].args[3]}));
}

INSTANTIATE_TEST_SUITE_P(Parameters, ChainSpawnTest,
                         ::testing::Values(std::pair<std::int16_t, std::int16_t>{0, 10},
                                           std::pair<std::int16_t, std::int16_t>{1, 1},
                                           std::pair<std::int16_t, std::int16_t>{7, 7}));

TEST_F(Section05Test, NothingCreatedSkipsTheExtraStepsOfTheChainAndTheFliers) {
    stand_in(game::section03::fn::velm_object_create_group, [](std::uint8_t*, guest_context* ctx) { ctx->r[2] = 0; });
    stand_ins({game::section00::fn::velm_object_set_rotation_axis_order,
               game::section00::fn::velm_object_part_start_sprite_anim});
    for (const std::uint32_t spawn : {0x8022E5ACu, 0x8022F5C0u, 0x80230008u}) {
        call().call_at(spawn);
    }
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>(3, game::section03::fn::velm_object_create_group)));
}

}  // namespace
}  // namespace section05_test

// Every behaviour routine of section 5 first offers the tick to the native enemy layer: an offer
// taken leaves guest RAM as it was and calls nothing; an offer declined runs the state routine;
// and a run nested inside the offer, as the layer makes it to renew its record, leaves the same
// guest state as a direct run.
#include "../stage_overlays/entry_hook_contract.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"
#include "section05_fixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace section05_behaviour_entry_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

struct EntryCase {
    std::uint32_t behaviour;
    std::int32_t state;
};

class BehaviourEntryTest : public stage_overlay_test::EntryHookContractTest<section05_test::Section05Test>,
                           public ::testing::WithParamInterface<EntryCase> {
protected:
    BehaviourEntryTest() {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn3::velm_object_create_child, fn3::velm_object_player_within_xz_radius,
                   fn3::velm_object_set_vertical_motion, fn3::velm_object_fall_and_land, fn3::velm_world_set_running,
                   fn3::velm_object_set_running, fn3::velm_object_probe_collision});
        object.state = GetParam().state;
        work.first_call = 0;
        work.home_y = 40;
        work.counter[8] = 3;
        work.heading = 100.0f;
        object.y = 55.0f;
    }
};

TEST_P(BehaviourEntryTest, ATakenOfferLeavesGuestRamByteForByte) {
    expect_a_taken_offer_changes_nothing(GetParam().behaviour, 0x12FD90);
}

TEST_P(BehaviourEntryTest, ARunNestedInTheOfferLeavesWhatADirectRunLeaves) {
    expect_a_nested_run_to_match_a_direct_one(GetParam().behaviour);
}

// Each behaviour routine in a state whose set-up runs on this tick.
INSTANTIATE_TEST_SUITE_P(Kinds, BehaviourEntryTest,
                         ::testing::Values(EntryCase{0x8022DC90, 1}, EntryCase{0x8022E52C, 2}, EntryCase{0x8022F0EC, 1},
                                           EntryCase{0x8022F56C, 10}, EntryCase{0x8022FF00, 100},
                                           EntryCase{0x80230384, 1}, EntryCase{0x80230558, 1}));

// A state with no routine: the object is left alone, and only kind 316's blink, which runs in
// every state, counts on.
class UnknownStateTest : public section05_test::Section05Test, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(UnknownStateTest, DoesNothing) {
    object.state = 7;
    work.first_call = 0;
    work.counter[8] = 40;
    const std::uint8_t* image = mem.host(0x80000000);
    const std::vector<std::uint8_t> before(image, image + kGuestRdramSize);
    call().call_at(GetParam());
    if (GetParam() == 0x8022FF00) {
        EXPECT_EQ(work.counter[7], 1);
        work.counter[7] = 0;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image));
    EXPECT_TRUE(calls.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnknownStateTest,
                         ::testing::Values(0x8022DC90u, 0x8022E52Cu, 0x8022F0ECu, 0x8022F56Cu, 0x8022FF00u,
                                           0x80230384u));

}  // namespace section05_behaviour_entry_test

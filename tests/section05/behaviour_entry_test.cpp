// Every behaviour routine of section 5 first offers the tick to the native enemy layer: an offer
// taken leaves guest RAM as it was and calls nothing; an offer declined runs the state routine;
// and a run nested inside the offer, as the layer makes it to renew its record, leaves the same
// guest state as a direct run.
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/object_library.h"
#include "section05_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace section05_behaviour_entry_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

struct Offer {
    std::uint32_t vram;
    std::uint32_t rom;
    guest_func routine;
};
std::vector<Offer> g_offers;
bool g_inside_offer = false;

struct EntryCase {
    std::uint32_t behaviour;
    std::int32_t state;
};

class BehaviourEntryTest : public section05_test::Section05Test, public ::testing::WithParamInterface<EntryCase> {
protected:
    BehaviourEntryTest() {
        g_offers.clear();
        g_inside_offer = false;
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
    // The console's 8 MiB as the host holds them: equal images are equal guest RAM.
    std::vector<std::uint8_t> whole_ram() const {
        const std::uint8_t* image = mem.host(0x80000000);
        return {image, image + kGuestRdramSize};
    }
    void put_back(const std::vector<std::uint8_t>& image) const {
        std::memcpy(mem.host(0x80000000), image.data(), image.size());
    }
};

TEST_P(BehaviourEntryTest, ATakenOfferLeavesGuestRamByteForByte) {
    velm_native_enemy_update.install(
        [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
            g_offers.push_back({vram, rom, routine});
            return true;
        });
    const std::vector<std::uint8_t> before = whole_ram();
    call().call_at(GetParam().behaviour);
    EXPECT_TRUE(whole_ram() == before);
    EXPECT_TRUE(calls.calls().empty());
    ASSERT_EQ(g_offers.size(), 1u);
    EXPECT_EQ(g_offers[0].vram, GetParam().behaviour);
    EXPECT_EQ(g_offers[0].rom, 0x12FD90u);
    EXPECT_EQ(g_offers[0].routine, get_function(GetParam().behaviour));
}

TEST_P(BehaviourEntryTest, ARunNestedInTheOfferLeavesWhatADirectRunLeaves) {
    const std::vector<std::uint8_t> start = whole_ram();
    const guest_context registers = ctx;
    call().call_at(GetParam().behaviour);
    const std::vector<std::uint8_t> direct = whole_ram();
    const std::vector<test_support::RecordedCall> direct_calls = calls.calls();
    ASSERT_FALSE(direct == start) << "the state routine ran";

    put_back(start);
    ctx = registers;
    velm_native_enemy_update.install(
        [](std::uint8_t* rdram, guest_context* ctx, std::uint32_t, std::uint32_t, guest_func routine) {
            if (g_inside_offer) {
                return false;
            }
            g_inside_offer = true;
            routine(rdram, ctx);
            g_inside_offer = false;
            return true;
        });
    call().call_at(GetParam().behaviour);
    EXPECT_TRUE(whole_ram() == direct);
    const std::vector<test_support::RecordedCall> all = calls.calls();
    ASSERT_EQ(all.size(), 2 * direct_calls.size());
    EXPECT_TRUE(
        std::equal(direct_calls.begin(), direct_calls.end(), all.begin() + static_cast<long>(direct_calls.size())));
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
